#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// Gives a slider its tooltip and hands the same text to its value box (and any other
// child that holds a tooltip). The box copies the slider's tooltip only when the slider
// rebuilds it, so without this the box would show a stale text, or none in help mode.
void setSliderTooltip (juce::Slider& slider, const juce::String& text);
