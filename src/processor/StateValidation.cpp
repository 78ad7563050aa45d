#include "processor/StateValidation.h"

#include <algorithm>
#include <charconv>
#include <cctype>
#include <cstddef>
#include <cmath>
#include <iterator>
#include <limits>
#include <string_view>

namespace
{
constexpr int maximumElementDepth = 16;

// Every level of the parser's recursion begins at a '<' of its own, so capping their number
// bounds its depth even where the tag scan below reads quotes, comments or CDATA otherwise
// than the parser does. A saved state holds about 250; 1024 levels fit well within even
// a 512 kB thread stack.
constexpr std::ptrdiff_t maximumTagOpenings = 1024;
} // namespace

bool stateBlockTextIsSafeToParse (const void* text, size_t sizeInBytes)
{
    if (sizeInBytes > (size_t) std::numeric_limits<int>::max()
        || ! juce::CharPointer_UTF8::isValidString (static_cast<const char*> (text), (int) sizeInBytes))
        return false;

    const auto* bytes = static_cast<const unsigned char*> (text);

    if (std::count (bytes, bytes + sizeInBytes, '<') > maximumTagOpenings)
        return false;

    // A DOCTYPE can declare entities that the parser expands recursively without limit.
    // Saved states never hold one (every '<' in a value is escaped), so it is refused
    // wherever it stands, whatever quotes the tag scan below would see around it.
    const auto sameLetter = [] (unsigned char a, char b) { return std::tolower (a) == std::tolower ((unsigned char) b); };

    for (const std::string_view word : { "<!doctype", "<!entity" })
        if (std::search (bytes, bytes + sizeInBytes, word.begin(), word.end(), sameLetter) != bytes + sizeInBytes)
            return false;

    // A processing instruction inside the document element followed by text sends the
    // parser round the same characters for ever. Saved states hold the XML declaration
    // only, before the first element (and escape every '<' in values), so any "<?" after
    // the first element's start is refused.
    const auto* end = bytes + sizeInBytes;
    const auto* firstElement = std::adjacent_find (bytes, end, [] (unsigned char a, unsigned char b)
                                                   { return a == '<' && (std::isalpha (b) || b == '_' || b == ':'); });
    const unsigned char instructionStart[] = { '<', '?' };

    if (std::search (firstElement, end, std::begin (instructionStart), std::end (instructionStart)) != end)
        return false;

    int depth = 0;
    size_t i = 0;

    const auto skipPastTagEnd = [&]
    {
        // Quoted attribute values may hold '>' and "/>"; they end neither the tag nor an element.
        unsigned char quote = 0;
        bool selfClosing = false;

        for (; i < sizeInBytes; ++i)
        {
            const auto c = bytes[i];

            if (quote != 0)
            {
                if (c == quote)
                    quote = 0;
            }
            else if (c == '"' || c == '\'')
            {
                quote = c;
            }
            else if (c == '>')
            {
                ++i;
                return selfClosing;
            }

            selfClosing = (quote == 0 && c == '/');
        }

        return false;
    };

    while (i < sizeInBytes)
    {
        if (bytes[i++] != '<')
            continue;

        const auto* rest = bytes + i;
        const auto available = sizeInBytes - i;

        if (available == 0 || rest[0] == '?' || rest[0] == '!')
        {
            skipPastTagEnd();
        }
        else if (rest[0] == '/')
        {
            --depth;
            skipPastTagEnd();
        }
        else
        {
            if (++depth > maximumElementDepth)
                return false;

            if (skipPastTagEnd())
                --depth;
        }
    }

    return true;
}

bool xmlHasDuplicateAttributes (const juce::XmlElement& element)
{
    const auto count = element.getNumAttributes();

    for (int i = 0; i < count; ++i)
        for (int j = i + 1; j < count; ++j)
            if (element.getAttributeName (i) == element.getAttributeName (j))
                return true;

    for (const auto* child : element.getChildIterator())
        if (xmlHasDuplicateAttributes (*child))
            return true;

    return false;
}

bool parseFiniteParameterValue (const juce::String& text, float& result)
{
    // The whole text must be one plain decimal number, as the parameter tree writes it:
    // no blanks, no hexadecimal, no trailing characters. std::from_chars is strict, ignores
    // the C locale (strtod would stop at the point under a comma-decimal locale) and reports
    // exponents beyond the double range instead of wrapping them as JUCE's reader does.
    const auto* begin = text.toRawUTF8();
    const auto* end = begin + text.getNumBytesAsUTF8();
    double value = 0.0;
    const auto [stop, error] = std::from_chars (begin, end, value, std::chars_format::general);

    if (error != std::errc() || stop != end || begin == end)
        return false;

    const auto asFloat = static_cast<float> (value);

    if (! std::isfinite (value) || ! std::isfinite (asFloat))
        return false;

    result = asFloat;
    return true;
}

void removeNonFiniteParameterValues (juce::ValueTree& state)
{
    // The parameter tree links a parameter to the first child whose "id" matches, whatever
    // the child's type, so every child with an id is checked, not only PARAM elements.
    static const juce::Identifier idProperty ("id"), valueProperty ("value");

    for (auto child : state)
    {
        if (! child.hasProperty (idProperty) || ! child.hasProperty (valueProperty))
            continue;

        float value = 0.0f;

        // The tree would read the text again with JUCE's own reader: hand it the number.
        if (parseFiniteParameterValue (child[valueProperty].toString(), value))
            child.setProperty (valueProperty, value, nullptr);
        else
            child.removeProperty (valueProperty, nullptr);
    }
}
