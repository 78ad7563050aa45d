#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

// Reads an embedded SVG icon and paints it in the accent magenta: the artwork's black
// (ff000000) and dark blue (ff1c274c) become ffef3eff. Returns null for data that is no
// readable image.
std::unique_ptr<juce::Drawable> createAccentIcon (const void* svgData, int svgSize);
