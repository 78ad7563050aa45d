/*
 * Checks the display's signal helpers: reading the atomic sample rings, choosing and reducing the
 * trace source, stereo correlation, the frequency axis, the band spectrum with its decay and peak
 * hold, and the spectrogram colour ramp. The tests use generated sines exactly fftSize samples
 * long and short rings filled by hand, so each expected value can be worked out from the input.
 * Non-finite samples recur throughout: rings are expected to read them as zero, and after them the
 * analyser is expected to stay finite and within 0 to 1.
 */
#include "editor/delaylab/SignalAnalysis.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

namespace
{
constexpr auto notANumber = std::numeric_limits<float>::quiet_NaN();
constexpr int fftSize = SpectrumAnalyser::fftSize;

// One FFT block of a sine that starts at phase zero, computed in double and stored as float, at 48
// kHz unless another rate is given.
std::vector<float> sine (double frequency, float amplitude, double sampleRate = 48000.0)
{
    std::vector<float> s ((size_t) fftSize);
    for (size_t i = 0; i < s.size(); ++i)
        s[i] = amplitude * (float) std::sin (juce::MathConstants<double>::twoPi * frequency * (double) i / sampleRate);
    return s;
}

// std::max_element returns the first maximum, so ties go to the lowest band.
int loudestBand (const std::array<float, SpectrumAnalyser::numBands>& bands)
{
    return (int) (std::max_element (bands.begin(), bands.end()) - bands.begin());
}
} // namespace

TEST (SignalAnalysis, RingReadsWrapAndSilenceNonFiniteSamples)
{
    std::atomic<float> ring[4] { { 1.0f }, { notANumber }, { 3.0f }, { std::numeric_limits<float>::infinity() } };
    float out[4] {};
    readRing (ring, 4, 6, 4, out);  // starts at index 2

    // The reads wrap past the end, covering indices 2, 3, 0 and 1; index 3 holds infinity and
    // index 1 NaN, so both read as 0.
    EXPECT_EQ (out[0], 3.0f);
    EXPECT_EQ (out[1], 0.0f);
    EXPECT_EQ (out[2], 1.0f);
    EXPECT_EQ (out[3], 0.0f);
}

TEST (SignalAnalysis, TraceReadsTheFineRingUpToSixteenEntriesPerColumn)
{
    // A 592 px span expects 888 columns, while the 12 px and 5000 px spans expect 64 and 2048, the
    // two bounds.
    EXPECT_EQ (traceColumnCount (14.0f, 606.0f), 888);  // a 600 px plot
    EXPECT_EQ (traceColumnCount (14.0f, 26.0f), 64);
    EXPECT_EQ (traceColumnCount (0.0f, 5000.0f), 2048);

    struct Case
    {
        double seconds, rate;
        int columns;
        bool coarse;
        int entries;
    };

    // The fine-ring cases expect seconds times rate entries (2 × 240 = 480); the 128 s and 1e9 s
    // cases expect the coarse ring instead.
    const Case cases[] {
        { 2.0, 240.0, 888, false, 480 },       // one bar at 120 BPM
        { 128.0, 240.0, 1920, true, 3840 },    // 64 bars at 120 BPM
        { 0.001, 240.0, 888, false, 1 },       // shorter than one entry
        { 2.0, 0.0, 888, false, 2 },           // no rate yet: one entry a second
        { 1.0e9, 240.0, 2048, true, 32768 },   // limited to the fine ring's length
    };

    for (const auto& c : cases)
    {
        const auto source = chooseTraceSource (c.seconds, c.rate, c.columns);
        EXPECT_EQ (source.coarse, c.coarse) << c.seconds;
        EXPECT_EQ (source.entries, c.entries) << c.seconds;
    }
}

TEST (SignalAnalysis, TraceReductionKeepsPeaksAndInterpolatesSparseEntries)
{
    std::vector<float> entries (1000, 0.1f);
    // One peak sits among 1000 flat entries; with 64 columns the peak expects column 537 * 64 /
    // 1000 = 34 and no other.
    entries[537] = 0.9f;
    std::vector<float> columns (64);
    reduceTrace (entries.data(), (int) entries.size(), columns.data(), 64);

    EXPECT_EQ (std::count (columns.begin(), columns.end(), 0.9f), 1) << "max-decimation keeps the one peak";
    EXPECT_EQ (columns[537 * 64 / 1000], 0.9f);

    const float two[] { 0.0f, 1.0f };
    // Two entries over five columns expect interpolation: the end columns hold the two entries and
    // the middle column holds 0.5.
    reduceTrace (two, 2, columns.data(), 5);
    EXPECT_FLOAT_EQ (columns[0], 0.0f);
    EXPECT_FLOAT_EQ (columns[2], 0.5f);
    EXPECT_FLOAT_EQ (columns[4], 1.0f);

    const float one[] { 0.4f };
    reduceTrace (one, 1, columns.data(), 64);
    EXPECT_EQ (std::count (columns.begin(), columns.end(), 0.4f), 64) << "a single entry draws flat";
}

TEST (SignalAnalysis, CorrelationOfChannelPairs)
{
    // The cases pair the sine with itself, its negation and silence; a silent side must give 0,
    // since a NaN would fail EXPECT_NEAR.
    const auto s = sine (440.0, 0.5f);
    std::vector<float> inverted (s.size()), silent (s.size(), 0.0f);
    std::transform (s.begin(), s.end(), inverted.begin(), [] (float x) { return -x; });

    struct Case
    {
        const char* what;
        // These are references to the vectors above, so the cases must not outlive them.
        const std::vector<float>& left;
        const std::vector<float>& right;
        float expected;
    };

    const Case cases[] {
        { "identical", s, s, 1.0f },
        { "inverted", s, inverted, -1.0f },
        { "one side silent", s, silent, 0.0f },
        { "silence", silent, silent, 0.0f },
    };

    for (const auto& c : cases)
        EXPECT_NEAR (channelCorrelation (c.left.data(), c.right.data(), (int) c.left.size()), c.expected, 1.0e-5f) << c.what;

    // A NaN read from the ring counts as silence and leaves the correlation whole.
    std::atomic<float> ring[4] { { 0.5f }, { notANumber }, { -0.25f }, { 0.75f } };
    float left[4], right[4];
    // Both sides read the same ring, so they stay equal once the NaN slot turns to zero, which is
    // why 1 is expected.
    readRing (ring, 4, 0, 4, left);
    readRing (ring, 4, 0, 4, right);
    EXPECT_NEAR (channelCorrelation (left, right, 4), 1.0f, 1.0e-6f);
}

TEST (SignalAnalysis, FrequencyAxisTopAndFloor)
{
    // 48 kHz expects a 20 kHz top, and 22.05 kHz expects its Nyquist of 11025. Rates below 8 kHz
    // are analysed as 8 kHz, so 4000 expects 4000. proportionOf(10 kHz) expects log(10000 / 20) /
    // log(1000), an axis spanning a factor of 1000 upward from 20 Hz.
    EXPECT_DOUBLE_EQ (FrequencyAxis (48000.0).top, 20000.0);
    EXPECT_DOUBLE_EQ (FrequencyAxis (22050.0).top, 11025.0);
    EXPECT_DOUBLE_EQ (FrequencyAxis (4000.0).top, 4000.0);  // analysed as if at 8 kHz
    EXPECT_DOUBLE_EQ (FrequencyAxis (0.0).sampleRate, 8000.0);
    EXPECT_NEAR (FrequencyAxis (48000.0).proportionOf (10000.0), std::log (500.0) / std::log (1000.0), 1.0e-12);
}

TEST (SignalAnalysis, SineLandsInItsBandAtItsLevel)
{
    // 1031.25 Hz sits exactly on bin 44 at 48 kHz; with the window's mean of 1 the bin holds
    // 1024 times the amplitude, read as m = 2 A.
    constexpr float amplitude = 0.1f;
    const auto s = sine (1031.25, amplitude);
    const std::vector<float> silent ((size_t) fftSize, 0.0f);

    SpectrumAnalyser analyser;
    analyser.analyse (s.data(), silent.data(), 48000.0);

    // Bands are log-spaced over that same axis into 256 bands, so 1031.25 Hz expects band 256 ·
    // log(51.56) / log(1000), which truncates to 146.
    const auto expectedBand = (int) (256.0 * std::log (1031.25 / 20.0) / std::log (1000.0));
    // Levels map -90 dB to 0 and 0 dB to 1; with amplitude 0.1, 2A = 0.2 is about -14 dB, which
    // expects about 0.845.
    const auto expectedLevel = (20.0f * std::log10 (2.0f * amplitude) + 90.0f) / 90.0f;
    EXPECT_NEAR (loudestBand (analyser.left()), expectedBand, 1);
    EXPECT_NEAR (analyser.left()[(size_t) loudestBand (analyser.left())], expectedLevel, 0.01f);
    EXPECT_EQ (analyser.right()[(size_t) expectedBand], 0.0f) << "the silent side stays at the floor";
    // After only one analysis, the peak hold expects exactly the left bands.
    EXPECT_EQ (analyser.peak(), analyser.left());

    // After the sine: silence lets each band fall by 22 % a tick and the peak by 0.006.
    const auto band = (size_t) loudestBand (analyser.left());
    const auto before = analyser.left()[band];
    analyser.analyse (silent.data(), silent.data(), 48000.0);
    EXPECT_NEAR (analyser.left()[band], 0.78f * before, 1.0e-5f);
    EXPECT_NEAR (analyser.peak()[band], before - 0.006f, 1.0e-5f);

    // After 200 silent ticks the band shrinks by 0.78^200, far below 1e-6.
    for (int i = 0; i < 200; ++i)
        analyser.analyse (silent.data(), silent.data(), 48000.0);
    EXPECT_LT (analyser.left()[band], 1.0e-6f);
    EXPECT_EQ (analyser.peak()[band], analyser.left()[band]) << "the hold falls to the level, no lower";
}

TEST (SignalAnalysis, NaNSampleDoesNotFreezeTheSpectrum)
{
    auto s = sine (1031.25, 0.5f);
    // A single NaN in the block; the silent analysis that follows checks that nothing decays into
    // NaN or leaves the 0 to 1 range.
    s[100] = notANumber;

    SpectrumAnalyser analyser;
    analyser.analyse (s.data(), s.data(), 48000.0);
    const std::vector<float> silent ((size_t) fftSize, 0.0f);
    analyser.analyse (silent.data(), silent.data(), 48000.0);

    for (auto bands : { analyser.left(), analyser.right(), analyser.peak() })
        for (auto v : bands)
            ASSERT_TRUE (std::isfinite (v) && v >= 0.0f && v <= 1.0f);
}

TEST (SignalAnalysis, SpectrogramColourRunsFromDarkToWhite)
{
    EXPECT_EQ (spectrogramColour (0.0f), juce::Colour (0xff040610));
    EXPECT_EQ (spectrogramColour (0.33f), juce::Colour (0xff5c3492));
    EXPECT_EQ (spectrogramColour (0.62f), juce::Colour (0xffef3eff));
    EXPECT_EQ (spectrogramColour (0.85f), juce::Colour (0xff24d6ff));
    const auto top = spectrogramColour (1.0f);
    // Every channel at the top is expected to be 254 or more, which allows one step of rounding.
    EXPECT_GE (std::min ({ top.getRed(), top.getGreen(), top.getBlue() }), 254) << "white";
}
