#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// Writes a knob's modulation ring (the look-and-feel draws it from the properties
// caldModAssigned and caldModDelta) and repaints the knob, but only when the assignment
// changed or the offset moved by more than a small step, so idle knobs draw nothing.
// Returns true when the knob was repainted.
bool updateModulationRing (juce::Slider& slider, bool assigned, float offset);
