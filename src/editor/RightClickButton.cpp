/*
 * Diverts a right press to onRightClick, bypassing juce::Button's press handling, and keeps the
 * matching release from the base class so no click fires.
 */
#include "editor/RightClickButton.h"

namespace
{
bool isRightButtonEvent (const juce::MouseEvent& e) noexcept
{
    return e.mods.isRightButtonDown();
}
} // namespace

RightClickButton::RightClickButton (const juce::String& buttonName)
    : juce::Button (buttonName)
{
}

void RightClickButton::mouseDown (const juce::MouseEvent& e)
{
    rightClickConsumed = isRightButtonEvent (e) && onRightClick != nullptr;

    if (rightClickConsumed)
    {
        rightPressTaken();
        onRightClick();
        return;
    }

    juce::Button::mouseDown (e);
}

void RightClickButton::mouseUp (const juce::MouseEvent& e)
{
    if (! rightClickConsumed && ! isRightButtonEvent (e))
    {
        juce::Button::mouseUp (e);
        return;
    }

    // Also reached by a right release whose press was not taken; it is swallowed too, and since
    // the base release never runs, the look is reset here.
    rightClickConsumed = false;

    // The hover look the button's own release would leave, without its click.
    setState (isMouseOver() ? buttonOver : buttonNormal);
    rightPressReleased();
}
