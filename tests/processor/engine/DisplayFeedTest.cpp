/*
 * Checks how DisplayFeed writes the processor's output into atomic rings for the editor. These are
 * a raw output ring, a peak history with one entry per decimation interval, and a coarse history
 * with one entry per eight peak entries. RingStorage owns the atomics, and makeFeed hands them to
 * a feed, so the storage must outlive the feed. The tests cover the decimation chosen for each
 * sample rate, peak limiting and NaN skipping, the coarse step, and the engine's own ring across
 * blocks. They also check that pushing whole runs leaves the same rings and indices as pushing one
 * sample at a time.
 */
#include "EngineHarness.h"

#include "processor/engine/DisplayFeed.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <vector>

namespace
{
// The members are atomics, so RingStorage can be neither copied nor moved. Tests create it with
// make_unique and keep it alive while its feed writes into it.
struct RingStorage
{
    std::atomic<float> outputRing[2][DisplayFeed::outputRingSize] {};
    std::atomic<int> outputRingWriteIndex { 0 };
    std::atomic<float> peakHistory[2][DisplayFeed::peakHistorySize] {};
    std::atomic<int> peakHistoryWriteIndex { 0 };
    std::atomic<float> coarsePeakHistory[2][DisplayFeed::coarsePeakHistorySize] {};
    std::atomic<int> coarsePeakHistoryWriteIndex { 0 };
    // prepare publishes the rate of peak entries here as sampleRate / decimation.
    std::atomic<double> peakHistoryRate { 0.0 };

    DisplayFeed makeFeed()
    {
        // The rings and indices are passed in this order: output, peak and coarse, each followed
        // by its write index, and then the peak rate.
        return DisplayFeed ({ outputRing, outputRingWriteIndex, peakHistory, peakHistoryWriteIndex, coarsePeakHistory,
                              coarsePeakHistoryWriteIndex, peakHistoryRate });
    }
};
} // namespace

TEST (DisplayFeed, DecimationGivesAbout240PeakEntriesPerSecond)
{
    struct Case
    {
        double sampleRate;
        int decimation;
    };

    auto storage = std::make_unique<RingStorage>();
    auto feed = storage->makeFeed();

    // The decimation is the sample rate over 240, rounded to nearest, with a minimum of 1. For
    // example, 44100 / 240 = 183.75 → 184, 360 / 240 = 1.5 → 2 and 359 / 240 ≈ 1.496 → 1. At 100
    // Hz the 0.42 is raised to 1.
    for (const auto& c : { Case { 44100.0, 184 }, Case { 48000.0, 200 }, Case { 96000.0, 400 }, Case { 22050.0, 92 },
                           Case { 192000.0, 800 }, Case { 360.0, 2 }, Case { 359.0, 1 }, Case { 100.0, 1 } })
    {
        SCOPED_TRACE (c.sampleRate);
        feed.prepare (c.sampleRate);
        EXPECT_EQ (feed.getDecimation(), c.decimation);
        // At 44.1 kHz this is 44100 / 184 ≈ 239.7 peak entries per second.
        EXPECT_DOUBLE_EQ (storage->peakHistoryRate.load(), c.sampleRate / c.decimation);
    }
}

TEST (DisplayFeed, PeaksAreLimitedSkipNaNAndEveryEightMakeOneCoarseEntry)
{
    auto storage = std::make_unique<RingStorage>();
    auto feed = storage->makeFeed();
    // At 48 kHz the decimation is 200, so every 200th push closes a peak interval.
    feed.prepare (48000.0);

    const auto nan = std::numeric_limits<float>::quiet_NaN();
    // The left 2.0 is above the limit and is recorded as 1.5. The right −0.3 enters the peak as
    // its magnitude, 0.3.
    feed.push (2.0f, -0.3f);
    feed.push (nan, 0.1f);
    // The output ring keeps the raw NaN. Only the peak calculation skips it, so the left peak
    // stays 1.5.
    EXPECT_TRUE (std::isnan (storage->outputRing[0][1].load()));
    EXPECT_EQ (storage->outputRingWriteIndex.load(), 2);

    for (int i = 2; i < 200; ++i)
        feed.push (0.0f, 0.0f);

    ASSERT_EQ (storage->peakHistoryWriteIndex.load(), 1);
    EXPECT_FLOAT_EQ (storage->peakHistory[0][0].load(), 1.5f);
    EXPECT_FLOAT_EQ (storage->peakHistory[1][0].load(), 0.3f);

    // This brings the total to 1599 pushes, one short of eight 200-sample intervals, so no coarse
    // entry exists yet.
    for (int i = 200; i < 8 * 200 - 1; ++i)
        feed.push (0.1f, 0.2f);

    EXPECT_EQ (storage->coarsePeakHistoryWriteIndex.load(), 0);
    feed.push (0.1f, 0.2f);
    ASSERT_EQ (storage->coarsePeakHistoryWriteIndex.load(), 1);
    // The coarse entry is the largest of its eight peaks: 1.5 and 0.3 from the first interval beat
    // the later 0.1 and 0.2.
    EXPECT_FLOAT_EQ (storage->coarsePeakHistory[0][0].load(), 1.5f);
    EXPECT_FLOAT_EQ (storage->coarsePeakHistory[1][0].load(), 0.3f);
    EXPECT_EQ (storage->peakHistoryWriteIndex.load(), 8);
}

TEST (DisplayFeed, TheOutputRingHoldsTheLast8192OutputSamplesAcrossBlocks)
{
    EngineHarness engine;
    // Blocks of 7 samples make the 20000-sample ring writes span thousands of process calls.
    engine.prepare (7);

    StereoSignal input (20000);
    juce::Random random (7);

    for (auto& channel : input.channel)
        for (auto& sample : channel)
            sample = random.nextFloat() - 0.5f;

    const auto output = engine.process (input, 7);
    const auto size = (size_t) TovraniAudioProcessor::outputRingSize;
    const auto writeIndex = (size_t) engine->outputRingWriteIndex.load();
    // With the 8192-sample ring, 20000 samples wrap twice, leaving the index at 20000 − 16384 =
    // 3616.
    EXPECT_EQ (writeIndex, output.size() % size);

    for (int ch = 0; ch < 2; ++ch)
        for (size_t k = 0; k < size; ++k)
            ASSERT_EQ (engine->outputRing[ch][(writeIndex + k) % size].load(), output.channel[ch][output.size() - size + k])
                << "channel " << ch << ", " << k;

    // Preparing again clears the rings.
    engine.prepare();
    // A second prepare zeroes the index and every ring entry, including the final slot of the
    // right channel.
    EXPECT_EQ (engine->outputRingWriteIndex.load(), 0);
    EXPECT_EQ (engine->outputRing[1][size - 1].load(), 0.0f);
}

// Runs of samples (shorter and longer than a peak interval, across the ring's end, with
// NaN, silence and values above the limit) leave every ring and index as the same samples
// pushed one at a time.
TEST (DisplayFeed, RunsFeedTheRingsAsSingleSamplesDo)
{
    auto byRun = std::make_unique<RingStorage>();
    auto bySample = std::make_unique<RingStorage>();
    auto runFeed = byRun->makeFeed();
    auto sampleFeed = bySample->makeFeed();
    // Both feeds use 44.1 kHz, so the run lengths of 183, 184 and 185 fall just short of, exactly
    // on, and just past a peak interval.
    runFeed.prepare (44100.0); // peak intervals of 184 samples
    sampleFeed.prepare (44100.0);

    juce::Random random (3);
    const auto nan = std::numeric_limits<float>::quiet_NaN();
    // One lap is 3055 samples, and six laps make 18330. That wraps the output ring twice and
    // writes about 99 peak and 12 coarse entries.
    const int runLengths[] { 1, 5, 183, 184, 185, 400, 97, 2000 };
    std::vector<float> left, right;

    for (int lap = 0; lap < 6; ++lap)
    {
        for (const auto length : runLengths)
        {
            left.resize ((size_t) length);
            right.resize ((size_t) length);

            for (int k = 0; k < length; ++k)
            {
                const auto pick = random.nextInt (20);
                // One left sample in twenty is NaN, one is 3.0 (above the limit), one is silence,
                // and the rest lie within ±0.5. The right channel stays within ±0.6.
                left[(size_t) k] = pick == 0 ? nan : pick == 1 ? 3.0f : pick == 2 ? 0.0f : random.nextFloat() - 0.5f;
                right[(size_t) k] = random.nextFloat() * 1.2f - 0.6f;
                sampleFeed.push (left[(size_t) k], right[(size_t) k]);
            }

            runFeed.pushRun (left.data(), right.data(), length);
        }
    }

    // NaN never compares equal to itself, so two NaNs in the same slot are treated as a match.
    const auto same = [] (float a, float b) { return a == b || (std::isnan (a) && std::isnan (b)); };
    EXPECT_EQ (byRun->outputRingWriteIndex.load(), bySample->outputRingWriteIndex.load());
    EXPECT_EQ (byRun->peakHistoryWriteIndex.load(), bySample->peakHistoryWriteIndex.load());
    EXPECT_EQ (byRun->coarsePeakHistoryWriteIndex.load(), bySample->coarsePeakHistoryWriteIndex.load());

    for (int ch = 0; ch < 2; ++ch)
    {
        for (int k = 0; k < DisplayFeed::outputRingSize; ++k)
            ASSERT_TRUE (same (byRun->outputRing[ch][k].load(), bySample->outputRing[ch][k].load())) << k;

        for (int k = 0; k < 200; ++k)
            ASSERT_EQ (byRun->peakHistory[ch][k].load(), bySample->peakHistory[ch][k].load()) << k;

        for (int k = 0; k < 10; ++k)
            ASSERT_EQ (byRun->coarsePeakHistory[ch][k].load(), bySample->coarsePeakHistory[ch][k].load()) << k;
    }
}
