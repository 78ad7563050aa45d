#include "editor/ContextSlider.h"

#include "editor/PopupPress.h"
#include "processor/PluginProcessor.h"

void ContextSlider::mouseDown (const juce::MouseEvent& e)
{
    popupPressInProgress = isPopupPress (e);
    const auto isDouble = e.getNumberOfClicks() >= 2;

    if (! popupPressInProgress)
    {
        // The action may hide or replace this slider; only a slider that still exists
        // goes on with the press.
        juce::Component::SafePointer<ContextSlider> safeThis (this);

        if (const auto& action = isDouble ? onLeftDoubleClick : onLeftClick)
            action();

        if (safeThis != nullptr)
            juce::Slider::mouseDown (e);

        return;
    }

    if (isDouble)
    {
        stopTimer();
        rightClickPending = false;

        if (onRightDoubleClick)
            onRightDoubleClick();

        return;
    }

    if (onRightDoubleClick)
    {
        rightClickPending = true;
        startTimer (rightDoubleClickWaitMs);
        return;
    }

    if (onRightClick)
        onRightClick();
}

void ContextSlider::mouseDrag (const juce::MouseEvent& e)
{
    if (! popupPressInProgress)
        juce::Slider::mouseDrag (e);
}

void ContextSlider::mouseUp (const juce::MouseEvent& e)
{
    if (! popupPressInProgress)
        juce::Slider::mouseUp (e);
}

// The framework sends a double click for any button, and the slider's own handling
// resets the value: a right double click has its own meaning here.
void ContextSlider::mouseDoubleClick (const juce::MouseEvent& e)
{
    if (! popupPressInProgress)
        juce::Slider::mouseDoubleClick (e);
}

double ContextSlider::getValueFromText (const juce::String& text)
{
    if (! parsesTimeText)
        return juce::Slider::getValueFromText (text);

    return TovraniAudioProcessor::parseTimeTextToMilliseconds (text, getValue());
}

void ContextSlider::timerCallback()
{
    stopTimer();

    if (! rightClickPending)
        return;

    rightClickPending = false;

    if (onRightClick)
        onRightClick();
}
