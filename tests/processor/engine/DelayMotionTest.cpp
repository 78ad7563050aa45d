/*
 * Checks how DelayMotion turns five motion amounts into left and right delay offsets, measured in
 * samples. Each amount is indexed by its position in Amounts, and the offsets change with the
 * bucket-brigade ramp. The offsetsAfter helper prepares a fresh motion at 48 kHz with the amounts
 * already settled. It then advances the phases a chosen number of times and reads one process
 * call. The second test compares the engine's generator against a reference with the same seed,
 * which shows how many random numbers each sample consumes. It also checks that targets set later
 * glide in with a 40 ms time constant.
 */
#include "processor/engine/DelayMotion.h"

#include <juce_core/juce_core.h>

#include <gtest/gtest.h>

#include <cmath>

namespace
{
// Offsets come out in samples, so a motion depth of d ms is expected as d × 0.001 × 48000 samples.
constexpr double rate = 48000.0;

struct Offsets
{
    double left = 0.0, right = 0.0;
};

// Offsets of the sample after `advances` phase steps, with the amounts already settled.
Offsets offsetsAfter (const DelayMotion::Amounts& amounts, int advances, float bucketBrigadeRamp = 0.0f)
{
    DelayMotion motion;
    motion.prepare (rate, amounts);
    // A fixed seed makes any random draws repeat from run to run, so each case gets the same
    // offsets.
    juce::Random random (1);

    for (int i = 0; i < advances; ++i)
        motion.advancePhases();

    double offsets[2] {};
    // process writes the left offset to offsets[0] and the right offset to offsets[1].
    motion.process (bucketBrigadeRamp, random, offsets);
    return { offsets[0], offsets[1] };
}
} // namespace

TEST (DelayMotion, SpinWowAndFlutterMoveTheTwoSidesInTheirOwnWays)
{
    // A sine that starts at phase zero peaks after a quarter period. At 0.07 Hz that is lround
    // (48000 / 0.07 / 4) = lround (171428.57) = 171429 advances.
    const auto quarterCycle = [] (double hertz) { return (int) std::lround (rate / hertz / 4.0); };

    // Spin at its peak: 4 ms, opposite on the two sides.
    const auto spin = offsetsAfter ({ 1.0f, 0.0f, 0.0f, 0.0f, 0.0f }, quarterCycle (0.07));
    // Spin at its peak is 0.004 × 48000 = 192 samples. The 0.01-sample tolerance covers the
    // rounding of the quarter cycle.
    EXPECT_NEAR (spin.left, 0.004 * rate, 0.01);
    EXPECT_NEAR (spin.right, -spin.left, 1.0e-9);

    // Wow at its peak: 6 ms times the amount, the same on both sides.
    const auto wow = offsetsAfter ({ 0.0f, 0.5f, 0.0f, 0.0f, 0.0f }, quarterCycle (0.31));
    // Wow at amount 0.5 gives 0.5 × 0.006 × 48000 = 144 samples, reached after lround (38709.68) =
    // 38710 advances at 0.31 Hz.
    EXPECT_NEAR (wow.left, 0.5 * 0.006 * rate, 0.01);
    EXPECT_NEAR (wow.right, wow.left, 1.0e-9);

    // Flutter starts 0.7 radians ahead on the left and behind on the right.
    const auto flutter = offsetsAfter ({ 0.0f, 0.0f, 1.0f, 0.0f, 0.0f }, 0);
    // With no advances, flutter reads its starting phase: 0.0015 × sin (0.7) × 48000 ≈ 72 × 0.644
    // ≈ 46.4 samples.
    EXPECT_NEAR (flutter.left, 0.0015 * std::sin (0.7) * rate, 1.0e-3);
    EXPECT_NEAR (flutter.right, -flutter.left, 1.0e-3);

    // Clock jitter needs the bucket brigade.
    EXPECT_EQ (offsetsAfter ({ 0.0f, 0.0f, 0.0f, 0.0f, 1.0f }, 0).left, 0.0);
    EXPECT_NE (offsetsAfter ({ 0.0f, 0.0f, 0.0f, 0.0f, 1.0f }, 0, 1.0f).left, 0.0);
}

TEST (DelayMotion, DriftAndJitterDrawOnlyWhileActiveAndAmountsGlideOver40Milliseconds)
{
    struct Case
    {
        DelayMotion::Amounts amounts;
        float bucketBrigadeRamp;
        // This counts the number of nextFloat-sized steps of the generator that one process call
        // is expected to consume.
        int drawsPerSample;
    };

    // Drift (the fourth amount) draws twice per sample whenever it is nonzero. Jitter draws twice
    // only while the ramp is above 0. Spin, wow and flutter never draw, even at full amount.
    for (const auto& c : { Case { { 1.0f, 1.0f, 1.0f, 0.0f, 1.0f }, 0.0f, 0 },
                           Case { { 0.0f, 0.0f, 0.0f, 0.5f, 0.0f }, 0.0f, 2 },
                           Case { { 0.0f, 0.0f, 0.0f, 0.0f, 0.5f }, 0.3f, 2 },
                           Case { { 0.0f, 0.0f, 0.0f, 0.5f, 0.5f }, 1.0f, 4 } })
    {
        DelayMotion motion;
        motion.prepare (rate, c.amounts);
        juce::Random random (9), reference (9);
        double offsets[2] {};

        for (int i = 0; i < 10; ++i)
            motion.process (c.bucketBrigadeRamp, random, offsets);

        for (int i = 0; i < 10 * c.drawsPerSample; ++i)
            reference.nextFloat();

        // Both generators start from seed 9, so their next values match only if the engine took
        // exactly 10 × drawsPerSample steps.
        EXPECT_EQ (random.nextInt(), reference.nextInt()) << c.drawsPerSample << " draws per sample";
    }

    DelayMotion motion;
    // The engine is prepared at default amounts, so the targets set next must glide in rather than
    // jump.
    motion.prepare (rate, {});
    motion.setTargets ({ 1.0f, 0.0f, 0.0f, 0.0f, 1.0f });
    juce::Random random (3);
    double offsets[2] {};

    // 1920 samples are 40 ms at 48 kHz, which is one time constant of the glide.
    for (int i = 0; i < 1920; ++i)
        motion.process (0.0f, random, offsets);

    // After one time constant, a one-pole glide from 0 to 1 reaches 1 − e⁻¹ ≈ 0.632.
    const auto expected = 1.0 - std::exp (-1.0);
    EXPECT_NEAR (motion.getMotionAmounts()[0], expected, 1.0e-3);
    // The jitter amount is read back as the smoothed clock instability and follows the same glide
    // as spin.
    EXPECT_NEAR (motion.getSmoothedClockInstability(), expected, 1.0e-3);
}
