#include "editor/modulation/ModulationPanel.h"

#include "editor/style/CaldLookAndFeel.h"
#include "processor/PluginProcessor.h"

ModulationPanel::ModulationPanel (TovraniAudioProcessor& p, CaldLookAndFeel& laf)
    : audioProcessor (p), panelLookAndFeel (laf)
{
}

void ModulationPanel::showSubPage (int page)
{
    currentSubPage = juce::jlimit (0, ModulationSubPage::numSubPages - 1, page);
    repaint();
}

void ModulationPanel::selectSource (int) {}
void ModulationPanel::setHelpEnabled (bool enabled) { helpEnabled = enabled; }
void ModulationPanel::refreshContextVisibility() {}

void ModulationPanel::paint (juce::Graphics& g) { g.fillAll (juce::Colour (0x40231c3e)); }
