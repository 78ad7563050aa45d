#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

// Reads an embedded SVG icon and paints it in the accent magenta: the artwork's black
// (ff000000) and dark blue (ff1c274c) become ffef3eff. Returns null for data that is no
// readable image.
std::unique_ptr<juce::Drawable> createAccentIcon (const void* svgData, int svgSize);

// Whether a mouse event is a press or release of the right button. A control click with
// the left button is an ordinary click for the icon buttons.
inline bool isRightButtonEvent (const juce::MouseEvent& e) noexcept
{
    return e.mods.isRightButtonDown();
}
