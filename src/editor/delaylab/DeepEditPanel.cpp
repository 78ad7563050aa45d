#include "editor/delaylab/DeepEditPanel.h"

#include "editor/style/CaldLookAndFeel.h"
#include "processor/PluginProcessor.h"

DeepEditPanel::DeepEditPanel (TovraniAudioProcessor& p, CaldLookAndFeel& laf)
    : delayDisplay (p), audioProcessor (p), panelLookAndFeel (laf)
{
    addAndMakeVisible (delayDisplay);
    delayDisplay.onRightClick = [this] { showPage (DelayLabPage::display); };
}

void DeepEditPanel::showPage (int page)
{
    currentPage = juce::jlimit (0, DelayLabPage::numPages - 1, page);
    resized();
    repaint();
}

void DeepEditPanel::setHelpEnabled (bool enabled) { helpEnabled = enabled; }
void DeepEditPanel::refreshContextVisibility() {}
void DeepEditPanel::updateModulationGlowIndicators() {}

void DeepEditPanel::resized()
{
    delayDisplay.setBounds (getLocalBounds().reduced (5).withTrimmedTop (37));
}
