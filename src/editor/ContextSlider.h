#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

// A slider with click gestures: a right click (or a control click) runs onRightClick, a
// right double click onRightDoubleClick, and a plain single or double press runs
// onLeftClick or onLeftDoubleClick before the normal slider handling. While a right
// double action exists, a single right click waits 500 ms for a possible second click.
// A right or control press never moves, drags or resets the knob. With parsesTimeText
// set, typed text is read as a delay time (milliseconds, seconds, hertz or a note name).
class ContextSlider : public juce::Slider,
                      private juce::Timer
{
public:
    ContextSlider() = default;
    ~ContextSlider() override = default;

    std::function<void()> onRightClick;
    std::function<void()> onRightDoubleClick;
    std::function<void()> onLeftClick;
    std::function<void()> onLeftDoubleClick;
    bool parsesTimeText = false;

    void mouseDown (const juce::MouseEvent&) override;
    void mouseDrag (const juce::MouseEvent&) override;
    void mouseUp (const juce::MouseEvent&) override;
    void mouseDoubleClick (const juce::MouseEvent&) override;

    double getValueFromText (const juce::String& text) override;

    // How long a single right click waits for a second one when a double action is set.
    static constexpr int rightDoubleClickWaitMs = 500;

private:
    void timerCallback() override;

    bool rightClickPending = false;

    // Whether the press now in progress (or, for a double click, the one that just ended)
    // was a right or control press; its drag, release and double click are not the knob's.
    bool popupPressInProgress = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ContextSlider)
};
