#pragma once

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
