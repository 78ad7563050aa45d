// Shots of the Delay Lab: every page over the display at the default and the largest
// editor size, the two swapped places (BBD LIMITER, gate TIME) at the default size, and
// the pages with the longest captions and the most rows at the smallest size.

#include "EditorGallery.h"

namespace
{
struct Size
{
    int width, height;
};

// The default and largest editor sizes, indexed below as sizes[0] and sizes[1].
constexpr Size sizes[] { { 1540, 1000 }, { 1800, 1200 } };

// Shows one Delay Lab page; with showLimiter it then right-clicks the COMPANDER knob's slider, and
// does nothing more if that slider is not a ContextSlider.
juce::Image pageShot (Size size, int page, const std::function<void (TovraniAudioProcessor&)>& setUpProcessor = {},
                      bool showLimiter = false)
{
    return renderEditorShot (size.width, size.height, setUpProcessor, [page, showLimiter] (TovraniAudioProcessorEditor& e) {
        e.deepEditPanel.showPage (page);

        if (showLimiter)
            if (auto* compander = dynamic_cast<TovraniAudioProcessorEditor::ContextSlider*> (
                    e.deepEditPanel.findKnob ("COMPANDER")->slider.get()))
                compander->onRightClick();
    });
}

std::string shotName (int page, Size size)
{
    // The array is indexed by page, so page must be 0 to 6; names look like
    // delaylab-2-bbd-1540x1000.
    static const char* const names[] { "display", "character", "bbd", "pitch", "gate", "motion", "fade" };
    return "delaylab-" + std::to_string (page) + "-" + names[page] + "-" + std::to_string (size.width) + "x"
           + std::to_string (size.height);
}

// Wrapped in a lambda, the render runs only when the gallery asks for this shot, not during static
// initialisation.
std::function<juce::Image()> page (int index, Size size)
{
    return [index, size] { return pageShot (size, index); };
}

// Each file-scope shot registers itself when constructed, so this array's order is the order in
// which these shots are written.
const EditorGalleryShot pageShots[] {
    { shotName (0, sizes[0]), page (0, sizes[0]) }, { shotName (1, sizes[0]), page (1, sizes[0]) },
    { shotName (2, sizes[0]), page (2, sizes[0]) }, { shotName (3, sizes[0]), page (3, sizes[0]) },
    { shotName (4, sizes[0]), page (4, sizes[0]) }, { shotName (5, sizes[0]), page (5, sizes[0]) },
    { shotName (6, sizes[0]), page (6, sizes[0]) },
    { shotName (0, sizes[1]), page (0, sizes[1]) }, { shotName (1, sizes[1]), page (1, sizes[1]) },
    { shotName (2, sizes[1]), page (2, sizes[1]) }, { shotName (3, sizes[1]), page (3, sizes[1]) },
    { shotName (4, sizes[1]), page (4, sizes[1]) }, { shotName (5, sizes[1]), page (5, sizes[1]) },
    { shotName (6, sizes[1]), page (6, sizes[1]) },
};

const EditorGalleryShot limiterShot { "delaylab-2-bbd-limiter-1540x1000",
                                      [] { return pageShot (sizes[0], DelayLabPage::bbd, {}, true); } };

// gateMode is set to 1 on the processor before the editor is built, so the gate page opens in that
// mode.
const EditorGalleryShot gateTimeShot { "delaylab-4-gate-time-1540x1000", [] {
    return pageShot (sizes[0], DelayLabPage::gate,
                     [] (TovraniAudioProcessor& p) { setGalleryParameter (p, "gateMode", 1.0f); });
} };

// Used only for the bbd and fade pages below.
constexpr Size smallest { 1300, 960 };

const EditorGalleryShot smallestShots[] {
    { shotName (DelayLabPage::bbd, smallest), page (DelayLabPage::bbd, smallest) },
    { shotName (DelayLabPage::fade, smallest), page (DelayLabPage::fade, smallest) },
};
} // namespace
