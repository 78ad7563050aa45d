#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// The one caption style of the editor's pages: light grey text of the given height, centred.
void configureLabel (juce::Label& label, float height);
