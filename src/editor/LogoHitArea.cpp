#include "editor/LogoHitArea.h"

void LogoHitArea::mouseUp (const juce::MouseEvent& e)
{
    // Control-click counts as a right click here too (JUCE reports it as a popup click
    // only on macOS).
    if ((e.mods.isPopupMenu() || e.mods.isCtrlDown()) && onRightClick != nullptr)
        onRightClick();
}
