#pragma once

#include <atomic>

namespace juce { class RangedAudioParameter; }

// Pointers to the live plain values of the parameters that the audio thread reads every
// block. They are filled once at construction, so per-block code never looks a
// parameter up by its identifier. Nobody writes through them.
using ParamValue = const std::atomic<float>*;

struct LfoParamPointers
{
    ParamValue wave = nullptr, rate = nullptr, sync = nullptr, division = nullptr,
               playSync = nullptr, phase = nullptr, unipolar = nullptr, retrigger = nullptr,
               fade = nullptr, offset = nullptr, smoothRandom = nullptr;
};

struct WanderParamPointers
{
    ParamValue rate = nullptr, sync = nullptr, division = nullptr, feel = nullptr,
               smooth = nullptr, range = nullptr, unipolar = nullptr, retrigger = nullptr,
               offset = nullptr;
};

struct SeqParamPointers
{
    ParamValue division = nullptr, bipolar = nullptr, retrigger = nullptr, playSync = nullptr,
               slew = nullptr, autoRandom = nullptr;
    ParamValue steps[16] {};
};

struct ModLaneParamPointers
{
    ParamValue enabled = nullptr, source = nullptr, destination = nullptr, depth = nullptr;
};

struct MainParamPointers
{
    ParamValue timingMode = nullptr, bypassL = nullptr, bypassR = nullptr, linkTime = nullptr,
               linkFeedback = nullptr, linkTone = nullptr, linkMix = nullptr,
               bucketBrigade = nullptr, freeze = nullptr, pingPong = nullptr,
               bbdStages = nullptr, toneMode = nullptr, pitchWindowMode = nullptr,
               gateEnabled = nullptr, gateMode = nullptr, gateRepeats = nullptr,
               gateTime = nullptr, gateHold = nullptr, gateRelease = nullptr,
               timeChangeMode = nullptr, inputLevel = nullptr, outputLevel = nullptr,
               limiterThreshold = nullptr, diffusion = nullptr, bbdCompander = nullptr,
               bbdLimiter = nullptr;

    // The sync divisions are read normalised, through the parameter objects.
    juce::RangedAudioParameter* syncDivL = nullptr;
    juce::RangedAudioParameter* syncDivR = nullptr;
};
