/*
 * Drives WanderSource::process directly with a WanderState, WanderSettings, a ModulationBlock and
 * a juce::Random owned by the test, so each draw can be counted by watching the generator's seed.
 * wild gives the most motion possible: a 250 Hz step rate, full feel and range, and no smoothing.
 * The tests check that zero feel holds the centre, that output and target stay in range, that
 * there is one draw per step, and that retrigger restarts the walk.
 */
#include <gtest/gtest.h>

#include "processor/engine/WanderSource.h"

namespace
{
ModulationBlock block (int numSamples, bool noteOn = false)
{
    ModulationBlock b;
    b.sampleRate = 48000.0;
    b.numSamples = numSamples;
    b.noteOn = noteOn;
    return b;
}

WanderSettings wild (bool unipolar, float offset)
{
    WanderSettings s;
    s.rate = 250.0;
    s.feel = 1.0f;
    s.smooth = 0.0f;
    s.range = 1.0f;
    s.unipolar = unipolar;
    s.offset = offset;
    return s;
}

// Number of draws that took generator from its seed to target's seed.
int drawsBetween (juce::Random& follower, const juce::Random& target)
{
    int draws = 0;

    // The cap of 1000 stops the loop if the target seed is never reached. The caller's range
    // checks then fail.
    while (follower.getSeed() != target.getSeed() && draws < 1000)
    {
        follower.nextFloat();
        ++draws;
    }

    return draws;
}
} // namespace

TEST (WanderSource, FeelZeroNeverMoves)
{
    for (const bool unipolar : { false, true })
    {
        WanderState state;
        juce::Random random (3);
        auto settings = wild (unipolar, 0.0f);
        settings.feel = 0.0f;

        // The centre is 0.5 when unipolar and 0 when bipolar.
        for (int k = 0; k < 500; ++k)
            ASSERT_FLOAT_EQ (WanderSource::process (state, settings, block (512), random), unipolar ? 0.5f : 0.0f);
    }
}

TEST (WanderSource, OutputStaysInsideItsRangeUnderExtremeSettings)
{
    for (const bool unipolar : { false, true })
    {
        for (const float offset : { -1.0f, -0.5f, 0.0f, 0.5f, 1.0f })
        {
            WanderState state;
            juce::Random random (5);
            const auto settings = wild (unipolar, offset);
            const auto low = unipolar ? 0.0f : -1.0f;
            auto minimum = 2.0f, maximum = -2.0f;

            for (int k = 0; k < 2000; ++k)
            {
                const auto out = WanderSource::process (state, settings, block (512), random);
                minimum = std::min (minimum, out);
                maximum = std::max (maximum, out);
                // The target stays within -1..1 whatever the offset.
                ASSERT_GE (state.target, -1.0f);
                ASSERT_LE (state.target, 1.0f);
            }

            EXPECT_GE (minimum, low) << unipolar << " " << offset;
            EXPECT_LE (maximum, 1.0f) << unipolar << " " << offset;

            // With no offset the walk must reach within 0.1 of both ends in 2000 blocks, so a walk
            // that barely moves fails.
            if (offset == 0.0f)
            {
                EXPECT_LT (minimum, low + 0.1f) << unipolar;
                EXPECT_GT (maximum, 0.9f) << unipolar;
            }
        }
    }
}

TEST (WanderSource, TakesOneDrawPerStepAtItsRate)
{
    // 250 Hz at 48 kHz is a step every 192 samples: two or three per 512-sample block.
    WanderState state;
    juce::Random random (11);
    juce::Random follower (11);
    const auto settings = wild (false, 0.0f);
    int total = 0;

    for (int k = 0; k < 96; ++k)
    {
        WanderSource::process (state, settings, block (512), random);
        const auto draws = drawsBetween (follower, random);
        ASSERT_GE (draws, 2) << k;
        ASSERT_LE (draws, 3) << k;
        total += draws;
    }

    // 96 × 512 = 49152 samples, divided by 192 gives 256 steps, plus the step at the start makes
    // 257.
    EXPECT_EQ (total, 96 * 512 / 192 + 1); // the first step comes at once

    // A very slow walk in a huge block stays bounded.
    WanderState slow;
    auto slowSettings = settings;
    // At rate 0, even a block of 2^20 samples takes only the initial step's draw.
    slowSettings.rate = 0.0;
    WanderSource::process (slow, slowSettings, block (1 << 20), random);
    EXPECT_EQ (drawsBetween (follower, random), 1);
}

TEST (WanderSource, RetriggerStartsTheWalkAgainFromTheCentre)
{
    WanderState state;
    juce::Random random (5);
    auto settings = wild (false, 0.0f);
    settings.rate = 0.005; // one step at the start, then none for minutes
    settings.retrigger = true;

    WanderSource::process (state, settings, block (512), random);
    const auto firstStep = state.target;
    ASSERT_NE (firstStep, 0.0f);

    // After the note the walk starts from 0 and takes a fresh first step.
    juce::Random reference (random.getSeed());
    // The draw is mapped to -1..1, scaled by 1.5 and clamped. For example, a draw of 0.9 gives
    // 1.2, which is clipped to 1.
    const auto expected = juce::jlimit (-1.0f, 1.0f, 1.5f * (2.0f * reference.nextFloat() - 1.0f));
    EXPECT_NEAR (WanderSource::process (state, settings, block (512, true), random), expected, 1.0e-3f);
}
