#pragma once

#include "processor/ParameterPointers.h"
#include "processor/engine/ModulationBlock.h"
#include "processor/engine/LastResult.h"

// Running state of one LFO.
struct LfoState
{
    double phase = 0.0;          // 0 <= phase < 1, cycles without the phase offset
    float sampleHold = 0.0f;
    float smoothFrom = 0.0f;
    float smoothTo = 0.0f;
    float smoothOut = 0.0f;
    double fadeProgress = 1.0;   // 0..1
    bool locked = false;         // following the host position
    juce::int64 cycleIndex = -1; // -1: no cycle yet
    LastResult<float, int, double, double> smoothing; // blockSmoothing of the last block
};

// One block's settings of an LFO, read from its parameters.
struct LfoSettings
{
    int wave = 0;
    double rate = 0.0;         // Hz
    bool sync = false;
    int division = 0;          // LfoDivision, not yet clamped
    bool playSync = false;
    double phaseOffset = 0.0;  // cycles (degrees / 360)
    bool unipolar = false;
    bool retrigger = false;
    double fadeSeconds = 0.0;
    float offset = 0.0f;       // -1..1
    float smoothRandom = 0.0f; // 0..1

    static LfoSettings read (const LfoParamPointers& params) noexcept;
};

// A low-frequency oscillator of seven shapes that runs free or follows the host position.
// Its random shapes draw from the generator passed in, in a fixed order: the reset draws,
// the new-cycle draws while following the host, then, when running free, the new-cycle
// draws after the waveform.
struct LfoSource
{
    static void reset (LfoState& state) noexcept { state = LfoState {}; }

    // Advances the LFO by one block and returns its output (-1..1, or 0..1 when unipolar).
    static float process (LfoState& state, const LfoSettings& settings, const ModulationBlock& block,
                          juce::Random& random) noexcept;
};
