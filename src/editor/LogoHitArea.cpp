/*
 * Calls onRightClick when a popup-style press is released; any other press does nothing.
 */
#include "editor/LogoHitArea.h"

#include "editor/PopupPress.h"

void LogoHitArea::mouseUp (const juce::MouseEvent& e)
{
    if (isPopupPress (e) && onRightClick != nullptr)
        onRightClick();
}
