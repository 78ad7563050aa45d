#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

#include "processor/ParameterPointers.h"
#include "processor/ParameterTables.h"
#include "processor/engine/HostTransport.h"
#include "processor/engine/LfoSource.h"
#include "processor/engine/StepSequencer.h"
#include "processor/engine/WanderSource.h"

#include <array>

// The fourteen modulation sources, computed once per block in a fixed order (input envelope,
// LFO 1-4, Wander 1-4, SEQ 1-2, the MIDI sources) and published in sourceValues. Reads the
// source parameters through the processor's pointer records and draws from the processor's
// generators, which it only borrows.
class ModulationSources
{
public:
    using SourceValues = std::atomic<float>[numModulationSources];
    using AutoRandomSteps = std::atomic<float>[numSequencers][numSequencerSteps];

    ModulationSources (const std::array<LfoParamPointers, numLfos>& lfoParams,
                       const std::array<WanderParamPointers, numWanders>& wanderParams,
                       const std::array<SeqParamPointers, numSequencers>& seqParams,
                       juce::Random& modulationRandom, juce::Random& sequencerRandom,
                       SourceValues& sourceValues, AutoRandomSteps& autoRandomSteps) noexcept;

    // Stores the sample rate and resets every source.
    void prepare (double sampleRate) noexcept;

    // Sources back to their starting state and every published value 0; the live
    // sequencer patterns are kept.
    void reset() noexcept;

    // Advances every source by one block of numSamples. Updates the input envelope in
    // external from channels 0 and 1 of input (before any gain is applied to them).
    void processBlock (const juce::AudioBuffer<float>& input, const HostTransport& transport,
                       ExternalSourceState& external, int numSamples) noexcept;

    // Advances sequencer index (0 or 1) by one block and returns its output; slew is 0..1.
    // Uses the tempo and note-on of the block being processed. Any other index returns 0.
    float renderSequencer (int index, int stepRate, bool bipolar, bool retrigger, bool playSync, float slew,
                           int numSamples, double ppqPosition, bool ppqValid, bool isPlaying) noexcept;

    // Follows the block's peak level: quick to rise, slow to fall.
    static void updateInputEnvelope (ExternalSourceState& external, const juce::AudioBuffer<float>& input,
                                     int numSamples) noexcept;

    std::array<LfoState, numLfos> lfoStates {};
    std::array<WanderState, numWanders> wanderStates {};
    std::array<SequencerState, numSequencers> sequencerStates {};

private:
    const std::array<LfoParamPointers, numLfos>& lfoParams;
    const std::array<WanderParamPointers, numWanders>& wanderParams;
    const std::array<SeqParamPointers, numSequencers>& seqParams;
    juce::Random& modulationRandom;
    juce::Random& sequencerRandom;
    SourceValues& sourceValues;
    AutoRandomSteps& autoRandomSteps;

    double sampleRate = 44100.0;
    ModulationBlock block; // the block being processed

    JUCE_DECLARE_NON_COPYABLE (ModulationSources)
};
