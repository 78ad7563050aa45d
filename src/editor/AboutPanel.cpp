#include "editor/AboutPanel.h"

#include "editor/style/CaldLookAndFeel.h"

AboutPanel::AboutPanel (CaldLookAndFeel& laf) : panelLookAndFeel (laf)
{
    setVisible (false);
}

void AboutPanel::setHelpEnabled (bool enabled) { helpEnabled = enabled; }

void AboutPanel::updateContent() {}

void AboutPanel::paint (juce::Graphics& g) { g.fillAll (juce::Colour (0xf0050913)); }
