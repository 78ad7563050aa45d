/*
 * Tests the two static converters between a delay time in milliseconds and text. One names the
 * note whose period is nearest; the other reads typed times given in ms, s, Hz or as note names,
 * clamping results and falling back on unreadable text. The last test joins the two: a name made
 * from a time must read back to within half a cent of that time.
 */
#include <gtest/gtest.h>

#include "processor/PluginProcessor.h"

#include <cmath>
#include <limits>

namespace
{
// One naming case: a delay time and the exact text expected for it.
struct NamingCase
{
    double milliseconds;
    const char* expected;
};

TEST (TimeTextTest, NamesTheNearestNoteWithItsCents)
{
    // The period is read as a frequency of 1000 / ms Hz and placed on the MIDI note scale with A4
    // at 440 Hz. For 10 ms that gives 100 Hz and note 69 + 12·log2(100/440) ≈ 43.35, so note 43,
    // G2, plus 35 cents.
    const NamingCase cases[] {
        { 1000.0 / 440.0, "A4" },
        { 2.27, "A4+2c" },
        { 10.0, "G2+35c" },
        { 15.289, "C2" },
        { 100.0, "D#-1+49c" },
        { 122.3, "C-1" },
        { 250.0, "C-2-38c" },
        { 437.5, "D-3-6c" },
        { 661.3, "G-4-22c" },
        { 1000.0, "C-4-38c" },
        { 5000.0, "G#-7-24c" },
        { 8000.0, "C-7-38c" },
        // Notes near zero: the octave floors and the pitch class wraps for negative notes.
        { 1000.0 / (440.0 * std::pow (2.0, -69.0 / 12.0)), "C-1" },        // note 0
        { 1000.0 / (440.0 * std::pow (2.0, -70.0 / 12.0)), "B-2" },        // note -1
        { 1000.0 / (440.0 * std::pow (2.0, -81.0 / 12.0)), "C-2" },        // note -12
        // Times that name no note.
        { 0.0, "--" },
        { -3.0, "--" },
        { std::numeric_limits<double>::quiet_NaN(), "--" },
        { std::numeric_limits<double>::infinity(), "--" },
        { std::numeric_limits<double>::denorm_min(), "--" },
    };

    // For note -1 the pitch class wraps to 11, which is B, and the octave is floor(-1 / 12) - 1 =
    // -2, giving B-2.
    for (const auto& c : cases)
        EXPECT_EQ (TovraniAudioProcessor::millisecondsToNearestNote (c.milliseconds), juce::String (c.expected))
            << c.milliseconds << " ms";
}

TEST (TimeTextTest, ExtremeFiniteTimesStillGetANoteName)
{
    // denorm_min above gives "--", yet 1e-300 must still yield a name. The check asks only that
    // some digit appears, not which note.
    for (const auto ms : { 1.0e-300, 1.0e300, std::numeric_limits<double>::max() })
    {
        const auto name = TovraniAudioProcessor::millisecondsToNearestNote (ms);
        EXPECT_NE (name, "--") << ms;
        EXPECT_TRUE (name.containsAnyOf ("0123456789")) << ms;
    }
}

// One parsing case: typed text and the milliseconds expected from it.
struct ParsingCase
{
    const char* text;
    double expected;
};

// A bare letter reads as octave 0. "A" gives 27.5 Hz, which is 36.3636 ms, while "A-1" halves the
// frequency and gives 72.7273 ms.
TEST (TimeTextTest, ParsesTypedTimesWithFallback100)
{
    constexpr double fallback = 100.0;

    const ParsingCase cases[] {
        { "250", 250.0 },
        { "  250  ", 250.0 },
        { "0.5 s", 500.0 },
        { "0.5S", 500.0 },
        { "2 s", 2000.0 },
        { "440hz", 1000.0 / 440.0 },
        { "440 Hz", 1000.0 / 440.0 },
        { "65Hz", 15.3846 },
        { "12 ms", 12.0 },
        { "A4", 1000.0 / 440.0 },
        { "a4", 1000.0 / 440.0 },
        { "C2", 15.289 },
        { "Bb3", 4.2903 },
        { "BB3", 4.2903 },
        { "B\xe2\x99\xad" "3", 4.2903 },   // musical flat sign
        { "A#3", 1000.0 / 233.0819 },
        { "A\xe2\x99\xaf" "3", 1000.0 / 233.0819 },  // musical sharp sign
        { "C#4+10c", 3.587 },
        { "A4+5c", 2.2662 },
        { "D-3-6c", 437.38 },
        { "NOTE D-3-6c", 437.38 },
        { "note d-3-6c", 437.38 },
        { "A", 36.3636 },
        { "A-1", 72.7273 },
        // Clamped into 0.05..8000.
        { "-5", 0.05 },
        { "0", 0.05 },
        { "0ms", 0.05 },
        { "ms", 0.05 },
        { "s", 0.05 },
        { "20000", 8000.0 },
        { "100 s", 8000.0 },
        { "C-9", 8000.0 },
        // Octaves far beyond any int: read without overflow, then clamped or failed.
        { "A99999999999", 0.05 },
        { "A-99999999999", fallback },
        { "A4+99999999999999999999c", 0.05 },
        // Unreadable text falls back.
        { "0hz", fallback },
        { "hz", fallback },
        { "-10hz", fallback },
        { "H4", fallback },
        { "A4c", fallback },
        { "A+5c", fallback },
        { "A-", fallback },
        { "A4x", fallback },
        { "A4 + 5 C", fallback },          // no blank inside the cents
        { "1/4", fallback },
        { "12abc", fallback },
        { "", fallback },
        { "   ", fallback },
        { "Cs", fallback },
        { "NOTE", fallback },
        { "1e3", fallback },
    };

    for (const auto& c : cases)
    {
        const auto result = TovraniAudioProcessor::parseTimeTextToMilliseconds (juce::String::fromUTF8 (c.text), fallback);
        // The tolerance is relative, 2e-4 of the expected value, so rounded figures such as
        // 15.3846 for 65 Hz (1000 / 65) still pass.
        EXPECT_NEAR (result, c.expected, std::abs (c.expected) * 2.0e-4) << "\"" << c.text << "\"";
    }
}

TEST (TimeTextTest, FallbackIsReturnedUnchangedEvenOutsideTheRange)
{
    // The fallback comes back exactly as given, even when it is negative or outside 0.05..8000,
    // unlike parsed values, which are clamped.
    for (const auto fallback : { -7.0, 0.0, 12345.0 })
    {
        EXPECT_EQ (TovraniAudioProcessor::parseTimeTextToMilliseconds ("abc", fallback), fallback);
        EXPECT_EQ (TovraniAudioProcessor::parseTimeTextToMilliseconds ("", fallback), fallback);
    }
}

TEST (TimeTextTest, NoteNamesParseBackWithinHalfACent)
{
    // Half a cent is the ratio 2^(0.5/1200) ≈ 1.000289. parsed / ms must lie within it in either
    // direction, with a 1e-6 slack for rounding.
    const auto halfCent = std::pow (2.0, 0.5 / 1200.0);

    for (const auto ms : { 0.05, 1.0, 2.27, 10.0, 100.0, 437.5, 1000.0, 5000.0, 8000.0 })
    {
        const auto name = TovraniAudioProcessor::millisecondsToNearestNote (ms);
        // A fallback of -1 can never come out of a successful parse, since parsed values are
        // clamped to at least 0.05. So a name that failed to read back would break the bounds.
        const auto parsed = TovraniAudioProcessor::parseTimeTextToMilliseconds (name, -1.0);
        EXPECT_LE (parsed / ms, halfCent * 1.000001) << name;
        EXPECT_GE (parsed / ms, 1.0 / halfCent / 1.000001) << name;
    }
}
} // namespace
