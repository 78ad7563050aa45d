#pragma once

#include <array>
#include <cstddef>
#include <vector>

// Diffusion for one side of the feedback path: four allpass sections in series. The section
// lengths are mutually prime-ish and differ between the sides, so the two chains smear the
// repeats in different, uncorrelated ways.
//
// prepare: sizes the four sections for the sample rate (allocates; message or audio thread
//          with the audio stopped) and zeroes them.
// reset:   zeroes the sections and their indices (panic).
// process: one sample; allpass, so a steady signal keeps its energy. Runs every sample,
//          also at diffusion 0, so that the sections already hold signal when diffusion rises.
class AllpassChain
{
public:
    static constexpr int numSections = 4;
    static constexpr int maximumFeed = 256; // feed() works through longer runs in parts

    // Section lengths in seconds for the left (0) and right (1) chains.
    static constexpr double sectionSeconds[2][numSections] = {
        { 0.0037, 0.0053, 0.0089, 0.0131 },
        { 0.004181, 0.005989, 0.010057, 0.014803 }
    };

    void prepare (double sampleRate, int side);
    void reset() noexcept;

    // For each non-empty section in order: d = delayed value, v = x + gain * d is stored,
    // x = d - gain * v. Before prepare every section is empty and the input passes unchanged.
    float process (float input, float gain) noexcept;

    // The same as process() on each of count inputs with one gain, the outputs unused: the
    // chain only keeps its memory current. Section by section, so each pass vectorises.
    void feed (const float* input, int count, float gain) noexcept;

    int getSectionLength (int section) const noexcept { return (int) sections[(std::size_t) section].size(); }

private:
    std::array<std::vector<float>, numSections> sections;
    std::array<int, numSections> indices {};
};
