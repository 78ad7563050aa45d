#include "processor/engine/AllpassChain.h"

#include <algorithm>

void AllpassChain::prepare (double sampleRate, int side)
{
    const auto& seconds = sectionSeconds[side == 0 ? 0 : 1];

    for (size_t s = 0; s < sections.size(); ++s)
        sections[s].assign ((size_t) std::max (8, (int) (seconds[s] * sampleRate)), 0.0f);

    indices.fill (0);
}

void AllpassChain::reset() noexcept
{
    for (auto& section : sections)
        std::fill (section.begin(), section.end(), 0.0f);

    indices.fill (0);
}

float AllpassChain::process (float input, float gain) noexcept
{
    auto x = input;

    for (size_t s = 0; s < sections.size(); ++s)
    {
        auto& section = sections[s];

        if (section.empty())
            continue;

        auto& index = indices[s];
        const auto delayed = section[(size_t) index];
        const auto stored = x + gain * delayed;
        section[(size_t) index] = stored;

        if (++index >= (int) section.size())
            index = 0;

        x = delayed - gain * stored;
    }

    return x;
}
