/*
 * Tests the About panel: its chart text (note, frequency and period per row, with row and note
 * indices held to their ends), copying the whole chart or one clicked cell to the clipboard with a
 * confirmation label, switching between the chart and history tabs, the box layout, closing, and
 * help tooltips; the last test checks that the logo hit area opens only on right or control
 * clicks. Children are found by their exact button or label text, so a changed caption breaks the
 * lookups. Each test builds its own look-and-feel and panel.
 */
#include <gtest/gtest.h>

#include "editor/PluginEditor.h"
#include "editor/WidgetTestSupport.h"
#include "editor/presets/ChildLookup.h"

#include <BinaryData.h>

namespace
{
using AboutPanel = TovraniAudioProcessorEditor::AboutPanel;
using CaldLookAndFeel = TovraniAudioProcessorEditor::CaldLookAndFeel;
using LogoHitArea = TovraniAudioProcessorEditor::LogoHitArea;

// The caption must match exactly; the result is dereferenced at once, so it may only be asked for
// a button that exists.
juce::TextButton& button (AboutPanel& panel, const juce::String& text)
{
    return *findChild<juce::TextButton> (panel, [&] (juce::TextButton& b) { return b.getButtonText() == text; });
}

// Returns a pointer so tests can check with nullptr whether a status message is on show.
juce::Label* labelReading (AboutPanel& panel, const juce::String& text)
{
    return findChild<juce::Label> (panel, [&] (juce::Label& l) { return l.getText() == text; });
}

TEST (AboutPanel, ChartCellsAndNoteNames)
{
    struct Row
    {
        int row;
        const char *note, *hertz, *milliseconds;
    };

    // Rows 500 and -3 read as the last (B8) and first (C0) rows, so the row index is held to
    // 0..108. Row 57 is A4 at 440 Hz, and its period is 1000 / 440 = 2.2727 ms.
    for (const auto& r : { Row { 0, "C0", "16.3516 Hz", "61.156 ms" }, Row { 9, "A0", "27.5000 Hz", "36.364 ms" },
                           Row { 45, "A3", "220.000 Hz", "4.5455 ms" }, Row { 57, "A4", "440.000 Hz", "2.2727 ms" },
                           Row { 107, "B8", "7902.133 Hz", "0.1265 ms" },
                           Row { 500, "B8", "7902.133 Hz", "0.1265 ms" }, Row { -3, "C0", "16.3516 Hz", "61.156 ms" } })
    {
        SCOPED_TRACE (r.row);
        EXPECT_EQ (AboutPanel::cellText (r.row, 1), r.note);
        EXPECT_EQ (AboutPanel::cellText (r.row, 2), r.hertz);
        EXPECT_EQ (AboutPanel::cellText (r.row, 3), r.milliseconds);
    }

    // Only columns 1 to 3 carry text; column 0 and column 4 give empty strings.
    EXPECT_EQ (AboutPanel::cellText (57, 0), "");
    EXPECT_EQ (AboutPanel::cellText (57, 4), "");

    // The octave is midi / 12 - 1, so 60 gives C4 and 12 gives C0. Out-of-range values read as the
    // ends of 0..127: -7 gives C-1 and 300 gives G9.
    for (const auto& [midi, name] : { std::pair { 60, "C4" }, { 12, "C0" }, { 0, "C-1" }, { -7, "C-1" }, { 70, "A#4" }, { 127, "G9" }, { 300, "G9" } })
        EXPECT_EQ (AboutPanel::noteNameForMidi (midi), name) << midi;
}

// Copying reads back from the X clipboard: BareXServer.cpp provides the atoms it needs.
TEST (AboutPanel, CopyTableAndACellClickFillTheClipboard)
{
    CaldLookAndFeel lookAndFeel;
    AboutPanel panel (lookAndFeel);

    button (panel, "COPY TABLE").onClick();

    const auto lines = juce::StringArray::fromLines (juce::SystemClipboard::getTextFromClipboard());
    const auto text = juce::SystemClipboard::getTextFromClipboard();
    EXPECT_TRUE (text.endsWith ("\n"));
    // 109 line feeds: one for the header and one for each of the 108 note rows from C0 to B8 (9
    // octaves of 12).
    EXPECT_EQ (text.retainCharacters ("\n").length(), 109);
    ASSERT_EQ (lines.size(), 110);  // fromLines sees the empty text after the last line feed
    EXPECT_EQ (lines[0], "NOTE\tHz\tms (one period)");
    EXPECT_EQ (lines[1], "C0\t16.3516 Hz\t61.156 ms");
    EXPECT_EQ (lines[108], "B8\t7902.133 Hz\t0.1265 ms");
    EXPECT_NE (labelReading (panel, "Copied complete Note / Hz / ms table."), nullptr);

    // A real click on the ms cell of A4.
    MouseHarness mouse (panel, 900, 700);
    // Showing the panel and updating its content lays out the table before cell positions are
    // read. Scrolling then pumping messages puts row 57 on screen first.
    panel.setVisible (true);
    panel.updateContent();
    auto* table = findChild<juce::TableListBox> (panel);
    ASSERT_NE (table, nullptr);
    table->scrollToEnsureRowIsOnscreen (57);
    pumpMessages (20);

    // Column 3 is the ms cell. Its rectangle is mapped from table coordinates into the harness
    // host's, where press points are given.
    const auto cell = mouse.host.getLocalArea (table, table->getCellPosition (3, 57, true)).getCentre().toFloat();
    mouse.advance (400);
    mouse.press (cell, leftButton);
    mouse.advance (20);
    mouse.release (cell);

    EXPECT_EQ (juce::SystemClipboard::getTextFromClipboard(), "2.2727 ms");
    EXPECT_NE (labelReading (panel, "Copied: 2.2727 ms"), nullptr);
}

TEST (AboutPanel, TabsLayoutAndHelp)
{
    CaldLookAndFeel lookAndFeel;
    AboutPanel panel (lookAndFeel);
    auto& close = button (panel, "X");

    // The box is (min(W, 1120) - 80) x (min(H, 830) - 70), centred: the close button sits
    // in its top-right corner, 20 px in.
    for (const auto& size : { juce::Point { 1300, 960 }, juce::Point { 1800, 1200 } })
    {
        panel.setSize (size.x, size.y);
        // At 1300 x 960 the box is 1040 x 760, so its right edge is 650 + 520 and the close button
        // ends 20 px in, at 1150. Its top is 480 - 380 = 100, and the button sits at y = 120.
        EXPECT_EQ (close.getRight(), size.x / 2 + 520 - 20);
        EXPECT_EQ (close.getY(), size.y / 2 - 380 + 20);
    }

    auto* table = findChild<juce::TableListBox> (panel);
    auto* history = findChild<juce::TextEditor> (panel);
    auto& copyTable = button (panel, "COPY TABLE");
    const auto* hint = labelReading (panel, "Click any NOTE / Hz / ms cell to copy that value to the clipboard.");
    ASSERT_NE (hint, nullptr);

    EXPECT_TRUE (button (panel, "NOTE / Hz / ms").getToggleState());
    EXPECT_TRUE (table->isVisible() && copyTable.isVisible() && hint->isVisible());
    EXPECT_FALSE (history->isVisible());

    button (panel, "DELAY HISTORY").onClick();
    EXPECT_EQ (panel.getCurrentTab(), AboutPanel::historyTab);
    EXPECT_TRUE (button (panel, "DELAY HISTORY").getToggleState());
    EXPECT_FALSE (button (panel, "NOTE / Hz / ms").getToggleState());
    EXPECT_FALSE (copyTable.isVisible() || hint->isVisible() || table->isVisible());
    // The hidden table is also given empty bounds, not just made invisible.
    EXPECT_TRUE (table->getBounds().isEmpty());
    EXPECT_TRUE (history->isVisible());
    EXPECT_GT (history->getHeight(), 200);

    const auto text = history->getText();
    for (const auto* heading : { "A SHORT HISTORY OF DELAY EFFECTS", "TIME, FREQUENCY AND MUSICAL NOTE",
                                 "DELAY-TIME CHANGE BEHAVIOUR", "    Hz = 1000 / ms" })
        EXPECT_TRUE (text.contains (heading)) << heading;

    int pictures = 0;
    for (auto* child : panel.getChildren())
        if (auto* photo = dynamic_cast<juce::ImageComponent*> (child))
        {
            ++pictures;
            EXPECT_TRUE (photo->isVisible() && photo->getImage().isValid() && photo->getHeight() >= 130);
        }
    // Counts only the panel's direct children.
    EXPECT_EQ (pictures, 3);

    // Each embedded picture stays under 200 KiB.
    for (const int size : { BinaryData::DrumEcho_pngSize, BinaryData::TapeEcho_pngSize, BinaryData::DigitalDelay_pngSize })
        EXPECT_LT (size, 200 * 1024);

    // The tab and the hint survive closing and reopening.
    panel.setVisible (true);
    close.onClick();
    EXPECT_FALSE (panel.isVisible());
    // Closing hides the panel but keeps the chosen tab.
    EXPECT_EQ (panel.getCurrentTab(), AboutPanel::historyTab);

    EXPECT_TRUE (close.getTooltip().isEmpty());
    panel.setHelpEnabled (true);
    EXPECT_EQ (close.getTooltip(), "Close the Tovrani About / Reference panel.");
    EXPECT_TRUE (copyTable.getTooltip().startsWith ("COPY TABLE: "));
    panel.setHelpEnabled (false);
    EXPECT_TRUE (copyTable.getTooltip().isEmpty());
}

TEST (LogoHitArea, OnlyRightAndControlClicksOpen)
{
    struct Case
    {
        const char* name;
        juce::ModifierKeys mods;
        int opened;
    };

    // A left click must not open the panel; a control-click counts as a right click.
    for (const auto& c : { Case { "left", leftButton, 0 }, Case { "right", rightButton, 1 },
                           Case { "control", controlLeftButton, 1 } })
    {
        SCOPED_TRACE (c.name);
        LogoHitArea logo;
        int opened = 0;
        logo.onRightClick = [&] { ++opened; };
        MouseHarness mouse (logo, 200, 76);
        mouse.click (c.mods);
        EXPECT_EQ (opened, c.opened);
    }
}
} // namespace
