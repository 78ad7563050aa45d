#include "processor/engine/BucketBrigade.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <vector>

namespace
{
constexpr double rate = 48000.0;
constexpr double twoPi = 6.283185307179586;

BucketBrigadeStage makeStage (const BucketBrigadeParameters& parameters, double sampleRate = rate)
{
    BucketBrigadeStage stage;
    stage.prepare (sampleRate);
    stage.setConstants (BucketBrigadeConstants::fromParameters (parameters, sampleRate));
    return stage;
}

float sine (int n, double frequency, float amplitude)
{
    return amplitude * (float) std::sin (twoPi * frequency * n / rate);
}

// Peak of one side's output for a steady sine after the envelopes have settled.
float settledPeak (BucketBrigadeStage& stage, float amplitude, float compander)
{
    juce::Random random (1);
    float peak = 0.0f;

    for (int n = 0; n < (int) rate; ++n)
    {
        const auto y = stage.processSide (0, sine (n, 200.0, amplitude), compander, random);

        if (n > (int) (0.8 * rate))
            peak = std::max (peak, std::abs (y));
    }

    return peak;
}
} // namespace

TEST (BucketBrigadeConstants, FollowTheClockAgeStagesAndLoss)
{
    struct Case
    {
        float clockRate, bbdAge, stages, bucketLoss;
        int hold;
        double corner, loss;
    };

    // Corner of the first one-pole: 18 kHz darkened by age, stages and a slow clock, never
    // below 1.5 kHz; the loss is strongest (0.5) with 8192 stages at the slowest clock.
    const Case cases[] {
        { 1.0f, 0.0f, 0.0f, 0.0f, 1, 18000.0, 1.0 },
        { 0.5f, 0.35f, 3.0f, 0.0f, 2, 18000.0 * (1.0 - 0.175 - 0.15 - 0.075), 1.0 },
        { 0.0f, 1.0f, 6.0f, 0.0f, 3, 1500.0, 1.0 },
        { 0.0f, 0.0f, 6.0f, 1.0f, 3, 18000.0 * (1.0 - 0.3 - 0.15), 0.5 },
        { 1.0f, 0.0f, 0.0f, 1.0f, 1, 18000.0, 0.85 },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (testing::Message() << "clock " << c.clockRate << " age " << c.bbdAge << " stages " << c.stages);
        const auto k = BucketBrigadeConstants::fromParameters ({ c.clockRate, c.bbdAge, 0.0f, 0.0f, c.bucketLoss, c.stages }, rate);

        EXPECT_EQ (k.hold, c.hold);
        EXPECT_NEAR (k.antiAliasGain, std::tan (juce::MathConstants<double>::pi * std::min (0.45, 0.4 / c.hold)), 1.0e-6);
        EXPECT_NEAR (k.pole1, std::exp (-twoPi * std::min (c.corner, 0.45 * rate) / rate), 1.0e-5);
        EXPECT_NEAR (k.loss, c.loss, 1.0e-6);
    }
}

TEST (BucketBrigadeStage, SampleAndHoldRenewsOncePerClockTick)
{
    for (const auto& [clockRate, hold] : { std::pair { 1.0f, 1 }, { 0.5f, 2 }, { 0.0f, 3 } })
    {
        SCOPED_TRACE (clockRate);
        auto stage = makeStage ({ clockRate, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f });
        juce::Random random (7);
        std::vector<int> renewals;
        auto held = stage.getState (0).heldSample;

        for (int n = 0; n < 30; ++n)
        {
            stage.processSide (0, 0.01f * (float) (n + 1), 0.0f, random);

            if (stage.getState (0).heldSample != held)
                renewals.push_back (n);

            held = stage.getState (0).heldSample;
        }

        ASSERT_EQ ((int) renewals.size(), 30 / hold);
        for (size_t i = 0; i < renewals.size(); ++i)
            EXPECT_EQ (renewals[i], (int) i * hold + hold - 1);
    }
}

TEST (BucketBrigadeStage, NonFiniteOutputResetsOnlyThatSide)
{
    // The compander keeps envelopes that a NaN would poison for good without the reset.
    auto stage = makeStage ({ 1.0f, 0.35f, 0.5f, 0.5f, 0.3f, 3.0f });
    juce::Random random (3);

    for (int n = 0; n < 2000; ++n)
    {
        stage.processSide (0, sine (n, 300.0, 0.5f), 1.0f, random);
        stage.processSide (1, sine (n, 300.0, 0.5f), 1.0f, random);
    }

    EXPECT_EQ (stage.processSide (0, std::numeric_limits<float>::quiet_NaN(), 1.0f, random), 0.0f);
    EXPECT_EQ (stage.getState (0).compressorEnvelope, 0.0f);
    EXPECT_EQ (stage.getState (0).lowPass1, 0.0f);
    EXPECT_EQ (stage.getState (0).lowPart, 0.0f);
    EXPECT_NE (stage.getState (1).compressorEnvelope, 0.0f);

    for (int n = 0; n < 2000; ++n)
        ASSERT_TRUE (std::isfinite (stage.processSide (0, sine (n, 300.0, 0.5f), 1.0f, random))) << n;
}

TEST (BucketBrigadeStage, ANaNArrivingAtTheStageLeavesTheLevelCompensationUsable)
{
    auto stage = makeStage ({ 0.0f, 0.0f, 0.0f, 0.0f, 1.0f, 6.0f });
    juce::Random random (4);
    StereoSample output, feedback;
    stage.beginBlock (true, 0.0f);

    for (int n = 0; n < (int) rate; ++n)
    {
        const auto x = n == 100 ? std::numeric_limits<float>::quiet_NaN() : sine (n, 150.0, 0.4f);
        stage.process ({ x, 0.5f * x }, 1.0f, 0.0f, random, output, feedback);
    }

    // Switched off: the repeats ramping out and the plain path after them stay finite.
    stage.beginBlock (false, 1.0f);
    EXPECT_GE (stage.getLevelCompensation(), 0.2f);
    EXPECT_LE (stage.getLevelCompensation(), 1.0f);

    for (const auto b : { 0.5f, 0.0f })
    {
        stage.process ({ 0.5f, 0.5f }, b, 0.0f, random, output, feedback);
        EXPECT_TRUE (std::isfinite (output[0]) && std::isfinite (output[1])) << b;
    }
}

TEST (BucketBrigadeStage, LimiterHoldsTheLineBelowItsThresholdAfterTheAttack)
{
    auto stage = makeStage ({});
    const auto threshold = std::pow (10.0f, -6.0f / 20.0f);

    // Feedback near its maximum on a +12 dB input: the line would grow without the limiter.
    float line = 0.0f;
    for (int n = 0; n < (int) rate; ++n)
    {
        line = sine (n, 220.0, 4.0f) + 0.985f * line;
        line = stage.limitLine (0, line, threshold, 1.0f);
        ASSERT_LE (std::abs (line), threshold * 1.0001f) << n;
    }

    // Half-way through the ramp only half of the reduction applies; at 0 none.
    EXPECT_NEAR (stage.limitLine (1, 2.0f, threshold, 0.5f), 2.0f * (1.0f + 0.5f * (threshold / 2.0f - 1.0f)), 1.0e-6);
    EXPECT_EQ (stage.limitLine (1, 3.0f, threshold, 0.0f), 3.0f);
}

TEST (BucketBrigadeStage, CompanderNearZeroIsOffAndAtFullKeepsLevelsProportional)
{
    const BucketBrigadeParameters plain { 1.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f };

    {
        auto off = makeStage (plain);
        auto nearZero = makeStage (plain);
        auto slight = makeStage (plain);
        juce::Random r1 (5), r2 (5), r3 (5);
        auto differs = false;

        for (int n = 0; n < 4800; ++n)
        {
            const auto x = sine (n, 440.0, 0.3f);
            const auto y = off.processSide (0, x, 0.0f, r1);
            ASSERT_EQ (y, nearZero.processSide (0, x, 0.001f, r2)) << n;
            differs = differs || slight.processSide (0, x, 0.0011f, r3) != y;
        }

        EXPECT_TRUE (differs);
    }

    // A 2:1 compressor undone by a 1:2 expander: ten times the input gives ten times the
    // output, as without the compander.
    for (const auto compander : { 0.0f, 1.0f })
    {
        SCOPED_TRACE (compander);
        auto quiet = makeStage (plain);
        auto loud = makeStage (plain);
        const auto ratio = settledPeak (loud, 0.1f, compander) / settledPeak (quiet, 0.01f, compander);
        EXPECT_NEAR (ratio, 10.0f, 0.5f);
    }
}

TEST (BucketBrigadeStage, LevelCompensationOnlyAfterMoreThan300Milliseconds)
{
    // Strongest loss, so the stage is clearly quieter than its input.
    const BucketBrigadeParameters lossy { 0.0f, 0.0f, 0.0f, 0.0f, 1.0f, 6.0f };
    const auto threshold = (int) (0.3 * rate);

    for (const auto& [samplesOn, compensated] : { std::pair { threshold, false }, { threshold + 1, true }, { 2 * threshold, true } })
    {
        SCOPED_TRACE (samplesOn);
        auto stage = makeStage (lossy);
        juce::Random random (11);
        StereoSample output, feedback;

        EXPECT_TRUE (stage.beginBlock (true, 0.0f)); // jitter restarts when the ramp was at 0

        for (int n = 0; n < samplesOn; ++n)
        {
            const auto x = sine (n, 150.0, 0.4f);
            stage.process ({ x, x }, 1.0f, 0.0f, random, output, feedback);
        }

        EXPECT_FALSE (stage.beginBlock (false, 1.0f));
        const auto compensation = stage.getLevelCompensation();

        if (! compensated)
        {
            EXPECT_EQ (compensation, 1.0f);
            continue;
        }

        EXPECT_GE (compensation, 0.2f);
        EXPECT_LT (compensation, 0.8f);

        // Switching on again drops the compensation at once.
        auto switchedOnAgain = stage;
        switchedOnAgain.beginBlock (true, 0.0f);
        EXPECT_EQ (switchedOnAgain.getLevelCompensation(), 1.0f);

        // Ramping out, only the plain share of the output is compensated.
        stage.process ({ 0.5f, 0.5f }, 0.5f, 0.0f, random, output, feedback);
        EXPECT_NEAR (feedback[0] - output[0], 0.5f * 0.5f * (1.0f - compensation), 1.0e-6);

        // With the ramp at 0 the plain output starts at the ratio and rises to unity over
        // about 1.5 s; the feedback pair is never compensated.
        stage.process ({ 1.0f, 1.0f }, 0.0f, 0.0f, random, output, feedback);
        EXPECT_FLOAT_EQ (output[0], compensation);
        EXPECT_EQ (feedback[0], 1.0f);

        for (int n = 0; n < (int) (1.5 * rate); ++n)
            stage.process ({ 1.0f, 1.0f }, 0.0f, 0.0f, random, output, feedback);

        EXPECT_NEAR (output[0], 1.0f - (1.0f - compensation) * std::exp (-1.0f), 0.01f);

        // It does reach unity: a recovery in single precision stalls near 0.998.
        for (int n = 0; n < (int) (20.0 * rate); ++n)
            stage.process ({ 1.0f, 1.0f }, 0.0f, 0.0f, random, output, feedback);

        EXPECT_EQ (output[0], 1.0f);
    }
}

TEST (BucketBrigadeStage, RunsGiveWhatTheSampleBySampleStepsGive)
{
    // Two stages with the same draws: one takes runs of varied lengths, the other single
    // samples. A NaN in one run makes it refuse that run, which the samples then take.
    for (const auto clockRate : { 1.0f, 0.0f })
    {
        SCOPED_TRACE (clockRate);
        const BucketBrigadeParameters parameters { clockRate, 0.6f, 0.5f, 0.3f, 0.4f, 3.0f };
        auto runs = makeStage (parameters), single = makeStage (parameters);
        runs.beginBlock (true, 1.0f);
        single.beginBlock (true, 1.0f);
        juce::Random random (5);
        int refused = 0;

        for (int start = 0, length = 1; start < 3000; start += length, length = length % 115 + 13)
        {
            float x[2][BucketBrigadeStage::longestRun], b[BucketBrigadeStage::longestRun], c[BucketBrigadeStage::longestRun];
            HoldClock clock[BucketBrigadeStage::longestRun];
            StereoSample out[BucketBrigadeStage::longestRun], feedback[BucketBrigadeStage::longestRun],
                low[BucketBrigadeStage::longestRun];

            for (int k = 0; k < length; ++k)
            {
                const auto n = start + k;
                x[0][k] = sine (n, 300.0, 0.6f);
                x[1][k] = n == 1500 ? std::numeric_limits<float>::quiet_NaN() : sine (n, 470.0, 0.3f);
                b[k] = std::min (1.0f, 0.001f * (float) (n + 1));
                c[k] = 0.5f + 0.5f * (float) std::sin (0.002 * n); // through the compander's off point
                NoiseDraws draws (random);
                runs.clockHold (draws, clock[k]);
            }

            const float* const input[2] { x[0], x[1] };
            const auto ran = runs.processRun (input, b, c, clock, length, out, feedback, low);
            refused += ran ? 0 : 1;

            for (int k = 0; k < length; ++k)
            {
                bool reset[2] {};
                StereoSample expectedOut, expectedFeedback;

                if (! ran)
                {
                    runs.process ({ x[0][k], x[1][k] }, b[k], c[k], clock[k], out[k], feedback[k], reset);
                    low[k] = runs.lowParts();
                }

                bool singleReset[2] {};
                single.process ({ x[0][k], x[1][k] }, b[k], c[k], clock[k], expectedOut, expectedFeedback, singleReset);

                // Bit for bit (the NaN sample passes a NaN on).
                ASSERT_EQ (std::memcmp (&out[k], &expectedOut, sizeof (StereoSample)), 0) << start + k;
                ASSERT_EQ (std::memcmp (&feedback[k], &expectedFeedback, sizeof (StereoSample)), 0) << start + k;
                const auto expectedLow = single.lowParts();
                ASSERT_EQ (std::memcmp (&low[k], &expectedLow, sizeof (StereoSample)), 0) << start + k;
                ASSERT_EQ (reset[1], singleReset[1]) << start + k;
            }
        }

        EXPECT_EQ (refused, 1);
    }
}
