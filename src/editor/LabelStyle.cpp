/*
 * Gives a label the shared caption look: a fixed light colour, a plain font of the given height,
 * and centred text.
 */
#include "editor/LabelStyle.h"

void configureLabel (juce::Label& label, float height)
{
    label.setColour (juce::Label::textColourId, juce::Colour (0xffdad8e4));
    label.setFont (juce::Font (height, juce::Font::plain));
    label.setJustificationType (juce::Justification::centred);
}
