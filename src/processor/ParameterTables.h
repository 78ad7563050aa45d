/*
 * Declares the counts, enumerations and lookup tables shared by the layout, the engine and the
 * editor. Each enum lists the entries of one choice or table in order and ends with a num… member
 * that gives its length. The tables are sized by those counts, so adding an entry means extending
 * the enum and its text and beat tables together. An initializer with too many entries fails to
 * compile, while one with too few leaves trailing null pointers or zeros.
 */
#pragma once

#include <array>

// The fixed vocabulary shared by the parameter layout, the engine and the editor:
// choice texts, musical lengths in beats and the enumerations that index them.
// A choice parameter stores the zero-based index into its table.

enum class TimingMode { free = 0, sync = 1 };

// The enums are unscoped, so their values convert directly to the int indices that the choice
// parameters and tables use. TimingMode is scoped and needs a cast.
enum SyncDivision
{
    syncDiv1_64, syncDiv1_64T, syncDiv1_32, syncDiv1_32T, syncDiv1_16, syncDiv1_16T,
    syncDiv1_8, syncDiv1_8T, syncDiv1_8D, syncDiv1_4, syncDiv1_4T, syncDiv1_4D,
    syncDiv1_2, syncDiv1_2T, syncDiv1_2D, syncDiv1_1, syncDiv2_1, syncDiv4_1,
    numSyncDivisions
};

enum LfoDivision
{
    lfoDiv64Bars, lfoDiv32Bars, lfoDiv24Bars, lfoDiv16Bars, lfoDiv8Bars, lfoDiv6Bars,
    lfoDiv4Bars, lfoDiv3Bars, lfoDiv2Bars, lfoDiv1_1, lfoDiv1_2, lfoDiv1_4, lfoDiv1_4T,
    lfoDiv1_8, lfoDiv1_8T, lfoDiv1_16, lfoDiv1_16T, lfoDiv1_32,
    numLfoDivisions
};

enum WanderPeriod
{
    wanderPeriod1_16, wanderPeriod1_8, wanderPeriod1_4, wanderPeriod1_2, wanderPeriod1_1,
    wanderPeriod1Bar, wanderPeriod2Bars, wanderPeriod4Bars, wanderPeriod8Bars,
    wanderPeriod16Bars, wanderPeriod32Bars, wanderPeriod64Bars,
    numWanderPeriods
};

enum SeqStepRate
{
    seqRate1_4, seqRate1_4T, seqRate1_8, seqRate1_8T, seqRate1_16, seqRate1_16T, seqRate1_32,
    numSeqStepRates
};

enum LfoWave
{
    lfoWaveSine, lfoWaveTriangle, lfoWaveSawUp, lfoWaveSawDown, lfoWaveSquare,
    lfoWaveSampleHold, lfoWaveSmoothRandom,
    numLfoWaves
};

// Sources counted from 0; a lane's Source choice is the value plus one (0 = Off).
enum ModulationSource
{
    // The last enumerator, sourceInputEnv, is 13, so numModulationSources is 14.
    sourceLfo1, sourceLfo2, sourceLfo3, sourceLfo4,
    sourceWander1, sourceWander2, sourceWander3, sourceWander4,
    sourceSeq1, sourceSeq2,
    sourceModWheel, sourceVelocity, sourceAftertouch, sourceInputEnv,
    numModulationSources,
    // This equals 10 and covers sourceLfo1..sourceSeq2, the range that sourceDisplayName clamps
    // to.
    numEditableSources = sourceSeq2 + 1 // only these can be copied, swapped and dragged
};

// Targets counted from 0 in the order of TovraniAudioProcessor::targetIDs;
// a lane's Destination choice is the target plus one (0 = Off).
enum ModulationTarget
{
    // The enum has 31 targets, and numModulationTargets (31) sizes targetIDs and the processor's
    // per-target arrays.
    targetDelayL, targetDelayR, targetFeedbackL, targetFeedbackR, targetToneL, targetToneR,
    targetMixL, targetMixR, targetDelaySlew, targetSmoothing, targetStereoSpread,
    targetCrossfeed, targetSmear, targetBbdAge, targetClockRate, targetClockInstability,
    targetBucketLoss, targetNoise, targetSaturation, targetResonance, targetRepeatPitch,
    targetPitchWindow, targetPitchWindowMs, targetSpin, targetWow, targetFlutter,
    targetDrift, targetFadeIn, targetFadeOut, targetDuck, targetFalloffCurve,
    numModulationTargets
};

// Each index stands for a stage count, shown as text in bbdStagesChoices: 128 at index 0, doubling
// up to 8192 at index 6.
enum BbdStages { bbdStages128, bbdStages256, bbdStages512, bbdStages1024, bbdStages2048, bbdStages4096, bbdStages8192, numBbdStages };
enum ToneMode { toneModeFeedback, toneModeWetOutput, toneModeBoth, numToneModes };
enum PitchWindowMode { pitchWindowClamp, pitchWindowWrap, pitchWindowReflect, pitchWindowRandom, numPitchWindowModes };
enum TimeChangeMode { timeChangeRepitch, timeChangeJump, timeChangeFade, numTimeChangeModes };
// Without a count member, this enum's two values follow only the order of the inline { "Repeats",
// "Time" } list in the layout.
enum GateMode { gateModeRepeats, gateModeTime };

// These counts drive the layout loops and size the processor's pointer and state arrays, so
// changing one changes both the host parameter list and the engine.
constexpr int numLfos = 4;
constexpr int numWanders = 4;
constexpr int numSequencers = 2;
constexpr int numSequencerSteps = 16;
constexpr int numModLanes = 16;

extern const std::array<const char*, numSyncDivisions> syncDivisionChoices;
extern const std::array<double, numSyncDivisions> syncDivisionBeats; // quarter-note beats
extern const std::array<const char*, numLfoDivisions> lfoDivisionChoices;
extern const std::array<double, numLfoDivisions> lfoDivisionBeats;
extern const std::array<const char*, numWanderPeriods> wanderPeriodChoices;
extern const std::array<double, numWanderPeriods> wanderPeriodBeats;
extern const std::array<const char*, numSeqStepRates> seqStepRateChoices;
extern const std::array<double, numSeqStepRates> seqStepBeats;
extern const std::array<const char*, numLfoWaves> lfoWaveChoices;
extern const std::array<const char*, numModulationSources + 1> modSourceChoices;
extern const std::array<const char*, numModulationTargets + 1> modDestinationChoices;
extern const std::array<const char*, numBbdStages> bbdStagesChoices;
extern const std::array<const char*, numToneModes> toneModeChoices;
extern const std::array<const char*, numPitchWindowModes> pitchWindowModeChoices;
extern const std::array<const char*, numTimeChangeModes> timeChangeModeChoices;

extern const std::array<const char*, 11> lfoParamSuffixes;
extern const std::array<const char*, 9> wanderParamSuffixes;
extern const std::array<const char*, 5> seqParamSuffixes;
