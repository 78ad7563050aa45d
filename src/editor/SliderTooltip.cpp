/*
 * Gives a slider and each direct child that can hold a tooltip the same text.
 */
#include "editor/SliderTooltip.h"

void setSliderTooltip (juce::Slider& slider, const juce::String& text)
{
    slider.setTooltip (text);

    for (auto* child : slider.getChildren())
        if (auto* client = dynamic_cast<juce::SettableTooltipClient*> (child))
            client->setTooltip (text);
}
