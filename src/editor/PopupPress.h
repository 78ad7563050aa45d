#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// A right click, or a click with the control key held, which every page treats as a right
// click. JUCE's isPopupMenu() counts the control key only on macOS, so test it directly.
inline bool isPopupPress (const juce::MouseEvent& e) noexcept
{
    return e.mods.isRightButtonDown() || e.mods.isPopupMenu() || e.mods.isCtrlDown();
}
