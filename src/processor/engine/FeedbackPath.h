#pragma once

#include "processor/engine/AllpassChain.h"
#include "processor/engine/StereoSample.h"
#include "processor/engine/ToneFilter.h"

#include <array>

// What the repeats go through between the delay read and the delay write: smear, stereo
// spread, diffusion, crossfeed and ping-pong routing, the feedback tone, the DC blocker and
// boost of bucket-brigade mode, the assembly of the line inputs and freeze.
//
// Block rate: the engine's block values (`feedback` per side after the falloff curve,
// `crossfeed`, `width`, `smearAmount`, `smearCoefficient`, `diffusionAmount`,
// `diffusionGain`, `feedbackToneWeight` and the tone coefficients) are computed once per
// block with the others and ramped per sample.
//
// Per sample, with fr, p, b, r, g the freeze, ping-pong, bucket-brigade, repeat-pitch and
// transport-gate ramp values and every block value already ramped for this sample:
//
//   spread = smearAndSpread (wet, smearActive, smearCoefficient, smearAmount, width)
//            wet = the two delay reads times the side gains; smearActive = the previous or
//            this block's smearAmount is above 0
//   x      = diffuse (spread, diffusionGain, diffusionAmount)          (every sample)
//   bucket-brigade stage on x -> output pair (to the output stage), feedback pair f, low parts
//   if fr < 1:
//       f = route (f, lowParts, b, crossfeed, p)
//       applyFeedbackTone (f, toneL, toneR, feedbackToneWeight)
//       repeat pitch on f, ramp r (its shifters are fed every sample of this branch, also at r = 0)
//       per side: f = blockDc (f, dcInput, dcOutput, b)    (memory in the bucket-brigade side
//                 state, so resetting that state resets the blocker)
//                 boost = feedbackBoost (feedback, g, b)
//                 e = RepeatGate::process (side, dry, limit, settings)
//       line = lineInput (dry, f, feedback, boost, e, p)       dry = host input * input gain
//       bucket-brigade limiter on line while b > 0
//   else: line = { 0, 0 }, e = the gate envelopes (both are replaced below)
//   freeze (line, e, spread, fr)
//   per side: line = softClip (line * sideGain), then written into the delay line; e goes to
//   the output stage as the gate envelope.
//
// prepare: sizes the allpass chains, derives the DC blocker pole, zeroes all state.
// reset:   zeroes the allpass chains, smear and feedback-tone states (panic).
class FeedbackPath
{
public:
    //==========================================================================
    void prepare (double sampleRate);
    void reset() noexcept;

    //==========================================================================
    // Per-sample steps, in the order above.

    // Smear (a one-pole blur, skipped unless smearActive) and the mid/side spread.
    // Width 1 passes the pair through bit for bit, so a frozen loop stays exact.
    StereoSample smearAndSpread (StereoSample wet, bool smearActive, float coefficient,
                                 float amount, float width) noexcept;

    // The spread alone (no smear) over count pairs in place.
    static void spreadRun (float* left, float* right, int count, float width) noexcept
    {
        for (int k = 0; k < count; ++k)
        {
            const auto pair = spread ({ left[k], right[k] }, width);
            left[k] = pair[0];
            right[k] = pair[1];
        }
    }

    // Both allpass chains, blended in by diffusionAmount.
    StereoSample diffuse (StereoSample spread, float gain, float amount) noexcept;

    // While diffusion is 0 (its output unused), the chains are run after the samples:
    // diffuse() for count spread pairs with one gain, keeping only the chains' memory.
    void feedDiffusers (const float* left, const float* right, int count, float gain) noexcept;

    // Removes the bucket brigade's low part (times b), then crossfeed and ping-pong: at full
    // ping-pong each side feeds the other.
    static StereoSample route (StereoSample feedback, StereoSample lowPart, float bucketBrigade,
                               float crossfeed, float pingPong) noexcept;

    // The feedback tone per side; does nothing (states untouched) while weight <= 0.
    // gains: ToneGains of a side whose coefficients hold over the block, else null.
    void applyFeedbackTone (StereoSample& x, const ToneCoefficients& left,
                            const ToneCoefficients& right, float weight,
                            const ToneGains* const (&gains)[2] = noToneGains) noexcept;

    static constexpr const ToneGains* noToneGains[2] {};

    // While the tone passes the feedback unchanged (blend 0 on both sides, steady
    // coefficients): the filters run over the count inputs afterwards, to keep them current.
    void feedFeedbackTone (const float* left, const float* right, int count, const ToneCoefficients& leftTone,
                           const ToneCoefficients& rightTone) noexcept;

    // The same one sample at a time (store() when done).
    ToneFilter::FeedLanes feedbackToneLanes (const ToneCoefficients& leftTone, const ToneCoefficients& rightTone) noexcept
    {
        return { feedbackTone, leftTone, rightTone };
    }

    // The DC blocker of bucket-brigade mode, blended in by b; does nothing while b <= 0.
    // A non-finite blocker output is replaced by 0.
    float blockDc (float x, float& previousInput, float& previousOutput, float bucketBrigade) const noexcept;

    // 1 + g * b * 1.05 * z^2 with z = clamp ((feedback - 0.68) / 0.29, 0, 1): the extra gain of
    // bucket-brigade mode at high feedback, only while the host plays (or has no transport).
    static float feedbackBoost (float feedback, float transportGate, float bucketBrigade) noexcept;

    // The value written into each line before freeze: the routed dry input (ping-pong sends the
    // mono sum into the left line only) plus the feedback times amount, boost and gate envelope.
    static StereoSample lineInput (StereoSample dry, StereoSample feedback, StereoSample amount,
                                   StereoSample boost, StereoSample envelope, float pingPong) noexcept
    {
        const StereoSample routed { dry[0] + ((dry[0] + dry[1]) * 0.5f - dry[0]) * pingPong,
                                    (1.0f - pingPong) * dry[1] };

        StereoSample line;

        for (size_t side = 0; side < 2; ++side)
            line[side] = routed[side] + ((feedback[side] * amount[side]) * boost[side]) * envelope[side];

        return line;
    }

    // lineInput over count samples with a boost of 1 (bucket brigade off).
    static void lineInputRun (const float* dryLeft, const float* dryRight, const float* feedbackLeft,
                              const float* feedbackRight, const float* envelopeLeft, const float* envelopeRight,
                              const float (&amount)[2], float pingPong, float* lineLeft, float* lineRight,
                              int count) noexcept
    {
        for (int k = 0; k < count; ++k)
        {
            const auto line = lineInput ({ dryLeft[k], dryRight[k] }, { feedbackLeft[k], feedbackRight[k] },
                                         { amount[0], amount[1] }, { 1.0f, 1.0f },
                                         { envelopeLeft[k], envelopeRight[k] }, pingPong);
            lineLeft[k] = line[0];
            lineRight[k] = line[1];
        }
    }

    // Crossfades the line input toward the spread pair and the envelope toward 1. At fr >= 1 the
    // line input is exactly the spread pair: the frozen loop takes no input and loses nothing.
    static void freeze (StereoSample& line, StereoSample& envelope, StereoSample spread,
                        float freezeRamp) noexcept;

private:
    // (mid + side * width, mid - side * width), written as a pull of each side toward the mid
    // so that width 1 leaves both samples exactly as they are.
    static StereoSample spread (StereoSample pair, float width) noexcept
    {
        const auto towardMid = (pair[0] - pair[1]) * 0.5f * (1.0f - width);
        return { pair[0] - towardMid, pair[1] + towardMid };
    }

    std::array<float, 2> smearState {};
    std::array<AllpassChain, 2> diffusers;
    ToneFilter feedbackTone[2];
    float dcBlockerPole = 0.0f;
};
