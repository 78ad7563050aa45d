#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

class TovraniAudioProcessor;

// The delay display's seven modes, in click order.
enum class DisplayMode
{
    literal, hybrid, echoOrbit, waveform, spectrum, vectorscope, spectrogram
};

// The seven-mode delay display of the Delay Lab. (Placeholder until the display is built.)
class DelayDisplay : public juce::Component, public juce::SettableTooltipClient
{
public:
    explicit DelayDisplay (TovraniAudioProcessor& processor);

    // A right or control click; the mode stays as it is.
    std::function<void()> onRightClick;

    // Called by the Delay Lab's timer every 50 ms.
    void tick();

    // Literal mode at the default zoom, drawn afresh.
    void resetView();

    void mouseUp (const juce::MouseEvent&) override;
    void paint (juce::Graphics&) override;

private:
    TovraniAudioProcessor& processor;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (DelayDisplay)
};
