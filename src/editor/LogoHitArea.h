#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

// The invisible area over the header logo: a right or control click opens the About panel.
class LogoHitArea : public juce::Component, public juce::SettableTooltipClient
{
public:
    LogoHitArea() = default;

    void mouseUp (const juce::MouseEvent&) override;

    std::function<void()> onRightClick;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (LogoHitArea)
};
