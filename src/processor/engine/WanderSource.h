#pragma once

#include "processor/ParameterPointers.h"
#include "processor/engine/ModulationBlock.h"
#include "processor/engine/LastResult.h"

// Running state of one Wander random walk.
struct WanderState
{
    float value = 0.0f;
    float target = 0.0f;
    double countdown = 0.0; // samples to the next step
    LastResult<float, int, double, double> smoothing; // blockSmoothing of the last block
};

// One block's settings of a Wander source, read from its parameters.
struct WanderSettings
{
    double rate = 0.0;  // steps per second
    bool sync = false;
    int division = 0;   // WanderPeriod, not yet clamped
    float feel = 0.0f;  // 0..1: the size of each step
    float smooth = 0.0f;
    float range = 0.0f;
    bool unipolar = false;
    bool retrigger = false;
    float offset = 0.0f;

    static WanderSettings read (const WanderParamPointers& params) noexcept;
};

// A random walk: at its rate the target takes a random step (one draw per step), and the
// value glides toward the target.
struct WanderSource
{
    static void reset (WanderState& state) noexcept { state = WanderState {}; }

    // Advances the walk by one block and returns its output (-1..1, or 0..1 when unipolar).
    static float process (WanderState& state, const WanderSettings& settings, const ModulationBlock& block,
                          juce::Random& random) noexcept;
};
