#pragma once

#include "processor/engine/LinearRamp.h"

#include <algorithm>
#include <vector>

// Two-head crossfade state of one side (Jump, Fade and the state-restore crossfade).
// Positions are delays in samples.
struct TimeChangeFade
{
    double from = 1.0;     // read position fading out
    double to = 1.0;       // read position fading in; the settled position when idle
    double pending = 1.0;  // newest target handed over
    double progress = 1.0; // 0..1, 1 = idle
    double queued = -1.0;  // target waiting for the running fade to end, -1 = none
    double length = 64.0;  // fade length in samples
};

// The left and right delay lines, written at one shared index, and how a change of the
// delay time reaches each side's read position: Repitch glides the read head, Jump and
// Fade crossfade between two heads, and a state restore always crossfades over 15 ms.
class DelayLines
{
public:
    // Sizes both lines for 10 s at this rate and settles every position on the given
    // (unlimited) delays in samples; the first block then settles them on its targets.
    void prepare (double sampleRate, double initialDelayLeft, double initialDelayRight);

    bool isPrepared() const noexcept { return ! lines[0].empty(); }

    // Silences the memory only; positions, glides and fades keep running. Constant time:
    // the memory is not rewritten, only what was written after the clear reads back, and
    // the rest reads as 0 until the write index has gone round once.
    void clear() noexcept;
    void clearSide (int side) noexcept;

    // Shortest allowed delay in samples: 1, or with the bucket brigade on the time one
    // sample takes through 128 x 2^stages buckets clocked at 200 kHz.
    static double minimumDelaySamples (bool bucketBrigade, int stages, double sampleRate) noexcept;

    // A delay time in milliseconds as a target in samples, within minimum .. length - 3.
    double targetDelaySamples (double milliseconds, double minimumSamples) const noexcept;

    // Once per block: the Repitch glide length, then the targets in the chosen mode.
    void setGlideSeconds (double glideSeconds) noexcept;
    void setTargets (const double (&targets)[2], int timeChangeMode, bool stateRestored) noexcept;

    // One interpolated sample of a side at its current position plus a motion offset;
    // delayRead receives the delay in samples that was read.
    float read (int side, double offset, double& delayRead) noexcept { return read (side, offset, delayRead, 0); }

    // read() for the sample `ahead` samples after the present one, before the samples in
    // between are written: right only while every position read lies more than ahead + 1
    // samples back (see lowestReadPosition).
    float read (int side, double offset, double& delayRead, int ahead) noexcept;

    // A lower bound of every position read() can reach within the next `samples` samples
    // with motion offsets of at least -offsetBound (never below 1, where positions stop).
    double lowestReadPosition (int samples, double offsetBound) const noexcept;

    // True when, with motion offsets of 0, read() would read both sides at one fixed
    // position for a whole block: no crossfade running or queued and, in Repitch, the glide
    // and its follower at rest. Then settledPosition and tapAt give read()'s result.
    bool isSettled() const noexcept;
    double settledPosition (int side) const noexcept;
    float tapAt (int side, double position) const noexcept { return tap (side, position); }
    float tapAt (int side, double position, int ahead) const noexcept
    {
        const auto index = delayWriteIndex + ahead;
        return tap (side, position, index >= delayLineLength ? index - delayLineLength : index,
                    std::min (writtenSinceClear[side] + ahead, delayLineLength));
    }

    // The next count samples of a side read at one fixed position, as count calls of
    // tapAt, each followed by a write and advanceWriteIndex(), would read them. The position
    // must lie more than count samples back, so that nothing read here is written first,
    // and be a settledPosition, whose fraction is the same for every sample.
    void readRun (int side, double position, float* out, int count) const noexcept
    {
        if (writtenSinceClear[side] < delayLineLength)
        {
            for (int k = 0; k < count; ++k)
                out[k] = tapAt (side, position, k);

            return;
        }

        // tap's sums, the index moving on by one per sample and the fraction held.
        auto r = (double) delayWriteIndex - position;

        if (r < 0.0)
            r += (double) delayLineLength;

        auto i = (int) r;
        const auto f = (float) (r - (double) i);
        const auto* line = lines[side].data();

        while (count > 0)
        {
            // Up to the end of the line without wrapping, then the one sample that reads
            // across it.
            const auto n = i + 1 < delayLineLength ? std::min (count, delayLineLength - 1 - i) : 1;

            if (i + 1 < delayLineLength)
            {
                const auto* a = line + i;

                for (int k = 0; k < n; ++k)
                    out[k] = a[k] + (a[k + 1] - a[k]) * f;
            }
            else
            {
                out[0] = line[i] + (line[0] - line[i]) * f;
            }

            out += n;
            count -= n;
            i = i + n >= delayLineLength ? i + n - delayLineLength : i + n;
        }
    }

    // count samples of both lines, each followed by advanceWriteIndex().
    void writeRun (const float* left, const float* right, int count) noexcept
    {
        for (int done = 0; done < count;)
        {
            const auto n = std::min (count - done, delayLineLength - delayWriteIndex);
            std::copy_n (left + done, n, lines[0].data() + delayWriteIndex);
            std::copy_n (right + done, n, lines[1].data() + delayWriteIndex);
            done += n;
            delayWriteIndex = delayWriteIndex + n == delayLineLength ? 0 : delayWriteIndex + n;
        }

        for (auto& written : writtenSinceClear)
            written = (int) std::min ((long long) written + count, (long long) delayLineLength);
    }

    void write (float left, float right) noexcept
    {
        lines[0][(size_t) delayWriteIndex] = left;
        lines[1][(size_t) delayWriteIndex] = right;
    }

    void advanceWriteIndex() noexcept
    {
        if (++delayWriteIndex >= delayLineLength)
            delayWriteIndex = 0;

        for (auto& written : writtenSinceClear)
            if (written < delayLineLength)
                ++written;
    }

    // The side's position as the active mode sees it (the glide follower in Repitch, the
    // crossfade point in Jump and Fade).
    double currentPosition (int side) const noexcept;

    int getLength() const noexcept { return delayLineLength; }
    int getWriteIndex() const noexcept { return delayWriteIndex; }
    int getActiveMode() const noexcept { return activeTimeChangeMode; }
    double getBlockFadeLength() const noexcept { return blockFadeLength; }
    const TimeChangeFade& getFade (int side) const noexcept { return timeChangeFade[side]; }
    const LinearRamp<double>& getGlide (int side) const noexcept { return repitchGlide[side]; }
    double getRepitchVelocity (int side) const noexcept { return repitchVelocity[side]; }

private:
    double limitPosition (double position) const noexcept;
    // Linear interpolation at a position (delay in samples) as seen from a write index with
    // `written` samples written since the side's clear; inline, as the loop reads twice per
    // sample and more while a crossfade runs.
    float tap (int side, double position, int writeIndex, int written) const noexcept
    {
        auto r = (double) writeIndex - position;

        if (r < 0.0)
            r += (double) delayLineLength;

        const auto i = (int) r;
        const auto j = i + 1 == delayLineLength ? 0 : i + 1;
        const auto f = (float) (r - (double) i);
        const auto* line = lines[side].data();
        auto a = line[i], b = line[j];

        if (written < delayLineLength)
            silenceOlderThanClear (writeIndex, written, i, j, a, b);

        return a + (b - a) * f;
    }

    float tap (int side, double position) const noexcept
    {
        return tap (side, position, delayWriteIndex, writtenSinceClear[side]);
    }

    // Out of the way of tap's common path: zeroes a and b (the samples at i and j) where they
    // are older than the side's last clear.
    void silenceOlderThanClear (int writeIndex, int written, int i, int j, float& a, float& b) const noexcept;
    void settle (int side, double position) noexcept;

    std::vector<float> lines[2];
    int delayLineLength = 1;
    int delayWriteIndex = 0;
    int writtenSinceClear[2] { 1, 1 }; // samples written since the side's clear, at most the length
    double sampleRate = 44100.0;
    double positionGrid = 1.0; // settled read positions are multiples of it

    LinearRamp<double> repitchGlide[2];
    double repitchPosition[2] { 1.0, 1.0 };
    double repitchVelocity[2] {};
    double repitchRate = 0.0026; // 2 pi x 20 Hz at 48 kHz until prepare derives it
    double lastGlideSeconds = -1.0;

    TimeChangeFade timeChangeFade[2];
    int activeTimeChangeMode = -1;
    double blockFadeLength = 64.0;
};
