// The /2, X2, X3 and X4 buttons under the delay columns, and the texts that the delay
// and division knobs show and read.

#include "editor/PluginEditor.h"

#include "processor/PluginProcessor.h"

#include <cmath>
#include <limits>

namespace
{
constexpr double minimumDelayMs = 0.05;
constexpr double maximumDelayMs = 8000.0;

// The division whose length is nearest to a target length in beats, by ratio. The table
// alternates straight, triplet and dotted values, so it is scanned in index order and a
// tie keeps the lower index.
int nearestDivision (double targetBeats)
{
    int chosen = 0;
    double best = std::min (std::abs (std::log (syncDivisionBeats[0] / targetBeats)), std::numeric_limits<double>::max());

    for (int j = 1; j < numSyncDivisions; ++j)
    {
        const auto d = std::abs (std::log (syncDivisionBeats[(size_t) j] / targetBeats));

        if (d < best)
        {
            best = d;
            chosen = j;
        }
    }

    return chosen;
}

int divisionIndex (double value)
{
    return juce::jlimit (0, numSyncDivisions - 1, (int) std::lround (value));
}
} // namespace

void TovraniAudioProcessorEditor::multiplyDelay (int side, double factor)
{
    if (timingBoxShowsSync())
    {
        auto& knob = side == 1 ? syncDivRSlider : syncDivLSlider;
        const auto current = divisionIndex (knob.getValue());
        knob.setValue (nearestDivision (factor * syncDivisionBeats[(size_t) current]), juce::sendNotificationSync);
        return;
    }

    auto& knob = side == 1 ? delayRSlider : delayLSlider;
    auto scaled = knob.getValue() * factor;
    scaled = scaled < minimumDelayMs ? minimumDelayMs : std::min (scaled, maximumDelayMs);
    knob.setValue (scaled, juce::sendNotificationSync);
}

// Milliseconds with three decimals below 10 ms, two below 100 ms, one above.
void TovraniAudioProcessorEditor::configureDelaySlider (juce::Slider& knob)
{
    knob.textFromValueFunction = [] (double ms)
    {
        const int decimals = ms < 10.0 ? 3 : (ms < 100.0 ? 2 : 1);
        return juce::String (ms, decimals, false) + " ms";
    };
    knob.updateText();
}

void TovraniAudioProcessorEditor::configureSyncDivisionSlider (juce::Slider& knob)
{
    knob.setSliderStyle (juce::Slider::RotaryHorizontalVerticalDrag);
    knob.setTextBoxStyle (juce::Slider::TextBoxBelow, false, 72, 20);
    knob.setTextValueSuffix ({});
    knob.setLookAndFeel (&editorLookAndFeel);

    juce::StringArray names;
    for (const auto* name : syncDivisionChoices)
        names.add (name);

    knob.setRange (0.0, (double) (names.size() - 1), 1.0);
    knob.textFromValueFunction = [names] (double value) { return names[divisionIndex (value)]; };
    knob.valueFromTextFunction = [names] (const juce::String& text)
    {
        const auto typed = text.trim();

        for (int i = 0; i < names.size(); ++i)
            if (typed.equalsIgnoreCase (names[i]))
                return (double) i;

        return 0.0;
    };
    knob.updateText();
}
