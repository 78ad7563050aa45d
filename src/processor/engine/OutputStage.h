#pragma once

#include "processor/engine/BlockValues.h"
#include "processor/engine/LinearRamp.h"
#include "processor/engine/RepeatGate.h"
#include "processor/engine/StereoSample.h"
#include "processor/engine/ToneFilter.h"

#include <juce_core/juce_core.h>

#include <algorithm>
#include <array>

// Settings of the output stage that step at block boundaries instead of being ramped: the
// gate (read unmodulated) and the modulated duck, fade-in and fade-out amounts.
struct OutputSettings
{
    GateSettings gate;
    float duck = 0.0f;             // 0..1
    float fadeInMs = 0.0f;
    bool fadeOutActive = false;    // gate on and a fade-out above 0 ms
    double fadeOutSamples = 1.0;   // F_out, at least 1

    static OutputSettings fromParameters (const GateSettings& gate, float duck, float fadeInMs,
                                          float fadeOutMs, double sampleRate) noexcept;
};

// What one sample of the output stage needs from the rest of the loop.
struct OutputFrame
{
    StereoSample dry;           // host input * input gain
    StereoSample wet;           // output-path pair of the feedback path / bucket brigade
    StereoSample gateEnvelope;  // after the freeze blend
    StereoSample sideGain;
    std::array<juce::int64, 2> signalAge {};
    std::array<double, 2> gateLimit {};
    float freeze = 0.0f;        // freeze ramp value
    const ToneGains* toneGains[2] {}; // of a side whose tone coefficients hold over the block
};

// A run of samples of a steady block (block values held, freeze at 0, both bypass fades and
// the fade-in smoothing at rest): every per-sample input of process() for count samples,
// side by side.
struct OutputRun
{
    const float* dry[2] {};
    const float* wet[2] {};
    const float* gateEnvelope[2] {};
    const juce::int64* signalAge[2] {};
    float sideGain[2] {};
    double gateLimit[2] {};
    const ToneGains* toneGains[2] {};
    int count = 0;
};

// The wet signal's way out: output tone, gate envelope, bypass, ducking under the input,
// fade-in and fade-out of the repeats around each onset, the dry/wet mix law, the output
// while frozen and the output level. The stereo-linked limiter (OutputLimiter) follows it.
// Also the soft clip of the values written into the delay lines.
//
// Per block: setBypassTargets (bypassL, bypassR) and an OutputSettings for process().
// Per sample: y = process (frame, rampedBlockValues, settings), then OutputLimiter on y.
//
// prepare: tone states, duck envelopes and mix states 0, bypass ramps at 1 (15 ms long),
//          the fade-in time starts at the current `fadeIn` value.
// clearToneStates: zeroes the output-tone states only (panic).
class OutputStage
{
public:
    // The only saturation on the delay write: values within +-1 pass unchanged, larger ones
    // bend to sign (v) * (1 + tanh (|v| - 1)), so every written value stays below 2. NaN
    // becomes 0: a line that stored it would repeat it for good.
    static float softClip (float v) noexcept
    {
        if (v > 1.0f)
            return 1.0f + std::tanh (v - 1.0f);

        if (v < -1.0f)
            return -1.0f - std::tanh (-v - 1.0f);

        return v >= -1.0f ? v : 0.0f; // false only for NaN
    }

    // softClip (v * gain) for count values in place.
    static void softClipRun (float* values, int count, float gain) noexcept
    {
        // Counted first, so the common case (nothing to bend) stays one vector loop.
        int outside = 0;

        for (int k = 0; k < count; ++k)
        {
            values[k] *= gain;
            outside += std::abs (values[k]) <= 1.0f ? 0 : 1;
        }

        if (outside > 0)
            for (int k = 0; k < count; ++k)
                values[k] = softClip (values[k]);
    }

    //==========================================================================
    void prepare (double sampleRate, float fadeInMs);
    void clearToneStates() noexcept;

    // Each side's bypass fades over 15 ms: to 0 while bypassed, else to 1.
    void setBypassTargets (bool bypassLeft, bool bypassRight) noexcept;

    StereoSample process (const OutputFrame& frame, const BlockValues& v, const OutputSettings& settings) noexcept;

    // True when process() would leave both bypass fades and the fade-in smoothing where they
    // are, sample after sample: then processRun can stand for it.
    bool isSteady (const OutputSettings& settings) const noexcept;

    // process() over a run, one side after the other (the sides share nothing that moves);
    // out receives each side's output before the limiter. A side whose output needed no
    // duck gain is marked in the result: its duck detector is left for the caller to run
    // over the dry input (followDuck), so that it can share a loop with other work.
    struct DetectorsToFollow
    {
        bool side[2] {};
    };

    DetectorsToFollow processRun (const OutputRun& run, const BlockValues& v, const OutputSettings& settings,
                                  float* const (&out)[2]) noexcept;

    void followDuck (int side, const float* dry, int count) noexcept
    {
        for (int k = 0; k < count; ++k)
            duckGain (side, dry[k], 0.0f);
    }

    //==========================================================================
    // Steps of process(), public for the engine's tests.

    // 1 - duck * envelope; the envelope follows 2.5 * |dry| (limited to 1) with a 5 ms attack
    // and a 90 ms release. Runs every sample so the detector stays current at duck 0.
    float duckGain (int side, float dry, float duck) noexcept
    {
        const auto detector = std::min (2.5f * std::abs (dry), 1.0f);
        auto& envelope = duckEnvelope[(size_t) side];
        envelope += (detector - envelope) * (detector > envelope ? duckAttack : duckRelease);
        return 1.0f - duck * envelope;
    }

    // The wet rises linearly over the (40 ms smoothed) fade-in time after each onset.
    float fadeInGain (juce::int64 signalAge) const noexcept;

    // The wet falls linearly to 0 over the last fadeOutSamples before the gate limit.
    static float fadeOutGain (juce::int64 signalAge, double limit, double fadeOutSamples) noexcept;

    // Smooths the effective wet amount (bypass * mix * wetGains) over 2.5 ms and applies the
    // mix law: full dry and full wet at the centre, each falling linearly to 0 at its end.
    // While frozen the output crossfades to bypass * mix * wet, without dry, ducking or fades.
    float mix (int side, float dry, float wet, float bypass, float mixAmount, float wetGains,
               float freezeRamp) noexcept;

    float getBypass (int side) const noexcept { return bypassRamp[(size_t) side].current; }

    // The mix law for a smoothed wet amount: full dry and full wet at the centre, each
    // falling linearly to 0 at its end.
    struct MixGains
    {
        float dry, wet;
    };

    static MixGains mixLaw (float wetAmount) noexcept
    {
        const auto m = std::clamp (wetAmount, 0.0f, 1.0f);
        return { std::min (2.0f * (1.0f - m), 1.0f), std::min (2.0f * m, 1.0f) };
    }

private:

    double sampleRate = 44100.0;
    float mixCoefficient = 0.0f, duckAttack = 0.0f, duckRelease = 0.0f, fadeInSmoothing = 0.0f;

    std::array<ToneFilter, 2> outputTone;
    std::array<LinearRamp<float>, 2> bypassRamp;
    std::array<float, 2> duckEnvelope {};
    std::array<float, 2> mixState {};
    float smoothedFadeIn = 0.0f;
};
