#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

class CaldLookAndFeel;
class TovraniAudioProcessor;

// The modulation page's sub-pages, in tab order.
namespace ModulationSubPage
{
    enum Page : int { lfos = 0, wander, seq, matrix, numSubPages };
}

// The modulation page: LFOs, Wander sources, sequencers and matrix lanes behind four tabs,
// with the source strip above them. (Placeholder until the page is built.)
class ModulationPanel : public juce::Component, public juce::DragAndDropContainer
{
public:
    ModulationPanel (TovraniAudioProcessor& processor, CaldLookAndFeel& lookAndFeel);

    void showSubPage (int page);
    void selectSource (int source);
    void setHelpEnabled (bool enabled);
    void refreshContextVisibility();

    // The shown sub-page; the header dice randomise by it.
    int getCurrentSubPage() const noexcept { return currentSubPage; }

    void paint (juce::Graphics&) override;

private:
    TovraniAudioProcessor& audioProcessor;
    CaldLookAndFeel& panelLookAndFeel;
    int currentSubPage = ModulationSubPage::lfos;
    bool helpEnabled = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ModulationPanel)
};
