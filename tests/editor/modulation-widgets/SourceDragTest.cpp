/*
 * Tests how modulation sources travel by drag and drop: the text a drag carries and how it is
 * parsed, the colour of each kind of source, and how meters, cards and matrix rows react when a
 * described drag enters and drops. Further tests cover the meter's ring of recorded values, the
 * clipping of its trace, and the whole gesture through JUCE's drag machinery. The early tests call
 * the drop-target callbacks directly. The gesture tests place two meters, a card and a row on a
 * DragBoard that is itself the drag container, and drive the mouse through MouseHarness. Each
 * gesture waits until its drag is over before the next one starts, because the board is shared
 * across cases.
 */
#include <gtest/gtest.h>

#include "editor/PluginEditor.h"
#include "editor/modulation-widgets/ModulationWidgetTestSupport.h"
#include "support/ProcessorFixture.h"

#include <optional>
#include <utility>
#include <vector>

namespace
{
using SourceMeter = TovraniAudioProcessorEditor::SourceMeter;
using SourceCard = TovraniAudioProcessorEditor::SourceCard;
using MatrixRowArea = TovraniAudioProcessorEditor::MatrixRowArea;

// Per the SourceColour test, sources up to 3 use the first colour, 4 to 7 the second, and 8 and
// above the third.
const juce::Colour lfoColour { 0xff24d6ff }, wanderColour { 0xffef3eff }, seqColour { 0xff9c83bc };

juce::DragAndDropTarget::SourceDetails dragOf (const juce::var& description)
{
    return { description, nullptr, {} };
}

using Drop = std::optional<std::pair<int, bool>>;

// A valid description is "tvmod:", a number and an action, exactly three colon-separated pieces,
// with a lower-case prefix and a number from 0 to 9. Only the exact action "swap" sets swap;
// anything else reads as a copy. The number is read from the start of its piece: an empty piece
// gives 0, leading blanks and a sign are allowed, trailing text is ignored, and an overlarge value
// is refused.
TEST (DragDescription, ParsesOnlySourceDescriptions)
{
    struct Case
    {
        juce::var description;
        bool valid;
        int index;
        bool swap;
    };

    const Case cases[] {
        { "tvmod:9:swap", true, 9, true },
        { "tvmod:0:move", true, 0, false },     // any other action reads as a copy
        { "tvmod::copy", true, 0, false },      // no number reads as 0
        { "tvmod: +4:swap", true, 4, true },    // white space and a sign before the number
        { "tvmod:7x:copy", true, 7, false },    // the number at the start of the piece
        { "tvmod:3:Swap", true, 3, false },
        { "tvmod:10:copy", false, 10, false },
        { "tvmod:-1:copy", false, -1, false },
        { "tvmod:3", false, 0, false },
        { "tvmod:3:copy:x", false, 0, false },
        { "TVMOD:3:copy", false, 0, false },
        { "tvmod:4294967299:copy", false, 0, false }, // must not wrap round to 3
        { "", false, 0, false },
        { juce::var (5), false, 0, false },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.description.toString());
        // The outputs start at values the expected parse does not give, so each one must really be
        // written.
        int index = -99;
        bool swap = ! c.swap;
        EXPECT_EQ (SourceMeter::parse (c.description, index, swap), c.valid);

        if (c.valid)
        {
            EXPECT_EQ (index, c.index);
            EXPECT_EQ (swap, c.swap);
        }
        else if (c.index != 0)
        {
            EXPECT_EQ (index, c.index); // the index is written out even when out of range
        }
    }

    // Round trip for every source and both actions: describe, then parse, must give back the same
    // index and flag.
    for (int source = 0; source < 10; ++source)
        for (const bool swap : { false, true })
        {
            int index = -1;
            bool parsedSwap = ! swap;
            EXPECT_TRUE (SourceMeter::parse (SourceMeter::describe (source, swap), index, parsedSwap));
            EXPECT_EQ (index, source);
            EXPECT_EQ (parsedSwap, swap);
        }

    EXPECT_EQ (SourceMeter::describe (3, false).toString(), "tvmod:3:copy");
}

TEST (SourceColour, FollowsTheKindOfTheSource)
{
    // Indexes outside 0 to 12 still get a colour: -1 takes the first colour, like the low sources.
    const std::pair<int, juce::Colour> cases[] { { -1, lfoColour }, { 0, lfoColour }, { 3, lfoColour },
                                                 { 4, wanderColour }, { 7, wanderColour },
                                                 { 8, seqColour }, { 9, seqColour }, { 12, seqColour } };

    for (const auto& [source, colour] : cases)
        EXPECT_EQ (SourceMeter::sourceColour (source), colour) << source;
}

// The meter refuses its own source and any foreign text but accepts other sources. A drop passes
// on the source and its swap flag and clears the hover. Index 12 is dropped without a prior
// interest check and still reaches no callback.
TEST (SourceMeterDrop, TakesOtherSourcesAndHandsThemOn)
{
    SourceMeter meter;
    meter.index = 2;
    Drop dropped;
    meter.onSourceDropped = [&] (int source, bool swap) { dropped = std::make_pair (source, swap); };

    EXPECT_FALSE (meter.isInterestedInDragSource (dragOf ("tvmod:2:copy"))); // its own source
    EXPECT_FALSE (meter.isInterestedInDragSource (dragOf ("some text")));
    EXPECT_TRUE (meter.isInterestedInDragSource (dragOf ("tvmod:8:swap")));

    meter.itemDragEnter (dragOf ("tvmod:8:swap"));
    EXPECT_TRUE (meter.dragHover);
    meter.itemDropped (dragOf ("tvmod:8:swap"));
    EXPECT_FALSE (meter.dragHover);
    EXPECT_EQ (dropped, Drop (std::make_pair (8, true)));

    dropped.reset();
    meter.itemDropped (dragOf ("tvmod:12:copy"));
    EXPECT_FALSE (dropped.has_value());
}

// Within one kind, the text says SWAP or COPY as the drag says; a swap gets its own colour and a
// copy gets the source's colour. Between kinds it always reads COPY TIMING in the dragged source's
// colour, even for a swap drag, yet the callback still receives the drag's own swap flag. Every
// colour has alpha 0xf2, and a drop clears the hover state.
TEST (SourceCardDrop, NamesTheTransferAndPassesTheDragsOwnSwapFlag)
{
    struct Case
    {
        int card;
        const char* description;
        const char* text;
        juce::Colour colour;
        std::pair<int, bool> dropped;
    };

    const Case cases[] {
        { 0, "tvmod:5:swap", "COPY TIMING   Wander 2   ->   LFO 1", wanderColour.withAlpha ((juce::uint8) 0xf2), { 5, true } },
        { 0, "tvmod:2:swap", "SWAP   LFO 3   <->   LFO 1", juce::Colour (0xf2ffd36b), { 2, true } },
        { 0, "tvmod:1:copy", "COPY   LFO 2   ->   LFO 1", lfoColour.withAlpha ((juce::uint8) 0xf2), { 1, false } },
        { 6, "tvmod:9:copy", "COPY TIMING   SEQ 2   ->   Wander 3", seqColour.withAlpha ((juce::uint8) 0xf2), { 9, false } },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.description);
        SourceCard card;
        card.setSize (300, 200);
        card.index = c.card;
        Drop dropped;
        card.onSourceDropped = [&] (int source, bool swap) { dropped = std::make_pair (source, swap); };

        ASSERT_TRUE (card.isInterestedInDragSource (dragOf (c.description)));
        card.itemDragEnter (dragOf (c.description));
        EXPECT_EQ (card.getHoverText(), c.text);
        EXPECT_EQ (card.getHoverTextColour(), c.colour);

        card.itemDropped (dragOf (c.description));
        EXPECT_EQ (dropped, Drop (c.dropped));
        EXPECT_FALSE (card.dragHover);
        EXPECT_EQ (card.hoverSourceIndex, -1);
        EXPECT_TRUE (card.getHoverText().isEmpty());
    }

    // Card 4 refuses its own source, and leaving a drag with itemDragExit clears the hover text
    // just as a drop does.
    SourceCard card;
    card.index = 4;
    EXPECT_FALSE (card.isInterestedInDragSource (dragOf ("tvmod:4:copy")));
    card.itemDragEnter (dragOf ("tvmod:1:copy"));
    card.itemDragExit (dragOf ("tvmod:1:copy"));
    EXPECT_FALSE (card.dragHover);
    EXPECT_TRUE (card.getHoverText().isEmpty());
}

// Each call stores the current value of the meter's source at writeIndex and advances round the
// ring, 63 wrapping to 0. Source 14 does not exist, so 0 is stored. A writeIndex of -1 is taken as
// 63, so slot 63 is overwritten and writeIndex ends at 0.
TEST (SourceMeterHistory, RecordsTheLiveValueOfItsSourceInARing)
{
    auto processor = makeProcessor();
    processor->sourceValues[3].store (0.25f);
    processor->sourceValues[13].store (0.75f);

    SourceMeter meter;
    meter.processor = processor.get();
    meter.index = 3;
    meter.writeIndex = 63;
    meter.recordSourceValue();
    EXPECT_EQ (meter.history[63], 0.25f);
    EXPECT_EQ (meter.writeIndex, 0);

    meter.index = 13; // the external sources are readable too
    meter.recordSourceValue();
    EXPECT_EQ (meter.history[0], 0.75f);

    meter.index = 14; // no such source
    meter.writeIndex = -1; // out of the ring: taken modulo its size
    meter.history[63] = 1.0f;
    meter.recordSourceValue();
    EXPECT_EQ (meter.history[63], 0.0f);
    EXPECT_EQ (meter.writeIndex, 0);
}

// Values of 1 and 3 must both draw the trace at the same clamped height.
TEST (SourceMeterPainting, HoldsTheTraceAtItsLimits)
{
    // A 130 x 54 meter: inner height 52, centre line at 27 + 2, full scale 0.32 * 52 px.
    for (const float value : { 1.0f, 3.0f })
    {
        SourceMeter meter;
        meter.setSize (130, 54);
        meter.index = 5;
        meter.history.fill (value);
        const auto image = meter.createComponentSnapshot (meter.getLocalBounds());

        // Worked example: 29 - 0.32 * 52 = 12.36, which rounds to row 12. Source 5 draws in the
        // wander colour.
        const auto traceY = juce::roundToInt (29.0f - 0.32f * 52.0f);
        EXPECT_TRUE (isNear (image.getPixelAt (70, traceY), wanderColour, 40)) << describe (image.getPixelAt (70, traceY));
        EXPECT_FALSE (isNear (image.getPixelAt (70, traceY + 4), wanderColour, 60));
    }
}

// A drag-and-drop container with two meters, a card and a matrix row, in a window on the
// desktop, so that drags run through JUCE's own drag machinery.
class DragBoard : public juce::Component, public juce::DragAndDropContainer
{
public:
    // In the 240 x 270 harness, the meters sit side by side at the top, with the card and then the
    // row below. Drops on meterB, the card and the row all go into the one `dropped` field; the
    // row always reports a copy and also sets rowDrop.
    DragBoard()
    {
        for (auto* c : std::initializer_list<juce::Component*> { &meterA, &meterB, &card, &row })
            addAndMakeVisible (c);

        meterA.index = 0;
        meterB.index = 1;
        card.index = 4;
        meterA.setBounds (10, 10, 100, 54);
        meterB.setBounds (130, 10, 100, 54);
        card.setBounds (10, 80, 220, 120);
        row.setBounds (10, 220, 220, 36);

        meterA.onClick = [this] { ++clicksA; };
        card.onClick = [this] { ++cardClicks; };
        meterB.onSourceDropped = [this] (int s, bool swap) { dropped = std::make_pair (s, swap); };
        card.onSourceDropped = [this] (int s, bool swap) { dropped = std::make_pair (s, swap); };
        row.onSourceDropped = [this] (int s) { dropped = std::make_pair (s, false); rowDrop = true; };
    }

    // Gives the active drag's description, or an empty string when no drag is under way.
    juce::String currentDrag() const { return isDragAndDropActive() ? getCurrentDragDescription().toString() : juce::String(); }

    SourceMeter meterA, meterB;
    SourceCard card;
    MatrixRowArea row;
    int clicksA = 0, cardClicks = 0;
    Drop dropped;
    bool rowDrop = false;
};

class SourceDragGesture : public ::testing::Test
{
protected:
    juce::Point<float> centreOf (const juce::Component& c) const { return c.getBounds().getCentre().toFloat(); }

    // Press at `from`, move in small steps to `to` with the button held, note the drag
    // under way, release; returns that drag's description (empty when none started).
    juce::String drag (juce::Point<float> from, juce::Point<float> to, juce::ModifierKeys button)
    {
        // The pointer moves in four equal steps, so a drag can pass its threshold before the
        // release.
        mouse.press (from, button);
        for (int step = 1; step <= 4; ++step)
            mouse.move (from + (to - from) * (float) step / 4.0f, button);

        // Both values are read while the button is still held, because the release ends the drag.
        const auto description = board.currentDrag();
        cardActiveDuringDrag = board.card.dragSourceActive;
        mouse.release (to);
        // The drag's picture fades out before the drag is over.
        EXPECT_TRUE (waitUntil ([this] { return ! board.isDragAndDropActive(); }));
        return description;
    }

    DragBoard board;
    MouseHarness mouse { board, 240, 270 };
    bool cardActiveDuringDrag = false;
};

// A meter starts a drag at 5 px but not at 4; a card starts one at 6 px but not at 5. A left drag
// copies and a right drag swaps. A left release without a drag counts as a click, and a right
// click does nothing.
TEST_F (SourceDragGesture, StartsOnlyPastTheThresholdAndAClickIsOnlyALeftClickWithoutDrag)
{
    struct Case
    {
        const char* name;
        bool onCard;
        float distance;
        juce::ModifierKeys button;
        const char* drag; // expected description, or empty
        int clicks;
    };

    const Case cases[] {
        { "meter 4 px", false, 4.0f, leftButton, "", 1 },
        { "meter 5 px", false, 5.0f, leftButton, "tvmod:0:copy", 0 },
        { "meter right 5 px", false, 5.0f, rightButton, "tvmod:0:swap", 0 },
        { "meter right click", false, 0.0f, rightButton, "", 0 },
        { "card 5 px", true, 5.0f, leftButton, "", 1 },
        { "card 6 px", true, 6.0f, leftButton, "tvmod:4:copy", 0 },
        { "card right 6 px", true, 6.0f, rightButton, "tvmod:4:swap", 0 },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        board.clicksA = board.cardClicks = 0;
        const auto from = c.onCard ? centreOf (board.card) : centreOf (board.meterA);

        EXPECT_EQ (drag (from, from + juce::Point<float> (c.distance, 0.0f), c.button), c.drag);
        EXPECT_EQ (c.onCard ? board.cardClicks : board.clicksA, c.clicks);
        // The card shows its dragging look only while a drag from the card itself is running.
        EXPECT_EQ (cardActiveDuringDrag, c.onCard && juce::String (c.drag).isNotEmpty());
        EXPECT_FALSE (board.card.dragSourceActive); // cleared by the release
        EXPECT_FALSE (board.isDragAndDropActive());
    }
}

// Each drop reaches only the widget under the pointer, and no drag counts as a click. A right drag
// onto the row still arrives with swap false, because the row reports only the source.
TEST_F (SourceDragGesture, DropsReachTheWidgetUnderThePointer)
{
    struct Case
    {
        const char* name;
        juce::Component* from;
        juce::Component* to;
        juce::ModifierKeys button;
        std::pair<int, bool> dropped;
        bool onRow;
    };

    const Case cases[] {
        { "meter onto meter", &board.meterA, &board.meterB, leftButton, { 0, false }, false },
        { "right-drag meter onto meter", &board.meterA, &board.meterB, rightButton, { 0, true }, false },
        { "meter onto card", &board.meterB, &board.card, rightButton, { 1, true }, false },
        { "card onto meter", &board.card, &board.meterB, leftButton, { 4, false }, false },
        { "right-drag card onto lane", &board.card, &board.row, rightButton, { 4, false }, true },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        board.dropped.reset();
        board.rowDrop = false;

        drag (centreOf (*c.from), centreOf (*c.to), c.button);
        EXPECT_EQ (board.dropped, Drop (c.dropped));
        EXPECT_EQ (board.rowDrop, c.onRow);
        EXPECT_EQ (board.clicksA + board.cardClicks, 0);
    }

    // A source dropped on itself does nothing.
    board.dropped.reset();
    // A 20 px move from meterB's centre stays inside the 100 px meter, so the drop lands on its
    // own source.
    drag (centreOf (board.meterB), centreOf (board.meterB) + juce::Point<float> (20.0f, 0.0f), leftButton);
    EXPECT_FALSE (board.dropped.has_value());
}

// A left-button event pressed at pressedAt with a click count of 1. It is marked as dragged
// whenever the pointer has moved from the press.
juce::MouseEvent syntheticEvent (juce::Component& c, juce::Point<float> at, juce::Point<float> pressedAt)
{
    const auto now = juce::Time::getCurrentTime();
    return { juce::Desktop::getInstance().getMainMouseSource(), at, leftButton,
             juce::MouseInputSource::defaultPressure, juce::MouseInputSource::defaultOrientation,
             juce::MouseInputSource::defaultRotation, juce::MouseInputSource::defaultTiltX,
             juce::MouseInputSource::defaultTiltY, &c, &c, now, pressedAt, now, 1, at != pressedAt };
}

// Without a container the drag never starts, so the release counts as a click. With a container
// but synthetic events, the gesture counts as a drag yet no drag runs, and the card must not keep
// its dragging look.
TEST (SourceCardGesture, TheCardLightsUpOnlyForADragThatReallyStarted)
{
    // No container above the card: the drag silently does not start, and the release is
    // still a click.
    {
        SourceCard card;
        int clicks = 0;
        card.onClick = [&] { ++clicks; };
        MouseHarness mouse (card, 200, 120);

        const auto from = mouse.centre(), to = from + juce::Point<float> (30.0f, 0.0f);
        mouse.press (from, leftButton);
        mouse.move (to, leftButton);
        EXPECT_FALSE (card.dragStarted);
        EXPECT_FALSE (card.dragSourceActive);
        mouse.release (to);
        EXPECT_EQ (clicks, 1);
    }

    // A container that refuses the drag (events that no real mouse made): the gesture
    // counts as a drag, but the card is not left in its dragging look.
    struct Container : juce::Component, juce::DragAndDropContainer {} container;
    SourceCard card;
    container.addAndMakeVisible (card);
    container.setSize (200, 120);
    card.setSize (200, 120);
    int clicks = 0;
    card.onClick = [&] { ++clicks; };

    const juce::Point<float> from (50.0f, 50.0f), to (80.0f, 50.0f);
    // These calls go straight to the card's handlers, with no real mouse input behind them.
    card.mouseDown (syntheticEvent (card, from, from));
    card.mouseDrag (syntheticEvent (card, to, from));
    // The 30 px move is past the card's threshold, so the gesture counts as a drag even though the
    // container does not take it.
    EXPECT_TRUE (card.dragStarted);
    EXPECT_FALSE (container.isDragAndDropActive());
    EXPECT_FALSE (card.dragSourceActive);
    card.mouseUp (syntheticEvent (card, to, from));
    EXPECT_EQ (clicks, 0);
}
} // namespace
