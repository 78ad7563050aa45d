/*
 * Runs one side's diffusion chain of four allpass sections in series. prepare sizes each section
 * from that side's lengths in seconds times the sample rate. process pushes one sample through the
 * sections in order, and feed pushes a whole run through them one section at a time, keeping the
 * outputs only in a scratch copy. Each section is a circular buffer with its position in indices.
 * That position is read and then overwritten, so a section delays by its full length.
 */
#include "processor/engine/AllpassChain.h"

#include <algorithm>

void AllpassChain::prepare (double sampleRate, int side)
{
    // Side 0 takes the left lengths; any other value takes the right ones.
    const auto& seconds = sectionSeconds[side == 0 ? 0 : 1];

    for (size_t s = 0; s < sections.size(); ++s)
        sections[s].assign ((size_t) std::max (8, (int) (seconds[s] * sampleRate)), 0.0f);

    // The old positions may lie past the end of the new, shorter buffers.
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
        // This reads before it writes at the same slot, so delayed is the value stored one full
        // section length ago.
        const auto stored = x + gain * delayed;
        section[(size_t) index] = stored;

        if (++index >= (int) section.size())
            index = 0;

        x = delayed - gain * stored;
    }

    return x;
}

void AllpassChain::feed (const float* input, int count, float gain) noexcept
{
    // Each section is causal and keeps its own memory, so running the whole run through one
    // section before the next gives exactly the values of the sample-by-sample order.
    float scratch[maximumFeed];

    for (int start = 0; start < count; start += maximumFeed)
    {
        // Runs longer than maximumFeed go through the fixed stack buffer in parts, each part
        // through all four sections.
        const auto length = std::min (maximumFeed, count - start);
        std::copy_n (input + start, length, scratch);

        for (size_t s = 0; s < sections.size(); ++s)
        {
            auto& section = sections[s];
            const auto size = (int) section.size();

            if (size == 0)
                continue;

            auto& index = indices[s];

            for (int done = 0; done < length;)
            {
                // Up to the end of the section, so no value is read after this run wrote it.
                const auto run = std::min (length - done, size - index);
                // The section memory and the scratch buffer never overlap, which the restrict
                // qualifiers promise.
                auto* __restrict memory = section.data() + index;
                auto* __restrict x = scratch + done;

                for (int i = 0; i < run; ++i)
                {
                    const auto delayed = memory[i];
                    const auto stored = x[i] + gain * delayed;
                    memory[i] = stored;
                    x[i] = delayed - gain * stored;
                }

                done += run;
                index += run;

                // The index wraps at the end of the buffer, the same as in process().
                if (index >= size)
                    index = 0;
            }
        }
    }
}
