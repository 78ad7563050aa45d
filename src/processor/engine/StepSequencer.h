#pragma once

#include "processor/ParameterPointers.h"
#include "processor/ParameterTables.h"
#include "processor/engine/ModulationBlock.h"
#include "processor/engine/LastResult.h"

// Running state of one 16-step sequencer.
struct SequencerState
{
    double phase = 0.0; // in steps, 0 <= phase < 16
    float output = 0.0f;
    int lastStep = -1;
    LastResult<float, int, double, double> smoothing; // blockSmoothing of the last block
};

// The settings that the caller passes per block; the step values and the AutoRandom switch
// are read from the sequencer's own parameters.
struct SequencerSettings
{
    int stepRate = 0;   // SeqStepRate, not yet clamped
    bool bipolar = false;
    bool retrigger = false;
    bool playSync = false;
    float slew = 0.0f;  // 0..1
};

// A 16-step sequencer that runs at a tempo-synced step rate or follows the host position.
// With AutoRandom on it plays a live pattern that is drawn afresh (16 draws, in step order)
// each time the step index goes down.
struct StepSequencer
{
    using Pattern = std::atomic<float>[numSequencerSteps];

    static void reset (SequencerState& state) noexcept { state = SequencerState {}; }

    // Advances the sequencer by one block and returns its output (-1..1).
    static float process (SequencerState& state, const SequencerSettings& settings, const SeqParamPointers& params,
                          const ModulationBlock& block, Pattern& autoRandomPattern, juce::Random& random) noexcept;

    // The step that the host position ppq (quarter notes, may be negative) falls on.
    static int stepAtPosition (double ppqPosition, int stepRate) noexcept;
};
