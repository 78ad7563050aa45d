/*
 * Tests the editor's preset browser against real files under the user's home folder: saving typed
 * names, listing, auditioning and cancelling, refusing unloadable files, copying presets from an
 * older folder, the dialog's layout and real mouse clicks. SetUp removes both preset folder trees,
 * then adds the browser hidden to a 1300 x 960 parent over a fresh processor. It also counts each
 * onStateReplaced call, so a test can tell whether a state was restored. The fixture's helpers
 * find the browser's buttons, name field, list and status label by type and text. writePreset
 * builds preset files from a second processor's saved state, leaving the tested processor alone.
 * The last test opens a whole editor to check that restored states bypass the LINK mirroring of
 * the knobs.
 */
#include <gtest/gtest.h>

#include "editor/PluginEditor.h"
#include "editor/WidgetTestSupport.h"
#include "editor/presets/ChildLookup.h"
#include "support/ProcessorFixture.h"
#include "support/StateBlocks.h"

#include <cmath>
#include <cstring>
#include <map>

namespace
{
using PresetBrowser = TovraniAudioProcessorEditor::PresetBrowser;

juce::File home()
{
    return juce::File::getSpecialLocation (juce::File::userHomeDirectory);
}

// The folder that PresetBrowser::presetFolder() must report, and where the fixture saves and lists
// presets.
juce::File expectedPresetFolder()
{
    return home().getChildFile ("Documents/Calderwyn Audio/Tovrani/Presets");
}

// The older location from which presetFolder() copies presets that the current folder lacks.
juce::File legacyFolder()
{
    return home().getChildFile (".config/Calderwyn/Tovrani/Presets");
}

// getChildFile reads a leading "~" as a home folder: join such names literally.
juce::File inFolder (const juce::File& folder, const juce::String& fileName)
{
    // For example, "~C.tovrani" joined to the older folder stays a file in that folder instead of
    // a path resolved from the home folder.
    return juce::File (folder.getFullPathName() + "/" + fileName);
}

void writeFile (const juce::File& file, const juce::MemoryBlock& data)
{
    // A failed ASSERT here returns only from this helper, so the calling test goes on, although
    // the failure is still recorded.
    ASSERT_TRUE (file.getParentDirectory().createDirectory());
    // replaceWithData deletes the file when given no bytes.
    ASSERT_TRUE (data.isEmpty() ? file.create().wasOk() : file.replaceWithData (data.getData(), data.getSize()));
}

// Every parameter's normalised value, to compare whole states exactly.
std::map<juce::String, float> valuesOf (TovraniAudioProcessor& p)
{
    // Keyed by parameter ID; parameters that are not RangedAudioParameter are skipped, so both
    // sides of a comparison cover the same set.
    std::map<juce::String, float> values;

    for (auto* parameter : p.getParameters())
        if (auto* ranged = dynamic_cast<juce::RangedAudioParameter*> (parameter))
            values[ranged->getParameterID()] = ranged->getValue();

    return values;
}

// Values come back through the state block's text: equal within float rounding.
::testing::AssertionResult sameValues (const std::map<juce::String, float>& actual,
                                       const std::map<juce::String, float>& expected)
{
    // The counts are compared first; the loop then looks up each expected ID in the actual map.
    if (actual.size() != expected.size())
        return ::testing::AssertionFailure() << "different parameter counts";

    for (const auto& [id, value] : expected)
        if (! (std::abs (actual.at (id) - value) <= 1.0e-6f))
            return ::testing::AssertionFailure() << id << ": " << actual.at (id) << " instead of " << value;

    return ::testing::AssertionSuccess();
}

// A browser inside an editor-sized parent, over a processor with a few non-default values.
class PresetBrowserTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Deletes the folder two levels above each preset folder, so every test starts with
        // neither the preset folder nor the older one present.
        expectedPresetFolder().getParentDirectory().getParentDirectory().deleteRecursively();
        legacyFolder().getParentDirectory().getParentDirectory().deleteRecursively();

        parent.setSize (1300, 960);
        // The browser starts hidden; openForLoad and openForSave show it and size it to the whole
        // parent.
        parent.addChildComponent (browser);
        browser.onStateReplaced = [this] { ++stateReplacedCount; };
    }

    juce::TextButton& button (const juce::String& text)
    {
        // Matches on the visible button text and takes the first such button in child order.
        auto* b = findChild<juce::TextButton> (browser, [&] (juce::TextButton& tb) { return tb.getButtonText() == text; });
        EXPECT_NE (b, nullptr) << text;
        return *b;
    }

    juce::TextEditor& nameEditor() { return *findChild<juce::TextEditor> (browser); }
    juce::ListBox& list() { return *findChild<juce::ListBox> (browser); }

    juce::String status()
    {
        // The status label is the one named "status"; the title label is matched by its text in
        // the layout test.
        return findChild<juce::Label> (browser, [] (juce::Label& l) { return l.getName() == "status"; })->getText();
    }

    void saveAs (const juce::String& typedName)
    {
        // Replaces the typed text without a change notification, then runs SAVE's onClick directly
        // instead of through a mouse click.
        browser.openForSave (folder);
        nameEditor().setText (typedName, false);
        button ("SAVE").onClick();
    }

    // A preset file holding the processor's state with the given left and right delays.
    void writePreset (const juce::String& name, float delayL, float delayR)
    {
        // getChildFile is used here, so a name passed to this helper must not begin with "~".
        auto other = makeProcessor();
        other->setParameterPlain ("delayL", delayL);
        other->setParameterPlain ("delayR", delayR);
        writeFile (folder.getChildFile (name + ".tovrani"), saveState (*other));
    }

    juce::File folder = expectedPresetFolder();
    std::unique_ptr<TovraniAudioProcessor> processor = makeProcessor();
    juce::Component parent;
    PresetBrowser browser { *processor };
    int stateReplacedCount = 0;
};

TEST_F (PresetBrowserTest, TypedNamesAreSavedDirectlyInTheFolderAndReloadExactly)
{
    // The text typed into the name field and the file name the save must produce in the folder.
    struct Case
    {
        juce::String typed, fileName;
    };

    const Case cases[] {
        { "  my/preset??  ", "my_preset_.tovrani" },
        { "a\\b:c*d\"e<f>g|h", "a_b_c_d_e_f_g_h.tovrani" },
        { "", "Tovrani Preset.tovrani" },
        { "   ", "Tovrani Preset.tovrani" },
        { juce::String::repeatedString ("x", 120), juce::String::repeatedString ("x", 96) + ".tovrani" },
        { "..", "Tovrani Preset.tovrani" },
        { ".", "Tovrani Preset.tovrani" },
        { "../../escape", "_.._escape.tovrani" },
        { ".hidden", "hidden.tovrani" },
        { "~", "~.tovrani" },
        { "~user", "~user.tovrani" },
        { "/tmp/abs", "_tmp_abs.tovrani" },
        { "Take.2", "Take.2.tovrani" },  // next to an existing "Take", which must survive
    };

    const juce::String takeContent ("an earlier take");
    ASSERT_TRUE (folder.createDirectory());
    // An existing preset named "Take". The "Take.2" case must write beside it, keeping the dot
    // inside the name, and must not overwrite it.
    ASSERT_TRUE (folder.getChildFile ("Take.tovrani").replaceWithText (takeContent));

    auto delay = 100.0f;

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.typed.toStdString());
        // delayL goes up 10 for each case (110, 120, ...), so every file holds a different state,
        // and reloading a stale file would fail the comparison.
        processor->setParameterPlain ("delayL", delay += 10.0f);
        const auto saved = valuesOf (*processor);

        saveAs (c.typed);

        // A successful save closes the browser.
        EXPECT_EQ (browser.getBrowserMode(), PresetBrowser::closed);
        EXPECT_FALSE (browser.isVisible());

        // inFolder, not getChildFile, so the expected names "~.tovrani" and "~user.tovrani" are
        // looked up literally in the folder.
        const auto file = inFolder (folder, c.fileName);
        ASSERT_TRUE (file.existsAsFile()) << file.getFullPathName();

        juce::MemoryBlock content;
        ASSERT_TRUE (file.loadFileAsData (content));
        // Every saved file begins with the same four-byte state-block header.
        EXPECT_EQ (std::memcmp (content.getData(), "VC2!", 4), 0);

        // delayL is moved away first, so the restore has to bring the saved value back.
        processor->setParameterPlain ("delayL", 1.0f);
        EXPECT_TRUE (processor->restoreStateBlock (content.getData(), (int) content.getSize()));
        EXPECT_TRUE (sameValues (valuesOf (*processor), saved));
    }

    EXPECT_EQ (folder.getChildFile ("Take.tovrani").loadFileAsString(), takeContent);

    // Nothing was written anywhere but directly in the preset folder.
    for (const auto& file : home().findChildFiles (juce::File::findFiles, true, "*.tovrani"))
        EXPECT_EQ (file.getParentDirectory(), folder) << file.getFullPathName();

    EXPECT_FALSE (juce::File ("/tmp/abs.tovrani").exists());
}

TEST_F (PresetBrowserTest, ReturnKeySavesAndAFailedWriteKeepsTheBrowserOpen)
{
    browser.openForSave (folder);
    // In save mode, the status line shows the target folder and the name field holds the default
    // name.
    EXPECT_EQ (status(), folder.getFullPathName());
    EXPECT_EQ (nameEditor().getText(), "Tovrani Preset");
    nameEditor().setText ("Keys", false);
    // The Return key handler is called directly; it saves the same way SAVE does.
    nameEditor().onReturnKey();
    EXPECT_TRUE (folder.getChildFile ("Keys.tovrani").existsAsFile());
    EXPECT_FALSE (browser.isVisible());

    // A folder that cannot exist: a regular file stands where its parent should be.
    const auto blocker = home().getChildFile ("not-a-folder");
    // A regular file stands where the target folder's parent should be, so that folder cannot be
    // created.
    ASSERT_TRUE (blocker.replaceWithText ("x"));
    browser.openForSave (blocker.getChildFile ("Presets"));
    nameEditor().setText ("Lost", false);
    button ("SAVE").onClick();

    // A failed save keeps the dialog open in save mode and keeps the typed name.
    EXPECT_EQ (status(), "Could not save preset.");
    EXPECT_EQ (browser.getBrowserMode(), PresetBrowser::save);
    EXPECT_TRUE (browser.isVisible());
    EXPECT_EQ (nameEditor().getText(), "Lost");
}

TEST_F (PresetBrowserTest, ListsPresetsInNaturalOrderWithTheirCount)
{
    browser.openForLoad (folder);
    // Opening for load creates the folder when it is missing.
    EXPECT_TRUE (folder.isDirectory());  // created at opening
    // The status puts two spaces before the path and uses "presets" for 0 but "preset" for 1.
    EXPECT_EQ (status(), "0 user presets in  " + folder.getFullPathName());
    // LOAD with no selected row only reports, and the dialog stays open.
    button ("LOAD").onClick();
    EXPECT_EQ (status(), "Select a preset first.");
    EXPECT_TRUE (browser.isVisible());

    writePreset ("Preset 10", 10.0f, 10.0f);
    // A file written while the dialog is open appears only after REFRESH re-reads the folder.
    button ("REFRESH").onClick();
    EXPECT_EQ (status(), "1 user preset in  " + folder.getFullPathName());

    writePreset ("preset 2", 2.0f, 2.0f);
    writePreset ("Alpha", 1.0f, 1.0f);
    // A text file, a directory named like a preset and a file inside that directory must all stay
    // out of the list. Only .tovrani files directly in the folder count.
    ASSERT_TRUE (folder.getChildFile ("notes.txt").replaceWithText ("not a preset"));
    ASSERT_TRUE (folder.getChildFile ("Folder.tovrani").createDirectory());
    ASSERT_TRUE (folder.getChildFile ("Folder.tovrani/Inner.tovrani").replaceWithText ("nested"));
    button ("REFRESH").onClick();

    juce::StringArray names;
    for (const auto& file : browser.getPresetFiles())
        names.add (file.getFileNameWithoutExtension());

    // Natural order, ignoring case: "preset 2" comes before "Preset 10" because the numbers
    // compare by value, and "Alpha" comes first.
    EXPECT_EQ (names.joinIntoString ("|"), "Alpha|preset 2|Preset 10");
    EXPECT_EQ (list().getModel()->getNumRows(), 3);
    EXPECT_EQ (status(), "3 user presets in  " + folder.getFullPathName());
}

TEST_F (PresetBrowserTest, AuditionThenCancelBringsBackTheEarlierStateWithLinkOn)
{
    writePreset ("A", 250.0f, 250.0f);
    writePreset ("B", 1000.0f, 1000.0f);

    // LINK is on while L and R differ, so a restore that went through the mirroring would make
    // them equal.
    processor->setParameterPlain ("linkTime", 1.0f);
    processor->setParameterPlain ("delayL", 123.0f);
    processor->setParameterPlain ("delayR", 987.0f);
    // A new undo transaction, then a change, so the undo manager has an action to undo.
    processor->undoManager.beginNewTransaction ("Edit");
    processor->setParameterPlain ("feedbackR", 0.8f);
    processor->apvts.copyState();
    const auto before = valuesOf (*processor);

    // Opening and cancelling without a click touches neither the state nor the undo history.
    browser.openForLoad (folder);
    button ("CANCEL").onClick();
    EXPECT_TRUE (processor->undoManager.canUndo());
    EXPECT_TRUE (sameValues (valuesOf (*processor), before));
    EXPECT_EQ (stateReplacedCount, 0);

    browser.openForLoad (folder);
    // Selecting a row auditions that preset at once: its state is restored and onStateReplaced
    // fires.
    list().selectRow (0);
    EXPECT_FLOAT_EQ (plainValue (*processor, "delayL"), 250.0f);
    EXPECT_EQ (status(), "AUDITIONING:  A");
    list().selectRow (1);
    EXPECT_FLOAT_EQ (plainValue (*processor, "delayR"), 1000.0f);
    // Two auditions count as two state replacements.
    EXPECT_EQ (stateReplacedCount, 2);
    EXPECT_TRUE (browser.isVisible());

    // CANCEL after an audition restores the state from before opening as a third replacement and
    // clears the undo history. CANCEL without an audition, above, left that history untouched.
    button ("CANCEL").onClick();
    EXPECT_TRUE (sameValues (valuesOf (*processor), before));
    EXPECT_FLOAT_EQ (plainValue (*processor, "delayL"), 123.0f);
    EXPECT_FLOAT_EQ (plainValue (*processor, "delayR"), 987.0f);
    EXPECT_FALSE (processor->undoManager.canUndo());
    EXPECT_EQ (stateReplacedCount, 3);
    EXPECT_FALSE (browser.isVisible());

    // LOAD keeps the auditioned preset; a later CANCEL without a click leaves it.
    browser.openForLoad (folder);
    list().selectRow (0);
    button ("LOAD").onClick();
    EXPECT_EQ (browser.getBrowserMode(), PresetBrowser::closed);
    browser.openForLoad (folder);
    // After LOAD the auditioned preset is the new state, so this CANCEL has nothing earlier to
    // restore.
    button ("CANCEL").onClick();
    EXPECT_FLOAT_EQ (plainValue (*processor, "delayL"), 250.0f);
}

TEST_F (PresetBrowserTest, UnloadableFilesChangeNothingAndAreReported)
{
    // A valid state with delayL at 42, the value every loadable case must show.
    auto valid = [] { auto p = makeProcessor(); p->setParameterPlain ("delayL", 42.0f); return saveState (*p); }();

    auto padded = [&] (size_t totalSize)
    {
        // setSize with true fills the added bytes with zeros after the valid block.
        auto block = valid;
        block.setSize (totalSize, true);  // the reader reads only the declared text length
        return block;
    };

    auto truncated = valid;
    truncated.setSize (valid.getSize() / 2);

    juce::MemoryBlock noise;
    // Appends one byte taken from each loop counter, 300 bytes in all.
    for (int i = 0; i < 300; ++i)
        noise.append (&i, 1);

    struct Case
    {
        const char* name;
        juce::MemoryBlock content;
        bool loads;
    };

    // Rejected: a foreign root element, an entity declaration, a duplicated attribute, a cut or
    // empty file, noise, and a file one byte over maximumPresetFileBytes. A file of exactly that
    // size loads, so the limit is inclusive.
    const Case cases[] {
        { "foreign", blockFromText ("<?xml version=\"1.0\"?> <OTHER><PARAM id=\"delayL\" value=\"42\"/></OTHER>"), false },
        { "entity", blockFromText ("<?xml version=\"1.0\"?><!DOCTYPE x [<!ENTITY a \"x&a;\">]><PARAMETERS a=\"&a;\"/>"), false },
        { "duplicate nan", blockFromText ("<PARAMETERS><PARAM id=\"delayL\" value=\"42\" value=\"nan\"/></PARAMETERS>"), false },
        { "truncated", truncated, false },
        { "empty", {}, false },
        { "noise", noise, false },
        { "oversized", padded (PresetBrowser::maximumPresetFileBytes + 1), false },
        { "largest", padded (PresetBrowser::maximumPresetFileBytes), true },
        // Values that are no numbers fall back to their defaults, as in every restore.
        { "nan values", blockFromText ("<PARAMETERS><PARAM id=\"delayL\" value=\"42\"/><PARAM id=\"delayR\" value=\"nan\"/>"
                                       "<PARAM id=\"feedbackL\" value=\"inf\"/></PARAMETERS>"), true },
    };

    // A non-default state, so that any partial restore would show in the comparison.
    processor->setParameterPlain ("delayL", 321.0f);
    processor->setParameterPlain ("delayR", 654.0f);
    const auto before = valuesOf (*processor);

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        // The folder is emptied for each case, so row 0 is always that case's file.
        folder.deleteRecursively();
        writeFile (folder.getChildFile (juce::String (c.name) + ".tovrani"), c.content);
        stateReplacedCount = 0;

        browser.openForLoad (folder);
        list().selectRow (0);

        if (c.loads)
        {
            EXPECT_EQ (status(), juce::String ("AUDITIONING:  ") + c.name);
            EXPECT_FLOAT_EQ (plainValue (*processor, "delayL"), 42.0f);

            // Every normalised value stays finite, including those read from "nan" and "inf".
            for (const auto& [id, value] : valuesOf (*processor))
                EXPECT_TRUE (std::isfinite (value)) << id;

            button ("CANCEL").onClick();
        }
        else
        {
            // A failed load leaves the state and the replacement count untouched. A later LOAD
            // keeps the dialog open with the same report.
            const auto report = juce::String ("Could not load preset:  ") + c.name;
            EXPECT_EQ (status(), report);
            EXPECT_TRUE (sameValues (valuesOf (*processor), before));
            EXPECT_EQ (stateReplacedCount, 0);

            button ("LOAD").onClick();
            EXPECT_TRUE (browser.isVisible());
            EXPECT_EQ (status(), report);
            button ("CANCEL").onClick();
        }

        EXPECT_TRUE (sameValues (valuesOf (*processor), before));
    }
}

TEST_F (PresetBrowserTest, LegacyPresetsAreCopiedOnlyWhereMissing)
{
    EXPECT_EQ (PresetBrowser::presetFolder(), folder);
    // With no older presets to copy, looking up the folder does not create it.
    EXPECT_FALSE (folder.exists());  // nothing to copy: not created

    ASSERT_TRUE (legacyFolder().createDirectory());
    ASSERT_TRUE (legacyFolder().getChildFile ("A.tovrani").replaceWithText ("legacy A"));
    ASSERT_TRUE (legacyFolder().getChildFile ("B.tovrani").replaceWithText ("legacy B"));
    ASSERT_TRUE (inFolder (legacyFolder(), "~C.tovrani").replaceWithText ("legacy C"));
    ASSERT_TRUE (legacyFolder().getChildFile ("notes.txt").replaceWithText ("notes"));
    ASSERT_TRUE (folder.createDirectory());
    ASSERT_TRUE (folder.getChildFile ("A.tovrani").replaceWithText ("mine"));

    // The lookup copies only .tovrani files that are missing: "mine" survives, B and ~C arrive,
    // notes.txt does not. The older folder keeps all four files, so this is a copy, not a move.
    EXPECT_EQ (PresetBrowser::presetFolder(), folder);
    EXPECT_EQ (folder.getChildFile ("A.tovrani").loadFileAsString(), "mine");
    EXPECT_EQ (folder.getChildFile ("B.tovrani").loadFileAsString(), "legacy B");
    EXPECT_EQ (inFolder (folder, "~C.tovrani").loadFileAsString(), "legacy C");
    EXPECT_FALSE (folder.getChildFile ("notes.txt").exists());
    EXPECT_EQ (legacyFolder().getNumberOfChildFiles (juce::File::findFiles), 4);
    EXPECT_EQ (legacyFolder().getChildFile ("A.tovrani").loadFileAsString(), "legacy A");

    // A migrated preset deleted by the user comes back while its older copy exists.
    ASSERT_TRUE (folder.getChildFile ("B.tovrani").deleteFile());
    // The copy runs on every lookup, so the deleted B is copied again.
    PresetBrowser::presetFolder();
    EXPECT_EQ (folder.getChildFile ("B.tovrani").loadFileAsString(), "legacy B");
}

// The dialog panel: 460 / W - 80 / 720 wide, 360 / H - 80 / 610 high in load mode and 230
// in save mode, centred; the title sits 22 px in from its left and 18 px below its top, the
// CANCEL button in the bottom-right corner of the inner area's 38 px button row.
TEST_F (PresetBrowserTest, DialogPanelFollowsTheWindowSize)
{
    struct Case
    {
        int width, height;
        bool load;
        juce::Rectangle<int> title, cancel;
    };

    const Case cases[] {
        { 1300, 960, true, { 312, 193, 676, 30 }, { 891, 732, 94, 32 } },
        { 1300, 960, false, { 312, 383, 676, 30 }, { 891, 542, 94, 32 } },
        { 1800, 1200, true, { 562, 313, 676, 30 }, { 1141, 852, 94, 32 } },
        { 700, 600, true, { 62, 58, 576, 30 }, { 541, 507, 94, 32 } },
        { 500, 400, true, { 42, 38, 416, 30 }, { 361, 327, 94, 32 } },
        { 500, 400, false, { 42, 103, 416, 30 }, { 361, 262, 94, 32 } },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.width) + " x " + juce::String (c.height) + (c.load ? " load" : " save"));
        parent.setSize (c.width, c.height);

        if (c.load)
            browser.openForLoad (folder);
        else
            browser.openForSave (folder);

        // The browser covers the whole parent in either mode.
        EXPECT_EQ (browser.getBounds(), parent.getLocalBounds());
        const auto title = c.load ? "TOVRANI PRESET BROWSER" : "SAVE TOVRANI PRESET";
        EXPECT_EQ (findChild<juce::Label> (browser, [&] (juce::Label& l) { return l.getText() == title; })->getBounds(),
                   c.title);
        EXPECT_EQ (button ("CANCEL").getBounds(), c.cancel);
        // The SAVE or LOAD button sits 6 px to the left of CANCEL.
        EXPECT_EQ (button ("CANCEL").getX() - button (c.load ? "LOAD" : "SAVE").getRight(), 6);
        // REFRESH has empty bounds in save mode.
        EXPECT_EQ (button ("REFRESH").getBounds().isEmpty(), ! c.load);

        button ("CANCEL").onClick();
    }
}

// The real mouse: a click on a row auditions it, a double click keeps it and closes.
TEST_F (PresetBrowserTest, ClickAuditionsAndDoubleClickLoads)
{
    writePreset ("A", 250.0f, 260.0f);
    writePreset ("B", 500.0f, 510.0f);

    parent.removeChildComponent (&browser);
    MouseHarness mouse (browser, 900, 700);
    browser.openForLoad (folder);
    pumpMessages (20);

    // The centre of a row, found in the list's coordinates and converted into the mouse host's
    // coordinates.
    const auto rowCentre = [&] (int row)
    { return mouse.host.getLocalArea (&list(), list().getRowPosition (row, true)).getCentre().toFloat(); };

    mouse.advance (400);
    mouse.press (rowCentre (1), leftButton);
    mouse.advance (20);
    mouse.release (rowCentre (1));
    EXPECT_FLOAT_EQ (plainValue (*processor, "delayL"), 500.0f);
    EXPECT_TRUE (browser.isVisible());

    mouse.advance (400);
    // These presses are 60 advance units apart (20 + 40), against the 400 before each click
    // sequence, so the two clicks form a double click on row 0.
    for (int click = 0; click < 2; ++click)
    {
        mouse.press (rowCentre (0), leftButton);
        mouse.advance (20);
        mouse.release (rowCentre (0));
        mouse.advance (40);
    }

    EXPECT_FLOAT_EQ (plainValue (*processor, "delayL"), 250.0f);
    EXPECT_EQ (browser.getBrowserMode(), PresetBrowser::closed);
    EXPECT_FALSE (browser.isVisible());
}
} // namespace

// In the editor, a restored state must not pass through the LINK mirroring of the knobs:
// the left and right values of a preset and of the state before it stay distinct.
TEST_F (PresetBrowserTest, LinkedKnobsDoNotMirrorRestoredStates)
{
    writePreset ("A", 250.0f, 260.0f);
    processor->setParameterPlain ("linkTime", 1.0f);
    processor->setParameterPlain ("delayL", 123.0f);
    processor->setParameterPlain ("delayR", 987.0f);

    // A whole editor, so the browser's restores meet the real knobs and their LINK handling.
    TovraniAudioProcessorEditor editor (*processor);
    editor.setSize (1300, 960);
    auto& shown = editor.presetBrowser;
    // The editor's load button opens its browser over the whole editor.
    editor.loadPresetButton.onClick();
    ASSERT_TRUE (shown.isVisible());
    EXPECT_EQ (shown.getBounds(), editor.getLocalBounds());

    // Selecting row 0 auditions preset A, whose sides differ (250 and 260).
    for (auto* child : shown.getChildren())
        if (auto* presets = dynamic_cast<juce::ListBox*> (child))
            presets->selectRow (0);

    EXPECT_FLOAT_EQ (plainValue (*processor, "delayL"), 250.0f);
    EXPECT_FLOAT_EQ (plainValue (*processor, "delayR"), 260.0f);

    // Cancelling brings back 123 and 987 unchanged, not a mirrored pair.
    shown.cancel();
    EXPECT_FLOAT_EQ (plainValue (*processor, "delayL"), 123.0f);
    EXPECT_FLOAT_EQ (plainValue (*processor, "delayR"), 987.0f);

    // The link itself is live: a turn of the left knob moves the right one.
    editor.delayLSlider.setValue (300.0, juce::sendNotificationSync);
    EXPECT_FLOAT_EQ (plainValue (*processor, "delayR"), 300.0f);
}
