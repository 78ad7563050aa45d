/*
 * Mirrors the output into the processor's display rings and condenses it into two levels of peaks.
 * prepare picks the decimation and zeroes every ring, index and running maximum. pushRun copies
 * samples into the output ring in chunks that never cross a decimation boundary, folding each
 * chunk into a running maximum per side. At each boundary storePeaks writes that maximum into the
 * peak ring and folds it into a coarse maximum, which is written every eighth interval. fineCount
 * and coarseCount carry over between calls, so one interval may span several runs.
 */
#include "processor/engine/DisplayFeed.h"

#include "processor/engine/RunPeak.h"

#include <algorithm>
#include <cmath>

int DisplayFeed::decimationFor (double sampleRate) noexcept
{
    // Example: 48000 / 240 gives 200 samples per entry, and 44100 / 240 = 183.75 rounds to 184;
    // any rate below 360 Hz gives 1.
    return std::max (1, (int) std::round (sampleRate / 240.0));
}

void DisplayFeed::prepare (double sampleRate) noexcept
{
    decimation = decimationFor (sampleRate);
    // The rate comes from the rounded decimation, so it can sit slightly off 240 (44100 / 184 ≈
    // 239.67 entries per second).
    rings.peakHistoryRate.store (sampleRate / (double) decimation);

    for (int side = 0; side < 2; ++side)
    {
        for (auto& value : rings.outputRing[side])
            value.store (0.0f, std::memory_order_relaxed);

        for (auto& value : rings.peakHistory[side])
            value.store (0.0f, std::memory_order_relaxed);

        for (auto& value : rings.coarsePeakHistory[side])
            value.store (0.0f, std::memory_order_relaxed);

        fineMax[side] = coarseMax[side] = 0.0f;
    }

    outputIndex = peakIndex = coarseIndex = 0;
    rings.outputRingWriteIndex.store (0);
    rings.peakHistoryWriteIndex.store (0);
    rings.coarsePeakHistoryWriteIndex.store (0);
    fineCount = coarseCount = 0;
}

void DisplayFeed::push (float left, float right) noexcept
{
    pushRun (&left, &right, 1);
}

void DisplayFeed::pushRun (const float* left, const float* right, int count) noexcept
{
    constexpr auto relaxed = std::memory_order_relaxed;
    const float* output[2] { left, right };

    for (int start = 0; start < count;)
    {
        // Caps the chunk at the end of the current interval: with decimation 200, fineCount 150
        // and count 512, the chunks are 50, 200, 200 and 62.
        const auto length = std::min (count - start, decimation - fineCount);

        for (int side = 0; side < 2; ++side)
        {
            const auto* samples = output[side] + start;
            fineMax[side] = runPeak (fineMax[side], samples, length);

            // Into the ring in at most two pieces, either side of its end.
            for (int done = 0, index = outputIndex; done < length;)
            {
                // Both ring sizes are powers of two, so masking wraps the index: from index 8000 a
                // chunk of 300 goes in as 192, then 108 from 0.
                const auto piece = std::min (length - done, outputRingSize - index);
                auto* ring = rings.outputRing[side] + index;

                for (int k = 0; k < piece; ++k)
                    ring[k].store (samples[done + k], relaxed);

                done += piece;
                index = (index + piece) & (outputRingSize - 1);
            }
        }

        // The index is stored only after both sides of the chunk are in the ring.
        outputIndex = (outputIndex + length) & (outputRingSize - 1);
        rings.outputRingWriteIndex.store (outputIndex, relaxed);
        start += length;
        fineCount += length;

        // Because of the cap on length, fineCount reaches exactly the decimation here, never more.
        if (fineCount >= decimation)
        {
            fineCount = 0;
            storePeaks();
        }
    }
}

void DisplayFeed::storePeaks() noexcept
{
    constexpr auto relaxed = std::memory_order_relaxed;

    for (int side = 0; side < 2; ++side)
    {
        // Each entry is capped at 1.5, and the coarse maximum is taken over these capped values.
        const auto entry = std::min (fineMax[side], 1.5f);
        rings.peakHistory[side][peakIndex].store (entry, relaxed);
        coarseMax[side] = std::max (entry, coarseMax[side]);
        fineMax[side] = 0.0f;
    }

    peakIndex = (peakIndex + 1) & (peakHistorySize - 1);
    rings.peakHistoryWriteIndex.store (peakIndex, relaxed);

    // The post-increment lets coarseCount run 0 to 7, so the coarse entry is written on every
    // eighth peak entry (1600 samples at 48 kHz).
    if (coarseCount++ != 7)
        return;

    coarseCount = 0;

    for (int side = 0; side < 2; ++side)
    {
        rings.coarsePeakHistory[side][coarseIndex].store (coarseMax[side], relaxed);
        coarseMax[side] = 0.0f;
    }

    coarseIndex = (coarseIndex + 1) & (coarsePeakHistorySize - 1);
    rings.coarsePeakHistoryWriteIndex.store (coarseIndex, relaxed);
}
