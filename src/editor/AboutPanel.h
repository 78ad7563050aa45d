#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

class CaldLookAndFeel;

// The modeless About / Reference panel over the whole editor: the Note / Hz / ms chart and
// the delay history. (Placeholder until the panel is built.)
class AboutPanel : public juce::Component
{
public:
    explicit AboutPanel (CaldLookAndFeel& lookAndFeel);

    void setHelpEnabled (bool enabled);

    // Refreshes the chart's rows; the editor calls it each time it opens the panel.
    void updateContent();

    void paint (juce::Graphics&) override;

private:
    CaldLookAndFeel& panelLookAndFeel;
    bool helpEnabled = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (AboutPanel)
};
