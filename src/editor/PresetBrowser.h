#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

class TovraniAudioProcessor;

// The modeless preset browser over the whole editor: saves the plugin state as a user
// preset, lists, auditions and loads presets. (Placeholder until the browser is built.)
class PresetBrowser : public juce::Component
{
public:
    explicit PresetBrowser (TovraniAudioProcessor& processor);

    // Called after the browser replaced the processor's whole state (audition, CANCEL).
    std::function<void()> onStateReplaced;

    // The editor's LOAD PRESET and SAVE PRESET actions; the browser covers its parent.
    void openForLoad (const juce::File& presetFolder);
    void openForSave (const juce::File& presetFolder);

    void setHelpEnabled (bool enabled);

    // The user's preset folder, after copying over presets from the older location.
    static juce::File presetFolder();

    void paint (juce::Graphics&) override;

private:
    TovraniAudioProcessor& processor;
    bool helpEnabled = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PresetBrowser)
};
