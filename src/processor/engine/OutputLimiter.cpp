#include "processor/engine/OutputLimiter.h"

#include "processor/engine/OnePole.h"

#include <algorithm>
#include <cmath>
#include <limits>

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

    if (! (std::abs (y[0]) <= std::numeric_limits<float>::max() && std::abs (y[1]) <= std::numeric_limits<float>::max()))
    {
        // A sample that is not a finite number goes out as silence and is not followed: an
        // infinite envelope turns NaN after the hold, and then the limiter never acts again.
        for (auto& sample : y)
            sample = std::isfinite (sample) ? sample : 0.0f;
    }

    limitResting (y[0], y[1]);
}

bool OutputLimiter::isRestingRun (const float* left, const float* right, int count,
                                  float linearThreshold) const noexcept
{
    if (smoothedThreshold + thresholdSmoothing * (linearThreshold - smoothedThreshold) != smoothedThreshold)
        return false;

    // Counted in one vector loop rather than stopping at the first.
    int notFinite = 0;

    for (int k = 0; k < count; ++k)
        notFinite += (std::abs (left[k]) <= std::numeric_limits<float>::max())
                             & (std::abs (right[k]) <= std::numeric_limits<float>::max())
                         ? 0
                         : 1;

    return notFinite == 0;
}

void OutputLimiter::processRun (float* left, float* right, int count, float linearThreshold) noexcept
{
    if (isRestingRun (left, right, count, linearThreshold))
    {
        for (int k = 0; k < count; ++k)
            limitResting (left[k], right[k]);

        return;
    }

    for (int k = 0; k < count; ++k)
    {
        StereoSample y { left[k], right[k] };
        process (y, linearThreshold);
        left[k] = y[0];
        right[k] = y[1];
    }
}
