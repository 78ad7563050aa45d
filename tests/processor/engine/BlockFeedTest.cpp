// The block feeds that keep idle stages' memory current (run after a chunk of samples
// instead of inside the loop) must leave exactly the memory the per-sample calls leave:
// afterwards both copies of a stage give bit-identical output. Runs of odd lengths cross
// the sections', buffers' and feed's own boundaries.

#include "processor/engine/AllpassChain.h"
#include "processor/engine/FeedbackPitchShifter.h"
#include "processor/engine/ToneFilter.h"

#include <juce_core/juce_core.h>

#include <gtest/gtest.h>

#include <vector>

namespace
{
// Lengths of the runs fed in turn: single samples, a section's length and more, and a run
// longer than AllpassChain::maximumFeed.
const int runLengths[] { 1, 7, 29, 300, 3, 613, 64 };

std::vector<float> noise (int length, int seed)
{
    juce::Random random (seed);
    std::vector<float> samples ((size_t) length);

    for (auto& s : samples)
        s = random.nextFloat() * 2.0f - 1.0f;

    return samples;
}

int totalLength()
{
    int total = 0;
    for (auto length : runLengths)
        total += length;
    return total;
}
} // namespace

TEST (BlockFeed, AllpassChainFeedLeavesTheMemoryOfProcess)
{
    // At 8 kHz the sections are 29 to 118 samples long, so the runs wrap them often.
    for (const auto rate : { 8000.0, 48000.0 })
    {
        for (const auto side : { 0, 1 })
        {
            SCOPED_TRACE (juce::String (rate) + " Hz, side " + juce::String (side));
            AllpassChain fed, processed;
            fed.prepare (rate, side);
            processed.prepare (rate, side);
            const auto input = noise (totalLength(), 3);
            constexpr float gain = 0.45f;

            for (size_t i = 0; i < input.size(); ++i)
                processed.process (input[i], gain);

            size_t start = 0;
            for (auto length : runLengths)
            {
                fed.feed (input.data() + start, length, gain);
                start += (size_t) length;
            }

            for (const auto x : noise (4000, 4))
                ASSERT_EQ (fed.process (x, 0.6f), processed.process (x, 0.6f));
        }
    }
}

TEST (BlockFeed, ToneFeedLeavesTheStatesOfTheNeutralTone)
{
    // The feed runs at tone 0 (blend 0), where the tone passes its input unchanged; the
    // states it leaves show once the tone moves away from 0.
    ToneCoefficients neutral;
    neutral.lowPassG = 1.7f;
    neutral.highPassG = 0.0012f;
    neutral.damping = 1.3f;
    neutral.compensation = 0.9f;

    ToneCoefficients right = neutral;
    right.damping = 0.4f;

    ToneFilter fed[2], processed[2];
    const auto left = noise (totalLength(), 5);
    const auto rightInput = noise (totalLength(), 6);

    for (size_t i = 0; i < left.size(); ++i)
    {
        ASSERT_EQ (processed[0].processFeedback (left[i], neutral, 1.0f), left[i]);
        ASSERT_EQ (processed[1].processFeedback (rightInput[i], right, 1.0f), rightInput[i]);
    }

    size_t start = 0;
    for (auto length : runLengths)
    {
        ToneFilter::feed (fed, left.data() + start, rightInput.data() + start, length, neutral, right);
        start += (size_t) length;
    }

    for (const auto blend : { -0.8f, 0.6f })
    {
        auto lowOrHigh = neutral;
        lowOrHigh.blend = blend;

        for (const auto x : noise (2000, 7))
            for (int s = 0; s < 2; ++s)
                ASSERT_EQ (fed[s].processFeedback (x, lowOrHigh, 1.0f), processed[s].processFeedback (x, lowOrHigh, 1.0f));
    }
}

TEST (BlockFeed, PitchShifterFeedLeavesTheMemoryOfFeedingSampleBySample)
{
    // 8 kHz: a 4096-sample buffer, which the runs go round; once after a clear too, where
    // only what was written since reads back.
    for (const auto clearFirst : { false, true })
    {
        SCOPED_TRACE (clearFirst ? "after a clear" : "after prepare");
        FeedbackPitchShifter fed, sampleBySample;
        fed.prepare (8000.0);
        sampleBySample.prepare (8000.0);

        for (const auto x : noise (5000, 8))
        {
            fed.feed (x);
            sampleBySample.feed (x);
        }

        if (clearFirst)
        {
            fed.clear();
            sampleBySample.clear();
        }

        const auto input = noise (clearFirst ? 1000 : 2 * totalLength() + 100, 9);

        for (const auto x : input)
            sampleBySample.feed (x);

        for (size_t start = 0; start < input.size();)
        {
            const auto length = (int) std::min ((size_t) runLengths[start % 7], input.size() - start);
            fed.feed (input.data() + start, length);
            start += (size_t) length;
        }

        for (const auto x : noise (3000, 10))
            ASSERT_EQ (fed.process (x, 5.0f, 30.0f), sampleBySample.process (x, 5.0f, 30.0f));
    }
}
