/*
 * Sets up and fills the shifter's circular memory; the per-sample read is in the header. prepare
 * allocates max(4096, 0.25 s) samples, for example 12000 at 48 kHz. It counts the whole zeroed
 * buffer as written, so no silencing happens until the next clear. clear only resets counters.
 * Both feed overloads advance writePosition and writtenSinceClear as process does, which lets tap
 * tell which samples predate the clear.
 */
#include "processor/engine/FeedbackPitchShifter.h"

#include <algorithm>
#include <cmath>

void FeedbackPitchShifter::prepare (double newSampleRate)
{
    sampleRate = newSampleRate;
    buffer.assign ((size_t) std::max (4096, (int) (0.25 * newSampleRate)), 0.0f);
    clear();
    writtenSinceClear = (int) buffer.size(); // all of it holds (silent) sound
}

void FeedbackPitchShifter::clear() noexcept
{
    writtenSinceClear = 0;
    writePosition = 0;
    phase = 0.0;
    // NaN never compares equal, so the next process call recomputes the ratio; a window of -1
    // likewise forces the window to be recomputed.
    lastSemitones = std::numeric_limits<float>::quiet_NaN();
    lastWindowMs = -1.0f;
    smoothedWindow = -1.0;
}

void FeedbackPitchShifter::feed (float input) noexcept
{
    if (buffer.empty())
        return;

    buffer[(size_t) writePosition] = input;
    wrote();

    if (++writePosition >= (int) buffer.size())
        writePosition = 0;
}

void FeedbackPitchShifter::feed (const float* input, int count) noexcept
{
    const auto size = (int) buffer.size();

    if (size == 0)
        return;

    for (int done = 0; done < count;)
    {
        // Copies in contiguous runs up to the buffer end; a count larger than the size simply
        // overwrites older samples.
        const auto run = std::min (count - done, size - writePosition);
        std::copy_n (input + done, run, buffer.data() + writePosition);
        done += run;
        writePosition += run;

        if (writePosition >= size)
            writePosition = 0;
    }

    // The sum is taken in long long so a large count cannot overflow before the clamp to the size.
    writtenSinceClear = (int) std::min ((long long) writtenSinceClear + count, (long long) size);
}

[[gnu::noinline, gnu::cold]] void FeedbackPitchShifter::silenceOlderThanClear (int i, int j, float& a, float& b) const noexcept
{
    // Since a clear only what was written after it holds sound; the sample at the write
    // position (age 0) is this sample's input.
    const auto size = (int) buffer.size();
    // Example: size 4096 with writePosition 10 gives index 4000 an age of 106; it keeps its value
    // only if writtenSinceClear exceeds 106.
    const auto ageOf = [this, size] (int index) { return index <= writePosition ? writePosition - index
                                                                                : writePosition - index + size; };
    a = ageOf (i) < writtenSinceClear ? a : 0.0f;
    b = ageOf (j) < writtenSinceClear ? b : 0.0f;
}
