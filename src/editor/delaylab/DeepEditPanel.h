#pragma once

#include "editor/delaylab/DelayDisplay.h"

#include <juce_gui_basics/juce_gui_basics.h>

class CaldLookAndFeel;
class TovraniAudioProcessor;

// The Delay Lab's pages, in tab order.
namespace DelayLabPage
{
    enum Page : int { display = 0, character, bbd, pitch, gate, motion, fade, numPages };
}

// The Delay Lab: tabbed pages of knobs over the delay display. (Placeholder until the
// panel is built.)
class DeepEditPanel : public juce::Component
{
public:
    DeepEditPanel (TovraniAudioProcessor& processor, CaldLookAndFeel& lookAndFeel);

    void showPage (int page);
    void setHelpEnabled (bool enabled);
    void refreshContextVisibility();
    void updateModulationGlowIndicators();

    void resized() override;

    // Public: the editor sets its tooltip, replaces its right click and resets its view.
    DelayDisplay delayDisplay;

private:
    TovraniAudioProcessor& audioProcessor;
    CaldLookAndFeel& panelLookAndFeel;
    int currentPage = DelayLabPage::display;
    bool helpEnabled = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (DeepEditPanel)
};
