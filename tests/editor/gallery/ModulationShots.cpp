// Shots of the modulation page: each sub-page at the default and the largest size, with
// a few sources out of their defaults so every context of the cards shows.

#include "EditorGallery.h"

namespace
{
// Moves several sources off their defaults and fills six modulation lanes, all on the processor
// before the editor is built.
void setUpSources (TovraniAudioProcessor& p)
{
    setGalleryParameter (p, "lfo2Sync", 0.0f);
    setGalleryParameter (p, "lfo3Wave", 6.0f);
    setGalleryParameter (p, "wander2Sync", 1.0f);
    setGalleryParameter (p, "seq2AutoRandom", 1.0f);

    // Fills steps 01 to 16 of the first sequencer with 0.5 + 0.45 sin(0.7 step), so the values
    // vary between 0.05 and 0.95.
    for (int step = 0; step < 16; ++step)
        setGalleryParameter (p, TovraniAudioProcessor::seqID (0, "Step" + juce::String (step + 1).paddedLeft ('0', 2)),
                             0.5f + 0.45f * std::sin ((float) step * 0.7f));

    // Depth texts up to the widest, -100.0 %.
    const struct { int source, destination; float depth; } lanes[] { { 1, 5, 40.0f }, { 6, 24, -65.0f }, { 9, 31, 20.0f },
                                                                     { 2, 1, -100.0f }, { 5, 12, -50.3f }, { 14, 30, 100.0f } };

    // Lane n takes the nth entry above; source, destination and depth are set as plain values,
    // then Enabled switches the lane on.
    for (int lane = 0; lane < (int) std::size (lanes); ++lane)
    {
        setGalleryParameter (p, TovraniAudioProcessor::modID (lane, "Source"), (float) lanes[lane].source);
        setGalleryParameter (p, TovraniAudioProcessor::modID (lane, "Destination"), (float) lanes[lane].destination);
        setGalleryParameter (p, TovraniAudioProcessor::modID (lane, "Depth"), lanes[lane].depth);
        setGalleryParameter (p, TovraniAudioProcessor::modID (lane, "Enabled"), 1.0f);
    }
}

// Opens the modulation page, selects the given source, then shows the sub-page; the shots below
// select source 2 for LFOs, 5 for wander, 8 for seq and 0 for the matrix.
juce::Image subPage (int width, int height, int page, int selectedSource)
{
    return renderEditorShot (width, height, setUpSources, [page, selectedSource] (TovraniAudioProcessorEditor& e) {
        e.modulationPageButton.triggerClick();
        e.modulationPanel.selectSource (selectedSource);
        e.modulationPanel.showSubPage (page);
    });
}

// Builds names such as modulation-seq-1540x1000.
std::string shotName (const char* page, int width, int height)
{
    return std::string ("modulation-") + page + "-" + std::to_string (width) + "x" + std::to_string (height);
}

// The default and largest sizes; only the matrix is also shot at 1300 by 960.
constexpr int dw = 1540, dh = 1000, mw = 1800, mh = 1200;

const EditorGalleryShot shots[] {
    { shotName ("lfos", dw, dh), [] { return subPage (dw, dh, ModulationSubPage::lfos, 2); } },
    { shotName ("wander", dw, dh), [] { return subPage (dw, dh, ModulationSubPage::wander, 5); } },
    { shotName ("seq", dw, dh), [] { return subPage (dw, dh, ModulationSubPage::seq, 8); } },
    { shotName ("matrix", dw, dh), [] { return subPage (dw, dh, ModulationSubPage::matrix, 0); } },
    { shotName ("lfos", mw, mh), [] { return subPage (mw, mh, ModulationSubPage::lfos, 2); } },
    { shotName ("wander", mw, mh), [] { return subPage (mw, mh, ModulationSubPage::wander, 5); } },
    { shotName ("seq", mw, mh), [] { return subPage (mw, mh, ModulationSubPage::seq, 8); } },
    { shotName ("matrix", mw, mh), [] { return subPage (mw, mh, ModulationSubPage::matrix, 0); } },
    { shotName ("matrix", 1300, 960), [] { return subPage (1300, 960, ModulationSubPage::matrix, 0); } },
};
} // namespace
