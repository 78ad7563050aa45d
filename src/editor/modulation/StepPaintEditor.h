#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <array>

class TovraniAudioProcessor;

// The 16 steps of one step sequencer as bars with a dot, painted with the mouse: a press or
// drag sets the step under the pointer to the pointer's height (top 1, bottom 0) as an
// ordinary parameter change. While the sequencer's auto-randomise is on it shows the live
// pattern of the audio thread instead of the stored steps.
class StepPaintEditor : public juce::Component, public juce::SettableTooltipClient
{
public:
    static constexpr int numSteps = 16;

    StepPaintEditor() = default;

    void mouseDown (const juce::MouseEvent&) override;
    void mouseDrag (const juce::MouseEvent&) override;
    void paint (juce::Graphics&) override;

    // Sets the step under a point; points outside the frame are clamped onto it.
    void paintAt (juce::Point<float> position);

    // Repaints when the shown values differ from those last drawn (only while showing).
    void refreshIfChanged();

    // The value shown for a step (0..1): the live pattern while auto-randomise is on, else
    // the stored step; 0.5 without a parameter, for a step outside 0..15 or another index.
    float stepValue (int step) const;

    TovraniAudioProcessor* processor = nullptr;
    int index = 0; // 0 SEQ 1, 1 SEQ 2
    std::array<float, numSteps> displayedSteps {};

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (StepPaintEditor)
};
