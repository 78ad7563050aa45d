// Renders every mode of the delay display into PNGs, with the rings filled by the processor
// running over a click train and noise, at the Delay Lab's default and largest display size:
//   tovrani_display_gallery <output folder>

#include "DisplayFixture.h"

#include <iostream>
#include <memory>
#include <vector>

namespace
{
struct Shot
{
    juce::String name;
    std::unique_ptr<DelayDisplay> display;
};

const char* modeNames[] { "literal", "hybrid", "waveform", "spectrum", "vectorscope", "spectrogram", "echo-orbit" };

void save (DelayDisplay& display, const juce::File& file)
{
    juce::Image image (juce::Image::RGB, display.getWidth(), display.getHeight(), true);
    {
        juce::Graphics g (image);
        display.paintEntireComponent (g, false);
    }

    file.deleteFile();
    juce::FileOutputStream out (file);
    juce::PNGImageFormat().writeImageToStream (image, out);
    std::cout << file.getFullPathName() << "\n";
}
} // namespace

int main (int argc, char** argv)
{
    if (argc < 2)
    {
        std::cerr << "usage: tovrani_display_gallery <output folder>\n";
        return 2;
    }

    juce::ScopedJuceInitialiser_GUI juce;
    const juce::File folder (juce::File::getCurrentWorkingDirectory().getChildFile (argv[1]));
    folder.createDirectory();

    auto processor = makeDisplayProcessor();
    const auto set = [&] (const char* id, float value) { processor->setParameterPlain (id, value); };
    set ("delayL", 375.0f);
    set ("delayR", 500.0f);
    set ("feedbackL", 0.55f);
    set ("feedbackR", 0.45f);
    set ("crossfeed", 0.25f);
    set ("wow", 0.3f);

    // Default and largest size of the display inside the Delay Lab.
    const juce::Point<int> sizes[] { { 802, 793 }, { 1062, 993 } };
    std::vector<Shot> shots;

    for (auto size : sizes)
        for (int mode = 0; mode < DelayDisplay::numModes; ++mode)
        {
            auto display = std::make_unique<DelayDisplay> (*processor);
            display->setBounds (0, 0, size.x, size.y);
            display->setDisplayMode (static_cast<DisplayMode> (mode));
            juce::Image scratch (juce::Image::RGB, size.x, size.y, false);
            juce::Graphics g (scratch);
            display->paintEntireComponent (g, false);  // the spectrogram makes its image
            shots.push_back ({ juce::String (modeNames[mode]) + "-" + juce::String (size.x) + "x" + juce::String (size.y),
                               std::move (display) });
        }

    auto clock = 1000.0;
    runClicksAndNoise (*processor, 14.0, [&]
    {
        clock += 50.0;
        for (auto& shot : shots)
            shot.display->tickAt (clock);
    });

    for (auto& shot : shots)
        save (*shot.display, folder.getChildFile ("display-" + shot.name + ".png"));

    // The model's other looks: ping-pong, and frozen with the gate counting repeats.
    auto& literal = *shots.front().display;
    set ("pingPong", 1.0f);
    save (literal, folder.getChildFile ("display-literal-pingpong.png"));
    set ("pingPong", 0.0f);
    set ("freeze", 1.0f);
    set ("gateEnabled", 1.0f);
    set ("gateRepeats", 5.0f);
    set ("fadeOut", 600.0f);
    save (literal, folder.getChildFile ("display-literal-frozen-gate.png"));
    return 0;
}
