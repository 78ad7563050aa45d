#pragma once

#include <juce_core/juce_core.h>

#include <array>

// Block-rate settings of the gate that limits the repeats by count or by time after each
// input onset.
struct GateSettings
{
    bool enabled = false;
    bool timeMode = false;          // GateMode Time; otherwise Repeats
    double holdSamples = 0.0;       // H
    double repeats = 1.0;           // R, at least 1
    double timeSamples = 0.0;       // T, includes the hold
    float releaseCoefficient = 1.0f;

    // From the plain `gateEnabled`, `gateMode`, `gateRepeats`, `gateTime`, `gateHold` and
    // `gateRelease` values (milliseconds).
    static GateSettings fromParameters (bool enabled, int mode, float repeats, float timeMs,
                                        float holdMs, float releaseMs, double sampleRate) noexcept;

    // The signal age, in samples, up to which a side's repeats stay open: its reported read
    // delay times R plus H in Repeats mode, T in Time mode. The fade-out ends here too.
    double limit (double delaySamples) const noexcept
    {
        return timeMode ? timeSamples : delaySamples * repeats + holdSamples;
    }
};

// The onset latch, the signal age and the gate envelope of both sides. The signal age also
// drives the fades of the output stage and the repeat count of the pitch window.
//
// prepare / reset: ages 0, latches off, envelopes 1.
// process: one side, one sample, with the dry input (host input * input gain) and the side's
//          limit for this sample; returns the gate envelope. It runs only while the freeze ramp
//          is below 1, so age, latch and envelope stand still while the loop is frozen.
class RepeatGate
{
public:
    void prepare() noexcept { reset(); }
    void reset() noexcept;

    float process (int side, float dry, double limit, const GateSettings& settings) noexcept;

    // process() for count samples of one side with one limit; envelope and age receive the
    // envelope and the signal age after each sample.
    void processRun (int side, const float* dry, int count, double limit, const GateSettings& settings,
                     float* envelope, juce::int64* age) noexcept;

    std::array<juce::int64, 2> signalAge {};
    std::array<bool, 2> inputActive {};
    std::array<float, 2> gateEnvelope { 1.0f, 1.0f };
};
