/*
 * Constructs the processor with one stereo bus each way, builds the parameter tree from
 * createParameterLayout, caches per-target parameter pointers and seeds the published editor
 * values. It also accepts only a stereo layout and creates the editor.
 */
#include "processor/PluginProcessor.h"

#include "editor/PluginEditor.h"

TovraniAudioProcessor::TovraniAudioProcessor()
    : juce::AudioProcessor (BusesProperties()
                                .withInput ("Input", juce::AudioChannelSet::stereo(), true)
                                .withOutput ("Output", juce::AudioChannelSet::stereo(), true)),
      apvts (*this, &undoManager, "PARAMETERS", createParameterLayout())
{
    for (size_t t = 0; t < targetIDs.size(); ++t)
    {
        // The pointer is looked up by identifier once here, so per-block code can index it by
        // target number. It is null if an ID is unknown.
        targetParameters[t] = apvts.getParameter (targetIDs[t]);

        // Only float targets keep a raw-value pointer. Choice, bool and int targets leave their
        // slot in targetRawValues null.
        if (dynamic_cast<juce::AudioParameterFloat*> (targetParameters[t]) != nullptr)
            targetRawValues[t] = apvts.getRawParameterValue (targetIDs[t]);
    }

    cacheParameterPointers();

    for (auto& value : sourceValues)
        value.store (0.0f);

    // Auto-random steps start at the midpoint 0.5, while source values start at 0.
    for (auto& sequencer : autoRandomSteps)
        for (auto& step : sequencer)
            step.store (0.5f);
}

TovraniAudioProcessor::~TovraniAudioProcessor() = default;

// Only a stereo input with a stereo output is accepted, so mono or mixed layouts are rejected.
bool TovraniAudioProcessor::isBusesLayoutSupported (const BusesLayout& layouts) const
{
    return layouts.getMainInputChannelSet() == juce::AudioChannelSet::stereo()
        && layouts.getMainOutputChannelSet() == juce::AudioChannelSet::stereo();
}

juce::AudioProcessorEditor* TovraniAudioProcessor::createEditor()
{
    return new TovraniAudioProcessorEditor (*this);
}
