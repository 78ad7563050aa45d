#pragma once

// Per-side coefficients of the tone filter pair (a low-pass and a high-pass state-variable
// filter); the feedback tone and the output tone share them.
struct ToneCoefficients
{
    float lowPassG = 0.0f;
    float highPassG = 0.0f;
    float blend = 0.0f;        // < 0 low-pass share, > 0 high-pass share
    float damping = 2.0f;      // 1 / q
    float compensation = 1.0f; // 1 / sqrt (max (q, 1))
};

// Every value the engine computes once per block and ramps linearly per sample from the
// previous block's value, so parameter moves never step in the audio.
struct BlockValues
{
    float inputGain = 1.0f;
    float outputGain = 1.0f;
    float mix[2] { 0.5f, 0.5f };
    float feedback[2] {};
    float crossfeed = 0.0f;
    float width = 1.0f;
    float smearAmount = 0.0f;
    float smearCoefficient = 0.0f;
    float feedbackToneWeight = 1.0f;
    float diffusionAmount = 0.0f;
    float diffusionGain = 0.45f;
    float limiterThreshold = 1.0f;
    float outputToneWeight = 0.0f;
    float bbdLimiterGain = 0.5f;
    float compander = 0.0f;
    ToneCoefficients tone[2];

    // previous + t * (current - previous) for every value; at t = 1 the result is current.
    static BlockValues interpolate (const BlockValues& previous, const BlockValues& current, float t) noexcept
    {
        // previous + (current - previous) can miss current by a rounding step.
        if (t >= 1.0f)
            return current;

        const auto mixValue = [t] (float a, float b) { return a + t * (b - a); };
        const auto mixTone = [&] (const ToneCoefficients& a, const ToneCoefficients& b)
        {
            return ToneCoefficients { mixValue (a.lowPassG, b.lowPassG), mixValue (a.highPassG, b.highPassG),
                                      mixValue (a.blend, b.blend), mixValue (a.damping, b.damping),
                                      mixValue (a.compensation, b.compensation) };
        };

        BlockValues v;
        v.inputGain = mixValue (previous.inputGain, current.inputGain);
        v.outputGain = mixValue (previous.outputGain, current.outputGain);
        v.crossfeed = mixValue (previous.crossfeed, current.crossfeed);
        v.width = mixValue (previous.width, current.width);
        v.smearAmount = mixValue (previous.smearAmount, current.smearAmount);
        v.smearCoefficient = mixValue (previous.smearCoefficient, current.smearCoefficient);
        v.feedbackToneWeight = mixValue (previous.feedbackToneWeight, current.feedbackToneWeight);
        v.diffusionAmount = mixValue (previous.diffusionAmount, current.diffusionAmount);
        v.diffusionGain = mixValue (previous.diffusionGain, current.diffusionGain);
        v.limiterThreshold = mixValue (previous.limiterThreshold, current.limiterThreshold);
        v.outputToneWeight = mixValue (previous.outputToneWeight, current.outputToneWeight);
        v.bbdLimiterGain = mixValue (previous.bbdLimiterGain, current.bbdLimiterGain);
        v.compander = mixValue (previous.compander, current.compander);

        for (int s = 0; s < 2; ++s)
        {
            v.mix[s] = mixValue (previous.mix[s], current.mix[s]);
            v.feedback[s] = mixValue (previous.feedback[s], current.feedback[s]);
            v.tone[s] = mixTone (previous.tone[s], current.tone[s]);
        }

        return v;
    }
};
