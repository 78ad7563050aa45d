#include "editor/PresetBrowser.h"

#include "processor/PluginProcessor.h"

PresetBrowser::PresetBrowser (TovraniAudioProcessor& p) : processor (p)
{
    setVisible (false);
}

void PresetBrowser::openForLoad (const juce::File&) {}
void PresetBrowser::openForSave (const juce::File&) {}
void PresetBrowser::setHelpEnabled (bool enabled) { helpEnabled = enabled; }

juce::File PresetBrowser::presetFolder()
{
    return juce::File::getSpecialLocation (juce::File::userDocumentsDirectory)
        .getChildFile ("Calderwyn Audio").getChildFile ("Tovrani").getChildFile ("Presets");
}

void PresetBrowser::paint (juce::Graphics& g) { g.fillAll (juce::Colour (0xf0050913)); }
