#include <gtest/gtest.h>

#include "ModulationTestSupport.h"

namespace
{
juce::String stepID (int sequencer, int step)
{
    return TovraniAudioProcessor::seqID (sequencer, "Step" + juce::String (step + 1).paddedLeft ('0', 2));
}

// Distinct step values, so an output names the step it came from.
void setDistinctSteps (TovraniAudioProcessor& processor, int sequencer)
{
    for (int step = 0; step < numSequencerSteps; ++step)
        setPlain (processor, stepID (sequencer, step), 0.05f * (float) step);
}
} // namespace

TEST (StepSequencer, FollowsTheHostPosition)
{
    struct Case { double ppq; int stepRate; int step; };

    const Case cases[] {
        { 0.0,   seqRate1_4,   0 },
        { 3.99,  seqRate1_4,   3 },
        { 16.0,  seqRate1_4,   0 },
        { 17.2,  seqRate1_4,   1 },
        { -0.5,  seqRate1_4,  15 },
        { 1.0,   seqRate1_16,  4 },
        { -0.25, seqRate1_16, 15 },
        { -4.1,  seqRate1_16, 15 },
        { 0.5,   seqRate1_8T,  1 },
        { 1.0,   seqRate1_32,  8 },
        { 1.0,   99,           8 }, // out-of-range rates are clamped into the table
    };

    auto processor = makeProcessor();
    processor->prepareToPlay (48000.0, 512);
    setDistinctSteps (*processor, 0);

    for (const auto& c : cases)
    {
        EXPECT_EQ (StepSequencer::stepAtPosition (c.ppq, c.stepRate), c.step) << c.ppq;

        // No slew: the output is the step's value within the block.
        const auto out = processor->renderSequencer (0, c.stepRate, false, false, true, 0.0f, 512, c.ppq, true, true);
        EXPECT_NEAR (out, plainValue (*processor, stepID (0, c.step)), 1.0e-6f) << c.ppq;
    }

    // Bipolar maps 0..1 to -1..1; a sequencer index outside 0..1 gives nothing.
    EXPECT_NEAR (processor->renderSequencer (0, seqRate1_4, true, false, true, 0.0f, 512, 5.0, true, true),
                 2.0f * plainValue (*processor, stepID (0, 5)) - 1.0f, 1.0e-6f);
    EXPECT_EQ (processor->renderSequencer (2, seqRate1_4, false, false, true, 0.0f, 512, 5.0, true, true), 0.0f);
    EXPECT_EQ (processor->renderSequencer (-1, seqRate1_4, false, false, true, 0.0f, 512, 5.0, true, true), 0.0f);
}

TEST (StepSequencer, AutoRandomDrawsANewPatternOnEveryWrap)
{
    auto processor = makeProcessor();
    // 512 samples at 32768 Hz and 120 BPM are an eighth of a 1/16 step: exact in binary.
    processor->prepareToPlay (32768.0, 512);
    setPlain (*processor, "seq1AutoRandom", 1.0f);
    setPlain (*processor, "seq1Bipolar", 0.0f);

    const auto render = [&] { return processor->renderSequencer (0, seqRate1_16, false, false, false, 0.0f, 512, 0.0, false, false); };

    // The first pass after preparation plays the pattern left from before.
    for (int block = 0; block < 127; ++block)
        ASSERT_FLOAT_EQ (render(), 0.5f) << block;

    juce::Random reference (TovraniAudioProcessor::seedFromCode ("TSEQ"));

    for (int pass = 0; pass < 2; ++pass)
    {
        float expected[numSequencerSteps];

        for (auto& value : expected)
            value = reference.nextFloat();

        for (int step = 0; step < numSequencerSteps; ++step)
        {
            for (int eighth = 0; eighth < 8; ++eighth)
                ASSERT_NEAR (render(), expected[step], 1.0e-6f) << pass << " " << step;

            for (int k = 0; k < numSequencerSteps; ++k)
            {
                ASSERT_FLOAT_EQ (processor->autoRandomSteps[0][k].load(), expected[k]);
                ASSERT_FLOAT_EQ (processor->autoRandomSteps[1][k].load(), 0.5f);
            }
        }
    }
}

TEST (StepSequencer, RetriggerAndSlew)
{
    auto processor = makeProcessor();
    processor->prepareToPlay (32768.0, 512);
    setDistinctSteps (*processor, 1);

    const auto render = [&] (bool retrigger, float slew)
    { return processor->renderSequencer (1, seqRate1_16, false, retrigger, false, slew, 512, 0.0, false, false); };

    for (int block = 0; block < 40; ++block) // five steps
        render (false, 0.0f);

    ASSERT_NEAR (render (false, 0.0f), plainValue (*processor, stepID (1, 5)), 1.0e-6f);

    // A note-on restarts a retriggering sequencer at step 0 (its phase then moves on by
    // one block). Without note-on retrigger does nothing.
    setPlain (*processor, "seq2Retrigger", 1.0f);
    processor->externalSources.noteOnThisBlock = true;
    juce::AudioBuffer<float> silence (2, 512);
    silence.clear();
    processor->modulationSources.processBlock (silence, processor->hostTransport, processor->externalSources, 512);
    EXPECT_NEAR (processor->sequencerStates[1].phase, 0.125, 1.0e-9);

    // With full slew the output moves only part of the way towards a new step.
    setPlain (*processor, stepID (1, 8), 1.0f);
    processor->sequencerStates[1] = { 8.0, 0.0f, 7, {} };
    const auto slewed = render (false, 1.0f);
    EXPECT_GT (slewed, 0.0f);
    EXPECT_LT (slewed, 0.2f);
}
