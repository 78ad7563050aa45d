#pragma once

#include "editor/RightClickButton.h"

#include <memory>

// An icon button with a second icon: a left click is an ordinary click; a right click
// calls onRightClick and shows the alternate icon while the right button is held (the
// toggle state is on exactly then). The editor's undo/redo button.
class SvgActionButton : public RightClickButton
{
public:
    SvgActionButton (const juce::String& buttonName, const void* svgData, int svgSize);
    ~SvgActionButton() override = default;

    // Replaces the icon shown while the right button is held.
    void setAlternateIcon (const void* svgData, int svgSize);

protected:
    void paintButton (juce::Graphics&, bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown) override;

private:
    std::unique_ptr<juce::Drawable> icon;
    std::unique_ptr<juce::Drawable> alternateIcon;

    void rightPressTaken() override;
    void rightPressReleased() override;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SvgActionButton)
};
