// Renders every Delay Lab page over the display at the panel sizes of the smallest,
// default and largest editor into PNGs, for checking by eye:
//   tovrani_delaylab_gallery <output folder>

#include "editor/PluginEditor.h"
#include "processor/PluginProcessor.h"

#include <iostream>
#include <memory>

namespace
{
struct PanelSize
{
    const char* name;
    int width, height;
};

// The panel's bounds in the editor at 1300 x 960, 1540 x 1000 and 1800 x 1200.
constexpr PanelSize sizes[] { { "min", 646, 829 }, { "default", 826, 869 }, { "max", 1086, 1069 } };

bool writePng (const juce::Image& image, const juce::File& file)
{
    file.deleteFile();
    juce::FileOutputStream stream (file);
    juce::PNGImageFormat png;
    return stream.openedOk() && png.writeImageToStream (image, stream);
}

juce::Image render (juce::Component& panel)
{
    juce::Image image (juce::Image::ARGB, panel.getWidth(), panel.getHeight(), true);
    juce::Graphics g (image);
    g.fillAll (juce::Colour (0xff0d0f15)); // the editor's background under the translucent panel
    panel.paintEntireComponent (g, false);
    return image;
}
} // namespace

int main (int argc, char** argv)
{
    if (argc < 2)
    {
        std::cerr << "usage: tovrani_delaylab_gallery <output folder>\n";
        return 2;
    }

    juce::ScopedJuceInitialiser_GUI juceRuntime;
    const juce::File folder (juce::File::getCurrentWorkingDirectory().getChildFile (juce::String::fromUTF8 (argv[1])));
    folder.createDirectory();

    auto processor = std::make_unique<TovraniAudioProcessor>();
    TovraniAudioProcessorEditor::CaldLookAndFeel lookAndFeel;
    auto ok = true;

    {
        TovraniAudioProcessorEditor::DeepEditPanel panel (*processor, lookAndFeel);
        panel.setVisible (true);

        const auto shoot = [&] (const PanelSize& size, const juce::String& name)
        {
            panel.setBounds (0, 0, size.width, size.height);
            const auto file = folder.getChildFile ("delaylab-" + juce::String (size.name) + "-" + name + ".png");
            ok = writePng (render (panel), file) && ok;
            std::cout << file.getFullPathName() << "\n";
        };

        for (const auto& size : sizes)
        {
            for (int page = 0; page < DelayLabPage::numPages; ++page)
            {
                panel.showPage (page);
                shoot (size, juce::String (page) + "-" + panel.getTabButton (page).getButtonText().toLowerCase());
            }

            // The swapped places: BBD LIMITER instead of COMPANDER, TIME instead of REPEATS,
            // and a modulated knob.
            panel.showPage (DelayLabPage::bbd);
            dynamic_cast<TovraniAudioProcessorEditor::ContextSlider&> (*panel.findKnob ("BBD LIMITER")->slider).onRightClick();
            panel.findKnob ("BBD AGE")->slider->getProperties().set ("caldModAssigned", true);
            panel.findKnob ("BBD AGE")->slider->getProperties().set ("caldModDelta", 0.25);
            shoot (size, "2-bbd-limiter");
            dynamic_cast<TovraniAudioProcessorEditor::ContextSlider&> (*panel.findKnob ("COMPANDER")->slider).onRightClick();

            processor->setParameterPlain ("gateMode", 1.0f);
            panel.showPage (DelayLabPage::gate);
            shoot (size, "4-gate-time");
            processor->setParameterPlain ("gateMode", 0.0f);
        }
    }

    return ok ? 0 : 1;
}
