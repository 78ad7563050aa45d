#include "processor/engine/FeedbackPitchShifter.h"
#include "processor/engine/PitchMeasurement.h"

#include <juce_core/juce_core.h>

#include <gtest/gtest.h>

namespace
{
constexpr double twoPi = 6.283185307179586;

// The window in samples the shifter settles on, as it rounds and limits it.
int windowSamplesFor (float windowMs, double rate, int bufferSize)
{
    const auto w = (int) std::round (windowMs * 0.001 * rate);
    return std::min (std::max (w, 64), bufferSize - 4);
}
} // namespace

TEST (FeedbackPitchShifter, PassesInputThroughBeforePrepare)
{
    FeedbackPitchShifter shifter;
    EXPECT_EQ (shifter.process (0.25f, 12.0f, 36.0f), 0.25f);
    EXPECT_EQ (shifter.process (-0.5f, -7.0f, 8.0f), -0.5f);
}

// Each tap must read at exactly 2^(s/12) times the write speed whatever the window. The
// input has an even number of cycles in the taps' sweep, so both taps stay in phase and
// the jumps at the grain ends are whole cycles: the output is a pure tone and any error of
// the sweep speed shows as a plain frequency error. Every case also runs the extreme
// shifts at the extreme windows and rates through the buffer bounds.
TEST (FeedbackPitchShifter, ShiftsByTheAskedIntervalAtEveryWindowAndRate)
{
    for (const auto rate : { 22050.0, 48000.0, 192000.0 })
    {
        FeedbackPitchShifter shifter;
        shifter.prepare (rate);

        for (const auto windowMs : { 8.0f, 36.0f, 120.0f })
        {
            const auto span = windowSamplesFor (windowMs, rate, shifter.getBufferSize()) - 16;
            const auto cycles = 2 * std::max (1, (int) std::lround (400.0 * span / rate));
            const auto frequency = cycles * rate / span;

            for (const auto semitones : { 5.0f, -5.0f, 12.0f, -12.0f, 24.0f, -24.0f })
            {
                SCOPED_TRACE (testing::Message() << rate << " Hz, " << windowMs << " ms, " << semitones << " st");
                shifter.clear();

                const auto ratio = std::exp2 (semitones / 12.0);
                const auto grain = (size_t) std::ceil (span / std::abs (1.0 - ratio));
                const auto warmUp = (size_t) (2 * span + 64);
                const auto length = warmUp + std::max (4 * grain, (size_t) (0.2 * rate));

                std::vector<float> output (length);
                float peak = 0.0f;

                for (size_t n = 0; n < length; ++n)
                {
                    const auto x = 0.5f * (float) std::sin (twoPi * frequency * (double) n / rate + 0.1);
                    output[n] = shifter.process (x, semitones, windowMs);
                    peak = std::max (peak, std::abs (output[n]));
                }

                EXPECT_EQ (shifter.getWindowSamples(), span + 16);
                EXPECT_LE (peak, 0.5f * 1.0001f);
                const auto measured = zeroCrossingFrequency (output, warmUp, length, rate);
                EXPECT_NEAR (semitonesBetween (measured, frequency), semitones, 0.01);
            }
        }
    }
}

TEST (FeedbackPitchShifter, WindowGlidesAndStaysBoundedWhenItJumps)
{
    FeedbackPitchShifter shifter;
    shifter.prepare (192000.0);
    juce::Random random (9);
    float peak = 0.0f;

    for (int n = 0; n < 200000; ++n)
    {
        const auto windowMs = (n / 20000) % 2 == 0 ? 120.0f : 8.0f;
        const auto semitones = (n / 7000) % 2 == 0 ? 24.0f : -24.0f;
        const auto y = shifter.process (random.nextFloat() * 2.0f - 1.0f, semitones, windowMs);
        ASSERT_TRUE (std::isfinite (y)) << n;
        peak = std::max (peak, std::abs (y));
    }

    EXPECT_LE (peak, 1.0f);
}

// clear() forgets the memory instead of rewriting it: a cleared shifter must sound exactly
// like a freshly prepared one fed the same input, through more than one lap of its memory
// and with the window moving (the taps then reach far back).
TEST (FeedbackPitchShifter, ClearRestoresThePreparedState)
{
    FeedbackPitchShifter used, fresh;
    used.prepare (48000.0);
    fresh.prepare (48000.0);
    juce::Random random (8);

    for (int i = 0; i < 20000; ++i)
        used.process (random.nextFloat() - 0.5f, 5.0f, 120.0f);

    used.clear();
    const auto size = used.getBufferSize();

    for (int i = 0; i < size + 5000; ++i)
    {
        const auto x = random.nextFloat() - 0.5f;
        const auto semitones = i < size / 2 ? -7.0f : 12.0f;
        const auto windowMs = i < size / 3 ? 20.0f : 240.0f;
        ASSERT_EQ (used.process (x, semitones, windowMs), fresh.process (x, semitones, windowMs)) << "sample " << i;
    }
}
