/*
 * Saves, lists, auditions and restores plugin states for the browser that covers the editor.
 * openForLoad snapshots the processor state into stateBeforeBrowsing; each single click in the
 * list (selectedRowsChanged) reads that row's file and restores it straight into the processor,
 * marking auditioned. LOAD or a double click then only closes, keeping what the last audition
 * left, while CANCEL writes the snapshot back and fires onStateReplaced so the editor can refresh.
 * close clears the mode, snapshot, audition flag and unloadableRow, so each opening starts afresh.
 * The list-box model methods report and paint rows only in load mode.
 */
#include "editor/PresetBrowser.h"

#include "editor/LabelStyle.h"
#include "processor/PluginProcessor.h"

#include <algorithm>
#include <initializer_list>

namespace
{
// The one accent colour of the title, the name box outline and the panel border.
const juce::Colour accent { 0xffef3eff };

// A file of that name directly inside the folder. getChildFile would read a leading "~" as
// a home folder and "." or ".." as steps up, so the name is joined to the path as it is.
juce::File childNamed (const juce::File& folder, const juce::String& fileName)
{
    // Empty names and names with a path separator give the empty File, which callers test against
    // juce::File().
    if (fileName.isEmpty() || fileName.containsChar (juce::File::getSeparatorChar()))
        return {};

    const juce::File file (folder.getFullPathName() + juce::File::getSeparatorString() + fileName);
    // If the joined path does not come back as a direct child of the folder with the same name,
    // the empty File is returned instead.
    return file.getParentDirectory() == folder && file.getFileName() == fileName ? file : juce::File();
}

juce::String presetName (const juce::File& file)
{
    // Cuts as many characters as the extension has, so "Warm Tape.tovrani" gives "Warm Tape"; the
    // callers pass files found by the extension wildcard.
    return file.getFileName().dropLastCharacters (juce::String (PresetBrowser::fileExtension).length());
}

// The whole file, unless it cannot be read, is empty or is too large to be a state block.
bool readPresetFile (const juce::File& file, juce::MemoryBlock& data)
{
    // The size is checked before opening, against a cap of 1 << 20 = 1048576 bytes.
    if (! file.existsAsFile() || file.getSize() > PresetBrowser::maximumPresetFileBytes)
        return false;

    juce::FileInputStream in (file);

    if (in.failedToOpen())
        return false;

    // Read one byte past the cap, so a file that grew since it was sized is caught too.
    in.readIntoMemoryBlock (data, (ssize_t) PresetBrowser::maximumPresetFileBytes + 1);
    // An empty file fails, and so does a read that returned 1048577 bytes, meaning the file passed
    // the cap after it was sized.
    return data.getSize() > 0 && (juce::int64) data.getSize() <= PresetBrowser::maximumPresetFileBytes;
}

void setTextIfChanged (juce::TextButton& button, const juce::String& text)
{
    // Text and repaint change only when the text differs, since openForLoad and openForSave set it
    // on every opening.
    if (button.getButtonText() != text)
    {
        button.setButtonText (text);
        button.repaint();
    }
}
} // namespace

PresetBrowser::PresetBrowser (TovraniAudioProcessor& p) : processor (p)
{
    // Hidden until openForLoad or openForSave shows it.
    setVisible (false);

    configureLabel (titleLabel, 18.0f);
    titleLabel.setJustificationType (juce::Justification::centredLeft);
    titleLabel.setColour (juce::Label::textColourId, accent);
    configureLabel (hintLabel, 11.2f);
    hintLabel.setJustificationType (juce::Justification::centredLeft);
    configureLabel (statusLabel, 10.5f);
    statusLabel.setJustificationType (juce::Justification::centredLeft);
    statusLabel.setName ("status");

    nameEditor.setTextToShowWhenEmpty ("Preset name", juce::Colour (0x4cdad8e4));
    nameEditor.setSelectAllWhenFocused (true);
    nameEditor.setJustification (juce::Justification::centredLeft);
    nameEditor.setIndents (10, 0);
    nameEditor.setColour (juce::TextEditor::backgroundColourId, juce::Colour (0xff0c0e14));
    nameEditor.setColour (juce::TextEditor::outlineColourId, accent.withAlpha ((juce::uint8) 0x7a));
    nameEditor.setColour (juce::TextEditor::focusedOutlineColourId, accent);

    presetList.setColour (juce::ListBox::backgroundColourId, juce::Colour (0xff0c0e14));
    presetList.setColour (juce::ListBox::outlineColourId, juce::Colour (0xff484c58));
    presetList.setOutlineThickness (1);
    presetList.setRowHeight (30);
    // With the browser closed, getNumRows reports zero, so the list starts empty.
    presetList.updateContent();

    // Return saves only in save mode; in load mode the name box is hidden.
    nameEditor.onReturnKey = [this]
    {
        if (browserMode == save)
            saveNamedPreset();
    };
    // One button serves both modes; its text is set to LOAD or SAVE by the opening method.
    actionButton.onClick = [this]
    {
        if (browserMode == load)
            commitSelectedPreset();
        else if (browserMode == save)
            saveNamedPreset();
    };
    cancelButton.onClick = [this] { cancel(); };
    refreshButton.onClick = [this] { refreshPresetList(); };

    for (auto* child : std::initializer_list<juce::Component*> { &titleLabel, &hintLabel, &statusLabel, &nameEditor,
                                                                 &presetList, &actionButton, &cancelButton, &refreshButton })
        addAndMakeVisible (child);
}

PresetBrowser::~PresetBrowser()
{
    // The list was built with this browser as its model, so the model is detached before the
    // members, the list among them, are destroyed.
    presetList.setModel (nullptr);
}

void PresetBrowser::openInMode (BrowserMode mode, const juce::File& presetFolder)
{
    // Without a parent the bounds stay as they were.
    if (auto* parent = getParentComponent())
        setBounds (parent->getLocalBounds());

    folder = presetFolder;
    browserMode = mode;
    // A failure here is not checked: refresh tests isDirectory, and a save into a missing folder
    // fails and shows its status.
    folder.createDirectory();
    unloadableRow = -1;
}

void PresetBrowser::openForLoad (const juce::File& presetFolder)
{
    openInMode (load, presetFolder);

    // The snapshot is taken before any audition; cancel uses it only if something was auditioned.
    processor.getStateInformation (stateBeforeBrowsing);
    auditioned = false;

    titleLabel.setText ("TOVRANI PRESET BROWSER", juce::dontSendNotification);
    hintLabel.setText ("Single-click to audition. LOAD keeps it; CANCEL restores the complete pre-browser state.",
                       juce::dontSendNotification);
    setTextIfChanged (actionButton, "LOAD");

    nameEditor.setVisible (false);
    presetList.setVisible (true);
    refreshButton.setVisible (true);

    // The scan also deselects all rows, so nothing is auditioned by opening.
    refreshPresetList();

    setVisible (true);
    toFront (true);
    // Called directly because the layout depends on browserMode, and unchanged bounds would not
    // trigger it.
    resized();
}

void PresetBrowser::openForSave (const juce::File& presetFolder)
{
    openInMode (save, presetFolder);

    titleLabel.setText ("SAVE TOVRANI PRESET", juce::dontSendNotification);
    hintLabel.setText ("Save the complete delay, Character, Pitch, Gate, Motion, Fade and modulation state.",
                       juce::dontSendNotification);
    setStatus (folder.getFullPathName());
    nameEditor.setText ("Tovrani Preset", false);
    setTextIfChanged (actionButton, "SAVE");

    nameEditor.setVisible (true);
    presetList.setVisible (false);
    refreshButton.setVisible (false);

    // Save mode auditions nothing, so there is no state for CANCEL to restore.
    stateBeforeBrowsing.reset();
    auditioned = false;

    setVisible (true);
    toFront (true);
    resized();

    // Typing replaces the default name.
    nameEditor.grabKeyboardFocus();
    nameEditor.selectAll();
}

juce::File PresetBrowser::presetFolder()
{
    // The current location, under the user's documents.
    const auto presets = juce::File::getSpecialLocation (juce::File::userDocumentsDirectory)
                             .getChildFile ("Calderwyn Audio").getChildFile ("Tovrani").getChildFile ("Presets");
    const auto legacy = juce::File::getSpecialLocation (juce::File::userApplicationDataDirectory)
                            .getChildFile ("Calderwyn").getChildFile ("Tovrani").getChildFile ("Presets");

    // Presets of the older location are copied over, one way: nothing there is moved or
    // deleted and nothing here is overwritten, so a preset deleted here comes back while its
    // older copy exists.
    if (legacy.getFullPathName().isNotEmpty() && legacy.isDirectory()
        && ! legacy.getFullPathName().equalsIgnoreCase (presets.getFullPathName()))
    {
        // Only top-level files with the preset extension are copied; subfolders are not searched.
        const auto legacyFiles = legacy.findChildFiles (juce::File::findFiles, false, juce::String ("*") + fileExtension);

        if (! legacyFiles.isEmpty())
        {
            presets.createDirectory();

            for (const auto& file : legacyFiles)
            {
                const auto target = childNamed (presets, file.getFileName());

                // A name childNamed refuses is skipped, an existing file is kept, and a failed
                // copy is ignored.
                if (target != juce::File() && ! target.exists())
                    file.copyFileTo (target);
            }
        }
    }

    return presets;
}

juce::String PresetBrowser::cleanPresetName (const juce::String& typedName)
{
    auto name = typedName.trim();

    for (const auto c : juce::String ("\\/:*?\"<>|"))
        name = name.replaceCharacter (c, '_');

    // Repeated until no pair is left, so "___" ends as "_".
    while (name.contains ("__"))
        name = name.replace ("__", "_");

    // A leading dot would hide the file, and "." and ".." name folders.
    while (name.startsWithChar ('.') || (name.isNotEmpty() && juce::CharacterFunctions::isWhitespace (name[0])))
        name = name.substring (1);

    // A name that cleaned down to nothing takes the default.
    if (name.isEmpty())
        name = "Tovrani Preset";

    // trimEnd runs after the cut so a space at character 96 is not left at the end.
    return name.substring (0, 96).trimEnd();
}

juce::File PresetBrowser::presetFileFor (const juce::File& presetFolder, const juce::String& cleanedName)
{
    // The extension is appended, not swapped in: "Take.2" must not become "Take".
    return childNamed (presetFolder, cleanedName + fileExtension);
}

void PresetBrowser::refreshPresetList()
{
    // With no folder, or one that is not a directory, the list stays empty and the status reports
    // 0 presets.
    presetFiles.clear();

    if (folder.getFullPathName().isNotEmpty() && folder.isDirectory())
    {
        for (const auto& file : folder.findChildFiles (juce::File::findFiles, false, juce::String ("*") + fileExtension))
            presetFiles.push_back (file);

        // Natural order ignoring case: "Preset 2" before "Preset 10".
        std::sort (presetFiles.begin(), presetFiles.end(), [] (const juce::File& a, const juce::File& b)
                   { return presetName (a).compareNatural (presetName (b), false) < 0; });
    }

    // Row indices can change after a rescan, so the unloadable mark and the selection are dropped;
    // selectedRowsChanged ignores a negative row.
    unloadableRow = -1;
    presetList.updateContent();
    presetList.deselectAllRows();

    const auto count = (int) presetFiles.size();
    // For example "3 user presets in  " followed by the folder path; one file gives "1 user
    // preset".
    setStatus (juce::String (count) + " user preset" + (count == 1 ? "" : "s") + " in  " + folder.getFullPathName());
}

void PresetBrowser::saveNamedPreset()
{
    // The Return key and the action button both reach here; only save mode writes.
    if (browserMode != save)
        return;

    // The name is cleaned first, so the file is a direct child of the folder or the empty File.
    const auto file = presetFileFor (folder, cleanPresetName (nameEditor.getText()));

    juce::MemoryBlock block;
    // The processor's complete current state is what the preset holds.
    processor.getStateInformation (block);

    // A file of the same name is replaced without asking.
    if (file != juce::File() && block.getSize() > 0 && file.replaceWithData (block.getData(), block.getSize()))
        close();
    else
        setStatus ("Could not save preset.");
}

void PresetBrowser::commitSelectedPreset()
{
    if (browserMode != load)
        return;

    // -1 when no row is selected.
    const auto row = presetList.getSelectedRow (0);

    // If the selected row failed to load, the processor still holds the earlier state, so LOAD
    // reports the failure instead of closing.
    if (row < 0)
        setStatus ("Select a preset first.");
    else if (row == unloadableRow && isListedRow (row))
        reportUnloadable (presetFiles[(size_t) row]);
    else
        close();  // the state is what the last audition left
}

void PresetBrowser::cancel()
{
    // Restores only when an audition changed the state and a snapshot exists.
    if (browserMode == load && auditioned && ! stateBeforeBrowsing.isEmpty())
    {
        processor.setStateInformation (stateBeforeBrowsing.getData(), (int) stateBeforeBrowsing.getSize());

        // Lets the editor take over the restored state.
        if (onStateReplaced != nullptr)
            onStateReplaced();
    }

    close();
}

void PresetBrowser::close()
{
    browserMode = closed;
    setVisible (false);
    // Frees the snapshot, so a later CANCEL cannot restore a state from an earlier opening.
    stateBeforeBrowsing.reset();
    auditioned = false;
    unloadableRow = -1;
}

void PresetBrowser::setStatus (const juce::String& text)
{
    statusLabel.setText (text, juce::dontSendNotification);
}

void PresetBrowser::reportUnloadable (const juce::File& file)
{
    setStatus ("Could not load preset:  " + presetName (file));
}

bool PresetBrowser::isListedRow (int row) const
{
    // Every row callback checks this before indexing presetFiles.
    return row >= 0 && row < (int) presetFiles.size();
}

void PresetBrowser::setHelpEnabled (bool enabled)
{
    // With help off every tooltip becomes the empty string, which clears it.
    const auto tip = [enabled] (const char* text) { return enabled ? juce::String (text) : juce::String(); };

    nameEditor.setTooltip (tip ("PRESET NAME: Enter the name used when saving a Tovrani .tovrani user preset."));
    presetList.setTooltip (tip ("PRESET LIST: Single-click auditions immediately without closing this browser. "
                                "Double-click commits the selected preset."));
    actionButton.setTooltip (tip ("SAVE stores the named preset. In Load mode, LOAD commits the currently auditioned preset."));
    cancelButton.setTooltip (tip ("CANCEL closes the browser. During auditioning it restores the complete state "
                                  "from before the browser opened."));
    refreshButton.setTooltip (tip ("REFRESH re-scans the Tovrani user preset folder without closing the modeless browser."));
}

//==============================================================================
int PresetBrowser::getNumRows()
{
    // In save mode the list is hidden and reports no rows.
    return browserMode == load ? (int) presetFiles.size() : 0;
}

void PresetBrowser::paintListBoxItem (int row, juce::Graphics& g, int width, int height, bool selected)
{
    if (browserMode != load || ! isListedRow (row))
        return;

    if (selected)
    {
        g.setColour (juce::Colour (0x38ef3eff));
        g.fillRoundedRectangle (2.0f, 2.0f, (float) width - 4.0f, (float) height - 4.0f, 4.0f);
    }
    else if (row % 2 == 1)
    {
        // Odd unselected rows get a faint fill, striping the list.
        g.fillAll (juce::Colour (0x06ffffff));
    }

    g.setColour (selected ? juce::Colours::white : juce::Colour (0xd1dad8e4));
    g.setFont (juce::Font (12.0f, selected ? juce::Font::bold : juce::Font::plain));
    // Text is inset 12 pixels on each side; the final true shortens long names with an ellipsis.
    g.drawText (presetName (presetFiles[(size_t) row]), 12, 0, width - 24, height, juce::Justification::centredLeft, true);
}

juce::String PresetBrowser::getTooltipForRow (int)
{
    // The rows cover the list, so they carry its help text.
    return presetList.getTooltip();
}

void PresetBrowser::selectedRowsChanged (int lastRowSelected)
{
    // A negative row comes from deselecting, which auditions nothing.
    if (lastRowSelected < 0 || browserMode != load || ! isListedRow (lastRowSelected))
        return;

    const auto& file = presetFiles[(size_t) lastRowSelected];
    juce::MemoryBlock data;

    // Unreadable, oversized, foreign or damaged: the state stays as it was.
    if (! readPresetFile (file, data) || ! processor.restoreStateBlock (data.getData(), (int) data.getSize()))
    {
        // The processor state is left as it was and auditioned is not set by this row.
        unloadableRow = lastRowSelected;
        reportUnloadable (file);
        return;
    }

    unloadableRow = -1;
    // auditioned stays true through later failed rows, so CANCEL still restores after any earlier
    // successful audition.
    auditioned = true;
    setStatus ("AUDITIONING:  " + presetName (file));

    if (onStateReplaced != nullptr)
        onStateReplaced();
}

void PresetBrowser::listBoxItemDoubleClicked (int row, const juce::MouseEvent&)
{
    // commitSelectedPreset reads the list's current selection, which the first click of the double
    // click has already auditioned.
    if (row >= 0 && browserMode == load && isListedRow (row))
        commitSelectedPreset();
}

//==============================================================================
void PresetBrowser::resized()
{
    const auto w = getWidth(), h = getHeight();
    // Panel width: below 540 it is fixed at 460, up to 800 it is the width minus 80 (700 gives
    // 620), beyond that 720.
    const auto panelWidth = w < 540 ? 460 : (w < 800 ? w - 80 : 720);
    // Load height: below 440 it is 360, up to 690 it is the height minus 80 (600 gives 520),
    // beyond that 610; save mode is always 230 high.
    const auto panelHeight = browserMode == load ? (h < 440 ? 360 : (h < 690 ? h - 80 : 610)) : 230;
    panelBounds = { w / 2 - panelWidth / 2, h / 2 - panelHeight / 2, panelWidth, panelHeight };

    auto inner = panelBounds.reduced (22, 18);
    titleLabel.setBounds (inner.removeFromTop (30));
    hintLabel.setBounds (inner.removeFromTop (38));
    inner.removeFromTop (4);

    // From the right: CANCEL 94 wide, a 6-pixel gap, then the action button 99 wide; REFRESH takes
    // 99 on the left in load mode only.
    auto buttonRow = inner.removeFromBottom (38).reduced (3);
    cancelButton.setBounds (buttonRow.removeFromRight (94));
    buttonRow.removeFromRight (6);
    actionButton.setBounds (buttonRow.removeFromRight (99));
    refreshButton.setBounds (browserMode == load ? buttonRow.removeFromLeft (99) : juce::Rectangle<int>());

    statusLabel.setBounds (inner.removeFromBottom (30));

    // The control the mode does not use gets empty bounds.
    if (browserMode == save)
    {
        nameEditor.setBounds (inner.removeFromTop (38));
        presetList.setBounds ({});
    }
    else
    {
        presetList.setBounds (inner.reduced (0, 4));
        nameEditor.setBounds ({});
    }
}

void PresetBrowser::paint (juce::Graphics& g)
{
    // A translucent dark layer covers the whole editor behind the panel.
    g.fillAll (juce::Colour (0xbd000000));

    const auto panel = panelBounds.toFloat();
    g.setColour (juce::Colour (0xff12141d));
    g.fillRoundedRectangle (panel, 10.0f);

    g.setColour (accent.withAlpha ((juce::uint8) 0xe0));
    // The half-pixel inset aligns the stroke with pixels; jmax keeps the size non-negative for an
    // empty panel.
    g.drawRoundedRectangle (panel.getX() + 0.5f, panel.getY() + 0.5f, juce::jmax (0.0f, panel.getWidth() - 1.0f),
                            juce::jmax (0.0f, panel.getHeight() - 1.0f), 10.0f, 1.4f);
}
