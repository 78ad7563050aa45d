#include "processor/PluginProcessor.h"

#include <cmath>
#include <limits>

// A delay time is read as one period of a tone: hertz = 1000 / milliseconds, equal
// temperament with A4 = 440 Hz and MIDI note 69 = A4 (C4 = 60).

const std::array<const char*, 12> TovraniAudioProcessor::noteNames {
    "C", "C#", "D", "D#", "E", "F", "F#", "G", "G#", "A", "A#", "B"
};

namespace
{
constexpr double minimumTimeMs = 0.05;
constexpr double maximumTimeMs = 8000.0;

// Digits, sign, point and blank: what a typed number may consist of.
const char* const numberCharacters = "+-0123456789. ";
const char* const numberCharactersWithoutBlank = "+-0123456789.";

bool readNumberText (const juce::String& text, const char* allowedCharacters, double& value)
{
    if (! text.containsOnly (allowedCharacters))
        return false;

    value = text.getDoubleValue();
    return true;
}

// Like the C library's atoi (optional sign, then digits up to the first other character),
// but saturating: any octave this far out already names a time beyond the clamp range
// (or a frequency that underflows to zero), so the exact value no longer matters.
int readOctave (const juce::String& text) noexcept
{
    constexpr int limit = 1000000;
    auto p = text.getCharPointer();
    bool negative = false;

    if (*p == '-' || *p == '+')
    {
        negative = (*p == '-');
        ++p;
    }

    int value = 0;

    for (; juce::CharacterFunctions::isDigit (*p); ++p)
        value = juce::jmin (limit, value * 10 + (int) (*p - '0'));

    return negative ? -value : value;
}

double clampTime (double milliseconds, double fallback) noexcept
{
    if (std::isnan (milliseconds))
        return fallback;

    return juce::jlimit (minimumTimeMs, maximumTimeMs, milliseconds);
}

int semitoneOfLetter (juce::juce_wchar letter) noexcept
{
    switch (letter)
    {
        case 'C': return 0;
        case 'D': return 2;
        case 'E': return 4;
        case 'F': return 5;
        case 'G': return 7;
        case 'A': return 9;
        case 'B': return 11;
        default:  return -1;
    }
}

// Reads "A4", "Bb3", "C#4+10c", "D-3-6c" or "A" (octave 0). Returns false for text that
// names no note.
bool readNoteText (const juce::String& text, double& milliseconds)
{
    const auto semitone = semitoneOfLetter (juce::CharacterFunctions::toUpperCase (text[0]));

    if (semitone < 0)
        return false;

    int accidental = 0;
    int restStart = 1;

    if (text.length() >= 2)
    {
        const auto second = text[1];

        if (second == '#' || second == (juce::juce_wchar) 0x266f)
            accidental = 1;
        else if (second == 'b' || second == 'B' || second == (juce::juce_wchar) 0x266d)
            accidental = -1;

        if (accidental != 0)
            restStart = 2;
    }

    auto rest = text.substring (restStart).trim();
    double cents = 0.0;

    if (rest.endsWithChar ('c') || rest.endsWithChar ('C'))
    {
        rest = rest.dropLastCharacters (1).trim();

        // The sign of the cents is never the first character: that one belongs to the octave.
        const auto signIndex = juce::jmax (rest.lastIndexOfChar ('+'), rest.lastIndexOfChar ('-'));

        if (signIndex < 1)
            return false;

        if (! readNumberText (rest.substring (signIndex).trim(), numberCharactersWithoutBlank, cents))
            return false;

        rest = rest.substring (0, signIndex).trim();
    }

    int octave = 0;

    if (rest.isNotEmpty())
    {
        if (! rest.containsOnly ("-0123456789") || rest == "-")
            return false;

        octave = readOctave (rest);
    }

    const auto midi = 12.0 * ((double) octave + 1.0) + semitone + accidental + cents / 100.0;
    const auto frequency = 440.0 * std::pow (2.0, (midi - 69.0) / 12.0);

    if (! (frequency > 0.0))
        return false;

    milliseconds = 1000.0 / frequency;
    return true;
}
} // namespace

juce::String TovraniAudioProcessor::millisecondsToNearestNote (double milliseconds)
{
    if (! (milliseconds > 0.0) || ! std::isfinite (milliseconds))
        return "--";

    // A denormal time overflows 1000 / ms to infinity: such a time names no note either.
    const auto x = 12.0 * std::log2 (1000.0 / milliseconds / 440.0) + 69.0;

    if (! std::isfinite (x))
        return "--";

    // std::round sends halves away from zero. A finite x stays within a few ten thousand
    // notes, so the integer casts are safe.
    const auto n = std::round (x);
    const auto note = (int) n;
    const auto pitchClass = ((note % 12) + 12) % 12;
    const auto octave = (int) std::floor (n / 12.0) - 1;
    const auto cents = (int) std::round ((x - n) * 100.0);

    juce::String text (noteNames[(size_t) pitchClass]);
    text << octave;

    if (cents != 0)
    {
        if (cents > 0)
            text << "+";

        text << cents << "c";
    }

    return text;
}

double TovraniAudioProcessor::parseTimeTextToMilliseconds (juce::String text, double fallbackMilliseconds)
{
    text = text.trim();

    if (text.isEmpty())
        return fallbackMilliseconds;

    if (text.startsWithIgnoreCase ("NOTE "))
        text = text.substring (5).trim();

    const auto lower = text.toLowerCase();
    double value = 0.0;

    if (lower.endsWith ("hz"))
    {
        if (! readNumberText (lower.dropLastCharacters (2).trim(), numberCharacters, value) || ! (value > 0.0))
            return fallbackMilliseconds;

        return clampTime (1000.0 / value, fallbackMilliseconds);
    }

    if (lower.endsWith ("ms"))
    {
        if (! readNumberText (lower.dropLastCharacters (2).trim(), numberCharacters, value))
            return fallbackMilliseconds;

        return clampTime (value, fallbackMilliseconds);
    }

    // Text ending in "s" is seconds or nothing: "Cs" is never tried as a note.
    if (lower.endsWithChar ('s'))
    {
        if (! readNumberText (lower.dropLastCharacters (1).trim(), numberCharacters, value))
            return fallbackMilliseconds;

        return clampTime (value * 1000.0, fallbackMilliseconds);
    }

    if (juce::CharacterFunctions::isLetter (text[0]))
    {
        if (! readNoteText (text, value))
            return fallbackMilliseconds;

        return clampTime (value, fallbackMilliseconds);
    }

    if (! readNumberText (text, numberCharacters, value))
        return fallbackMilliseconds;

    return clampTime (value, fallbackMilliseconds);
}
