#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <optional>
#include <vector>

// The small widgets of one modulation-matrix lane: its enable tick, its row (a drop zone
// for dragged sources) and the column pop-up of its source and destination lists.

// The lane's enable tick. A right or control click calls onRightClick and never toggles.
class RouteToggle : public juce::ToggleButton
{
public:
    void mouseDown (const juce::MouseEvent&) override;
    void mouseDrag (const juce::MouseEvent&) override;
    void mouseUp (const juce::MouseEvent&) override;

    std::function<void()> onRightClick;
    bool popupPressed = false; // the current press was a right or control click
};

// The lane's row: parent of its controls and a drop zone for dragged sources, which it
// hands to onSourceDropped (always an assignment; the swap flag of the drag is ignored).
// While a source hovers it tints the row and outlines the source box in the source colour.
class MatrixRowArea : public juce::Component, public juce::DragAndDropTarget
{
public:
    void paintOverChildren (juce::Graphics&) override;

    bool isInterestedInDragSource (const SourceDetails&) override;
    void itemDragEnter (const SourceDetails&) override;
    void itemDragExit (const SourceDetails&) override;
    void itemDropped (const SourceDetails&) override;

    std::function<void (int source)> onSourceDropped;
    juce::Rectangle<int> sourceSlotBounds; // where the lane's source box lies; set by the layout
    bool dragHover = false;
    juce::Colour hoverColour { 0x00000000 };
};

// A combo box whose pop-up shows long lists with section headings in balanced columns:
// each heading's group stays whole in one column. Filled and attached like any combo box.
class ColumnCombo : public juce::ComboBox
{
public:
    void showPopup() override;

    // How a list of groups (rows per group: items, plus one for a heading) is packed.
    // columns == 0: fewer than three groups or nothing to show, use the ordinary pop-up.
    struct ColumnPlan
    {
        int columns = 0;
        int height = 0;
    };
    static ColumnPlan planColumns (const std::vector<int>& groupRows);

    // Columns that groups take when no column may hold more than `height` rows (a group
    // taller than that gets a column of its own). Groups without rows take no place.
    static int countColumns (const std::vector<int>& groupRows, int height);

    // The column menu that showPopup shows, the selected item ticked; nothing when the
    // ordinary pop-up applies.
    struct ColumnMenu
    {
        juce::PopupMenu menu;
        int columns = 0;
    };
    std::optional<ColumnMenu> createColumnMenu() const;
};
