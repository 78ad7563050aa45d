#include "processor/engine/ToneFilter.h"

float ToneFilter::blendFiltered (float x, const ToneCoefficients& c) noexcept
{
    const auto k = c.damping;
    const auto low = lowPass.process (x, c.lowPassG, k);
    const auto high = highPass.process (x, c.highPassG, k);

    if (c.blend < 0.0f)
        return x + (-c.blend) * (low.low - x);

    const auto highOutput = x - k * high.band - high.low;
    return x + c.blend * (highOutput - x);
}

float ToneFilter::processFeedback (float x, const ToneCoefficients& c, float weight) noexcept
{
    if (! (weight > 0.0f))
        return x;

    const auto filtered = blendFiltered (x, c);
    const auto compensated = x + c.compensation * (filtered - x);
    return x + weight * (compensated - x);
}

float ToneFilter::processOutput (float x, const ToneCoefficients& c, float weight) noexcept
{
    if (! (weight > 0.0f))
        return x;

    const auto filtered = blendFiltered (x, c);
    return x + weight * (filtered - x);
}

void ToneFilter::feed (const float* x, int count, const ToneCoefficients& c) noexcept
{
    const auto k = c.damping;
    const auto lowG = c.lowPassG, highG = c.highPassG;
    const auto lowH = 1.0f / (1.0f + lowG * (lowG + k));
    const auto highH = 1.0f / (1.0f + highG * (highG + k));
    const auto lowGH = lowG * lowH, highGH = highG * highH;

    for (int i = 0; i < count; ++i)
    {
        lowPass.process (x[i], lowG, lowH, lowGH);
        highPass.process (x[i], highG, highH, highGH);
    }
}
