/*
 * Prepares the engine's output history for display. readRing copies a stretch of a shared atomic
 * ring. chooseTraceSource and reduceTrace pick a window of that ring and shrink it to one value
 * per trace column, while channelCorrelation and peakMagnitude summarise blocks of samples.
 * SpectrumAnalyser windows a block per channel, runs a forward FFT and folds the magnitudes into
 * 256 smoothed, log-spaced bands, using a FrequencyAxis rebuilt from the published sample rate on
 * every analysis.
 */
#include "editor/delaylab/SignalAnalysis.h"

#include <algorithm>

void readRing (const std::atomic<float>* ring, int ringSize, int first, int count, float* destination) noexcept
{
    // Wraps first into 0..ringSize-1 even when it is negative: first -3 in a ring of 100 starts at
    // 97.
    auto index = ((first % ringSize) + ringSize) % ringSize;

    for (int i = 0; i < count; ++i)
    {
        destination[i] = finiteOrZero (ring[index].load (std::memory_order_relaxed));

        if (++index == ringSize)
            index = 0;
    }
}

float peakMagnitude (const float* samples, int count) noexcept
{
    auto peak = 0.0f;

    for (int i = 0; i < count; ++i)
        peak = std::max (peak, std::abs (samples[i]));

    // Gives 0 when count is 0.
    return std::min (peak, 1.0f);
}

int traceColumnCount (float x0, float x1) noexcept
{
    // A 300 px trace gets 450 columns; a non-finite width falls back to 64.
    const auto n = std::round (1.5 * (double) (x1 - x0));
    return (int) std::clamp (std::isfinite (n) ? n : 64.0, 64.0, 2048.0);
}

TraceSource chooseTraceSource (double windowSeconds, double peakRate, int columns) noexcept
{
    const auto rate = std::isfinite (peakRate) ? std::max (peakRate, 1.0) : 1.0;
    const auto seconds = std::isfinite (windowSeconds) ? windowSeconds : 0.0;
    // Asks for at least one entry. A 4 s window at 1000 entries per second wants 4000.
    const auto wanted = std::ceil (std::max (seconds, 1.0 / rate) * rate);

    TraceSource source;
    source.entries = (int) std::clamp (wanted, 1.0, 262144.0);

    // With 200 columns, those 4000 entries exceed 3200, so the coarse ring is read and 500 of its
    // entries cover the same time.
    if (source.entries >= 16 * columns)
    {
        source.coarse = true;
        source.entries /= 8;
    }

    return source;
}

void reduceTrace (const float* entries, int numEntries, float* columns, int numColumns) noexcept
{
    const auto e = std::max (numEntries, 1);
    const auto n = std::max (numColumns, 2);

    if (e < n)
    {
        for (int i = 0; i < numColumns; ++i)
        {
            // Spreads the columns over the entries end to end, with the first column on entry 0
            // and the last on entry e - 1, blending the two nearest entries.
            const auto pos = std::clamp ((double) i / (n - 1) * (e - 1), 0.0, (double) (e - 1));
            const auto j = (int) pos;
            const auto j2 = std::min (j + 1, e - 1);
            columns[i] = entries[j] + (entries[j2] - entries[j]) * (float) (pos - j);
        }

        return;
    }

    for (int i = 0; i < numColumns; ++i)
    {
        // Column ranges round outward, may share a boundary entry and always hold at least one
        // entry. 64-bit products keep i × e from overflowing. For example, 10 entries in 4 columns
        // read 0..2, 2..4, 5..7 and 7..9.
        const auto from = (int) ((std::int64_t) i * e / n);
        const auto to = std::clamp ((int) (((std::int64_t) (i + 1) * e + n - 1) / n), from + 1, e);
        columns[i] = *std::max_element (entries + from, entries + to);
    }
}

float channelCorrelation (const float* left, const float* right, int count) noexcept
{
    // Sums in double so that long blocks keep their small products.
    double lr = 0.0, ll = 0.0, rr = 0.0;

    for (int i = 0; i < count; ++i)
    {
        lr += (double) left[i] * right[i];
        ll += (double) left[i] * left[i];
        rr += (double) right[i] * right[i];
    }

    const auto root = std::sqrt (ll * rr);
    // Returns 0 for silent or near-silent input instead of dividing by almost zero.
    return root > 1.0e-9 ? (float) std::clamp (lr / root, -1.0, 1.0) : 0.0f;
}

juce::Colour spectrogramColour (float v) noexcept
{
    struct Segment
    {
        float from;
        float width;
        juce::uint32 lowColour, highColour;
    };

    static constexpr Segment segments[] {
        { 0.0f, 0.33f, 0xff040610, 0xff5c3492 },
        { 0.33f, 0.29f, 0xff5c3492, 0xffef3eff },
        { 0.62f, 0.23f, 0xffef3eff, 0xff24d6ff },
        { 0.85f, 0.15f, 0xff24d6ff, 0xffffffff },
    };

    auto index = 0;
    // Picks the last segment whose start v has reached; v of 0.85 or above uses the last segment.
    while (index < 3 && v >= segments[index + 1].from)
        ++index;

    const auto& s = segments[index];
    // Blends by the position within the segment. For example, v 0.5 is (0.5 - 0.33) / 0.29, about
    // 0.59 of the way through the second segment.
    return juce::Colour (s.lowColour).interpolatedWith (juce::Colour (s.highColour), (v - s.from) / s.width);
}

// Non-finite rates and rates below 8 kHz become 8000, giving a top of 4000 Hz. A rate of 44100
// gives a top of 20 kHz and a span of ln 1000, about 6.91.
FrequencyAxis::FrequencyAxis (double publishedSampleRate) noexcept
    : sampleRate (std::isfinite (publishedSampleRate) ? std::max (publishedSampleRate, 8000.0) : 8000.0),
      top (std::min (sampleRate / 2.0, 20000.0)),
      span (std::log (top / 20.0))
{
}

SpectrumAnalyser::SpectrumAnalyser()
{
    // Hann window scaled to a mean of 1, so a full-scale sine peaks near 0 dB in its band.
    auto sum = 0.0;

    for (int i = 0; i < fftSize; ++i)
    {
        // Builds a Hann window over the whole block; the next loop rescales it.
        fftWindow[(size_t) i] = (float) (0.5 - 0.5 * std::cos (juce::MathConstants<double>::twoPi * i / (fftSize - 1)));
        sum += fftWindow[(size_t) i];
    }

    for (auto& w : fftWindow)
        w = (float) (w * fftSize / sum);
}

void SpectrumAnalyser::analyse (const float* left, const float* right, double publishedSampleRate) noexcept
{
    const FrequencyAxis axis (publishedSampleRate);
    analyseChannel (left, axis, spectrumLeft, true);
    analyseChannel (right, axis, spectrumRight, false);
}

void SpectrumAnalyser::analyseChannel (const float* samples, const FrequencyAxis& axis,
                                       std::array<float, numBands>& bands, bool holdPeaks) noexcept
{
    // Clears the whole buffer, which the transform needs at twice fftSize, each time so no earlier
    // result leaks in.
    std::fill (fftData.begin(), fftData.end(), 0.0f);

    for (int i = 0; i < fftSize; ++i)
        fftData[(size_t) i] = finiteOrZero (samples[i]) * fftWindow[(size_t) i];

    fft.performFrequencyOnlyForwardTransform (fftData.data());

    const auto ratio = axis.top / 20.0;
    const auto binsPerHz = fftSize / axis.sampleRate;
    const auto lastBin = fftSize / 2 - 1;

    for (int j = 0; j < numBands; ++j)
    {
        // Band j covers 20 × ratio^(j/256) to 20 × ratio^((j+1)/256) Hz. These are converted to
        // bins and kept within 1..lastBin so the DC bin is never read; narrow low bands share a
        // bin.
        const auto lo = std::clamp ((int) std::floor (20.0 * std::pow (ratio, j / 256.0) * binsPerHz), 1, lastBin);
        const auto hi = std::clamp ((int) std::ceil (20.0 * std::pow (ratio, (j + 1) / 256.0) * binsPerHz), lo, lastBin);
        const auto m = *std::max_element (fftData.begin() + lo, fftData.begin() + hi + 1) / 512.0f;

        // Converts the band peak to dB, floors it at -100 and adds 90, so after the clamp -90 dB
        // maps to 0 and 0 dB to 1. A zero magnitude reads as 0.
        const auto level = m > 0.0f ? std::max (20.0f * std::log10 (m), -100.0f) + 90.0f : -10.0f;
        const auto x = std::clamp (level / 90.0f, 0.0f, 1.0f);

        auto& s = bands[(size_t) j];
        // Rises at once and falls by 22 % of the gap per analysis: from 0.8 toward 0.3 it moves to
        // 0.69.
        s = x > s ? x : s + 0.22f * (x - s);

        // Only the left channel sets the peak hold, which sinks by 0.006 per analysis but never
        // below the smoothed band.
        if (holdPeaks)
            spectrumPeak[(size_t) j] = std::max (spectrumPeak[(size_t) j] - 0.006f, s);
    }
}
