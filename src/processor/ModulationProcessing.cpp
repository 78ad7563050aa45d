/*
 * Forwards the processor's modulation calls to two members without adding state or logic:
 * modulationMatrix applies modulation to the target values, finds a target's linked counterpart
 * and fills the indicator snapshot, and modulationSources renders one block of a sequencer from
 * the step, polarity, retrigger, sync, slew and host transport arguments.
 */
#include "processor/PluginProcessor.h"

void TovraniAudioProcessor::applyModulationMatrix (std::array<float, numModulationTargets>& values) const noexcept
{
    modulationMatrix.apply (values);
}

int TovraniAudioProcessor::linkedCounterpartTarget (int target) const noexcept
{
    return modulationMatrix.linkedCounterpart (target);
}

void TovraniAudioProcessor::getModulationIndicators (ModulationIndicatorSnapshot& snapshot) const noexcept
{
    modulationMatrix.fillIndicators (snapshot);
}

float TovraniAudioProcessor::renderSequencer (int index, int stepRate, bool bipolar, bool retrigger, bool playSync,
                                              float slew, int numSamples, double ppqPosition, bool ppqValid,
                                              bool isPlaying) noexcept
{
    return modulationSources.renderSequencer (index, stepRate, bipolar, retrigger, playSync, slew, numSamples,
                                              ppqPosition, ppqValid, isPlaying);
}
