/*
 * Tests the step painter. A press or drag inside the frame sets the step under the pointer to a
 * height from 0 at the bottom to 1 at the top. Only the sequencer picked by index is written, and
 * while auto-random is on the painter shows the live pattern. The fixture gives the painter a
 * processor and a size, and starts every step of both sequencers at 0.5 so any write shows.
 */
#include <gtest/gtest.h>

#include "editor/PluginEditor.h"
#include "editor/modulation-widgets/ModulationWidgetTestSupport.h"
#include "support/ProcessorFixture.h"

namespace
{
using StepPaintEditor = TovraniAudioProcessorEditor::StepPaintEditor;

juce::String stepID (int sequencer, int step)
{
    // The step number is padded to two digits, so step 5 gives "Step05" before seqID adds the
    // sequencer.
    return TovraniAudioProcessor::seqID (sequencer, "Step" + juce::String (step).paddedLeft ('0', 2));
}

// A painter 164 x 104: frame (2, 2, 160, 100), ten pixels per step.
class StepPainter : public ::testing::Test
{
protected:
    StepPainter()
    {
        // The painter reads and writes steps through this pointer, and the frame follows from the
        // size set next.
        painter.processor = processor.get();
        painter.setSize (164, 104);

        for (int s = 0; s < 2; ++s)
            for (int step = 1; step <= 16; ++step)
                processor->setParameterPlain (stepID (s, step), 0.5f);
    }

    float step (int sequencer, int number) { return plainValue (*processor, stepID (sequencer, number)); }

    std::unique_ptr<TovraniAudioProcessor> processor = makeProcessor();
    StepPaintEditor painter;
};

TEST_F (StepPainter, APressSetsTheStepUnderThePointerToItsHeight)
{
    struct Case
    {
        const char* name;
        juce::Point<float> at;
        int step;
        float value;
    };

    const Case cases[] {
        { "top of step 5", { 46.0f, 2.0f }, 5, 1.0f },
        { "bottom edge of step 5", { 46.0f, 102.0f }, 5, 0.0f },
        { "a quarter up step 9", { 85.0f, 77.0f }, 9, 0.25f },
        { "above and left of the frame", { -30.0f, -40.0f }, 1, 1.0f },
        { "below and right of the frame", { 400.0f, 300.0f }, 16, 0.0f },
        { "left edge of step 16", { 152.0f, 52.0f }, 16, 0.5f },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        // Each case first sets its step to 0.6, so the last case, which expects 0.5, still proves
        // a write. For example, x 85 gives (85 - 2) / 10 = 8.3, which is step 9, and y 77 gives 1
        // - (77 - 2) / 100 = 0.25. Points outside the frame clamp to step 1 or 16 and to 1 or 0.
        processor->setParameterPlain (stepID (0, c.step), 0.6f);
        painter.paintAt (c.at);
        EXPECT_NEAR (step (0, c.step), c.value, 1.0e-5f);
    }
}

TEST_F (StepPainter, AFastDragSetsOnlyTheStepsUnderTheReportedPositions)
{
    painter.index = 1;
    MouseHarness mouse (painter, 164, 104);
    // The press at (7, 10) lands in step 1 at 1 - 8 / 100 = 0.92, and the move at (37, 90) lands
    // in step 4 at 0.12. Steps 2 and 3 stay at 0.5, so steps between reported positions are not
    // filled in.
    mouse.press ({ 7.0f, 10.0f }, leftButton);
    mouse.move ({ 37.0f, 90.0f }, leftButton);
    mouse.release ({ 37.0f, 90.0f });

    EXPECT_NEAR (step (1, 1), 0.92f, 1.0e-5f);
    EXPECT_NEAR (step (1, 4), 0.12f, 1.0e-5f);
    EXPECT_EQ (step (1, 2), 0.5f);
    EXPECT_EQ (step (1, 3), 0.5f);
    EXPECT_EQ (step (0, 1), 0.5f); // the other sequencer is untouched
}

TEST_F (StepPainter, AnIndexOutsideTheSequencersShowsMidValuesAndWritesNothing)
{
    for (const int index : { 2, -1 })
    {
        painter.index = index;
        painter.paintAt ({ 46.0f, 2.0f });

        // stepValue takes a step index from 0, so -1 and 16 lie past either end.
        for (int i = -1; i <= 16; ++i)
            EXPECT_EQ (painter.stepValue (i), 0.5f);
    }

    for (int s = 0; s < 2; ++s)
        EXPECT_EQ (step (s, 5), 0.5f);

    painter.index = 0;
    EXPECT_EQ (painter.stepValue (16), 0.5f);
    painter.processor = nullptr; // without a processor the mouse is ignored
    painter.paintAt ({ 46.0f, 2.0f });
    EXPECT_EQ (step (0, 5), 0.5f);
}

TEST_F (StepPainter, ShowsTheLivePatternWhileAutoRandomIsOn)
{
    for (int i = 0; i < 16; ++i)
        processor->autoRandomSteps[1][i].store ((float) i / 16.0f);

    painter.index = 1;
    processor->setParameterPlain ("seq2AutoRandom", 1.0f);
    // stepValue (3) is the fourth step, and with auto-random on it reads autoRandomSteps, here 3 /
    // 16.
    EXPECT_EQ (painter.stepValue (3), 3.0f / 16.0f);

    // Painting still writes the stored step, while the live pattern stays on show.
    painter.paintAt ({ 36.0f, 2.0f });
    EXPECT_EQ (step (1, 4), 1.0f);
    EXPECT_EQ (painter.stepValue (3), 3.0f / 16.0f);

    processor->setParameterPlain ("seq2AutoRandom", 0.0f);
    EXPECT_EQ (painter.stepValue (3), 1.0f);
}

TEST_F (StepPainter, RepaintsWhenShownValuesChangeOnlyWhileShowing)
{
    painter.refreshIfChanged(); // not on screen: nothing drawn
    pumpMessages (30);
    // displayedSteps holds the values last drawn and reads 0 until the first paint.
    EXPECT_EQ (painter.displayedSteps[0], 0.0f);

    MouseHarness window (painter, 164, 104);
    EXPECT_TRUE (waitUntil ([&] { return painter.displayedSteps[0] == 0.5f; }));

    processor->setParameterPlain (stepID (0, 1), 0.8f);
    painter.refreshIfChanged();
    EXPECT_TRUE (waitUntil ([&] { return painter.displayedSteps[0] == 0.8f; }));

    // NaN never compares equal to the stored step, so the refresh treats step 5 as changed and
    // draws it again.
    painter.displayedSteps[5] = std::numeric_limits<float>::quiet_NaN(); // counts as changed
    painter.refreshIfChanged();
    EXPECT_TRUE (waitUntil ([&] { return painter.displayedSteps[5] == 0.5f; }));
}
} // namespace
