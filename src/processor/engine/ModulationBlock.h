#pragma once

#include <juce_core/juce_core.h>

#include <atomic>
#include <cmath>

// What every modulation source needs to know about the block it advances by.
struct ModulationBlock
{
    double sampleRate = 44100.0;
    double bpm = 120.0;
    int numSamples = 0;
    bool noteOn = false;      // a note-on arrived in this block
    bool restarted = false;   // the host transport restarted or jumped
    bool isPlaying = false;
    bool ppqValid = false;
    double ppqPosition = 0.0; // quarter notes
};

namespace modulation
{
// Parameter reads shared by the sources and the matrix: a missing parameter reads as 0,
// choices and integers are truncated, switches are on above one half.
inline float load (const std::atomic<float>* value) noexcept
{
    return value != nullptr ? value->load (std::memory_order_relaxed) : 0.0f;
}

inline int truncated (float value) noexcept
{
    return std::isfinite (value) ? (int) juce::jlimit (-1.0e6f, 1.0e6f, value) : 0;
}

inline int loadInt (const std::atomic<float>* value) noexcept { return truncated (load (value)); }
inline bool loadSwitch (const std::atomic<float>* value) noexcept { return load (value) > 0.5f; }

// floor() as a 64-bit count that stays defined for absurd host positions.
inline juce::int64 floorToInt64 (double value) noexcept
{
    return (juce::int64) std::floor (juce::jlimit (-1.0e15, 1.0e15, value));
}

// One-pole coefficient for a glide of timeConstant seconds over a block of numSamples.
inline float blockSmoothing (int numSamples, double timeConstant, double sampleRate) noexcept
{
    return (float) (1.0 - std::exp (-(double) numSamples / (timeConstant * sampleRate)));
}
} // namespace modulation
