#pragma once

#include <juce_data_structures/juce_data_structures.h>

// Checks a state block's bytes before they reach JUCE's XML parser, which recurses
// without limit on self-referencing DTD entities and on deeply nested elements, and
// reads past the end of text that is not valid UTF-8. A saved state is valid UTF-8,
// never holds a DTD and nests two levels deep.
bool stateBlockTextIsSafeToParse (const void* text, size_t sizeInBytes);

// True when an element names the same attribute twice, which well-formed XML never does.
// JUCE keeps both copies: lookups see the first, the parameter tree may see the other.
bool xmlHasDuplicateAttributes (const juce::XmlElement& element);

// Removes every parameter child's "value" that is not a finite number, so that parameter
// falls back to its default instead of taking NaN, infinity or a misread 0; every other
// value is replaced by the number it reads as, so nothing reads the text again.
void removeNonFiniteParameterValues (juce::ValueTree& state);

// A text that is exactly one decimal number (locale-independent, no blanks or other
// characters around it) with a finite single-precision value.
bool parseFiniteParameterValue (const juce::String& text, float& result);
