#pragma once

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

// Two-tap rotating-window pitch shifter for the feedback loop. Each tap reads the
// shifter's own memory at a delay that sweeps across the window at the speed the shift
// asks for; when one tap jumps back to the other end of the window its weight is 0 and
// the other tap carries the sound.
//
// prepare (sampleRate) sizes the memory (max (4096, 0.25 s) samples; the only allocation)
// and clears it. Per sample on the audio thread call either process() (one output) or
// feed() (memory only, keeps it current while the output is not needed). clear() silences
// the memory and resets the read state without resizing: panic, tail clear, INIT. It takes
// constant time: what is older than the clear reads as 0 instead of being rewritten.
class FeedbackPitchShifter
{
public:
    void prepare (double sampleRate);
    void clear() noexcept;

    // One sample shifted by the given number of semitones with a grain window in ms.
    // Before prepare the input is returned unchanged.
    float process (float input, float semitones, float windowMs) noexcept;

    void feed (float input) noexcept;

    // feed() for count inputs in one go.
    void feed (const float* input, int count) noexcept;

    int getBufferSize() const noexcept { return (int) buffer.size(); }
    int getWindowSamples() const noexcept { return windowSamples; }

private:
    // The taps keep this many samples away from both ends of the window.
    static constexpr double tapMargin = 8.0;
    static constexpr double pi = 3.141592653589793;

    float tap (double delay) const noexcept;
    // Out of tap's common path: zeroes a and b (the samples at i and j) where they are older
    // than the last clear.
    void silenceOlderThanClear (int i, int j, float& a, float& b) const noexcept;

    void wrote() noexcept;

    std::vector<float> buffer;
    int writePosition = 0;
    int writtenSinceClear = 0; // including the sample at writePosition once written; at most the size
    double phase = 0.0; // 0 <= phase < 1
    double sampleRate = 44100.0;
    float lastSemitones = std::numeric_limits<float>::quiet_NaN();
    double ratio = 1.0;
    float lastWindowMs = -1.0f;
    int windowSamples = 64;
    double smoothedWindow = -1.0; // negative: not yet set
    double stepSpan = -1.0, stepRatio = 1.0, phaseStep = 0.0; // the last phase step and its inputs
};

//==============================================================================
// The per-sample steps are inline: the engine calls process() four times a sample.

inline void FeedbackPitchShifter::wrote() noexcept
{
    if (writtenSinceClear < (int) buffer.size())
        ++writtenSinceClear;
}

inline float FeedbackPitchShifter::tap (double delay) const noexcept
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

inline float FeedbackPitchShifter::process (float input, float semitones, float windowMs) noexcept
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
