#pragma once

#include "support/ProcessorFixture.h"

#include <map>

// A host play head whose tempo, position and playing state a test sets.
struct TestPlayHead : juce::AudioPlayHead
{
    double bpm = 120.0;
    double ppq = 0.0;
    bool playing = false;

    juce::Optional<PositionInfo> getPosition() const override
    {
        PositionInfo info;
        info.setBpm (bpm);
        info.setPpqPosition (ppq);
        info.setIsPlaying (playing);
        return info;
    }
};

// Sets plain values and lets the tree record them, then starts from an empty undo history.
inline void settle (TovraniAudioProcessor& processor)
{
    processor.apvts.copyState();
    processor.undoManager.clearUndoHistory();
}

inline void setPlain (TovraniAudioProcessor& processor, const juce::String& id, float value)
{
    processor.setParameterPlain (id, value);
}

// A lane from a ModulationSource to a ModulationTarget; -1 means Off.
inline void setLane (TovraniAudioProcessor& processor, int lane, int source, int target, float depth,
                     bool enabled = true)
{
    setPlain (processor, TovraniAudioProcessor::modID (lane, "Enabled"), enabled ? 1.0f : 0.0f);
    setPlain (processor, TovraniAudioProcessor::modID (lane, "Source"), (float) (source + 1));
    setPlain (processor, TovraniAudioProcessor::modID (lane, "Destination"), (float) (target + 1));
    setPlain (processor, TovraniAudioProcessor::modID (lane, "Depth"), depth);
}

// Every parameter's normalised value by identifier.
inline std::map<juce::String, float> normalisedValues (TovraniAudioProcessor& processor)
{
    std::map<juce::String, float> values;

    for (auto* parameter : processor.getParameters())
        if (auto* ranged = dynamic_cast<juce::RangedAudioParameter*> (parameter))
            values[ranged->getParameterID()] = ranged->getValue();

    return values;
}

// Identifiers whose values differ between two snapshots.
inline juce::StringArray changedParameters (const std::map<juce::String, float>& before,
                                            const std::map<juce::String, float>& after)
{
    juce::StringArray changed;

    for (const auto& [id, value] : before)
        if (std::abs (after.at (id) - value) > 1.0e-7f)
            changed.add (id);

    return changed;
}
