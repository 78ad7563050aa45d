/*
 * Widgets for the modulation matrix lanes. RouteToggle keeps popup presses, as isPopupPress judges
 * them, from toggling the button and reports them through onRightClick. MatrixRowArea accepts
 * drags whose description SourceMeter::parse understands, tints the lane in the source's colour
 * while one hovers, and reports a drop through onSourceDropped. ColumnCombo splits its popup into
 * columns at section headers: planColumns picks a column count and height using the greedy
 * countColumns, and createColumnMenu rebuilds the items with the same packing rule before
 * showPopup shows them.
 */
#include "editor/modulation/MatrixLaneWidgets.h"

#include "editor/PopupPress.h"
#include "editor/modulation/SourceMeter.h"

#include <algorithm>
#include <numeric>

namespace
{
// No column of a grouped menu is made shorter than this many rows unless it must be.
constexpr int minimumColumnLimit = 12;

// A balanced height is searched only for lists short enough to gain from it.
constexpr int longestBalancedStart = 11;
} // namespace

//==============================================================================
void RouteToggle::mouseDown (const juce::MouseEvent& e)
{
    // Remembered so that the drag and the release follow the same branch as the press.
    popupPressed = isPopupPress (e);

    if (! popupPressed)
    {
        juce::ToggleButton::mouseDown (e);
        return;
    }

    // A popup press never reaches the base class, so the toggle state stays as it was.
    if (onRightClick)
        onRightClick();
}

void RouteToggle::mouseDrag (const juce::MouseEvent& e)
{
    // A popup press never reached the button: its drag must not press it either.
    if (! popupPressed)
        juce::ToggleButton::mouseDrag (e);
}

void RouteToggle::mouseUp (const juce::MouseEvent& e)
{
    // If either the press or the release is a popup press, the base class never sees the release
    // as a click.
    if (! popupPressed && ! isPopupPress (e))
    {
        juce::ToggleButton::mouseUp (e);
        return;
    }

    popupPressed = false;
    // Restores the hover or normal look, since the base class never saw the press and so never
    // resets it.
    setState (isMouseOver() ? buttonOver : buttonNormal);
}

//==============================================================================
bool MatrixRowArea::isInterestedInDragSource (const SourceDetails& details)
{
    // Only whether the description parses matters here; the parsed values are discarded.
    int source = 0;
    bool swap = false;
    return SourceMeter::parse (details.description, source, swap);
}

void MatrixRowArea::itemDragEnter (const SourceDetails& details)
{
    int source = 0;
    bool swap = false;

    if (SourceMeter::parse (details.description, source, swap))
    {
        dragHover = true;
        // The hover colour follows the dragged source.
        hoverColour = SourceMeter::sourceColour (source);
        repaint();
    }
}

void MatrixRowArea::itemDragExit (const SourceDetails&)
{
    dragHover = false;
    repaint();
}

void MatrixRowArea::itemDropped (const SourceDetails& details)
{
    // Clears the hover first, so the tint is gone even when the description no longer parses.
    dragHover = false;
    repaint();

    // Dropping on a lane always assigns, whichever button dragged.
    int source = 0;
    bool swap = false;

    if (SourceMeter::parse (details.description, source, swap) && onSourceDropped)
        onSourceDropped (source);
}

void MatrixRowArea::paintOverChildren (juce::Graphics& g)
{
    if (! dragHover)
        return;

    // Paints a faint fill over the whole lane, above the children, then a solid outline around the
    // source slot, grown by 1 px.
    g.setColour (hoverColour.withAlpha ((juce::uint8) 0x24));
    g.fillRoundedRectangle (getLocalBounds().toFloat().reduced (1.0f), 3.0f);

    g.setColour (hoverColour);
    g.drawRoundedRectangle (sourceSlotBounds.expanded (1).toFloat(), 3.0f, 2.0f);
}

//==============================================================================
int ColumnCombo::countColumns (const std::vector<int>& groupRows, int height)
{
    int columns = 0, fill = 0;

    for (const auto rows : groupRows)
    {
        // Empty groups take no space and open no column.
        if (rows <= 0)
            continue;

        // Packs first-fit in order: a group that overflows the current column starts the next one,
        // and a group taller than height still gets a column to itself. For example, rows {5, 4,
        // 6} at height 12 give 2 columns, of 9 and 6 rows.
        if (columns == 0 || fill + rows > height)
        {
            ++columns;
            fill = rows;
        }
        else
        {
            fill += rows;
        }
    }

    return columns;
}

ColumnCombo::ColumnPlan ColumnCombo::planColumns (const std::vector<int>& groupRows)
{
    const auto total = std::accumulate (groupRows.begin(), groupRows.end(), 0,
                                        [] (int sum, int rows) { return sum + std::max (0, rows); });

    // There is nothing to plan for an empty list or fewer than three groups. Columns 0 tells
    // createColumnMenu to fall back to the plain popup.
    if (total == 0 || groupRows.size() < 3)
        return {};

    const auto tallest = std::max (1, *std::max_element (groupRows.begin(), groupRows.end()));
    // No column is made shorter than the tallest group, since a group is never split.
    const auto limit = std::max (minimumColumnLimit, tallest);
    const auto columns = countColumns (groupRows, limit);

    // The lowest height that still needs no more columns than the limit does, so the
    // columns come out as even as the groups allow.
    const auto start = std::max ((total + columns - 1) / columns, tallest);

    // Above this start the limit height is kept without searching.
    if (start > longestBalancedStart)
        return { columns, limit };

    for (int height = start; height < limit; ++height)
        if (countColumns (groupRows, height) == columns)
            return { columns, height };

    return { columns, limit };
}

std::optional<ColumnCombo::ColumnMenu> ColumnCombo::createColumnMenu() const
{
    struct Group
    {
        juce::String header;
        std::vector<juce::PopupMenu::Item> items;

        int rows() const { return (int) items.size() + (header.isNotEmpty() ? 1 : 0); }
    };

    // The first group gathers the items before any section header and has no header of its own.
    std::vector<Group> groups (1);

    for (juce::PopupMenu::MenuItemIterator it (*getRootMenu(), false); it.next();)
    {
        const auto& item = it.getItem();

        // Separators are dropped; the layout below adds its own between groups that share a
        // column.
        if (item.isSeparator)
            continue;

        if (item.isSectionHeader)
            groups.push_back ({ item.text, {} });
        else
            groups.back().items.push_back (item);
    }

    std::vector<int> rows;

    for (const auto& group : groups)
        rows.push_back (group.rows());

    const auto plan = planColumns (rows);

    if (plan.columns == 0)
        return std::nullopt;

    ColumnMenu result;
    result.columns = plan.columns;

    const auto selectedId = getSelectedId();
    int fill = 0;

    for (const auto& group : groups)
    {
        const auto groupRows = group.rows();

        if (groupRows == 0)
            continue;

        // Uses the same packing rule as countColumns, so the breaks fall where the plan counted
        // them.
        if (fill > 0 && fill + groupRows > plan.height)
        {
            result.menu.addColumnBreak();
            fill = groupRows;
        }
        else
        {
            if (fill > 0)
                result.menu.addSeparator();

            fill += groupRows;
        }

        if (group.header.isNotEmpty())
            result.menu.addSectionHeader (group.header);

        for (auto item : group.items)
        {
            item.isTicked = item.itemID == selectedId;
            // Clears any break flag carried by the item, so only the planned column breaks split
            // the menu.
            item.shouldBreakAfter = false;
            result.menu.addItem (std::move (item));
        }
    }

    return result;
}

void ColumnCombo::showPopup()
{
    auto columnMenu = createColumnMenu();

    if (! columnMenu.has_value())
    {
        juce::ComboBox::showPopup();
        return;
    }

    auto& menu = columnMenu->menu;
    menu.setLookAndFeel (&getLookAndFeel());

    // Keeps the selected item in view, makes the menu at least as wide as the box, and allows as
    // many columns as planned, with a minimum of one.
    const auto options = juce::PopupMenu::Options()
                             .withTargetComponent (this)
                             .withItemThatMustBeVisible (getSelectedId())
                             .withMinimumWidth (getWidth())
                             .withMaximumNumColumns (std::max (1, columnMenu->columns));

    // The SafePointer lets the callback tell whether the box was deleted while the menu was open.
    menu.showMenuAsync (options, [safeThis = juce::Component::SafePointer<ColumnCombo> (this)] (int result)
    {
        if (safeThis == nullptr)
            return;

        // The box marked its menu as open before calling showPopup; only hidePopup clears
        // that mark, and a box that keeps it never opens again.
        safeThis->hidePopup();

        // Result 0 means the menu closed without a choice. A choice is applied with an
        // asynchronous change notification.
        if (result != 0)
            safeThis->setSelectedId (result, juce::sendNotificationAsync);
    });
}
