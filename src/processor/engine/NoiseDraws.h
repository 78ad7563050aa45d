#pragma once

#include <juce_core/juce_core.h>

#include <limits>

// Draws from a juce::Random without a call per draw: its generator and nextFloat()'s
// conversion step for step, on the seed taken from the juce::Random when this is made and
// handed back to it when this goes. The draws are exactly the ones the juce::Random would
// make; it must not draw itself while this exists.
class NoiseDraws
{
public:
    explicit NoiseDraws (juce::Random& randomToFollow) noexcept : random (randomToFollow), seed (random.getSeed()) {}
    ~NoiseDraws() { random = juce::Random (seed); }

    NoiseDraws (const NoiseDraws&) = delete;
    NoiseDraws& operator= (const NoiseDraws&) = delete;

    float nextFloat() noexcept
    {
        seed = (juce::int64) ((((juce::uint64) seed) * 0x5deece66dLL + 11) & 0xffffffffffffLL);
        const auto result = static_cast<float> (static_cast<juce::uint32> ((int) (seed >> 16)))
                            / (static_cast<float> (std::numeric_limits<juce::uint32>::max()) + 1.0f);
        return result == 1.0f ? 1.0f - std::numeric_limits<float>::epsilon() : result;
    }

private:
    juce::Random& random;
    juce::int64 seed;
};
