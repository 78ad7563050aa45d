#include "processor/engine/ToneFilter.h"

float ToneFilter::blendFiltered (float x, const ToneCoefficients& c, const ToneGains* gains) noexcept
{
    const auto k = c.damping;
    const auto low = gains != nullptr ? lowPass.process (x, c.lowPassG, gains->lowH, gains->lowGH)
                                      : lowPass.process (x, c.lowPassG, k);
    const auto high = gains != nullptr ? highPass.process (x, c.highPassG, gains->highH, gains->highGH)
                                       : highPass.process (x, c.highPassG, k);

    if (c.blend < 0.0f)
        return x + (-c.blend) * (low.low - x);

    const auto highOutput = x - k * high.band - high.low;
    return x + c.blend * (highOutput - x);
}

float ToneFilter::processFeedback (float x, const ToneCoefficients& c, float weight, const ToneGains* gains) noexcept
{
    if (! (weight > 0.0f))
        return x;

    const auto filtered = blendFiltered (x, c, gains);
    const auto compensated = x + c.compensation * (filtered - x);
    return x + weight * (compensated - x);
}

float ToneFilter::processOutput (float x, const ToneCoefficients& c, float weight, const ToneGains* gains) noexcept
{
    if (! (weight > 0.0f))
        return x;

    const auto filtered = blendFiltered (x, c, gains);
    return x + weight * (filtered - x);
}

void ToneFilter::feed (ToneFilter (&sides)[2], const float* left, const float* right, int count,
                       const ToneCoefficients& leftTone, const ToneCoefficients& rightTone) noexcept
{
    // Lanes: left low-pass, left high-pass, right low-pass, right high-pass; each lane does
    // exactly the single-precision steps of SvfState::process.
    typedef float Lanes __attribute__ ((vector_size (16)));
    SvfState* states[4] { &sides[0].lowPass, &sides[0].highPass, &sides[1].lowPass, &sides[1].highPass };
    const ToneCoefficients* tones[4] { &leftTone, &leftTone, &rightTone, &rightTone };
    Lanes g, h, gh, s1, s2;

    for (int lane = 0; lane < 4; ++lane)
    {
        const auto& c = *tones[lane];
        const auto gains = ToneGains::from (c);
        const auto lowLane = lane % 2 == 0;
        g[lane] = lowLane ? c.lowPassG : c.highPassG;
        h[lane] = lowLane ? gains.lowH : gains.highH;
        gh[lane] = lowLane ? gains.lowGH : gains.highGH;
        s1[lane] = states[lane]->s1;
        s2[lane] = states[lane]->s2;
    }

    const Lanes two { 2.0f, 2.0f, 2.0f, 2.0f };

    for (int i = 0; i < count; ++i)
    {
        const Lanes x { left[i], left[i], right[i], right[i] };
        const auto band = h * s1 + gh * (x - s2);
        const auto low = s2 + g * band;
        s1 = two * band - s1;
        s2 = two * low - s2;
    }

    for (int lane = 0; lane < 4; ++lane)
    {
        states[lane]->s1 = s1[lane];
        states[lane]->s2 = s2[lane];
    }
}
