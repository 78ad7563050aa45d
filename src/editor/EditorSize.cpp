// The editor's size lives in two stores: its own settings file, shared by every run for
// the user, and the parameter tree's state, so that it travels with the plugin state and
// presets. The state's size wins when the editor opens.

#include "editor/PluginEditor.h"

#include "processor/PluginProcessor.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>
#include <optional>

namespace
{
constexpr auto intMin = std::numeric_limits<int>::min();
constexpr auto intMax = std::numeric_limits<int>::max();

int saturateToInt (long long value)
{
    return (int) std::clamp (value, (long long) intMin, (long long) intMax);
}

std::optional<int> saturateToInt (double value)
{
    if (! std::isfinite (value))
        return std::nullopt;
    return (int) std::clamp (value, (double) intMin, (double) intMax);
}

// A stored size value, read without trusting it: these come from preset files and the
// settings file, which anyone can edit. An integer too long for int saturates (and is then
// clamped like any other out-of-range size); a finite decimal counts by its integer part;
// anything else (words, NaN, infinities, empty text) reads as absent.
std::optional<int> readStoredInt (const juce::String& text)
{
    const auto utf8 = text.trim().toStdString();
    const auto* first = utf8.data();
    const auto* last = first + utf8.size();

    if (first == last)
        return std::nullopt;

    long long integer = 0;
    if (const auto [end, error] = std::from_chars (first, last, integer); end == last)
    {
        if (error == std::errc())
            return saturateToInt (integer);
        if (error == std::errc::result_out_of_range)
            return *first == '-' ? intMin : intMax;
    }

    double decimal = 0.0;
    if (const auto [end, error] = std::from_chars (first, last, decimal); end == last && error == std::errc())
        return saturateToInt (decimal);

    return std::nullopt;
}

std::optional<int> readStoredInt (const juce::var& value)
{
    if (value.isInt() || value.isInt64())
        return saturateToInt ((long long) (juce::int64) value);
    if (value.isDouble())
        return saturateToInt ((double) value);
    if (value.isString())
        return readStoredInt (value.toString());
    return std::nullopt;
}

int storedIntOr (const juce::var& value, int fallback)
{
    return readStoredInt (value).value_or (fallback);
}

int storedIntOr (const juce::PropertiesFile& file, const char* key, int fallback)
{
    if (! file.containsKey (key))
        return fallback;
    return readStoredInt (file.getValue (key)).value_or (fallback);
}
} // namespace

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

    if (storedIntOr (*settingsFile, "editorSizeVersion", 0) == sizeVersion)
    {
        width = storedIntOr (*settingsFile, "editorWidth", defaultWidth);
        height = storedIntOr (*settingsFile, "editorHeight", defaultHeight);
    }

    const auto& state = audioProcessor.apvts.state;

    if (storedIntOr (state.getProperty ("uiSizeVersion"), 0) == sizeVersion)
    {
        width = storedIntOr (state.getProperty ("uiWidth"), width);
        height = storedIntOr (state.getProperty ("uiHeight"), height);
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
