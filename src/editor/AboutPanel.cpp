/*
 * Builds and lays out the About / Reference overlay: a tabbed panel whose chart tab is a
 * TableListBox with this class as its own model, and whose history tab shows fixed text over three
 * embedded pictures. Every chart value comes from cellText, which derives the note name, frequency
 * and period from the row index alone, so painted cells, single-cell copies and the whole-table
 * copy always agree. showTab records the tab, sets which children are visible and calls resized,
 * whose layout branches on that tab. The panel starts hidden and, when shown, paints a dimming
 * layer over its whole area behind a centred box.
 */
#include "editor/AboutPanel.h"

#include "editor/DelayHistoryText.h"
#include "editor/LabelStyle.h"
#include "editor/style/CaldLookAndFeel.h"
#include "processor/PluginProcessor.h"

#include <BinaryData.h>

#include <cmath>

namespace
{
const juce::Colour textColour { 0xffdad8e4 };
const juce::Colour panelBackground { 0xff090e18 };
const juce::Colour outlineColour { 0xff484c58 };

// Equal temperament with row 57 as the 440 Hz reference: row 57 gives 440 Hz, row 0 gives 440 ×
// 2^(−57/12) ≈ 16.352 Hz, and each row up multiplies the frequency by 2^(1/12).
double chartFrequency (int row)
{
    return 440.0 * std::pow (2.0, (row - 57) / 12.0);
}

juce::Image loadPicture (const void* data, int size)
{
    return juce::ImageFileFormat::loadFrom (data, (size_t) size);
}
} // namespace

AboutPanel::AboutPanel (CaldLookAndFeel& laf) : lookAndFeel (laf)
{
    // Hidden until the editor shows it; the children made visible below do not appear while the
    // panel itself is hidden.
    setVisible (false);

    configureLabel (titleLabel, 21.0f);
    titleLabel.setJustificationType (juce::Justification::centredLeft);
    titleLabel.setText ("Tovrani - About / Reference", juce::dontSendNotification);
    configureLabel (hintLabel, 13.5f);
    hintLabel.setJustificationType (juce::Justification::centredLeft);
    hintLabel.setText ("Click any NOTE / Hz / ms cell to copy that value to the clipboard.", juce::dontSendNotification);
    configureLabel (creditLabel, 12.5f);
    creditLabel.setJustificationType (juce::Justification::centredRight);
    creditLabel.setText ("Tovrani by Calderwyn Audio, 2026", juce::dontSendNotification);

    // The look-and-feel is held by reference and not owned, so the destructor clears it again from
    // every child that receives it here.
    for (auto* button : { &chartTabButton, &historyTabButton, &closeButton, &copyTableButton })
        button->setLookAndFeel (&lookAndFeel);

    chartTabButton.setToggleable (true);
    historyTabButton.setToggleable (true);
    chartTabButton.onClick = [this] { showTab (chartTab); };
    historyTabButton.onClick = [this] { showTab (historyTab); };
    closeButton.onClick = [this] { setVisible (false); };
    copyTableButton.onClick = [this] { copyTable(); };

    chartTable.setLookAndFeel (&lookAndFeel);
    chartTable.setRowHeight (28);
    chartTable.setHeaderHeight (32);
    chartTable.setColour (juce::ListBox::backgroundColourId, panelBackground);
    chartTable.setColour (juce::ListBox::outlineColourId, outlineColour);
    chartTable.setOutlineThickness (1);

    auto& header = chartTable.getHeader();
    header.setColour (juce::TableHeaderComponent::textColourId, textColour);
    header.setColour (juce::TableHeaderComponent::backgroundColourId, juce::Colour (0xff161a26));
    header.setColour (juce::TableHeaderComponent::outlineColourId, outlineColour);
    header.addColumn ("NOTE", noteColumn, 130, 80, 220);
    header.addColumn ("Hz", hertzColumn, 180, 100, 280);
    header.addColumn ("ms (one period)", periodColumn, 210, 120, 320);

    // Order matters: pictures[i] goes to photos[i], and resized places the photos left to right in
    // that order.
    const juce::Image pictures[] { loadPicture (BinaryData::DrumEcho_png, BinaryData::DrumEcho_pngSize),
                                   loadPicture (BinaryData::TapeEcho_png, BinaryData::TapeEcho_pngSize),
                                   loadPicture (BinaryData::DigitalDelay_png, BinaryData::DigitalDelay_pngSize) };

    for (size_t i = 0; i < photos.size(); ++i)
        photos[i].setImage (pictures[i], juce::RectanglePlacement::centred);

    historyText.setLookAndFeel (&lookAndFeel);
    historyText.setMultiLine (true, true);
    // Read-only with no caret, while the popup menu stays enabled so selected text can still be
    // copied.
    historyText.setReadOnly (true);
    historyText.setReturnKeyStartsNewLine (false);
    historyText.setScrollbarsShown (true);
    historyText.setCaretVisible (false);
    historyText.setPopupMenuEnabled (true);
    historyText.setColour (juce::TextEditor::backgroundColourId, panelBackground);
    historyText.setColour (juce::TextEditor::textColourId, textColour);
    historyText.setColour (juce::TextEditor::outlineColourId, outlineColour);
    historyText.setFont (juce::Font (15.0f, juce::Font::plain));
    historyText.setText (delayHistoryText(), false);

    for (auto* child : std::initializer_list<juce::Component*> { &titleLabel, &hintLabel, &creditLabel, &chartTabButton,
                                                                 &historyTabButton, &closeButton, &copyTableButton,
                                                                 &chartTable, &historyText })
        addAndMakeVisible (child);

    for (auto& photo : photos)
        addAndMakeVisible (photo);

    // Every child was made visible above; this applies the chart tab's visibility pattern and runs
    // the first layout.
    showTab (chartTab);
}

AboutPanel::~AboutPanel()
{
    // Drops each reference to the shared look-and-feel set in the constructor, and detaches the
    // table from its model, which is this object, before the members are destroyed.
    chartTable.setLookAndFeel (nullptr);
    historyText.setLookAndFeel (nullptr);

    for (auto* button : { &chartTabButton, &historyTabButton, &closeButton, &copyTableButton })
        button->setLookAndFeel (nullptr);

    chartTable.setModel (nullptr);
}

void AboutPanel::showTab (int tab)
{
    currentTab = tab;
    chartTabButton.setToggleState (tab == chartTab, juce::dontSendNotification);
    historyTabButton.setToggleState (tab == historyTab, juce::dontSendNotification);

    chartTable.setVisible (tab == chartTab);
    copyTableButton.setVisible (tab == chartTab);
    hintLabel.setVisible (tab == chartTab);
    historyText.setVisible (tab == historyTab);

    for (auto& photo : photos)
        photo.setVisible (tab == historyTab);

    // resized reads currentTab, so it must run after the assignment to move the copy button and
    // swap the content area.
    resized();
}

void AboutPanel::setHelpEnabled (bool enabled)
{
    helpEnabled = enabled;

    // With help off each tooltip is set to an empty string, which clears it, so the call can be
    // repeated in either direction.
    const auto tip = [enabled] (const char* text) { return enabled ? juce::String (text) : juce::String(); };

    chartTabButton.setTooltip (tip ("NOTE / Hz / ms: equal-temperament conversion chart using A4 = 440 Hz. "
                                    "Click a cell to copy it."));
    historyTabButton.setTooltip (tip ("DELAY HISTORY: background on delay technology plus the relationship between "
                                      "milliseconds, Hertz and musical pitch."));
    copyTableButton.setTooltip (tip ("COPY TABLE: copies the complete Note / Hz / ms conversion chart to the system clipboard."));
    closeButton.setTooltip (tip ("Close the Tovrani About / Reference panel."));
}

void AboutPanel::updateContent()
{
    chartTable.updateContent();
}

//==============================================================================
juce::String AboutPanel::noteNameForMidi (int midi)
{
    // Clamping keeps the name index and octave in range: 69 gives index 9 and octave 69 / 12 − 1 =
    // 4, and −5 is treated as 0, giving octave −1.
    const auto note = juce::jlimit (0, 127, midi);
    return juce::String (TovraniAudioProcessor::noteNames[(size_t) (note % 12)]) + juce::String (note / 12 - 1);
}

juce::String AboutPanel::cellText (int row, int columnId)
{
    // Rows outside 0..107 are clamped, so an out-of-range row number still gives a valid cell. Row
    // r is MIDI note r + 12: row 0 is note 12 (octave 0) and row 57 is note 69, the 440 Hz row.
    const auto r = juce::jlimit (0, numChartRows - 1, row);
    const auto hertz = chartFrequency (r);

    switch (columnId)
    {
        case noteColumn:
            return noteNameForMidi (r + 12);
        case hertzColumn:
            // Four decimals below 100 Hz, three from there up: row 0 shows "16.3516 Hz" and row 57
            // "440.000 Hz".
            return juce::String (hertz, hertz < 100.0 ? 4 : 3) + " Hz";
        case periodColumn:
        {
            const auto milliseconds = 1000.0 / hertz;
            // The period is 1000 / Hz milliseconds, with four decimals under 10 ms: row 57 gives
            // "2.2727 ms" and row 0 gives "61.156 ms".
            return juce::String (milliseconds, milliseconds < 10.0 ? 4 : 3) + " ms";
        }
        default:
            return {};
    }
}

juce::String AboutPanel::chartText()
{
    // Built from cellText, so the clipboard table carries exactly the strings shown in the cells,
    // separated by tabs.
    juce::String text ("NOTE\tHz\tms (one period)\n");

    for (int row = 0; row < numChartRows; ++row)
        text << cellText (row, noteColumn) << '\t' << cellText (row, hertzColumn) << '\t'
             << cellText (row, periodColumn) << '\n';

    return text;
}

void AboutPanel::copyTable()
{
    juce::SystemClipboard::copyTextToClipboard (chartText());
    hintLabel.setText ("Copied complete Note / Hz / ms table.", juce::dontSendNotification);
}

int AboutPanel::getNumRows()
{
    return numChartRows;
}

void AboutPanel::paintRowBackground (juce::Graphics& g, int row, int width, int height, bool selected)
{
    // Selection overrides the alternating odd/even row shading; a hairline offset by half a pixel
    // along the bottom edge separates the rows.
    g.fillAll (selected ? juce::Colour (0x805c3492) : juce::Colour (row % 2 == 1 ? 0xff0e1420 : 0xff0b111c));
    g.setColour (juce::Colour (0x59484c58));
    g.drawLine (0.0f, (float) height - 0.5f, (float) width, (float) height - 0.5f, 0.5f);
}

void AboutPanel::paintCell (juce::Graphics& g, int row, int columnId, int width, int height, bool)
{
    g.setColour (columnId == noteColumn ? juce::Colour (0xf224d6ff) : textColour);
    g.setFont (juce::Font (14.5f, juce::Font::plain));
    // Text is inset 8 px from the left and ends 6 px before the right edge; note names sit left
    // and the numeric columns are right-aligned.
    g.drawText (cellText (row, columnId), 8, 0, width - 14, height,
                columnId == noteColumn ? juce::Justification::centredLeft : juce::Justification::centredRight, true);

    g.setColour (juce::Colour (0x66484c58));
    g.drawLine ((float) width - 0.5f, 0.0f, (float) width - 0.5f, (float) height, 0.5f);
}

void AboutPanel::cellClicked (int row, int columnId, const juce::MouseEvent&)
{
    const auto text = cellText (row, columnId);

    // An unknown column gives empty text, and then neither the clipboard nor the hint changes.
    if (text.isEmpty())
        return;

    juce::SystemClipboard::copyTextToClipboard (text);
    hintLabel.setText ("Copied: " + text, juce::dontSendNotification);
}

//==============================================================================
void AboutPanel::resized()
{
    const auto w = getWidth(), h = getHeight();
    // The box is the component size capped at 1120 × 830, minus 80 and 70, never negative, then
    // centred: a 1400 × 900 component gives a 1040 × 760 box at (180, 70).
    const auto boxWidth = juce::jmax (0, juce::jmin (w, 1120) - 80);
    const auto boxHeight = juce::jmax (0, juce::jmin (h, 830) - 70);
    panelBounds = { w / 2 - boxWidth / 2, h / 2 - boxHeight / 2, boxWidth, boxHeight };

    auto inner = panelBounds.reduced (18);
    const auto innerWidth = inner.getWidth();

    auto headerRow = inner.removeFromTop (42);
    closeButton.setBounds (headerRow.removeFromRight (42).reduced (2));
    titleLabel.setBounds (headerRow);

    auto tabRow = inner.removeFromTop (40);
    chartTabButton.setBounds (tabRow.removeFromLeft (190).reduced (2));
    historyTabButton.setBounds (tabRow.removeFromLeft (190).reduced (2));
    // On the history tab the copy button gets empty bounds, matching the hidden state that showTab
    // gave it.
    copyTableButton.setBounds (currentTab == chartTab ? tabRow.removeFromRight (150).reduced (2) : juce::Rectangle<int>());

    auto footer = inner.removeFromBottom (34);
    // The hint takes all but the last 230 px of the footer, and the credit label gets the rest.
    hintLabel.setBounds (footer.removeFromLeft (juce::jmax (0, innerWidth - 230)));
    creditLabel.setBounds (footer);

    auto content = inner.reduced (2, 7);

    if (currentTab == chartTab)
    {
        chartTable.setBounds (content);
        historyText.setBounds ({});

        for (auto& photo : photos)
            photo.setBounds ({});

        auto& header = chartTable.getHeader();
        // Widths are requested as shares of the content width minus 20: a content width of 1000
        // asks 245 for the note column and 367 for Hz; the period column is computed from the
        // widths the header reports back, so any limit the header applied to the first two columns
        // is included.
        const auto tableWidth = content.getWidth() - 20;
        header.setColumnWidth (noteColumn, juce::jmax (110, tableWidth / 4));
        header.setColumnWidth (hertzColumn, juce::jmax (150, tableWidth * 3 / 8));
        header.setColumnWidth (periodColumn, juce::jmax (180, tableWidth - header.getColumnWidth (noteColumn)
                                                                  - header.getColumnWidth (hertzColumn)));
        return;
    }

    chartTable.setBounds ({});

    // A quarter of the content height, kept within 130..190 px but never taller than the content:
    // 600 px of content gives 150, 400 gives 130.
    auto photoRow = content.removeFromTop (juce::jmin (content.getHeight(), juce::jlimit (130, 190, content.getHeight() / 4)));
    // Three equal widths after two 8 px gaps; the last photo takes whatever is left, so rounding
    // loss lands on it: a width of 1001 gives 328, 328 and 329.
    const auto photoWidth = (content.getWidth() - 16) / 3;

    for (size_t i = 0; i < photos.size(); ++i)
    {
        photos[i].setBounds (i + 1 < photos.size() ? photoRow.removeFromLeft (photoWidth) : photoRow);
        photoRow.removeFromLeft (8);
    }

    content.removeFromTop (8);
    historyText.setBounds (content);
}

void AboutPanel::paint (juce::Graphics& g)
{
    // A translucent fill over the whole component dims what lies behind it; only panelBounds gets
    // the opaque gradient box.
    g.fillAll (juce::Colour (0xd1000000));

    const auto box = panelBounds.toFloat();
    juce::ColourGradient gradient (juce::Colour (0xff101928), box.getTopLeft(), juce::Colour (0xff1c0a26),
                                   box.getBottomRight(), false);
    // The gradient runs along the box's diagonal from top-left to bottom-right, with a third stop
    // just before the midpoint.
    gradient.addColour (0.48, juce::Colour (0xff0a121f));
    g.setGradientFill (gradient);
    g.fillRect (box);

    g.setColour (juce::Colour (0xb224d6ff));
    g.drawRect (box, 1.2f);
    g.setColour (juce::Colour (0x5cef3eff));
    g.drawRect (box.reduced (3.0f), 0.8f);
}
