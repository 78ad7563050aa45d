#pragma once

#include <algorithm>
#include <cmath>

// Coefficient c of a one-pole smoother that settles in about `seconds` (time constant), used
// as y += c * (x - y). At least one sample, so very short times give c = 1 - exp (-1).
inline float onePoleCoefficient (double seconds, double sampleRate) noexcept
{
    return (float) (1.0 - std::exp (-1.0 / std::max (seconds * sampleRate, 1.0)));
}
