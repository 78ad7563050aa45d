#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

// A button whose right click calls onRightClick and never its onClick. A control click
// with the left button stays an ordinary click. Without onRightClick a right press reaches
// the button as usual, but its release is swallowed all the same.
class RightClickButton : public juce::Button
{
public:
    std::function<void()> onRightClick;

    void mouseDown (const juce::MouseEvent&) override;
    void mouseUp (const juce::MouseEvent&) override;

protected:
    explicit RightClickButton (const juce::String& buttonName);

    // Around a right press: just before onRightClick runs, and at the swallowed release.
    virtual void rightPressTaken() {}
    virtual void rightPressReleased() {}

private:
    // The current press was taken as a right click.
    bool rightClickConsumed = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (RightClickButton)
};
