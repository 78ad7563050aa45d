/*
 * Checks what a freshly made processor reports before it is used: its name, tail, program and MIDI
 * answers, one stereo bus each way, the starting values of its published atomics and request
 * flags, the link between its target list and the parameter tree, its undo depth, its fixed random
 * seeds, and the bus layouts it accepts. Every test builds its own processor through
 * makeProcessor, so no state passes from one test to the next.
 */
#include <gtest/gtest.h>

#include "support/ProcessorFixture.h"

TEST (ProcessorConstruction, ReportsItsIdentityAndBuses)
{
    auto p = makeProcessor();

    EXPECT_EQ (p->getName(), "Tovrani");
    // A 30-second tail tells the host to keep processing that long after the input stops, so delay
    // tails are not cut off.
    EXPECT_DOUBLE_EQ (p->getTailLengthSeconds(), 30.0);
    EXPECT_EQ (p->getNumPrograms(), 1);
    EXPECT_EQ (p->getCurrentProgram(), 0);
    EXPECT_TRUE (p->getProgramName (0).isEmpty());
    EXPECT_TRUE (p->acceptsMidi());
    EXPECT_FALSE (p->producesMidi());
    EXPECT_FALSE (p->isMidiEffect());
    EXPECT_TRUE (p->hasEditor());

    // These are ASSERTs, not EXPECTs, because the getBus calls below index bus 0 and would
    // dereference a null pointer if that bus did not exist.
    ASSERT_EQ (p->getBusCount (true), 1);
    ASSERT_EQ (p->getBusCount (false), 1);
    EXPECT_EQ (p->getBus (true, 0)->getName(), "Input");
    EXPECT_EQ (p->getBus (false, 0)->getName(), "Output");
    EXPECT_EQ (p->getBus (true, 0)->getCurrentLayout(), juce::AudioChannelSet::stereo());
    EXPECT_EQ (p->getBus (false, 0)->getCurrentLayout(), juce::AudioChannelSet::stereo());
    EXPECT_TRUE (p->getBus (true, 0)->isEnabled());
}

TEST (ProcessorConstruction, PublishesItsInitialValues)
{
    auto p = makeProcessor();

    // These are the values published right after makeProcessor: 120 BPM, 44100 Hz, and 500 ms on
    // both delay sides.
    EXPECT_DOUBLE_EQ (p->publishedBpm.load(), 120.0);
    EXPECT_DOUBLE_EQ (p->publishedSampleRate.load(), 44100.0);
    EXPECT_DOUBLE_EQ (p->publishedDelayMs[0].load(), 500.0);
    EXPECT_DOUBLE_EQ (p->publishedDelayMs[1].load(), 500.0);
    EXPECT_DOUBLE_EQ (p->peakHistoryRate.load(), 240.0);

    for (auto& value : p->sourceValues)
        EXPECT_EQ (value.load(), 0.0f);

    // Every step of every sequencer starts at 0.5 rather than at 0.
    for (auto& sequencer : p->autoRandomSteps)
        for (auto& step : sequencer)
            EXPECT_EQ (step.load(), 0.5f);

    // The lambda walks every sample of every channel in a two-level array of atomics and returns
    // false at the first non-zero one. It is generic, so the same check serves all three rings
    // whatever their sizes.
    const auto allZero = [] (const auto& ring)
    {
        for (auto& channel : ring)
            for (auto& sample : channel)
                if (sample.load() != 0.0f)
                    return false;
        return true;
    };

    EXPECT_TRUE (allZero (p->outputRing));
    EXPECT_TRUE (allZero (p->peakHistory));
    EXPECT_TRUE (allZero (p->coarsePeakHistory));
    EXPECT_EQ (p->outputRingWriteIndex.load(), 0);
    EXPECT_EQ (p->peakHistoryWriteIndex.load(), 0);
    EXPECT_EQ (p->coarsePeakHistoryWriteIndex.load(), 0);
}

TEST (ProcessorConstruction, RequestFlagsStartClear)
{
    auto p = makeProcessor();

    // All nine flags must share one atomic type, or the braced list could not deduce a single
    // pointer type.
    for (auto* flag : { &p->stateRestored, &p->panicRequested, &p->tailKilled[0], &p->tailKilled[1],
                        &p->tailClearRequested[0], &p->tailClearRequested[1], &p->inputMuted,
                        &p->outputMuted, &p->delayClearRequested })
        EXPECT_FALSE (flag->load());
}

TEST (ProcessorConstruction, TargetParametersAreTheTreesParameters)
{
    auto p = makeProcessor();

    // There are 31 targets, and each must be the very parameter object the tree holds, compared by
    // pointer rather than by id.
    ASSERT_EQ (TovraniAudioProcessor::targetIDs.size(), 31u);

    for (size_t t = 0; t < TovraniAudioProcessor::targetIDs.size(); ++t)
    {
        ASSERT_NE (p->targetParameters[t], nullptr) << TovraniAudioProcessor::targetIDs[t];
        EXPECT_EQ (p->targetParameters[t], p->apvts.getParameter (TovraniAudioProcessor::targetIDs[t]));
    }
}

TEST (ProcessorConstruction, UndoKeepsAtLeast64TransactionsBeyondTheUnitLimit)
{
    auto p = makeProcessor();
    for (int i = 0; i < 70; ++i)
    {
        // Each of the 70 transactions flips feedbackL between 0.1 and 0.2, so consecutive
        // transactions always carry a differing value.
        p->undoManager.beginNewTransaction ("step " + juce::String (i));
        p->setParameterPlain ("feedbackL", i % 2 == 0 ? 0.1f : 0.2f);
        p->apvts.copyState(); // the tree records parameter changes only when it flushes
    }

    int undoSteps = 0;
    // undo returns false once no transaction is left, so the loop counts how many of the 70 were
    // kept, and the test asks for at least 64.
    while (p->undoManager.undo())
        ++undoSteps;

    EXPECT_GE (undoSteps, 64);
}

TEST (ProcessorConstruction, RandomGeneratorsAreSeededFromTheirCodes)
{
    // Each four-letter code must give this fixed seed, the same on every run.
    EXPECT_EQ (TovraniAudioProcessor::seedFromCode ("TVRN"), 0x5456524Ell);
    EXPECT_EQ (TovraniAudioProcessor::seedFromCode ("TSEQ"), 0x54534551ll);
    EXPECT_EQ (TovraniAudioProcessor::seedFromCode ("TVNE"), 0x54564E45ll);
    EXPECT_EQ (TovraniAudioProcessor::seedFromCode ("TVMO"), 0x54564D4Fll);

    auto first = makeProcessor();
    auto second = makeProcessor();
    // Two processors built one after the other must draw the same sequence as a juce::Random with
    // the fixed seed, so randomising depends on neither the time nor how many processors exist.
    juce::Random reference (0x5456524E);

    for (int i = 0; i < 16; ++i)
    {
        const auto expected = reference.nextFloat();
        EXPECT_EQ (first->randomiseRandom.nextFloat(), expected);
        EXPECT_EQ (second->randomiseRandom.nextFloat(), expected);
    }

    juce::Random sequencerReference (0x54534551), noiseReference (0x54564E45), modulationReference (0x54564D4F);
    EXPECT_EQ (first->sequencerRandom.nextInt(), sequencerReference.nextInt());
    EXPECT_EQ (first->bbdNoiseRandom.nextInt(), noiseReference.nextInt());
    EXPECT_EQ (first->modulationRandom.nextInt(), modulationReference.nextInt());
}

TEST (ProcessorConstruction, AcceptsOnlyStereoInAndOut)
{
    auto p = makeProcessor();
    using Set = juce::AudioChannelSet;

    juce::AudioProcessor::BusesLayout layout;
    layout.inputBuses.add (Set::stereo());
    layout.outputBuses.add (Set::stereo());
    EXPECT_TRUE (p->checkBusesLayoutSupported (layout));

    // Mono on either side, a disabled input and a 5.1 input are each refused. Only stereo to
    // stereo passes.
    for (const auto& [in, out] : { std::pair { Set::mono(), Set::stereo() }, std::pair { Set::stereo(), Set::mono() },
                                   std::pair { Set::disabled(), Set::stereo() }, std::pair { Set::create5point1(), Set::stereo() } })
    {
        juce::AudioProcessor::BusesLayout other;
        other.inputBuses.add (in);
        other.outputBuses.add (out);
        EXPECT_FALSE (p->checkBusesLayoutSupported (other)) << in.getDescription() << " -> " << out.getDescription();
    }
}
