// The editor's size lives in two stores: its own settings file, shared by every run for
// the user, and the parameter tree's state, so that it travels with the plugin state and
// presets. The state's size wins when the editor opens.

#include "editor/PluginEditor.h"

#include "processor/PluginProcessor.h"

juce::PropertiesFile::Options TovraniAudioProcessorEditor::settingsFileOptions()
{
    juce::PropertiesFile::Options options;
    options.applicationName = "Tovrani";
    options.filenameSuffix = ".settings";
    options.folderName = "Calderwyn";
    options.osxLibrarySubFolder = "Application Support";
    options.commonToAllUsers = false;
    options.ignoreCaseOfKeyNames = false;
    options.doNotSave = false;
    options.millisecondsBeforeSaving = 1000;
    options.storageFormat = juce::PropertiesFile::storeAsXML;
    options.processLock = nullptr;
    return options;
}

juce::File TovraniAudioProcessorEditor::settingsFileLocation()
{
   #if JUCE_MAC
    return settingsFileOptions().getDefaultFile();
   #else
    // JUCE would put a folder-named file straight into the home folder on Linux; a
    // configuration file belongs under ~/.config.
    return juce::File::getSpecialLocation (juce::File::userApplicationDataDirectory)
        .getChildFile ("Calderwyn")
        .getChildFile ("Tovrani.settings");
   #endif
}

void TovraniAudioProcessorEditor::restoreEditorSize()
{
    settingsFile = std::make_unique<juce::PropertiesFile> (settingsFileLocation(), settingsFileOptions());

    int width = defaultWidth, height = defaultHeight;

    if (settingsFile->getIntValue ("editorSizeVersion", 0) == sizeVersion)
    {
        width = settingsFile->getIntValue ("editorWidth", defaultWidth);
        height = settingsFile->getIntValue ("editorHeight", defaultHeight);
    }

    const auto& state = audioProcessor.apvts.state;

    if ((int) state.getProperty ("uiSizeVersion", 0) == sizeVersion)
    {
        width = (int) state.getProperty ("uiWidth", width);
        height = (int) state.getProperty ("uiHeight", height);
    }

    width = juce::jlimit (minimumWidth, maximumWidth, width);
    height = juce::jlimit (minimumHeight, maximumHeight, height);
    setBounds (getX(), getY(), width, height);
}

void TovraniAudioProcessorEditor::persistEditorSize()
{
    if (! constructionComplete)
        return;

    auto& state = audioProcessor.apvts.state;
    state.setProperty ("uiWidth", getWidth(), nullptr);
    state.setProperty ("uiHeight", getHeight(), nullptr);
    state.setProperty ("uiSizeVersion", sizeVersion, nullptr);

    if (settingsFile != nullptr)
    {
        settingsFile->setValue ("editorWidth", getWidth());
        settingsFile->setValue ("editorHeight", getHeight());
        settingsFile->setValue ("editorSizeVersion", sizeVersion);
        settingsWritePending = true;
        flushSettingsFile (false);
    }
}

// Writes the settings file if it has changes, but while a corner is dragged at most once
// per interval; the timer and the destructor write what is left.
void TovraniAudioProcessorEditor::flushSettingsFile (bool force)
{
    if (settingsFile == nullptr || ! settingsWritePending)
        return;

    const auto now = juce::Time::getMillisecondCounterHiRes();

    if (! force && now - lastSettingsWriteMs < settingsWriteIntervalMs)
        return;

    settingsFile->saveIfNeeded();
    settingsWritePending = false;
    lastSettingsWriteMs = now;
}
