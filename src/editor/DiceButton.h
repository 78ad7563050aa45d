#pragma once

#include "editor/RightClickButton.h"

#include <memory>

// The randomise button: a dice icon on a dark face. A left click is an ordinary click; a
// right click calls onRightClick and never onClick. While its toggle state is on it
// draws the "AUTO" look (a sequencer's auto-randomise).
class DiceButton : public RightClickButton
{
public:
    DiceButton (const void* svgData, int svgSize);
    ~DiceButton() override = default;

protected:
    void paintButton (juce::Graphics&, bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown) override;

private:
    std::unique_ptr<juce::Drawable> icon;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (DiceButton)
};
