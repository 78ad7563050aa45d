// Shots of the editor shell: the main page in FREE and SYNC at the smallest, the default
// and the largest size, after INIT from SYNC, and the modulation page.

#include "EditorGallery.h"

namespace
{
struct Size
{
    int width, height;
};

constexpr Size sizes[] { { 1300, 960 }, { 1540, 1000 }, { 1800, 1200 } };

juce::Image mainPage (Size size, bool sync)
{
    return renderEditorShot (size.width, size.height,
                             [sync] (TovraniAudioProcessor& p) { setGalleryParameter (p, "timingMode", sync ? 1.0f : 0.0f); },
                             {});
}

std::string shotName (const char* page, Size size)
{
    return std::string (page) + "-" + std::to_string (size.width) + "x" + std::to_string (size.height);
}

const EditorGalleryShot freeShots[] {
    { shotName ("main-free", sizes[0]), [] { return mainPage (sizes[0], false); } },
    { shotName ("main-free", sizes[1]), [] { return mainPage (sizes[1], false); } },
    { shotName ("main-free", sizes[2]), [] { return mainPage (sizes[2], false); } },
};

const EditorGalleryShot syncShots[] {
    { shotName ("main-sync", sizes[0]), [] { return mainPage (sizes[0], true); } },
    { shotName ("main-sync", sizes[1]), [] { return mainPage (sizes[1], true); } },
    { shotName ("main-sync", sizes[2]), [] { return mainPage (sizes[2], true); } },
};

const EditorGalleryShot modulationShot {
    "modulation-1540x1000",
    [] { return renderEditorShot (1540, 1000, {}, [] (TovraniAudioProcessorEditor& e) { e.modulationPageButton.triggerClick(); }); }
};

// Help mode on, the limiter in the output place with the output muted, the input muted.
const EditorGalleryShot gestureShot {
    "main-limiter-muted-1540x1000",
    [] {
        return renderEditorShot (1540, 1000, {}, [] (TovraniAudioProcessorEditor& e) {
            e.outputLevelSlider.onRightClick();
            e.limiterThresholdSlider.onRightDoubleClick();
            e.inputLevelSlider.onRightClick();
        });
    }
};

// INIT pressed while SYNC shows: the FREE rows with their NOTE readouts stand where the
// FREE layout puts them.
const EditorGalleryShot initFromSyncShot {
    "main-init-from-sync-1540x1000",
    [] {
        return renderEditorShot (1540, 1000,
                                 [] (TovraniAudioProcessor& p) { setGalleryParameter (p, "timingMode", 1.0f); },
                                 [] (TovraniAudioProcessorEditor& e) { e.initButton.onClick(); });
    }
};
} // namespace
