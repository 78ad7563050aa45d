// Renders the modulation page's widgets (source meters, cards with their drag looks, matrix
// lanes, step painters and the column pop-ups) into one PNG, for checking by eye:
//   xvfb-run -a -s "-screen 0 1920x1280x24" tovrani_modulation_widget_gallery <output.png>

#include "editor/PluginEditor.h"
#include "editor/modulation-widgets/ModulationWidgetTestSupport.h"
#include "processor/PluginProcessor.h"

#include <cmath>
#include <iostream>

namespace
{
using CaldLookAndFeel = TovraniAudioProcessorEditor::CaldLookAndFeel;
using SourceMeter = TovraniAudioProcessorEditor::SourceMeter;
using SourceCard = TovraniAudioProcessorEditor::SourceCard;
using RouteToggle = TovraniAudioProcessorEditor::RouteToggle;
using MatrixRowArea = TovraniAudioProcessorEditor::MatrixRowArea;
using ColumnCombo = TovraniAudioProcessorEditor::ColumnCombo;
using StepPaintEditor = TovraniAudioProcessorEditor::StepPaintEditor;

// Uses the same description text that SourceMeter::describe gives a real drag from that source.
juce::DragAndDropTarget::SourceDetails dragOf (int source, bool swap)
{
    return { SourceMeter::describe (source, swap), nullptr, {} };
}

// The origin shift applies only inside this scope, so the caption is drawn in the sheet's own
// coordinates: 2 px under the component, and at least 90 px wide so short components still show
// their caption.
void paintAt (juce::Graphics& g, juce::Component& c, int x, int y, const juce::String& caption)
{
    {
        juce::Graphics::ScopedSaveState state (g);
        g.setOrigin (x, y);
        c.paintEntireComponent (g, false);
    }
    g.setColour (juce::Colour (0xff8d8a9c));
    g.setFont (11.0f);
    g.drawText (caption, x, y + c.getHeight() + 2, juce::jmax (c.getWidth(), 90), 14, juce::Justification::centredLeft);
}

void heading (juce::Graphics& g, const juce::String& text, int y)
{
    g.setColour (juce::Colours::white);
    g.setFont (juce::Font (15.0f, juce::Font::bold));
    g.drawText (text, 16, y, 800, 20, juce::Justification::centredLeft);
}

// Ten meters 125 px wide are set 128 px apart from x 16, so the last one ends at 16 + 9*128 + 125
// = 1293. The first four show sines and the next four mixed slow waves. The last two show steps of
// (k/4)%4/2 - 0.75, which holds -0.75, -0.25, 0.25 and 0.75 for four samples each.
void meterRow (juce::Graphics& g, int y)
{
    const char* labels[] { "L1", "L2", "L3", "L4", "W1", "W2", "W3", "W4", "S1", "S2" };

    for (int i = 0; i < 10; ++i)
    {
        SourceMeter meter;
        meter.setSize (125, 54);
        meter.index = i;
        meter.label = labels[i];
        meter.selected = i == 0;
        meter.dragHover = i == 5;

        for (int k = 0; k < SourceMeter::historySize; ++k)
        {
            // The phase completes one cycle per 64 samples, multiplied by 1 + 0.4i: meter 0 makes
            // 1 cycle per 64 samples, meter 3 makes 2.2.
            const auto phase = (float) k / 64.0f * juce::MathConstants<float>::twoPi * (1.0f + (float) i * 0.4f);
            meter.history[(size_t) k] = i < 4 ? std::sin (phase) : (i < 8 ? 0.7f * std::sin (phase * 0.3f) + 0.2f * std::cos (phase * 2.7f)
                                                                           : (float) ((k / 4) % 4) / 2.0f - 0.75f);
        }
        // Sets the ring's write position to 17 rather than the start of the history.
        meter.writeIndex = 17;
        // Only meter 0, shown selected, and meter 5, shown with drag hover, get captions.
        paintAt (g, meter, 16 + i * 128, y, i == 0 ? "selected" : (i == 5 ? "drag over" : ""));
    }
}

// Six cards 300 x 200 are set 312 px apart. Card 0 is shown idle, then as the drag source, then
// hovered by copy and swap drags. Card 6 is hovered by a SEQ source. The hover is produced by
// calling itemDragEnter, as a real drag would on entering.
void cardRow (juce::Graphics& g, CaldLookAndFeel& lf, int y)
{
    struct Look
    {
        const char* caption;
        int index;
        int hover; // dragged source, -1 none
        bool swap;
        bool active;
    };

    const Look looks[] {
        { "LFO 1 idle", 0, -1, false, false },
        { "dragged from", 0, -1, false, true },
        { "copy LFO 2 over", 0, 1, false, false },
        { "swap LFO 3 over", 0, 2, true, false },
        { "timing: Wander 2 over LFO 1", 0, 5, true, false },
        { "Wander 3, SEQ 2 over", 6, 9, false, false },
    };

    auto x = 16;

    for (const auto& l : looks)
    {
        SourceCard card;
        card.setSize (300, 200);
        card.index = l.index;
        card.dragSourceActive = l.active;

        // A title label and a toggled SYNC button are added as children, so the drag looks are
        // painted over child content.
        juce::Label title ({}, TovraniAudioProcessor::sourceDisplayName (l.index).toUpperCase());
        title.setFont (juce::Font (17.0f, juce::Font::bold));
        title.setColour (juce::Label::textColourId, juce::Colour (0xffdad8e4));
        title.setBounds (12, 8, 110, 34);
        card.addAndMakeVisible (title);

        juce::TextButton sync ("SYNC");
        sync.setLookAndFeel (&lf);
        sync.setClickingTogglesState (true);
        sync.setToggleState (true, juce::dontSendNotification);
        sync.setBounds (124, 11, 54, 28);
        card.addAndMakeVisible (sync);

        if (l.hover >= 0)
        {
            card.itemDragEnter (dragOf (l.hover, l.swap));
        }

        paintAt (g, card, x, y, l.caption);
        // Removes the borrowed look and feel before the button goes out of scope, as is done for
        // every widget that borrows lf here.
        sync.setLookAndFeel (nullptr);
        x += 312;
    }
}

void dragImages (juce::Graphics& g, int y)
{
    // Copy drags of sources 0, 5 and 9 and swap drags of sources 2 and 6, placed 170 px apart.
    const std::pair<int, bool> drags[] { { 0, false }, { 5, false }, { 9, false }, { 2, true }, { 6, true } };
    auto x = 16;

    for (const auto& [source, swap] : drags)
    {
        g.drawImageAt (SourceCard::createDragImage (source, swap), x, y);
        x += 170;
    }
}

// Each lane is 700 px wide, split 82 toggle + 118 source + 176 target + 324 depth. Lane 1 is off,
// with both lists at id 1. Lanes 0 and 2 select source 2 + 4r (2 or 10) and target 12 + r (12 or
// 14), and lane 2 is hovered by an L2 copy drag.
void matrixRows (juce::Graphics& g, CaldLookAndFeel& lf, int y)
{
    for (int r = 0; r < 3; ++r)
    {
        MatrixRowArea row;
        row.setSize (700, 35);

        RouteToggle toggle;
        toggle.setButtonText (juce::String (r + 1));
        toggle.setLookAndFeel (&lf);
        toggle.setToggleState (r != 1, juce::dontSendNotification);
        toggle.setBounds (juce::Rectangle<int> (0, 0, 82, 35).reduced (4, 2));

        ColumnCombo source, target;
        fillGrouped (source, modSourceChoices, sourceHeaders);
        fillGrouped (target, modDestinationChoices, destinationHeaders);
        source.setSelectedId (r == 1 ? 1 : 2 + 4 * r, juce::dontSendNotification);
        target.setSelectedId (r == 1 ? 1 : 12 + r, juce::dontSendNotification);
        source.setBounds (juce::Rectangle<int> (82, 0, 118, 35).reduced (2, 3));
        target.setBounds (juce::Rectangle<int> (200, 0, 176, 35).reduced (2, 3));
        // The row's slot is set to the source box's bounds, so the hover marks that box.
        row.sourceSlotBounds = source.getBounds();

        juce::Slider depth (juce::Slider::LinearHorizontal, juce::Slider::TextBoxRight);
        depth.setTextBoxStyle (juce::Slider::TextBoxRight, false, 46, 17);
        depth.setRange (-100.0, 100.0, 0.1);
        depth.setTextValueSuffix (" %");
        depth.setValue (r == 0 ? 35.0 : -60.0);
        depth.setBounds (juce::Rectangle<int> (376, 0, 324, 35).reduced (4, 2));

        for (juce::Component* c : std::initializer_list<juce::Component*> { &source, &target, &depth })
            c->setLookAndFeel (&lf);
        for (juce::Component* c : std::initializer_list<juce::Component*> { &toggle, &source, &target, &depth })
            row.addAndMakeVisible (c);

        if (r == 2)
            row.itemDragEnter (dragOf (1, false));

        // Lanes are drawn 52 px apart, which leaves room for the caption under each 35 px row.
        paintAt (g, row, 16, y + r * 52, r == 2 ? "L2 dragged over the lane" : "");

        // All four children are detached from lf again before they go out of scope.
        for (juce::Component* c : std::initializer_list<juce::Component*> { &toggle, &source, &target, &depth })
            c->setLookAndFeel (nullptr);
    }
}

// Writes the sixteen steps Step01 to Step16 of sequencer 0 as 0.5 + 0.45 sin(0.7 step), which
// keeps every value between 0.05 and 0.95; step 1 gives about 0.79. The same data is then painted
// at one large and two thin sizes.
void stepPainters (juce::Graphics& g, TovraniAudioProcessor& processor, int y)
{
    for (int step = 1; step <= 16; ++step)
        processor.setParameterPlain (TovraniAudioProcessor::seqID (0, "Step" + juce::String (step).paddedLeft ('0', 2)),
                                     0.5f + 0.45f * std::sin ((float) step * 0.7f));

    const std::pair<int, int> sizes[] { { 900, 120 }, { 300, 20 }, { 300, 10 } };
    auto x = 16;

    for (const auto& [w, h] : sizes)
    {
        StepPaintEditor painter;
        painter.processor = &processor;
        painter.setSize (w, h);
        paintAt (g, painter, x, y, juce::String (w) + " x " + juce::String (h));
        // Each painter starts 16 px after the previous one ends.
        x += w + 16;
    }
}

// Opens a column pop-up on screen and returns a picture of it.
juce::Image popupPicture (CaldLookAndFeel& lf, bool destinations)
{
    // Id 3 or 12 is selected so a tick shows. The harness is sized like the matrix slots, 118 or
    // 176 px wide.
    ColumnCombo box;
    box.setLookAndFeel (&lf);
    if (destinations)
        fillGrouped (box, modDestinationChoices, destinationHeaders);
    else
        fillGrouped (box, modSourceChoices, sourceHeaders);
    box.setSelectedId (destinations ? 12 : 3, juce::dontSendNotification);

    juce::Image picture;
    {
        MouseHarness mouse (box, destinations ? 176 : 118, 29);
        mouse.host.toFront (true);
        mouse.click (leftButton);
        // The wait's result is not checked; if no menu appears in time, the test below leaves the
        // picture as a null image.
        waitUntil ([] { return juce::Component::getCurrentlyModalComponent() != nullptr; });

        if (auto* menu = juce::Component::getCurrentlyModalComponent())
            picture = menu->createComponentSnapshot (menu->getLocalBounds());

        juce::PopupMenu::dismissAllActiveMenus();
        // Lets the dismissal finish before the harness and the box go out of scope.
        pumpMessages (50);
    }
    box.setLookAndFeel (nullptr);
    return picture;
}
} // namespace

// Returns 2 when no output path is given, 1 when the file cannot be written, and 0 on success. The
// path is resolved against the working directory.
int main (int argc, char** argv)
{
    if (argc < 2)
    {
        std::cerr << "usage: tovrani_modulation_widget_gallery <output.png>\n";
        return 2;
    }

    // The GUI initialiser is declared first, so it outlives every component, window and pop-up
    // made below.
    juce::ScopedJuceInitialiser_GUI juceRuntime;
    auto processor = std::make_unique<TovraniAudioProcessor>();
    CaldLookAndFeel lf;

    // Both pop-ups are captured before the sheet's Graphics is created. They are drawn at y 794,
    // the second one 24 px after the first.
    const auto sources = popupPicture (lf, false);
    const auto destinations = popupPicture (lf, true);

    // The sheet is 1920 x 1120 and cleared to transparent, then filled dark. Every section uses a
    // fixed y.
    juce::Image image (juce::Image::ARGB, 1920, 1120, true);
    {
        juce::Graphics g (image);
        g.fillAll (juce::Colour (0xff0d0f15));

        heading (g, "Source strip", 10);
        meterRow (g, 34);
        heading (g, "Source cards", 110);
        cardRow (g, lf, 134);
        heading (g, "Drag pictures", 352);
        dragImages (g, 376);
        heading (g, "Matrix lanes", 420);
        matrixRows (g, lf, 444);
        heading (g, "Step painters", 600);
        stepPainters (g, *processor, 624);
        heading (g, "Column pop-ups", 770);
        g.drawImageAt (sources, 16, 794);
        g.drawImageAt (destinations, 40 + sources.getWidth(), 794);
    }

    juce::FileOutputStream stream (juce::File::getCurrentWorkingDirectory().getChildFile (argv[1]));
    // FileOutputStream writes at the end of an existing file, so the position is moved to 0 and
    // the old contents truncated before the PNG is written.
    if (! stream.openedOk() || ! stream.setPosition (0))
        return 1;
    stream.truncate();
    juce::PNGImageFormat png;
    return png.writeImageToStream (image, stream) ? 0 : 1;
}
