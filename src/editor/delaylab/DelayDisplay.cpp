#include "editor/delaylab/DelayDisplay.h"

#include "processor/PluginProcessor.h"

DelayDisplay::DelayDisplay (TovraniAudioProcessor& p) : processor (p) {}

void DelayDisplay::tick() {}

void DelayDisplay::resetView() { repaint(); }

void DelayDisplay::mouseUp (const juce::MouseEvent& e)
{
    if ((e.mods.isPopupMenu() || e.mods.isCtrlDown()) && onRightClick != nullptr)
        onRightClick();
}

void DelayDisplay::paint (juce::Graphics& g) { g.fillAll (juce::Colour (0xff0b0f1c)); }
