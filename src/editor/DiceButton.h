#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <memory>

// The randomise button: a dice icon on a dark face. A left click is an ordinary click; a
// right click calls onRightClick and never onClick. While its toggle state is on it
// draws the "AUTO" look (a sequencer's auto-randomise).
class DiceButton : public juce::Button
{
public:
    DiceButton (const void* svgData, int svgSize);
    ~DiceButton() override = default;

    std::function<void()> onRightClick;

    void mouseDown (const juce::MouseEvent&) override;
    void mouseUp (const juce::MouseEvent&) override;

protected:
    void paintButton (juce::Graphics&, bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown) override;

private:
    std::unique_ptr<juce::Drawable> icon;
    bool rightClickConsumed = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (DiceButton)
};
