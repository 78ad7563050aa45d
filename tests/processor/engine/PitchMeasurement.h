#pragma once

#include <cmath>
#include <vector>

// Frequency in Hz from the rising zero crossings in samples [begin, end), each crossing
// time interpolated between its two samples. Measured over many whole cycles (and, for a
// pitch shifter, whole grains), the grain rate cannot pose as the pitch.
inline double zeroCrossingFrequency (const std::vector<float>& samples, size_t begin, size_t end, double sampleRate)
{
    double first = -1.0, last = -1.0;
    int crossings = 0;

    for (auto i = begin + 1; i < std::min (end, samples.size()); ++i)
    {
        if (samples[i - 1] < 0.0f && samples[i] >= 0.0f)
        {
            const auto t = (double) (i - 1) + (double) samples[i - 1] / ((double) samples[i - 1] - samples[i]);

            if (first < 0.0)
                first = t;

            last = t;
            ++crossings;
        }
    }

    return crossings > 1 ? (crossings - 1) * sampleRate / (last - first) : 0.0;
}

inline double semitonesBetween (double frequency, double reference)
{
    return 12.0 * std::log2 (frequency / reference);
}
