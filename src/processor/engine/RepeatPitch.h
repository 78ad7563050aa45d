#pragma once

#include "processor/engine/FeedbackPitchShifter.h"
#include "processor/engine/StereoSample.h"

#include <juce_core/juce_core.h>

// The last answer of constrainedRepeatShift for one channel. It only saves work: a hit
// returns exactly what a fresh computation would.
struct RepeatShiftCache
{
    juce::int64 repeatIndex = -1;
    float repeatPitch = 0.0f;
    float window = 0.0f;
    int mode = -1;
    float result = 0.0f;

    void reset() noexcept { *this = {}; }
};

// An accumulated shift x (semitones) limited to the window of +-window semitones by a
// PitchWindowMode: Clamp, Wrap, Reflect, or (any other mode) a pseudo-random pitch in the
// window that depends only on x.
float windowedPitch (float x, float window, int mode) noexcept;

// The shift for the pass of the loop that is being fed back now: repeat n (about n delays
// after the onset) goes back round with windowedPitch (n rp) - windowedPitch ((n - 1) rp),
// so repeat n + 1 is heard at windowedPitch (n rp) - windowedPitch (0). signalAge counts
// samples since the channel's last input onset; delaySamples is the delay read this
// sample. A window at or below 0.01 semitones, or |rp| < 0.001, gives rp unlimited.
float constrainedRepeatShift (RepeatShiftCache& cache, float repeatPitch, float window, int mode,
                              juce::int64 signalAge, double delaySamples) noexcept;

//==============================================================================
// Per-repeat pitch shift of the feedback path, with the octave pair that replaces the
// window in bucket-brigade mode.
//
// prepare (sampleRate) sizes the four shifters (the only allocation) and resets all.
// clear(): clearDelayBuffers and prepare (all four shifters' memory and read state).
// clearSide (side): the per-side tail clear (that side's repeat and octave shifter).
// resetFilters(): panic (both repeat-shift caches and the octave high-pass states).
// Per block: fill a RepeatPitchSettings from the modulated repeatPitch, pitchWindow,
// pitchWindowMode and pitchWindowMs, with octaveMode = bucket brigade on && |rp| >= 0.001.
// Per sample, after the feedback tone: process (x, r, o, settings, signalAge, delayRead)
// with the feedback pair x (updated in place), r = repeat-pitch ramp value, o = octave
// ramp value, the signal ages of the gate's onset latch and the delays the readers
// reported this sample. Call it every sample: while r is 0 it only feeds the shifters.
struct RepeatPitchSettings
{
    float repeatPitch = 0.0f; // semitones per pass
    float window = 12.0f;     // +- semitones
    int windowMode = 0;       // PitchWindowMode
    float windowMs = 36.0f;   // grain window
    bool octaveMode = false;
};

class RepeatPitchStage
{
public:
    void prepare (double sampleRate);
    void clear() noexcept;
    void clearSide (int side) noexcept;
    void resetFilters() noexcept;

    void process (StereoSample& x, float r, float o, const RepeatPitchSettings& settings,
                  const std::array<juce::int64, 2>& signalAge, const std::array<double, 2>& delaySamples) noexcept;

    // While the repeat-pitch ramp stays at 0: what process() does to the shifters (feeding
    // all four with their side's input) for count samples at once.
    void feed (const float* left, const float* right, int count) noexcept;

    // The channel's shift for this pass (0 left, 1 right); updates its cache.
    float shiftFor (int channel, const RepeatPitchSettings& settings, juce::int64 signalAge, double delaySamples) noexcept;

private:
    FeedbackPitchShifter repeatShifters[2], octaveShifters[2];
    RepeatShiftCache repeatShiftCache[2];
    float octaveHighPassState[2] {};
    float octaveHighPassPole = 0.0f;
};
