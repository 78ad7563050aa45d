#include "processor/engine/OutputLimiter.h"

#include "processor/engine/OnePole.h"

#include <algorithm>
#include <cmath>

void OutputLimiter::prepare (double sampleRate, float linearThreshold)
{
    holdLength = (int) (0.015 * sampleRate);
    releaseCoefficient = onePoleCoefficient (0.12, sampleRate);
    thresholdSmoothing = onePoleCoefficient (0.15, sampleRate);
    smoothedThreshold = linearThreshold;
    reset();
}

void OutputLimiter::reset() noexcept
{
    envelope = 0.0f;
    hold = 0;
}

void OutputLimiter::process (StereoSample& y, float linearThreshold) noexcept
{
    smoothedThreshold += thresholdSmoothing * (linearThreshold - smoothedThreshold);

    const auto peak = std::max (std::abs (y[0]), std::abs (y[1]));

    if (peak >= envelope)
    {
        envelope = peak;
        hold = holdLength;
    }
    else if (hold > 0)
    {
        --hold;
    }
    else
    {
        envelope += releaseCoefficient * (peak - envelope);
    }

    if (envelope > smoothedThreshold)
    {
        const auto gain = smoothedThreshold / envelope;
        y[0] *= gain;
        y[1] *= gain;
    }
}
