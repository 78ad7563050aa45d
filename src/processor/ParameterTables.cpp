/*
 * Defines the shared tables declared in ParameterTables.h: choice texts for each choice parameter,
 * musical lengths in quarter-note beats in the same order, and the suffix lists of the per-group
 * parameter identifiers. Each array's size comes from an enumeration count, so entry i belongs to
 * enum value i. Every text table pairs index for index with its beat table.
 */
#include "processor/ParameterTables.h"

const std::array<const char*, numSyncDivisions> syncDivisionChoices {
    "1/64", "1/64T", "1/32", "1/32T", "1/16", "1/16T", "1/8", "1/8T", "1/8D",
    "1/4", "1/4T", "1/4D", "1/2", "1/2T", "1/2D", "1/1", "2/1", "4/1"
};

// Quarter-note beats: a plain 1/4 is 1.0, a triplet is two thirds of its plain value (1/8T = 1/3),
// and a dotted value is 1.5 times it (1/8D = 0.75).
const std::array<double, numSyncDivisions> syncDivisionBeats {
    0.0625, 1.0 / 24.0, 0.125, 1.0 / 12.0, 0.25, 1.0 / 6.0, 0.5, 1.0 / 3.0, 0.75,
    1.0, 2.0 / 3.0, 1.5, 2.0, 4.0 / 3.0, 3.0, 4.0, 8.0, 16.0
};

const std::array<const char*, numLfoDivisions> lfoDivisionChoices {
    "64 bars", "32 bars", "24 bars", "16 bars", "8 bars", "6 bars", "4 bars", "3 bars", "2 bars",
    "1/1", "1/2", "1/4", "1/4T", "1/8", "1/8T", "1/16", "1/16T", "1/32"
};

// Bars count as four beats here, so "64 bars" is 256 and "3 bars" is 12.
const std::array<double, numLfoDivisions> lfoDivisionBeats {
    256.0, 128.0, 96.0, 64.0, 32.0, 24.0, 16.0, 12.0, 8.0,
    4.0, 2.0, 1.0, 2.0 / 3.0, 0.5, 1.0 / 3.0, 0.25, 1.0 / 6.0, 0.125
};

const std::array<const char*, numWanderPeriods> wanderPeriodChoices {
    "1/16", "1/8", "1/4", "1/2", "1/1", "1 bar", "2 bars", "4 bars", "8 bars",
    "16 bars", "32 bars", "64 bars"
};

// Indices 4 ("1/1") and 5 ("1 bar") both give four beats.
const std::array<double, numWanderPeriods> wanderPeriodBeats {
    0.25, 0.5, 1.0, 2.0, 4.0, 4.0, 8.0, 16.0, 32.0, 64.0, 128.0, 256.0
};

const std::array<const char*, numSeqStepRates> seqStepRateChoices {
    "1/4", "1/4T", "1/8", "1/8T", "1/16", "1/16T", "1/32"
};

const std::array<double, numSeqStepRates> seqStepBeats {
    1.0, 2.0 / 3.0, 0.5, 1.0 / 3.0, 0.25, 1.0 / 6.0, 0.125
};

const std::array<const char*, numLfoWaves> lfoWaveChoices {
    "Sine", "Triangle", "Saw Up", "Saw Down", "Square", "S&H", "Smooth Random"
};

// The leading "Off" shifts the list by one, so entry n + 1 names ModulationSource n. For example,
// "SEQ 1" at index 9 is sourceSeq1 (8).
const std::array<const char*, numModulationSources + 1> modSourceChoices {
    "Off", "LFO 1", "LFO 2", "LFO 3", "LFO 4", "Wander 1", "Wander 2", "Wander 3", "Wander 4",
    "SEQ 1", "SEQ 2", "Mod Wheel", "Velocity", "Aftertouch", "Input Env"
};

// The same offset applies here, so entry n + 1 names ModulationTarget n, ending with "Falloff
// Curve" at index 31.
const std::array<const char*, numModulationTargets + 1> modDestinationChoices {
    "Off", "Delay L", "Delay R", "Feedback L", "Feedback R", "Tone L", "Tone R", "Mix L", "Mix R",
    "Delay Slew", "Time Smooth", "Stereo Spread", "Crossfeed", "Smear", "BBD Age", "Clock Rate",
    "Clock Instab.", "Bucket Loss", "Noise", "Saturation", "Tone Res.", "Repeat Pitch",
    "Pitch Window", "Pitch Grain", "Spin", "Wow", "Flutter", "Drift", "Fade In", "Fade Out",
    "Duck", "Falloff Curve"
};

const std::array<const char*, numBbdStages> bbdStagesChoices {
    "128", "256", "512", "1024", "2048", "4096", "8192"
};

const std::array<const char*, numToneModes> toneModeChoices { "Feedback", "Wet Output", "Both" };

const std::array<const char*, numPitchWindowModes> pitchWindowModeChoices {
    "Clamp", "Wrap", "Reflect", "Random"
};

const std::array<const char*, numTimeChangeModes> timeChangeModeChoices { "Repitch", "Jump", "Fade" };

// The order follows addLfo, with "SmoothRandom", which is appended last in the layout, at the end.
const std::array<const char*, 11> lfoParamSuffixes {
    "Wave", "Rate", "Sync", "Division", "PlaySync", "Phase", "Unipolar", "Retrigger", "Fade",
    "Offset", "SmoothRandom"
};

const std::array<const char*, 9> wanderParamSuffixes {
    "Rate", "Sync", "Division", "Feel", "Smooth", "Range", "Unipolar", "Retrigger", "Offset"
};

// These are only the five named sequencer parameters, in addSequencer order. The step values and
// AutoRandom are not included.
const std::array<const char*, 5> seqParamSuffixes { "Division", "Bipolar", "Retrigger", "PlaySync", "Slew" };
