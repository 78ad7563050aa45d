#pragma once

#include <algorithm>
#include <cmath>

// The largest of peak and the magnitudes of count samples. A NaN compares false and leaves
// the maximum as it was; magnitudes have no sign to lose, so four partial maxima (which the
// compiler can keep in one vector) give exactly the sample-by-sample result.
inline float runPeak (float peak, const float* samples, int count) noexcept
{
    const auto larger = [] (float m, float x) { return std::abs (x) > m ? std::abs (x) : m; };
    float partial[4] { peak, peak, peak, peak };
    int k = 0;

    for (; k + 4 <= count; k += 4)
        for (int lane = 0; lane < 4; ++lane)
            partial[lane] = larger (partial[lane], samples[k + lane]);

    for (; k < count; ++k)
        partial[0] = larger (partial[0], samples[k]);

    return std::max (std::max (partial[0], partial[1]), std::max (partial[2], partial[3]));
}
