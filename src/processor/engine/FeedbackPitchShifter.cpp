#include "processor/engine/FeedbackPitchShifter.h"

#include <algorithm>
#include <cmath>

namespace
{
    // The taps keep this many samples away from both ends of the window.
    constexpr double tapMargin = 8.0;
    constexpr double pi = 3.141592653589793;
}

void FeedbackPitchShifter::prepare (double newSampleRate)
{
    sampleRate = newSampleRate;
    buffer.assign ((size_t) std::max (4096, (int) (0.25 * newSampleRate)), 0.0f);
    clear();
    writtenSinceClear = (int) buffer.size(); // all of it holds (silent) sound
}

void FeedbackPitchShifter::clear() noexcept
{
    writtenSinceClear = 0;
    writePosition = 0;
    phase = 0.0;
    lastSemitones = std::numeric_limits<float>::quiet_NaN();
    lastWindowMs = -1.0f;
    smoothedWindow = -1.0;
}

void FeedbackPitchShifter::feed (float input) noexcept
{
    if (buffer.empty())
        return;

    buffer[(size_t) writePosition] = input;
    wrote();

    if (++writePosition >= (int) buffer.size())
        writePosition = 0;
}

void FeedbackPitchShifter::wrote() noexcept
{
    if (writtenSinceClear < (int) buffer.size())
        ++writtenSinceClear;
}

void FeedbackPitchShifter::feed (const float* input, int count) noexcept
{
    const auto size = (int) buffer.size();

    if (size == 0)
        return;

    for (int done = 0; done < count;)
    {
        const auto run = std::min (count - done, size - writePosition);
        std::copy_n (input + done, run, buffer.data() + writePosition);
        done += run;
        writePosition += run;

        if (writePosition >= size)
            writePosition = 0;
    }

    writtenSinceClear = (int) std::min ((long long) writtenSinceClear + count, (long long) size);
}

[[gnu::noinline, gnu::cold]] void FeedbackPitchShifter::silenceOlderThanClear (int i, int j, float& a, float& b) const noexcept
{
    // Since a clear only what was written after it holds sound; the sample at the write
    // position (age 0) is this sample's input.
    const auto size = (int) buffer.size();
    const auto ageOf = [this, size] (int index) { return index <= writePosition ? writePosition - index
                                                                                : writePosition - index + size; };
    a = ageOf (i) < writtenSinceClear ? a : 0.0f;
    b = ageOf (j) < writtenSinceClear ? b : 0.0f;
}

[[gnu::always_inline]] inline float FeedbackPitchShifter::tap (double delay) const noexcept
{
    const auto size = (int) buffer.size();
    auto position = (double) writePosition - delay;

    if (position < 0.0)
        position += size;

    const auto i = std::min ((int) position, size - 1);
    const auto j = i + 1 < size ? i + 1 : 0;
    const auto fraction = (float) (position - i);
    auto a = buffer[(size_t) i], b = buffer[(size_t) j];

    if (writtenSinceClear < size)
        silenceOlderThanClear (i, j, a, b);

    return a + (b - a) * fraction;
}

float FeedbackPitchShifter::process (float input, float semitones, float windowMs) noexcept
{
    if (buffer.empty())
        return input;

    const auto size = (int) buffer.size();
    buffer[(size_t) writePosition] = input;
    wrote();

    if (! (semitones == lastSemitones))
    {
        lastSemitones = semitones;
        ratio = std::exp2 ((double) semitones / 12.0);
    }

    if (windowMs != lastWindowMs)
    {
        lastWindowMs = windowMs;
        const auto w = (int) std::round ((double) windowMs * 0.001 * sampleRate);
        windowSamples = w < 64 ? 64 : std::min (w, size - 4);
    }

    if (smoothedWindow < 0.0)
        smoothedWindow = windowSamples;

    smoothedWindow += 0.0015 * (windowSamples - smoothedWindow);

    const auto f = phase;
    const auto a = f < 0.5 ? f + 0.5 : f - 0.5;
    const auto span = smoothedWindow - 2.0 * tapMargin;

    const auto tapF = tap (span * f + tapMargin);
    const auto tapA = tap (span * a + tapMargin);

    const auto angle = (float) (pi * f);
    const auto weightF = std::sin (angle);
    const auto weightA = std::abs (std::cos (angle));
    const auto output = (tapF * weightF + tapA * weightA) / std::max (weightF + weightA, 0.001f);

    // The taps sweep the span, not the whole window: stepping by the span makes each tap
    // read at exactly `ratio` times the write speed, so the shift is true at every window.
    // The step is well below 1 in size (the span is at least 48 samples), so the fractional
    // part is usually one compare and subtract away; the quotient is kept while the span
    // and the ratio stay as they are.
    if (span != stepSpan || ratio != stepRatio)
    {
        stepSpan = span;
        stepRatio = ratio;
        phaseStep = (1.0 - ratio) / span;
    }

    auto next = phase + phaseStep;

    if (next >= 1.0 && next < 2.0)
        next -= 1.0;
    else if (next < 0.0 && next >= -1.0)
        next += 1.0;
    else if (! (next >= 0.0 && next < 1.0))
        next -= std::floor (next);

    phase = next;

    if (phase >= 1.0) // a tiny negative value rounds up to 1
        phase = 0.0;

    if (++writePosition >= size)
        writePosition = 0;

    return output;
}
