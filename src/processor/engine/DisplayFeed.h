#pragma once

#include <atomic>

// Feeds the editor's delay display without locks: every output sample into a short ring,
// the peak of every decimation interval into a long ring and the maximum of every eight
// peaks into a coarse ring. The rings live in the processor; this stage only writes them,
// always storing the data before the index that makes it visible.
class DisplayFeed
{
public:
    static constexpr int outputRingSize = 8192;
    static constexpr int peakHistorySize = 262144;
    static constexpr int coarsePeakHistorySize = 32768;

    struct Rings
    {
        std::atomic<float> (&outputRing)[2][outputRingSize];
        std::atomic<int>& outputRingWriteIndex;
        std::atomic<float> (&peakHistory)[2][peakHistorySize];
        std::atomic<int>& peakHistoryWriteIndex;
        std::atomic<float> (&coarsePeakHistory)[2][coarsePeakHistorySize];
        std::atomic<int>& coarsePeakHistoryWriteIndex;
        std::atomic<double>& peakHistoryRate;
    };

    explicit DisplayFeed (const Rings& ringsToFeed) noexcept : rings (ringsToFeed) {}

    // Samples per peak entry: sampleRate / 240 rounded half away from zero, at least 1.
    static int decimationFor (double sampleRate) noexcept;

    // Clears every ring and index and publishes the peak rate.
    void prepare (double sampleRate) noexcept;

    void push (float left, float right) noexcept;

    // push() for count samples of each side, the ring's index published once at the end of
    // each peak interval and of the run.
    void pushRun (const float* left, const float* right, int count) noexcept;

    int getDecimation() const noexcept { return decimation; }

private:
    // The end of a decimation interval: its peaks go into the rings.
    void storePeaks() noexcept;

    Rings rings;
    int decimation = 1;
    int outputIndex = 0, peakIndex = 0, coarseIndex = 0;
    int fineCount = 0, coarseCount = 0;
    float fineMax[2] {};
    float coarseMax[2] {};
};
