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

    const auto peak = std::max (std::abs (y[0]), std::abs (y[1]));

    follow (peak);

    if (envelope > smoothedThreshold)
    {
        const auto gain = smoothedThreshold / envelope;
        y[0] *= gain;
        y[1] *= gain;
    }
}

void OutputLimiter::processRun (float* left, float* right, int count, float linearThreshold) noexcept
{
    // A threshold smoothing that has come to rest stays there; then each sample is only the
    // envelope and the gain. Anything else goes sample by sample.
    int notFinite = 0;

    for (int k = 0; k < count; ++k)
        notFinite += (std::abs (left[k]) <= std::numeric_limits<float>::max()) & (std::abs (right[k]) <= std::numeric_limits<float>::max()) ? 0 : 1;

    if (notFinite > 0 || smoothedThreshold + thresholdSmoothing * (linearThreshold - smoothedThreshold) != smoothedThreshold)
    {
        for (int k = 0; k < count; ++k)
        {
            StereoSample y { left[k], right[k] };
            process (y, linearThreshold);
            left[k] = y[0];
            right[k] = y[1];
        }

        return;
    }

    const auto threshold = smoothedThreshold;

    for (int k = 0; k < count; ++k)
    {
        const auto peak = std::max (std::abs (left[k]), std::abs (right[k]));

        follow (peak);

        if (envelope > threshold)
        {
            const auto gain = threshold / envelope;
            left[k] *= gain;
            right[k] *= gain;
        }
    }
}
