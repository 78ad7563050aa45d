/*
 * Checks how lanes turn source values into offsets on normalised targets; each lane is a source,
 * target, depth and enabled flag set through setLane. applyModulationMatrix adds the lanes in turn
 * and limits the value to [0, 1] after each one, and linked side pairs move together.
 * getModulationIndicators reports the summed offsets limited to [-1, 1], and sync divisions are
 * rounded from the normalised value. Most tests write sourceValues directly and call the matrix
 * without audio; two go through processBlock with MIDI.
 */
#include <gtest/gtest.h>

#include "ModulationTestSupport.h"

#include <cmath>
#include <vector>

namespace
{
// depth is in percent, and a lane adds source × depth / 200 to the target, so full depth at source
// 1 is half the range.
struct Lane { int source; int target; float depth; bool enabled = true; };

std::array<float, numModulationTargets> applied (TovraniAudioProcessor& processor,
                                                 const std::array<float, numModulationTargets>& base)
{
    auto values = base;
    processor.applyModulationMatrix (values);
    return values;
}

// One silent 256-sample block in which the mod wheel goes to its top.
void processSilenceWithModWheelUp (TovraniAudioProcessor& processor)
{
    juce::AudioBuffer<float> buffer (2, 256);
    buffer.clear();
    juce::MidiBuffer midi;
    midi.addEvent (juce::MidiMessage::controllerEvent (1, 1, 127), 0);
    processor.processBlock (buffer, midi);
}

const char* const linkIDs[] { "linkTime", "linkFeedback", "linkTone", "linkMix" };

void setAllLinks (TovraniAudioProcessor& processor, bool on)
{
    for (const auto* id : linkIDs)
        setPlain (processor, id, on ? 1.0f : 0.0f);
}
} // namespace

TEST (ModulationMatrix, AddsLaneOffsetsAndLimitsAfterEachLane)
{
    struct Case
    {
        const char* name;
        std::vector<Lane> lanes;
        float source;   // value of the lanes' source
        float base;     // normalised value of every target
        int target;     // the target to check
        float expected;
    };

    // Limiting after each lane decides the first case: 0.9 + 0.2 is held at 1, then -0.2 gives 0.8
    // rather than 0.9. Likewise 0.3 - 0.5 stops at 0 before +0.1, and the last case adds 0.5 × 50
    // / 200 = 0.125.
    const Case cases[] {
        { "limited before the next lane", { { sourceLfo1, targetFeedbackL, 40.0f }, { sourceLfo1, targetFeedbackL, -40.0f } }, 1.0f, 0.9f, targetFeedbackL, 0.8f },
        { "limited at zero", { { sourceLfo1, targetSmear, -100.0f }, { sourceLfo1, targetSmear, 20.0f } }, 1.0f, 0.3f, targetSmear, 0.1f },
        { "full depth is half the range", { { sourceLfo2, targetWow, 100.0f } }, 1.0f, 0.2f, targetWow, 0.7f },
        { "negative depth and source", { { sourceWander3, targetWow, -100.0f } }, -1.0f, 0.2f, targetWow, 0.7f },
        { "lanes sum", { { sourceSeq2, targetRepeatPitch, 20.0f }, { sourceSeq2, targetRepeatPitch, 30.0f } }, 1.0f, 0.3f, targetRepeatPitch, 0.55f },
        { "last source and target", { { sourceInputEnv, targetFalloffCurve, 50.0f } }, 0.5f, 0.5f, targetFalloffCurve, 0.625f },
        { "disabled lane", { { sourceLfo1, targetDuck, 100.0f, false } }, 1.0f, 0.2f, targetDuck, 0.2f },
        { "source off", { { -1, targetDuck, 100.0f } }, 1.0f, 0.2f, targetDuck, 0.2f },
    };

    for (const auto& c : cases)
    {
        auto processor = makeProcessor();

        for (size_t lane = 0; lane < c.lanes.size(); ++lane)
        {
            const auto& l = c.lanes[lane];
            setLane (*processor, (int) lane, l.source, l.target, l.depth, l.enabled);

            // Source -1 is Off, with no value to store.
            if (l.source >= 0)
                processor->sourceValues[l.source].store (c.source);
        }

        std::array<float, numModulationTargets> base;
        base.fill (c.base);
        const auto values = applied (*processor, base);

        // Every target but the checked one must keep its base value.
        for (int t = 0; t < numModulationTargets; ++t)
            EXPECT_NEAR (values[(size_t) t], t == c.target ? c.expected : c.base, 1.0e-6f) << c.name << " target " << t;
    }
}

TEST (ModulationMatrix, ModWheelLaneThroughMidi)
{
    auto processor = makeProcessor();
    processor->prepareToPlay (48000.0, 256);
    setLane (*processor, 3, sourceModWheel, targetFeedbackL, 50.0f);

    processSilenceWithModWheelUp (*processor);

    auto* feedback = processor->targetParameters[targetFeedbackL];
    // Mod wheel 1 at depth 50 is +0.25 on the normalised value; modulatedTargets holds the plain
    // value converted back from it.
    EXPECT_NEAR (processor->modulatedTargets[targetFeedbackL],
                 feedback->convertFrom0to1 (feedback->getValue() + 0.25f), 1.0e-5f);
}

TEST (ModulationMatrix, IgnoredLanesLeaveTargetsAndIndicatorsAlone)
{
    auto processor = makeProcessor();
    processor->sourceValues[sourceLfo1].store (1.0f);

    // Destination Off, source Off, and a disabled lane.
    setLane (*processor, 0, sourceLfo1, -1, 100.0f);
    setLane (*processor, 1, -1, targetDuck, 100.0f);
    setLane (*processor, 2, sourceLfo1, targetDuck, 100.0f, false);

    std::array<float, numModulationTargets> base;
    base.fill (0.4f);
    // With all three lanes ignored, the result equals the base exactly.
    EXPECT_EQ (applied (*processor, base), base);

    TovraniAudioProcessor::ModulationIndicatorSnapshot snapshot;
    processor->getModulationIndicators (snapshot);

    for (int t = 0; t < numModulationTargets; ++t)
    {
        // No target is marked assigned and no offset shows, so ignored lanes are skipped for the
        // indicators too.
        EXPECT_FALSE (snapshot.assigned[(size_t) t]);
        EXPECT_EQ (snapshot.offsets[(size_t) t], 0.0f);
    }
}

TEST (ModulationMatrix, LinkedLanesMoveBothSides)
{
    for (int pair = 0; pair < 4; ++pair)
    {
        for (const bool linked : { false, true })
        {
            for (int side = 0; side < 2; ++side)
            {
                auto processor = makeProcessor();
                setAllLinks (*processor, false);
                setPlain (*processor, linkIDs[pair], linked ? 1.0f : 0.0f);

                // Targets come in left-right pairs, 2 × pair and 2 × pair + 1, one pair per entry
                // of linkIDs in that order.
                const auto target = 2 * pair + side;
                const auto partner = 2 * pair + 1 - side;
                processor->sourceValues[sourceAftertouch].store (0.5f);
                setLane (*processor, 0, sourceAftertouch, target, 80.0f);

                EXPECT_EQ (processor->linkedCounterpartTarget (target), linked ? partner : -1);

                std::array<float, numModulationTargets> base;
                base.fill (0.5f);
                const auto values = applied (*processor, base);
                // Aftertouch 0.5 at depth 80 adds 0.2, and the partner gets the same only while
                // its link is on.
                EXPECT_NEAR (values[(size_t) target], 0.7f, 1.0e-6f);
                EXPECT_NEAR (values[(size_t) partner], linked ? 0.7f : 0.5f, 1.0e-6f);

                TovraniAudioProcessor::ModulationIndicatorSnapshot snapshot;
                processor->getModulationIndicators (snapshot);
                EXPECT_TRUE (snapshot.assigned[(size_t) target]);
                EXPECT_EQ (snapshot.assigned[(size_t) partner], linked);
                EXPECT_NEAR (snapshot.offsets[(size_t) partner], linked ? 0.2f : 0.0f, 1.0e-6f);
            }
        }
    }

    // Targets without a side pair have no partner, whatever the links say.
    auto processor = makeProcessor();
    setAllLinks (*processor, true);

    // The slew and falloff targets have no pair, and -1, 31 and 1000 are checked as targets as
    // well.
    for (const int target : { -1, (int) targetDelaySlew, (int) targetFalloffCurve, 31, 1000 })
        EXPECT_EQ (processor->linkedCounterpartTarget (target), -1) << target;
}

TEST (ModulationMatrix, IndicatorSnapshotSumsAndLimits)
{
    auto processor = makeProcessor();
    // Two lanes of +0.8 on one target, two of -0.8 on another, one small lane on a third.
    setLane (*processor, 0, sourceLfo1, targetSpin, 100.0f);
    setLane (*processor, 1, sourceLfo1, targetSpin, 100.0f);
    setLane (*processor, 2, sourceVelocity, targetDrift, -100.0f);
    setLane (*processor, 3, sourceVelocity, targetDrift, -100.0f);
    setLane (*processor, 4, sourceLfo1, targetNoise, 10.0f);
    // Beyond any real source, so the sums reach past the limits.
    processor->sourceValues[sourceLfo1].store (1.6f);
    processor->sourceValues[sourceVelocity].store (1.6f);

    TovraniAudioProcessor::ModulationIndicatorSnapshot snapshot;
    processor->getModulationIndicators (snapshot);

    EXPECT_FLOAT_EQ (snapshot.offsets[targetSpin], 1.0f);
    EXPECT_FLOAT_EQ (snapshot.offsets[targetDrift], -1.0f);
    EXPECT_NEAR (snapshot.offsets[targetNoise], 0.08f, 1.0e-6f);
    EXPECT_TRUE (snapshot.assigned[targetSpin] && snapshot.assigned[targetDrift] && snapshot.assigned[targetNoise]);
    EXPECT_FALSE (snapshot.assigned[targetWow]);

    std::array<float, numModulationTargets> base;
    base.fill (0.5f);
    const auto values = applied (*processor, base);
    // Applied to 0.5, the first lane already reaches 1 and 0, and the second lane leaves them
    // there.
    EXPECT_FLOAT_EQ (values[targetSpin], 1.0f);
    EXPECT_FLOAT_EQ (values[targetDrift], 0.0f);
}

TEST (ModulationMatrix, SyncDivisionsRoundHalvesToEven)
{
    struct Case { float normalised; int division; };

    // normalised × 17 rounds half to even, e.g. 8.5 to 8 and 9.5 to 10; values below 0 give 0,
    // values above 1 give 17, and NaN gives 0.
    const Case cases[] {
        { 0.5f / 17.0f, 0 }, { 1.5f / 17.0f, 2 }, { 8.5f / 17.0f, 8 }, { 9.5f / 17.0f, 10 },
        { 16.5f / 17.0f, 16 }, { 9.4f / 17.0f, 9 }, { 9.6f / 17.0f, 10 },
        { 0.0f, 0 }, { 1.0f, 17 }, { -0.4f, 0 }, { 1.7f, 17 }, { std::nanf (""), 0 },
    };

    for (const auto& c : cases)
        EXPECT_EQ (ModulationMatrix::syncDivisionFromNormalised (c.normalised), c.division) << c.normalised * 17.0f;
}

TEST (ModulationMatrix, SyncDelayLaneStepsThroughTheDivisions)
{
    auto processor = makeProcessor();
    processor->prepareToPlay (48000.0, 256);
    setPlain (*processor, "timingMode", 1.0f);
    setPlain (*processor, "syncDivL", (float) syncDiv1_64);
    setPlain (*processor, "syncDivR", (float) syncDiv1_4);
    setPlain (*processor, "linkTime", 0.0f);
    setLane (*processor, 0, sourceModWheel, targetDelayL, 100.0f);

    // A full-depth lane at mod wheel 1 adds half the normalised range, 8.5 of the 17 division
    // steps above 1/64.
    processSilenceWithModWheelUp (*processor);

    // 1/64 moved by 8.5 divisions lands on the even neighbour, 1/8D: 375 ms at 120 BPM.
    EXPECT_NEAR (processor->publishedDelayMs[0].load(), 375.0, 1.0e-6);
    // linkTime is off, so the right side stays at 1/4: 500 ms at 120 BPM.
    EXPECT_NEAR (processor->publishedDelayMs[1].load(), 500.0, 1.0e-6);
}
