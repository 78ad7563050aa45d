/*
 * Limits an accumulated per-repeat pitch to a window and turns it into the shift one pass of the
 * feedback loop applies. Each side's feedback sample then goes through a repeat shifter, and
 * through an octave shifter whose sum with the repeat shift is high-passed. constrainedRepeatShift
 * works out the running pass from the signal age and delay, takes the difference of two windowed
 * pitches and caches it per channel. All four shifters are fed every sample even when unheard, so
 * their buffers hold current input when they fade in.
 */
#include "processor/engine/RepeatPitch.h"

#include <cmath>

float windowedPitch (float x, float w, int mode) noexcept
{
    switch (mode)
    {
        case 0: // Clamp
            // With w 12, x 15 gives 12.
            return juce::jlimit (-w, w, x);

        case 1: // Wrap
        {
            // Wraps into [-w, w): with x 15 and w 12, fmod (27, 24) = 3, and 3 - 12 gives -9.
            auto y = std::fmod (x + w, 2.0f * w);

            // fmod keeps the sign of x + w, so a negative remainder is moved up one period.
            if (y < 0.0f)
                y += 2.0f * w;

            return y - w;
        }

        case 2: // Reflect
        {
            auto y = std::fmod (x + w, 4.0f * w);

            if (y < 0.0f)
                y += 4.0f * w;

            // The period is 4w. With x 15 and w 12, y = 27 is above 24, so the result is 36 - 27 =
            // 9, mirrored at the top edge.
            return y > 2.0f * w ? 3.0f * w - y : y - w;
        }

        default: // Random
        {
            // x is rounded to hundredths of a semitone first, so the same shift always maps to the
            // same pitch. The fraction h lies in [0, 1) and is spread over [-w, w).
            const auto n = (float) std::round (100.0f * x);
            const auto v = 43758.547f * std::sin (12.9898f * n + 78.233f);
            const auto h = v - std::floor (v);
            return 2.0f * w * h - w;
        }
    }
}

float constrainedRepeatShift (RepeatShiftCache& cache, float rp, float w, int mode,
                              juce::int64 signalAge, double delaySamples) noexcept
{
    if (w <= 0.01f || std::abs (rp) < 0.001f)
        return rp;

    // Which pass is running: the repeat now passing is the one heard about n delays after
    // the onset, n rounded to the nearest whole period. Its first trip back round the loop
    // is pass 0 and must add g (rp) - g (0), so that repeat n + 1 carries g (n rp) - g (0).
    // Rounding (not flooring) keeps the count right whether the onset latch last switched
    // on at the start of the sound or near its end, and through the shifter's latency.
    const auto periods = (juce::int64) std::floor ((double) signalAge / std::max (delaySamples, 1.0) + 0.5);
    // With delay 24000 and age 36000, periods = floor (1.5 + 0.5) = 2, so the pass is 1. Ages
    // under half a delay give pass 0 too.
    const auto pass = std::max ((juce::int64) 0, periods - 1);

    // Compared exactly: any change of pass, pitch, window or mode recomputes.
    if (cache.repeatIndex == pass && cache.repeatPitch == rp && cache.window == w && cache.mode == mode)
        return cache.result;

    const auto a = (float) (pass + 1) * rp;
    const auto b = (float) pass * rp;
    // rp 5, w 12, Clamp: pass 1 gives 10 - 5 = 5, and pass 2 gives 12 - 10 = 2, so the accumulated
    // pitch stops at the window edge.
    const auto result = windowedPitch (a, w, mode) - windowedPitch (b, w, mode);

    cache.repeatIndex = pass;
    cache.repeatPitch = rp;
    cache.window = w;
    cache.mode = mode;
    cache.result = result;
    return result;
}

//==============================================================================
void RepeatPitchStage::prepare (double sampleRate)
{
    for (int side = 0; side < 2; ++side)
    {
        repeatShifters[side].prepare (sampleRate);
        octaveShifters[side].prepare (sampleRate);
    }

    const auto r = std::max (sampleRate, 1000.0);
    // Pole of a one-pole low-pass near 140 Hz, capped at 0.45 of a rate of at least 1 kHz. At 48
    // kHz the pole is about 0.982.
    octaveHighPassPole = (float) std::exp (-juce::MathConstants<double>::twoPi * std::min (0.45 * r, 140.0) / r);
    resetFilters();
}

void RepeatPitchStage::clear() noexcept
{
    clearSide (0);
    clearSide (1);
}

void RepeatPitchStage::clearSide (int side) noexcept
{
    repeatShifters[side].clear();
    octaveShifters[side].clear();
}

void RepeatPitchStage::resetFilters() noexcept
{
    for (int side = 0; side < 2; ++side)
    {
        // repeatIndex -1 never equals a pass, which is at least 0, so the next shiftFor
        // recomputes.
        repeatShiftCache[side].reset();
        octaveHighPassState[side] = 0.0f;
    }
}

void RepeatPitchStage::feed (const float* left, const float* right, int count) noexcept
{
    const float* inputs[2] { left, right };

    for (int side = 0; side < 2; ++side)
    {
        repeatShifters[side].feed (inputs[side], count);
        octaveShifters[side].feed (inputs[side], count);
    }
}

float RepeatPitchStage::shiftFor (int channel, const RepeatPitchSettings& settings, juce::int64 signalAge,
                                  double delaySamples) noexcept
{
    if (settings.octaveMode)
        return settings.repeatPitch;

    return constrainedRepeatShift (repeatShiftCache[channel], settings.repeatPitch, settings.window,
                                   settings.windowMode, signalAge, delaySamples);
}

void RepeatPitchStage::process (StereoSample& x, float r, float o, const RepeatPitchSettings& settings,
                                const std::array<juce::int64, 2>& signalAge,
                                const std::array<double, 2>& delaySamples) noexcept
{
    // Repeat pitch off: all four shifters are still fed and x is left unchanged.
    if (r <= 0.0f)
    {
        for (size_t side = 0; side < 2; ++side)
        {
            repeatShifters[side].feed (x[side]);
            octaveShifters[side].feed (x[side]);
        }

        return;
    }

    const auto rp = settings.repeatPitch;
    const auto leftShift = shiftFor (0, settings, signalAge[0], delaySamples[0]);
    // Both channels' shifts are worked out every sample, so each cache follows its own pass.
    const StereoSample shift { leftShift, shiftFor (1, settings, signalAge[1], delaySamples[1]) };

    StereoSample p;

    for (size_t side = 0; side < 2; ++side)
        p[side] = repeatShifters[side].process (x[side], shift[side], settings.windowMs);

    if (o > 0.0f)
    {
        // One octave toward 0: rp 7 gives -5, and rp -7 gives 5.
        const auto octaveShift = rp > 0.0f ? rp - 12.0f : rp + 12.0f;

        for (size_t side = 0; side < 2; ++side)
        {
            const auto q = octaveShifters[side].process (x[side], octaveShift, settings.windowMs);
            // Both voices are summed at 0.7071, then high-passed by subtracting the one-pole
            // low-pass state.
            const auto m = 0.7071f * (p[side] + q);
            auto& low = octaveHighPassState[side];
            low = octaveHighPassPole * low + (1.0f - octaveHighPassPole) * m;
            // o crossfades from the repeat-shifted voice alone to the high-passed pair.
            p[side] += o * ((m - low) - p[side]);
        }
    }
    else
    {
        // Octave off: its shifters are still fed, so they hold current input when o rises.
        octaveShifters[0].feed (x[0]);
        octaveShifters[1].feed (x[1]);
    }

    // r crossfades the feedback pair toward the shifted one; at r 1 it is replaced.
    for (size_t side = 0; side < 2; ++side)
        x[side] += r * (p[side] - x[side]);
}
