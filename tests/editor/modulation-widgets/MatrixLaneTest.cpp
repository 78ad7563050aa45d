/*
 * Tests the modulation matrix widgets: the route toggle's clicks, the matrix row as a drop target
 * for dragged sources, and the grouped combo box that can lay its pop-up out in columns. The
 * toggle tests drive real mouse events through MouseHarness, while the row tests call the
 * drop-target callbacks directly with hand-built descriptions. The column tests go from numbers to
 * menus to the live pop-up: first the packing plan for lists of group sizes, then the built menu,
 * flattened to an outline string, then the open pop-up. That pop-up is found as the modal
 * component, and because its result arrives asynchronously each step waits on the message loop
 * before checking.
 */
#include <gtest/gtest.h>

#include "editor/PluginEditor.h"
#include "editor/modulation-widgets/ModulationWidgetTestSupport.h"
#include "processor/ParameterTables.h"

#include <optional>
#include <vector>

namespace
{
using RouteToggle = TovraniAudioProcessorEditor::RouteToggle;
using MatrixRowArea = TovraniAudioProcessorEditor::MatrixRowArea;
using ColumnCombo = TovraniAudioProcessorEditor::ColumnCombo;

// Wraps a bare description with no source component and a zero position, so the target callbacks
// can be called without a real drag.
juce::DragAndDropTarget::SourceDetails dragOf (const juce::var& description)
{
    return { description, nullptr, {} };
}

// Each case gives one click to a fresh toggle. A right click or a control-left click runs
// onRightClick instead of toggling; with no action set, a right click does nothing at all. In
// every case popupPressed must be false once the click is over.
TEST (RouteToggleClicks, APopupClickRunsTheRightClickActionAndNeverToggles)
{
    struct Case
    {
        const char* name;
        juce::ModifierKeys mods;
        bool withAction;
        // The toggle state expected after the click.
        bool toggled;
        // How many times onRightClick is expected to run.
        int actions;
    };

    const Case cases[] {
        { "left click", leftButton, true, true, 0 },
        { "right click", rightButton, true, false, 1 },
        { "control click", controlLeftButton, true, false, 1 },
        { "right click without action", rightButton, false, false, 0 },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        RouteToggle toggle;
        int actions = 0;
        if (c.withAction)
            toggle.onRightClick = [&] { ++actions; };

        MouseHarness mouse (toggle, 80, 30);
        mouse.click (c.mods);
        EXPECT_EQ (toggle.getToggleState(), c.toggled);
        EXPECT_EQ (actions, c.actions);
        EXPECT_FALSE (toggle.popupPressed);
    }
}

// A right press moved 3 px and then released must leave the button neither held down nor toggled.
// The left click that follows must still toggle it normally.
TEST (RouteToggleClicks, ARightDragLeavesTheButtonUnpressed)
{
    RouteToggle toggle;
    MouseHarness mouse (toggle, 80, 30);
    mouse.press (mouse.centre(), rightButton);
    mouse.move (mouse.centre() + juce::Point<float> (3.0f, 0.0f), rightButton);
    mouse.release (mouse.centre());
    EXPECT_FALSE (toggle.isDown());
    EXPECT_FALSE (toggle.getToggleState());

    mouse.click (leftButton); // the next plain click toggles as usual
    EXPECT_TRUE (toggle.getToggleState());
}

// Only descriptions for sources 0 to 9 are accepted, with either action. Entering with one sets
// dragHover and takes that source's colour. A drop reaches onSourceDropped only for an in-range
// source.
TEST (MatrixRowDrop, AssignsAnyDraggedSourceAndTintsInItsColour)
{
    MatrixRowArea row;
    row.setSize (300, 36);
    // The slot spans x 90 to 190, so pixel (89, 18) lies just left of it, where the hover colour
    // is expected at nearly full strength. Pixel (40, 18) lies in the open part of the row.
    row.sourceSlotBounds = { 90, 3, 100, 30 };
    std::vector<int> dropped;
    row.onSourceDropped = [&] (int source) { dropped.push_back (source); };

    EXPECT_FALSE (row.isInterestedInDragSource (dragOf ("text from elsewhere")));
    EXPECT_FALSE (row.isInterestedInDragSource (dragOf ("tvmod:10:copy")));
    EXPECT_TRUE (row.isInterestedInDragSource (dragOf ("tvmod:0:copy")));
    EXPECT_TRUE (row.isInterestedInDragSource (dragOf ("tvmod:9:swap")));

    row.itemDragEnter (dragOf ("tvmod:1:copy")); // L2
    EXPECT_TRUE (row.dragHover);
    // Source 1 hovers in the same colour that SourceDragTest names lfoColour.
    EXPECT_EQ (row.hoverColour, juce::Colour (0xff24d6ff));

    const auto image = row.createComponentSnapshot (row.getLocalBounds());
    EXPECT_TRUE (isNear (image.getPixelAt (89, 18), juce::Colour (0xff24d6ff), 30)) << describe (image.getPixelAt (89, 18));
    EXPECT_GT (image.getPixelAt (40, 18).getAlpha(), 0); // the tint
    // The rest of the row gets only a faint wash: alpha above 0 but below 0x40.
    EXPECT_LT (image.getPixelAt (40, 18).getAlpha(), 0x40);

    row.itemDragExit (dragOf ("tvmod:1:copy"));
    EXPECT_FALSE (row.dragHover);

    row.itemDragEnter (dragOf ("tvmod:6:swap"));
    // Source 6 brings the colour SourceDragTest names wanderColour.
    EXPECT_EQ (row.hoverColour, juce::Colour (0xffef3eff));
    row.itemDropped (dragOf ("tvmod:6:swap")); // a right-button drag assigns all the same
    EXPECT_FALSE (row.dragHover);
    // Index 12 is out of range, so this drop is ignored and only source 6 is recorded.
    row.itemDropped (dragOf ("tvmod:12:copy"));
    EXPECT_EQ (dropped, std::vector<int> { 6 });
}

// planColumns takes the row count of each group, heading included, with the items before the first
// heading as the first entry. It returns the column count and the height of the tallest column.
// Worked example for the source list: 1+5+5 = 11 rows fill the first column and 3+5 = 8 the
// second, giving 2 columns of height 11. Groups keep their order and are never split, so a group
// taller than the others sets the height by itself. Zero columns means the ordinary pop-up.
TEST (ColumnPacking, BalancesColumnsWithoutSplittingGroups)
{
    struct Case
    {
        std::vector<int> rows;
        int columns, height;
    };

    const Case cases[] {
        { { 1, 5, 5, 3, 5 }, 2, 11 },          // the source list
        { { 1, 9, 6, 7, 2, 4, 5, 5 }, 5, 10 }, // the destination list: 9 would need 6 columns
        { { 0, 4, 4 }, 1, 8 },                  // no unheaded items
        { { 1, 20, 3 }, 3, 20 },                // a group taller than the limit sets it
        { { 1, 5 }, 0, 0 },                     // one heading: the ordinary pop-up
        { { 6 }, 0, 0 },
        { { 0, 0, 0 }, 0, 0 },
    };

    for (const auto& c : cases)
    {
        // When plan.columns is 0, the height is expected to be 0 as well.
        const auto plan = ColumnCombo::planColumns (c.rows);
        EXPECT_EQ (plan.columns, c.columns) << ::testing::PrintToString (c.rows);
        EXPECT_EQ (plan.height, c.height) << ::testing::PrintToString (c.rows);
    }

    // Worked example with a limit of 12: 1+9 = 10, then 6, then 7+2 = 9, then 4+5 = 9, then 5,
    // which is 5 columns. With a limit of 9, the 1 cannot share with the 9, so it takes a column
    // of its own and 6 columns are needed.
    EXPECT_EQ (ColumnCombo::countColumns ({ 1, 9, 6, 7, 2, 4, 5, 5 }, 12), 5);
    EXPECT_EQ (ColumnCombo::countColumns ({ 1, 9, 6, 7, 2, 4, 5, 5 }, 9), 6);
}

// "| " a separator, "[X] " a heading, "id " an item ("id* " ticked), "/ " a column break.
juce::String outline (const juce::PopupMenu& menu)
{
    // Each top-level item adds one token; a column break adds "/ " after its own item's token.
    juce::String text;

    for (juce::PopupMenu::MenuItemIterator it (menu); it.next();)
    {
        const auto& item = it.getItem();

        if (item.isSeparator)
            text << "| ";
        else if (item.isSectionHeader)
            text << "[" << item.text << "] ";
        else
            text << item.itemID << (item.isTicked ? "* " : " ");

        if (item.shouldBreakAfter)
            text << "/ ";
    }

    // Drops the space left after the last token.
    return text.trimEnd();
}

// Id 3 is selected, but id 7 is the one ticked in the box's own menu. The column menu must tick
// only the selection and break to a second column between WANDER and STEP SEQ, as the 11 + 8 plan
// above gives. Separators stand between groups that share a column.
TEST (ColumnComboMenu, LaysTheSourceListOutInTwoColumnsAndTicksTheSelection)
{
    ColumnCombo box;
    fillGrouped (box, modSourceChoices, sourceHeaders);
    box.setSelectedId (3, juce::dontSendNotification);

    // A tick left on another item in the box's own menu must not carry over.
    for (juce::PopupMenu::MenuItemIterator it (*box.getRootMenu()); it.next();)
        it.getItem().isTicked = it.getItem().itemID == 7;

    const auto menu = box.createColumnMenu();
    // createColumnMenu returns an empty optional when the box keeps its ordinary pop-up, so the
    // value must be present before it is read.
    ASSERT_TRUE (menu.has_value());
    EXPECT_EQ (menu->columns, 2);
    EXPECT_EQ (outline (menu->menu),
               "1 | [LFO] 2 3* 4 5 | [WANDER] 6 7 8 9 / [STEP SEQ] 10 11 | [EXTERNAL] 12 13 14 15");
}

// The five columns follow the 10, 6, 9, 9, 5 split of the destination case in planColumns, and id
// 1 is ticked.
TEST (ColumnComboMenu, LaysTheDestinationListOutInFiveColumns)
{
    ColumnCombo box;
    fillGrouped (box, modDestinationChoices, destinationHeaders);
    box.setSelectedId (1, juce::dontSendNotification);

    const auto menu = box.createColumnMenu();
    ASSERT_TRUE (menu.has_value());
    EXPECT_EQ (menu->columns, 5);
    EXPECT_EQ (outline (menu->menu),
               "1* | [DELAY] 2 3 4 5 6 7 8 9 / [CHARACTER] 10 11 12 13 14 / [BUCKET BRIGADE] 15 16 17 18 19 20 "
               "| [TONE] 21 / [PITCH] 22 23 24 | [MOTION] 25 26 27 28 / [FADE & DYNAMICS] 29 30 31 32");
}

// A list with no heading, and then a list with one heading, both give an empty optional, so the
// box keeps its ordinary pop-up.
TEST (ColumnComboMenu, FewHeadingsKeepTheOrdinaryPopup)
{
    ColumnCombo box;
    box.addItem ("Off", 1);
    box.addItem ("One", 2);
    EXPECT_FALSE (box.createColumnMenu().has_value());

    box.addSectionHeading ("GROUP");
    box.addItem ("Two", 3);
    EXPECT_FALSE (box.createColumnMenu().has_value());
}

// The open pop-up menu, if any: it is the modal component while it is shown.
juce::Component* openMenu()
{
    // Nothing else in these tests is modal, so a non-null result is taken to be the open menu.
    return juce::Component::getCurrentlyModalComponent();
}

// Round one moves from Off to LFO 1 (id 2). Round two chooses LFO 1 again, so the change count
// must stay at 1.
TEST (ColumnComboPopup, SelectsFromTheMenuAndOpensAgainAfterwards)
{
    ColumnCombo box;
    fillGrouped (box, modSourceChoices, sourceHeaders);
    box.setSelectedId (1, juce::dontSendNotification);
    int changes = 0;
    box.onChange = [&] { ++changes; };

    MouseHarness mouse (box, 160, 26);
    // The host window is brought to the front and focused before the click opens the menu.
    mouse.host.toFront (true);

    for (int round = 0; round < 2; ++round)
    {
        SCOPED_TRACE (round);
        mouse.click (leftButton);
        // The menu opens asynchronously after the click, so the test waits for it.
        ASSERT_TRUE (waitUntil ([] { return openMenu() != nullptr; }));
        EXPECT_TRUE (box.isPopupActive());

        // Down to "Off", down to "LFO 1" (headings are skipped), then choose it.
        auto* menu = openMenu();
        menu->keyPressed (juce::KeyPress (juce::KeyPress::downKey));
        menu->keyPressed (juce::KeyPress (juce::KeyPress::downKey));
        menu->keyPressed (juce::KeyPress (juce::KeyPress::returnKey));

        // The choice is delivered after the menu closes. In round two this wait is already met
        // when the menu goes, which also shows that no second change was counted.
        EXPECT_TRUE (waitUntil ([&] { return openMenu() == nullptr && ! box.isPopupActive() && changes == 1; }));
        EXPECT_EQ (box.getSelectedId(), 2);
    }

    // Runs the message loop again so that any late notification would be counted before the check.
    pumpMessages (30);
    EXPECT_EQ (changes, 1); // choosing the item already selected changes nothing

    // Dismissed without a choice: the box is ready again and keeps its selection.
    mouse.click (leftButton);
    ASSERT_TRUE (waitUntil ([] { return openMenu() != nullptr; }));
    juce::PopupMenu::dismissAllActiveMenus();
    EXPECT_TRUE (waitUntil ([&] { return ! box.isPopupActive(); }));
    EXPECT_EQ (box.getSelectedId(), 2);
}

// The harness and the box are destroyed while the menu is open, and then the menu is dismissed.
// The test passes if the late result does not touch the deleted box.
TEST (ColumnComboPopup, ABoxDeletedWhileItsMenuIsOpenIsLeftAlone)
{
    auto box = std::make_unique<ColumnCombo>();
    fillGrouped (*box, modSourceChoices, sourceHeaders);
    auto mouse = std::make_unique<MouseHarness> (*box, 160, 26);
    mouse->host.toFront (true);
    mouse->click (leftButton);
    ASSERT_TRUE (waitUntil ([] { return openMenu() != nullptr; }));

    // The harness goes first, since it holds the box.
    mouse.reset();
    box.reset();
    juce::PopupMenu::dismissAllActiveMenus();
    EXPECT_TRUE (waitUntil ([] { return openMenu() == nullptr; })); // the late result must find no box
    pumpMessages (30);
}
} // namespace
