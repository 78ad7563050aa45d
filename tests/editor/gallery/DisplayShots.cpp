// Shots of the delay display: every mode on the Delay Lab's display page at the default and
// the largest editor size, with the rings filled by the processor running over a click
// train and noise; and the model's ping-pong and frozen looks.

#include "EditorGallery.h"

#include "editor/display/DisplayFixture.h"

namespace
{
struct Size
{
    int width, height;
};

constexpr Size sizes[] { { 1540, 1000 }, { 1800, 1200 } };
const char* const modeNames[] { "literal", "hybrid", "waveform", "spectrum", "vectorscope", "spectrogram", "echo-orbit" };

void setUpDelays (TovraniAudioProcessor& p)
{
    setGalleryParameter (p, "delayL", 375.0f);
    setGalleryParameter (p, "delayR", 500.0f);
    setGalleryParameter (p, "feedbackL", 0.55f);
    setGalleryParameter (p, "feedbackR", 0.45f);
    setGalleryParameter (p, "crossfeed", 0.25f);
    setGalleryParameter (p, "wow", 0.3f);
}

// Runs 14 s of audio through the editor's processor, ticking the display as its timer
// would, so the spectrum, the spectrogram and the history have something to show.
void feedDisplay (TovraniAudioProcessorEditor& editor, DisplayMode mode)
{
    auto& display = editor.deepEditPanel.delayDisplay;
    display.setDisplayMode (mode);
    display.createComponentSnapshot (display.getLocalBounds());  // the spectrogram makes its image

    auto clock = 1000.0;
    runClicksAndNoise (static_cast<TovraniAudioProcessor&> (editor.processor), 14.0,
                       [&] { display.tickAt (clock += 50.0); });
}

juce::Image modeShot (Size size, int mode, const std::function<void (TovraniAudioProcessor&)>& extra = {})
{
    return renderEditorShot (size.width, size.height,
                             [extra] (TovraniAudioProcessor& p)
                             {
                                 setUpDelays (p);
                                 if (extra)
                                     extra (p);
                             },
                             [mode] (TovraniAudioProcessorEditor& e)
                             {
                                 e.deepEditPanel.showPage (DelayLabPage::display);
                                 feedDisplay (e, static_cast<DisplayMode> (mode));
                             });
}

std::string shotName (int mode, Size size)
{
    return "display-" + std::to_string (mode) + "-" + modeNames[mode] + "-" + std::to_string (size.width) + "x"
           + std::to_string (size.height);
}

std::vector<EditorGalleryShot> makeModeShots()
{
    // Each shot registers its own address: no reallocation may move them.
    std::vector<EditorGalleryShot> shots;
    shots.reserve (std::size (sizes) * DelayDisplay::numModes);

    for (auto size : sizes)
        for (int mode = 0; mode < DelayDisplay::numModes; ++mode)
            shots.emplace_back (shotName (mode, size), [size, mode] { return modeShot (size, mode); });

    return shots;
}

const std::vector<EditorGalleryShot> modeShots = makeModeShots();

const EditorGalleryShot pingPongShot { "display-0-literal-pingpong-1540x1000", [] {
    return modeShot (sizes[0], 0, [] (TovraniAudioProcessor& p) { setGalleryParameter (p, "pingPong", 1.0f); });
} };

const EditorGalleryShot frozenShot { "display-0-literal-frozen-gate-1540x1000", [] {
    return modeShot (sizes[0], 0, [] (TovraniAudioProcessor& p)
    {
        setGalleryParameter (p, "freeze", 1.0f);
        setGalleryParameter (p, "gateEnabled", 1.0f);
        setGalleryParameter (p, "gateRepeats", 5.0f);
        setGalleryParameter (p, "fadeOut", 600.0f);
    });
} };
} // namespace
