#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <vector>

class TovraniAudioProcessor;

// The modeless preset browser over the whole editor: saves the plugin state as a user
// preset file, lists the presets of the user's folder, auditions one on a single click
// and keeps it on LOAD or a double click; CANCEL puts back the state from before it opened.
// No file dialog and no modal loop: every file operation runs here, on the message thread.
class PresetBrowser : public juce::Component, private juce::ListBoxModel
{
public:
    enum BrowserMode
    {
        closed = 0,
        save = 1,
        load = 2
    };

    explicit PresetBrowser (TovraniAudioProcessor& processor);
    ~PresetBrowser() override;

    // Called after the browser replaced the processor's whole state (audition, CANCEL).
    std::function<void()> onStateReplaced;

    // The editor's LOAD PRESET and SAVE PRESET actions; the browser covers its parent.
    void openForLoad (const juce::File& presetFolder);
    void openForSave (const juce::File& presetFolder);

    void refreshPresetList();
    void saveNamedPreset();
    void commitSelectedPreset();
    void cancel();

    void setHelpEnabled (bool enabled);

    int getBrowserMode() const noexcept { return browserMode; }
    const std::vector<juce::File>& getPresetFiles() const noexcept { return presetFiles; }

    // The user's preset folder, after copying over presets from the older location.
    static juce::File presetFolder();

    // What a typed preset name becomes on disk (without the extension): never a path, never
    // empty, never a hidden file, at most 96 characters.
    static juce::String cleanPresetName (const juce::String& typedName);

    // The preset file of a cleaned name: the name plus ".tovrani", directly inside the folder.
    static juce::File presetFileFor (const juce::File& presetFolder, const juce::String& cleanedName);

    static constexpr const char* fileExtension = ".tovrani";

    // A state block is a few tens of kilobytes; anything much larger is not one of ours.
    static constexpr juce::int64 maximumPresetFileBytes = 1 << 20;

    void paint (juce::Graphics&) override;
    void resized() override;

private:
    int getNumRows() override;
    void paintListBoxItem (int rowNumber, juce::Graphics&, int width, int height, bool rowIsSelected) override;
    void selectedRowsChanged (int lastRowSelected) override;
    void listBoxItemDoubleClicked (int row, const juce::MouseEvent&) override;
    juce::String getTooltipForRow (int row) override;

    void openInMode (BrowserMode mode, const juce::File& presetFolder);
    void close();
    void setStatus (const juce::String& text);
    void reportUnloadable (const juce::File& file);
    bool isListedRow (int row) const;

    TovraniAudioProcessor& processor;
    int browserMode = closed;
    juce::File folder;
    std::vector<juce::File> presetFiles;
    juce::MemoryBlock stateBeforeBrowsing;
    bool auditioned = false;
    // The selected row whose file could not be loaded, so LOAD does not pass it off as kept.
    int unloadableRow = -1;
    juce::Rectangle<int> panelBounds;

    juce::Label titleLabel, hintLabel, statusLabel;
    juce::TextEditor nameEditor;
    juce::ListBox presetList { "TovraniPresetList", this };
    juce::TextButton actionButton { "SAVE" }, cancelButton { "CANCEL" }, refreshButton { "REFRESH" };

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PresetBrowser)
};
