#pragma once

#include <juce_dsp/juce_dsp.h>
#include <juce_graphics/juce_graphics.h>

#include <array>
#include <atomic>
#include <cmath>

// Samples read from the engine's rings count as silence when they are not finite, so one
// NaN cannot freeze a smoothing or a sum for good.
inline float finiteOrZero (float x) noexcept { return std::isfinite (x) ? x : 0.0f; }

// Copies count entries of a ring of the given size, starting at first (wrapped), with
// relaxed loads: the audio thread writes the ring while the message thread reads it.
void readRing (const std::atomic<float>* ring, int ringSize, int first, int count, float* destination) noexcept;

// The largest magnitude of count samples (at most 1), for the orbit's activity rings.
float peakMagnitude (const float* samples, int count) noexcept;

// How the output-history trace reads its window.
struct TraceSource
{
    bool coarse = false;   // the coarse ring (one entry per eight) instead of the fine one
    int entries = 1;       // entries of that ring in the window
};

// Number of trace columns for a trace from x0 to x1: 1.5 per pixel, 64..2048.
int traceColumnCount (float x0, float x1) noexcept;

// The ring and entry count for a window of the given length at the fine ring's rate:
// windows longer than 16 entries per column read the coarse ring.
TraceSource chooseTraceSource (double windowSeconds, double peakRate, int columns) noexcept;

// Reduces entries (oldest first) to columns: linear interpolation when there are fewer
// entries than columns, otherwise the maximum of each column's entries, so no peak is lost.
void reduceTrace (const float* entries, int numEntries, float* columns, int numColumns) noexcept;

// Correlation of two channels, -1..1; 0 when either is silent.
float channelCorrelation (const float* left, const float* right, int count) noexcept;

// The spectrogram's colour of a band level 0..1: dark blue to violet, magenta, cyan, white.
juce::Colour spectrogramColour (float level) noexcept;

// The log frequency axis of the spectrum and spectrogram: 20 Hz to min(sr / 2, 20 kHz),
// with rates below 8 kHz treated as 8 kHz.
struct FrequencyAxis
{
    double sampleRate, top, span;

    explicit FrequencyAxis (double publishedSampleRate) noexcept;

    // Position of f on the axis, 0 at 20 Hz and 1 at the top.
    double proportionOf (double frequency) const noexcept { return std::log (frequency / 20.0) / span; }
};

// The display's spectrum: the last 2048 output samples of each channel in 256 log bands,
// smoothed (instant rise, 22 % fall per analysis) with a falling peak hold of the left.
class SpectrumAnalyser
{
public:
    static constexpr int fftOrder = 11;
    static constexpr int fftSize = 1 << fftOrder;
    static constexpr int numBands = 256;

    SpectrumAnalyser();

    // One analysis of both channels (fftSize samples each, oldest first).
    void analyse (const float* left, const float* right, double publishedSampleRate) noexcept;

    const std::array<float, numBands>& left() const noexcept { return spectrumLeft; }
    const std::array<float, numBands>& right() const noexcept { return spectrumRight; }
    const std::array<float, numBands>& peak() const noexcept { return spectrumPeak; }

private:
    void analyseChannel (const float* samples, const FrequencyAxis& axis, std::array<float, numBands>& bands,
                         bool holdPeaks) noexcept;

    juce::dsp::FFT fft { fftOrder };
    std::array<float, fftSize> fftWindow {};
    std::array<float, 2 * fftSize> fftData {};
    std::array<float, numBands> spectrumLeft {}, spectrumRight {}, spectrumPeak {};
};
