#pragma once

#include "processor/engine/BlockValues.h"

// The DJ-style tone filter of the repeats: one knob from -1 (low-pass, corner down to 220 Hz)
// through 0 (neutral) to +1 (high-pass, corner up to 5200 Hz), with a shared resonance.
// The feedback tone and the output tone use the same coefficients (ToneCoefficients, block
// values of the engine ramped per sample), each with its own state.

// State of one trapezoidal (zero-delay-feedback) state-variable filter.
struct SvfState
{
    float s1 = 0.0f, s2 = 0.0f;

    struct Output
    {
        float band, low;
    };

    // One sample with gain g = tan (pi * fc / fs) and damping k (1 / Q).
    Output process (float x, float g, float k) noexcept
    {
        const auto h = 1.0f / (1.0f + g * (g + k));
        return process (x, g, h, g * h);
    }

    // The same with h = 1 / (1 + g (g + k)) and g h worked out once for steady coefficients.
    Output process (float x, float g, float h, float gh) noexcept
    {
        const auto band = h * s1 + gh * (x - s2);
        const auto low = s2 + g * band;
        s1 = 2.0f * band - s1;
        s2 = 2.0f * low - s2;
        return { band, low };
    }
};

// h = 1 / (1 + g (g + k)) and g h of both filters of a side, worked out once while its
// coefficients hold for a whole block; with them a sample needs no division.
struct ToneGains
{
    float lowH = 1.0f, lowGH = 0.0f, highH = 1.0f, highGH = 0.0f;

    static ToneGains from (const ToneCoefficients& c) noexcept
    {
        ToneGains gains;
        gains.lowH = 1.0f / (1.0f + c.lowPassG * (c.lowPassG + c.damping));
        gains.highH = 1.0f / (1.0f + c.highPassG * (c.highPassG + c.damping));
        gains.lowGH = c.lowPassG * gains.lowH;
        gains.highGH = c.highPassG * gains.highH;
        return gains;
    }
};

// One side's tone filter: a low-pass and a high-pass state-variable filter fed with the same
// input. Both filters run on every processed sample, so switching the tone knob between the
// low-pass and high-pass halves finds both states current.
//
// reset:           zeroes both filter states (prepareToPlay, panic).
// processFeedback: the feedback tone; the resonance compensation scales only the filtered
//                  difference, so a high resonance does not lift the level of the repeats.
// processOutput:   the output tone (no compensation).
// Both return the input unchanged, without touching the state, while weight <= 0.
class ToneFilter
{
public:
    void reset() noexcept { lowPass = {}; highPass = {}; }

    // gains, when given, are ToneGains::from (c).
    float processFeedback (float x, const ToneCoefficients& c, float weight, const ToneGains* gains = nullptr) noexcept;
    float processOutput (float x, const ToneCoefficients& c, float weight, const ToneGains* gains = nullptr) noexcept;

    // Runs both filters of both sides over count inputs with steady coefficients, the
    // outputs unused. At blend 0 the tone passes its input unchanged, yet the states must
    // stay current. The four filters run side by side, so the loop vectorises.
    static void feed (ToneFilter (&sides)[2], const float* left, const float* right, int count,
                      const ToneCoefficients& leftTone, const ToneCoefficients& rightTone) noexcept;

    // feed() one sample at a time, for a loop that has other work to interleave: the four
    // filters' states are taken on construction, stepped per sample and put back by store().
    class FeedLanes
    {
    public:
        FeedLanes (ToneFilter (&sides)[2], const ToneCoefficients& leftTone, const ToneCoefficients& rightTone) noexcept;

        // Exactly the single-precision steps of SvfState::process in each lane: left
        // low-pass, left high-pass, right low-pass, right high-pass.
        void step (float left, float right) noexcept
        {
            const Lanes x { left, left, right, right };
            const auto band = h * s1 + gh * (x - s2);
            const auto low = s2 + g * band;
            s1 = two * band - s1;
            s2 = two * low - s2;
        }

        void store() noexcept;

    private:
        typedef float Lanes __attribute__ ((vector_size (16)));

        ToneFilter (&filters)[2];
        Lanes g, h, gh, s1, s2;
        const Lanes two { 2.0f, 2.0f, 2.0f, 2.0f };
    };

private:
    // Runs both filters and returns x + u * (filtered - x).
    float blendFiltered (float x, const ToneCoefficients& c, const ToneGains* gains) noexcept;

    SvfState lowPass, highPass;
};
