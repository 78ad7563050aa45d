#include "processor/engine/RepeatPitch.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace
{
constexpr double rate = 48000.0;
constexpr double twoPi = 6.283185307179586;
constexpr double delay = 1000.5;

// Signal age while repeat n passes, late by a share of a period: the onset latch may
// have last switched on at the start of the sound (late > 0) or near its end (late < 0).
juce::int64 ageOfRepeat (int n, double late = 0.0)
{
    return (juce::int64) std::llround ((n + late) * delay);
}

// Amplitude of one frequency in the signal (single-bin DFT).
double amplitudeAt (const std::vector<float>& samples, size_t begin, double frequency)
{
    double re = 0.0, im = 0.0;

    for (auto n = begin; n < samples.size(); ++n)
    {
        re += samples[n] * std::cos (twoPi * frequency * (double) n / rate);
        im += samples[n] * std::sin (twoPi * frequency * (double) n / rate);
    }

    return 2.0 * std::hypot (re, im) / (double) (samples.size() - begin);
}
} // namespace

// Repeat n is fed back with pass n - 1 (pass 0 before the first repeat too), so repeat
// n + 1 carries the shifts of repeats 1..n, which must add up to g (n rp) - g (0).
TEST (ConstrainedRepeatShift, AccumulatedShiftFollowsTheWindowMode)
{
    struct Case
    {
        int mode;
        float repeatPitch, window;
        std::vector<float> totals; // after 1, 2, 3 ... passes
    };

    const Case cases[] {
        { 0, 12.0f, 12.0f, { 12, 12, 12, 12 } },
        { 0, -5.0f, 12.0f, { -5, -10, -12, -12 } },
        { 1, 7.0f, 12.0f, { 7, -10, -3, 4, 11 } },
        { 1, -7.0f, 12.0f, { -7, 10, 3, -4, -11 } },
        { 2, 7.0f, 12.0f, { 7, 10, 3, -4, -11, -6 } },
        { 2, 5.0f, 3.0f, { 1, -2, 3, -2, 1 } },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (testing::Message() << "mode " << c.mode << " rp " << c.repeatPitch << " W " << c.window);
        RepeatShiftCache cache;

        const auto shift = [&] (int repeat, double late)
        {
            return constrainedRepeatShift (cache, c.repeatPitch, c.window, c.mode, ageOfRepeat (repeat, late), delay);
        };

        EXPECT_EQ (shift (0, 0.3), shift (1, -0.3));

        float total = 0.0f;
        for (size_t pass = 0; pass < c.totals.size(); ++pass)
        {
            const auto repeat = (int) pass + 1;
            EXPECT_EQ (shift (repeat, -0.45), shift (repeat, 0.45)) << "repeat " << repeat;
            total += shift (repeat, 0.0);
            EXPECT_NEAR (total, c.totals[pass], 1.0e-4) << "pass " << pass + 1;
        }
    }
}

TEST (ConstrainedRepeatShift, RandomLandsInsideTheWindowByAccumulatedShiftOnly)
{
    RepeatShiftCache cache;
    const auto totalAfter = [&cache] (float rp, int passes)
    {
        float total = 0.0f;
        for (int period = 1; period <= passes; ++period)
            total += constrainedRepeatShift (cache, rp, 12.0f, 3, ageOfRepeat (period), delay);
        return total;
    };

    const auto start = windowedPitch (0.0f, 12.0f, 3);
    std::vector<float> landings;

    for (int passes = 1; passes <= 8; ++passes)
    {
        const auto pitch = start + totalAfter (3.0f, passes);
        EXPECT_GE (pitch, -12.0f - 1.0e-4f);
        EXPECT_LT (pitch, 12.0f + 1.0e-4f);
        landings.push_back (pitch);
    }

    EXPECT_GT (*std::max_element (landings.begin(), landings.end()) - *std::min_element (landings.begin(), landings.end()), 4.0f);

    // Two passes of +6 land where one pass of +12 and four of +3 land.
    EXPECT_NEAR (totalAfter (6.0f, 2), totalAfter (12.0f, 1), 1.0e-4);
    EXPECT_NEAR (totalAfter (3.0f, 4), totalAfter (12.0f, 1), 1.0e-4);
    EXPECT_EQ (windowedPitch (12.004f, 12.0f, 3), windowedPitch (12.0f, 12.0f, 3));
}

TEST (ConstrainedRepeatShift, NoWindowOrNoShiftLeavesTheShiftUnlimited)
{
    RepeatShiftCache cache;

    for (const auto& [rp, window] : { std::pair { 19.0f, 0.0f }, { -24.0f, 0.01f }, { 0.0009f, 12.0f }, { -0.0005f, 1.0f } })
        for (int period = 0; period < 6; ++period)
            EXPECT_EQ (constrainedRepeatShift (cache, rp, window, 0, ageOfRepeat (period, 0.3), delay), rp);
}

TEST (ConstrainedRepeatShift, CacheNeverChangesAResult)
{
    juce::Random random (21);
    RepeatShiftCache shared;

    for (int call = 0; call < 5000; ++call)
    {
        const auto rp = std::array { 7.0f, -5.0f, 12.0f, 0.5f } [(size_t) random.nextInt (4)];
        const auto window = std::array { 12.0f, 3.0f, 0.0f } [(size_t) random.nextInt (3)];
        const auto mode = random.nextInt (5);
        const auto age = (juce::int64) random.nextInt (8000);
        const auto delaySamples = random.nextBool() ? 1000.0 : 0.25;

        RepeatShiftCache fresh;
        ASSERT_EQ (constrainedRepeatShift (shared, rp, window, mode, age, delaySamples),
                   constrainedRepeatShift (fresh, rp, window, mode, age, delaySamples))
            << "call " << call;
    }
}

//==============================================================================
TEST (RepeatPitchStage, ShiftersStayFedWhileOffAndClearPerSide)
{
    RepeatPitchStage stage;
    stage.prepare (rate);
    RepeatPitchSettings settings { 7.0f, 12.0f, 0, 36.0f, true };
    const std::array<juce::int64, 2> ages { 0, 0 };
    const std::array<double, 2> delays { 1000.0, 1000.0 };

    for (int n = 0; n < 4000; ++n)
    {
        StereoSample x { 0.5f, 0.5f };
        stage.process (x, 0.0f, 0.0f, settings, ages, delays);
        ASSERT_EQ (x[0], 0.5f);
    }

    // All four shifters hold the constant already, so the octave pair sums it at once;
    // only the high-pass (which starts from rest) takes its share.
    StereoSample x { 0.5f, 0.5f };
    stage.process (x, 1.0f, 1.0f, settings, ages, delays);
    const auto pole = (float) std::exp (-twoPi * 140.0 / rate);
    EXPECT_NEAR (x[0], 0.7071f * pole, 1.0e-5);
    EXPECT_NEAR (x[1], 0.7071f * pole, 1.0e-5);

    stage.clearSide (0);
    settings.octaveMode = false;
    StereoSample silent { 0.0f, 0.0f };
    stage.process (silent, 1.0f, 0.0f, settings, ages, delays);
    EXPECT_EQ (silent[0], 0.0f);
    EXPECT_NEAR (silent[1], 0.5f, 1.0e-6);
}

// In bucket-brigade mode the repeats carry rp and rp - 12 (whatever the window says),
// summed, high-passed at 140 Hz and faded in by the octave ramp.
TEST (RepeatPitchStage, OctavePairReplacesTheWindowInBucketBrigadeMode)
{
    const RepeatPitchSettings settings { 5.0f, 1.0f, 0, 36.0f, true };
    const std::array<juce::int64, 2> ages { 0, 0 };
    const std::array<double, 2> delays { 1000.0, 1000.0 };

    // An even number of cycles in the taps' sweep keeps the shifted tones pure.
    const auto span = std::round (0.036 * rate) - 16.0;
    const auto frequency = 2.0 * 16.0 * rate / span;

    RepeatPitchStage stage;
    stage.prepare (rate);
    std::vector<float> output ((size_t) rate);

    for (size_t n = 0; n < output.size(); ++n)
    {
        const auto v = 0.5f * (float) std::sin (twoPi * frequency * (double) n / rate);
        StereoSample x { v, v };
        stage.process (x, 1.0f, 1.0f, settings, ages, delays);
        output[n] = x[0];
    }

    const auto settle = (size_t) (0.1 * rate);
    EXPECT_NEAR (amplitudeAt (output, settle, frequency * std::exp2 (5.0 / 12.0)), 0.5 * 0.7071, 0.03);
    EXPECT_NEAR (amplitudeAt (output, settle, frequency * std::exp2 (-7.0 / 12.0)), 0.5 * 0.7071, 0.03);
    EXPECT_LT (amplitudeAt (output, settle, frequency * std::exp2 (1.0 / 12.0)), 0.02);
    EXPECT_LT (amplitudeAt (output, settle, frequency), 0.02);

    // On a constant the high-pass leaves nothing of the pair: the fade share shows directly.
    for (const auto& [octave, settled] : { std::pair { 0.0f, 0.5f }, { 0.5f, 0.25f }, { 1.0f, 0.0f } })
    {
        SCOPED_TRACE (octave);
        stage.prepare (rate);
        StereoSample x {};

        for (int n = 0; n < (int) (0.2 * rate); ++n)
        {
            x = { 0.5f, 0.5f };
            stage.process (x, 1.0f, octave, settings, ages, delays);
        }

        EXPECT_NEAR (x[0], settled, 1.0e-3);
    }
}
