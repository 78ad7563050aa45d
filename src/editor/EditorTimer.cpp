// The editor's 50 ms timer and mouse watch: the click glow of every rotary knob on any
// page, the NOTE readouts under the delay knobs and the modulation rings of the main
// page's eight knobs.

#include "editor/PluginEditor.h"

#include "editor/ModulationRing.h"
#include "processor/PluginProcessor.h"

#include <cstring>

namespace
{
bool isRotary (const juce::Slider& slider) noexcept
{
    const auto style = slider.getSliderStyle();
    return style == juce::Slider::Rotary || style == juce::Slider::RotaryHorizontalDrag
        || style == juce::Slider::RotaryVerticalDrag || style == juce::Slider::RotaryHorizontalVerticalDrag;
}

// The rotary knob a click belongs to: the clicked component, its parent or its parent's
// parent (a knob's text box and its editor sit below the knob).
juce::Slider* clickedRotaryKnob (const juce::MouseEvent& e)
{
    auto* c = e.eventComponent;

    for (int level = 0; level < 3 && c != nullptr; ++level, c = c->getParentComponent())
        if (auto* slider = dynamic_cast<juce::Slider*> (c))
            return isRotary (*slider) ? slider : nullptr;

    return nullptr;
}

// How long after its glow ended a knob is still repainted, so the last fade step lands.
constexpr double glowTailMs = 60.0;
} // namespace

void TovraniAudioProcessorEditor::mouseDown (const juce::MouseEvent& e)
{
    if (auto* knob = clickedRotaryKnob (e))
        knob->repaint();
}

void TovraniAudioProcessorEditor::mouseUp (const juce::MouseEvent& e)
{
    if (auto* knob = clickedRotaryKnob (e))
    {
        knob->getProperties().set ("caldGlowUntil",
                                   juce::Time::getMillisecondCounterHiRes() + CaldLookAndFeel::glowFadeMilliseconds);
        glowingSliders.emplace_back (knob);
        knob->repaint();
    }
}

void TovraniAudioProcessorEditor::timerCallback()
{
    updateGlowingSliders();
    flushSettingsFile (false);

    if (modulationPageShown)
        return;

    updateNoteReadouts();
    updateModulationRings();
    updateTimingContext();
}

void TovraniAudioProcessorEditor::updateGlowingSliders()
{
    if (glowingSliders.empty())
        return;

    const auto limit = juce::Time::getMillisecondCounterHiRes() - glowTailMs;

    glowingSliders.erase (std::remove_if (glowingSliders.begin(), glowingSliders.end(),
                                          [limit] (const juce::Component::SafePointer<juce::Slider>& entry)
                                          {
                                              auto* slider = entry.getComponent();

                                              if (slider == nullptr)
                                                  return true;

                                              const auto until = (double) slider->getProperties().getWithDefault ("caldGlowUntil", 0.0);
                                              slider->repaint();
                                              return limit > until;
                                          }),
                          glowingSliders.end());
}

void TovraniAudioProcessorEditor::updateNoteReadouts()
{
    noteLabelL.setText ("NOTE " + TovraniAudioProcessor::millisecondsToNearestNote (delayLSlider.getValue()),
                        juce::dontSendNotification);
    noteLabelR.setText ("NOTE " + TovraniAudioProcessor::millisecondsToNearestNote (delayRSlider.getValue()),
                        juce::dontSendNotification);
}

void TovraniAudioProcessorEditor::updateModulationRings()
{
    TovraniAudioProcessor::ModulationIndicatorSnapshot snapshot {};
    audioProcessor.getModulationIndicators (snapshot);

    const std::pair<juce::Slider*, const char*> rings[] {
        { &timingKnob (0), "delayL" }, { &timingKnob (1), "delayR" },
        { &feedbackLSlider, "feedbackL" }, { &feedbackRSlider, "feedbackR" },
        { &toneLSlider, "toneL" }, { &toneRSlider, "toneR" },
        { &mixLSlider, "mixL" }, { &mixRSlider, "mixR" },
    };

    const auto& ids = TovraniAudioProcessor::targetIDs;

    for (const auto& [slider, id] : rings)
    {
        for (size_t t = 0; t < ids.size(); ++t)
        {
            if (std::strcmp (ids[t], id) == 0)
            {
                updateModulationRing (*slider, snapshot.assigned[t], snapshot.offsets[t]);
                break;
            }
        }
    }
}
