#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <array>

class CaldLookAndFeel;

// The modeless About / Reference panel over the whole editor: a Note / Hz / ms chart of
// the 108 notes C0..B8 (equal temperament, A4 = 440 Hz) whose cells and whole table copy
// to the clipboard, and a delay-history text with three small pictures of echo units.
class AboutPanel : public juce::Component, private juce::TableListBoxModel
{
public:
    enum Tab
    {
        chartTab = 0,
        historyTab = 1
    };

    enum ColumnId
    {
        noteColumn = 1,
        hertzColumn = 2,
        periodColumn = 3
    };

    static constexpr int numChartRows = 108;

    explicit AboutPanel (CaldLookAndFeel& lookAndFeel);
    ~AboutPanel() override;

    void showTab (int tab);
    int getCurrentTab() const noexcept { return currentTab; }

    void setHelpEnabled (bool enabled);

    // Refreshes the chart's rows; the editor calls it each time it opens the panel.
    void updateContent();

    // COPY TABLE: the whole chart onto the clipboard.
    void copyTable();

    // "C4" for MIDI note 60, "C-1" for 0; the note is clamped to 0..127.
    static juce::String noteNameForMidi (int midi);

    // A chart cell: row 0..107 (clamped) is MIDI note row + 12; column ids 1..3, else empty.
    static juce::String cellText (int row, int columnId);

    // The header line and one tab-separated line per note, each ending with a line feed.
    static juce::String chartText();

    void paint (juce::Graphics&) override;
    void resized() override;

private:
    int getNumRows() override;
    void paintRowBackground (juce::Graphics&, int rowNumber, int width, int height, bool rowIsSelected) override;
    void paintCell (juce::Graphics&, int rowNumber, int columnId, int width, int height, bool rowIsSelected) override;
    void cellClicked (int rowNumber, int columnId, const juce::MouseEvent&) override;

    CaldLookAndFeel& lookAndFeel;
    juce::Rectangle<int> panelBounds;

    juce::Label titleLabel, hintLabel, creditLabel;
    juce::TextButton chartTabButton { "NOTE / Hz / ms" }, historyTabButton { "DELAY HISTORY" },
        closeButton { "X" }, copyTableButton { "COPY TABLE" };
    juce::TableListBox chartTable { "Tovrani Note Hz ms", this };
    juce::TextEditor historyText;
    std::array<juce::ImageComponent, 3> photos;

    int currentTab = chartTab;
    bool helpEnabled = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (AboutPanel)
};
