#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include <array>
#include <atomic>
#include <limits>

#include "processor/ParameterPointers.h"
#include "processor/ParameterTables.h"
#include "processor/engine/BlockValues.h"
#include "processor/engine/BucketBrigade.h"
#include "processor/engine/DelayLines.h"
#include "processor/engine/DelayMotion.h"
#include "processor/engine/DisplayFeed.h"
#include "processor/engine/FeedbackPath.h"
#include "processor/engine/HostTransport.h"
#include "processor/engine/LastResult.h"
#include "processor/engine/LinearRamp.h"
#include "processor/engine/ModulationMatrix.h"
#include "processor/engine/ModulationSources.h"
#include "processor/engine/OutputLimiter.h"
#include "processor/engine/OutputStage.h"
#include "processor/engine/RepeatGate.h"
#include "processor/engine/RepeatPitch.h"

// The plugin's processor: owns the parameter tree and its undo history, the engine state,
// the values and display rings published for the editor, and the request flags through
// which the editor talks to the audio thread. The whole object is one allocation; only
// buffers whose size depends on the sample rate are sized later, in prepareToPlay.
class TovraniAudioProcessor : public juce::AudioProcessor
{
public:
    TovraniAudioProcessor();
    ~TovraniAudioProcessor() override;

    //==========================================================================
    const juce::String getName() const override { return "Tovrani"; }

    void prepareToPlay (double sampleRate, int maximumBlockSize) override;
    void releaseResources() override {}
    void processBlock (juce::AudioBuffer<float>&, juce::MidiBuffer&) override;
    using juce::AudioProcessor::processBlock;

    double getTailLengthSeconds() const override { return 30.0; }
    bool acceptsMidi() const override { return true; }
    bool producesMidi() const override { return false; }
    bool isMidiEffect() const override { return false; }

    juce::AudioProcessorEditor* createEditor() override;
    bool hasEditor() const override { return true; }

    int getNumPrograms() override { return 1; }
    int getCurrentProgram() override { return 0; }
    void setCurrentProgram (int) override {}
    const juce::String getProgramName (int) override { return {}; }
    void changeProgramName (int, const juce::String&) override {}

    void getStateInformation (juce::MemoryBlock& destination) override;
    void setStateInformation (const void* data, int sizeInBytes) override;

    // setStateInformation that tells whether the block was taken: false for a foreign or
    // damaged block, which changes nothing. The preset browser reports such files.
    bool restoreStateBlock (const void* data, int sizeInBytes);

    bool isBusesLayoutSupported (const BusesLayout& layouts) const override;

    //==========================================================================
    // Parameters
    static juce::AudioProcessorValueTreeState::ParameterLayout createParameterLayout();

    // The 31 modulation targets in ModulationTarget order.
    static const std::array<const char*, numModulationTargets> targetIDs;

    // Length in milliseconds of a SyncDivision at the published tempo.
    double syncDivisionMilliseconds (int division) const;

    static juce::String lfoID (int index, const juce::String& suffix);
    static juce::String wanderID (int index, const juce::String& suffix);
    static juce::String seqID (int index, const juce::String& suffix);
    static juce::String modID (int index, const juce::String& suffix);

    // Display name of a transferable source (0..9); other values are clamped into that range.
    static juce::String sourceDisplayName (int source);

    // Sets a parameter from a plain value as one host gesture. Message thread only.
    void setParameterPlain (const juce::String& parameterID, float plainValue);

    // Delay times read as one period of a tone (A4 = 440 Hz = MIDI note 69). The names
    // are indexed by pitch class, sharps only.
    static const std::array<const char*, 12> noteNames;

    // "A4", "D-3-6c": the note nearest to a delay time with its deviation in whole cents;
    // "--" for a time that names no note.
    static juce::String millisecondsToNearestNote (double milliseconds);

    // Typed delay time (milliseconds, seconds, hertz or a note name) in milliseconds,
    // clamped to 0.05..8000; unreadable text gives the fallback unchanged.
    static double parseTimeTextToMilliseconds (juce::String text, double fallbackMilliseconds);

    //==========================================================================
    // The tree keeps only the address of undoManager while it is being built, so it may
    // be declared first; the tree registers the parameters in layout order.
    juce::AudioProcessorValueTreeState apvts;
    juce::UndoManager undoManager { 50000, 64 };

    std::array<juce::RangedAudioParameter*, numModulationTargets> targetParameters {};

    MainParamPointers mainParams;
    std::array<LfoParamPointers, numLfos> lfoParams {};
    std::array<WanderParamPointers, numWanders> wanderParams {};
    std::array<SeqParamPointers, numSequencers> seqParams {};
    std::array<ModLaneParamPointers, numModLanes> modLaneParams {};

    //==========================================================================
    // Requests from the editor (and the state restore) to the audio thread.
    std::atomic<bool> stateRestored { false };
    std::atomic<bool> panicRequested { false };
    std::atomic<bool> tailKilled[2] { { false }, { false } };
    std::atomic<bool> tailClearRequested[2] { { false }, { false } };
    std::atomic<bool> inputMuted { false };
    std::atomic<bool> outputMuted { false };
    std::atomic<bool> delayClearRequested { false };

    // True while setStateInformation replaces the parameter tree (read by the editor).
    std::atomic<bool> stateBeingReplaced { false };

    //==========================================================================
    // Values published by the engine; the editor only reads them.
    std::atomic<float> sourceValues[numModulationSources] {};
    std::atomic<float> autoRandomSteps[numSequencers][numSequencerSteps] {};
    std::atomic<double> publishedBpm { 120.0 };
    std::atomic<double> publishedSampleRate { 44100.0 };
    std::atomic<double> publishedDelayMs[2] { { 500.0 }, { 500.0 } };

    static constexpr int outputRingSize = 8192;
    static constexpr int peakHistorySize = 262144;
    static constexpr int coarsePeakHistorySize = 32768;

    std::atomic<float> outputRing[2][outputRingSize] {};
    std::atomic<int> outputRingWriteIndex { 0 };
    std::atomic<float> peakHistory[2][peakHistorySize] {};
    std::atomic<int> peakHistoryWriteIndex { 0 };
    std::atomic<float> coarsePeakHistory[2][coarsePeakHistorySize] {};
    std::atomic<int> coarsePeakHistoryWriteIndex { 0 };
    std::atomic<double> peakHistoryRate { 240.0 };

    //==========================================================================
    // Random generators, seeded once from their four-character codes and never reseeded,
    // so every run repeats the same sequences. randomiseRandom is drawn on the message
    // thread only; the others on the audio thread only.
    static constexpr juce::int64 seedFromCode (const char (&code)[5]) noexcept
    {
        return (juce::int64) (((juce::uint32) (unsigned char) code[0] << 24)
                              | ((juce::uint32) (unsigned char) code[1] << 16)
                              | ((juce::uint32) (unsigned char) code[2] << 8)
                              | (juce::uint32) (unsigned char) code[3]);
    }

    juce::Random sequencerRandom { seedFromCode ("TSEQ") };
    juce::Random bbdNoiseRandom { seedFromCode ("TVNE") };
    juce::Random modulationRandom { seedFromCode ("TVMO") };
    juce::Random randomiseRandom { seedFromCode ("TVRN") };

    //==========================================================================
    // Modulation: the fourteen sources and the 16-lane matrix. The sources run once per
    // block (modulationSources.processBlock) and publish sourceValues; the matrix then
    // moves the 31 targets on the normalised scale.
    ModulationSources modulationSources { lfoParams, wanderParams, seqParams, modulationRandom,
                                          sequencerRandom, sourceValues, autoRandomSteps };
    ModulationMatrix modulationMatrix { modLaneParams, mainParams, sourceValues };

    std::array<LfoState, numLfos>& lfoStates { modulationSources.lfoStates };
    std::array<WanderState, numWanders>& wanderStates { modulationSources.wanderStates };
    std::array<SequencerState, numSequencers>& sequencerStates { modulationSources.sequencerStates };

    using ModulationIndicatorSnapshot = ::ModulationIndicatorSnapshot;

    // Adds the enabled lanes' offsets to the normalised target values. Audio thread.
    void applyModulationMatrix (std::array<float, numModulationTargets>& values) const noexcept;

    // The linked partner of a target while its side pair is linked, else -1.
    int linkedCounterpartTarget (int target) const noexcept;

    // The summed offsets and assignments for the editor's rings. Message thread.
    void getModulationIndicators (ModulationIndicatorSnapshot& snapshot) const noexcept;

    // Advances sequencer index (0 or 1) by one block; slew is 0..1. Audio thread.
    float renderSequencer (int index, int stepRate, bool bipolar, bool retrigger, bool playSync, float slew,
                           int numSamples, double ppqPosition, bool ppqValid, bool isPlaying) noexcept;

    // Copies (or swaps) one editable source (0..9) onto another as one named undo
    // transaction; across kinds only the timing is copied. Message thread.
    void transferModulationSource (int from, int to, bool swap);

    // Undoable random settings, each one named transaction drawn from randomiseRandom.
    // Message thread.
    void randomiseLfoTiming (bool withMode);
    void randomiseWanderTiming (bool withMode);
    void randomiseStepSequencers();
    void randomiseMatrixAssignments();
    void randomiseAllFromMain();

    //==========================================================================
    // Delay engine state (audio thread only; sized and reset in prepareToPlay).

    // Zeroes both delay lines and the pitch-shifter memory. Audio thread only: the
    // editor asks for it through delayClearRequested.
    void clearDelayBuffers() noexcept;

    HostTransport hostTransport;
    ExternalSourceState externalSources;

    float sideGain[2] { 1.0f, 1.0f }; // per-side fade gain for panic, stop and kill tail
    float sideGainStep = 0.0f; // set by prepareToPlay: 5 ms from 0 to 1
    bool stopClearPending = false;
    bool panicClearPending = false;

    LinearRamp<float> freezeRamp, pingPongRamp, bucketBrigadeRamp, repeatPitchRamp;
    LinearRamp<float> octaveRamp;
    LinearRamp<float> transportGate;

    BlockValues blockValues; // the previous block's values

    // Steady blocks go through renderSteadyBlock; off, every block takes the per-sample loop.
    // The two give the same output, and the tests compare them.
    bool steadyBlocksEnabled = true;
    juce::int64 steadyBlocksRendered = 0; // blocks that took the steady loop
    bool blockValuesValid = false;

    // The 31 targets' plain values of this block after the matrix; in SYNC the two delay
    // slots hold the division's length in milliseconds.
    std::array<float, numModulationTargets> modulatedTargets {};

private:
    // The last normalised value each target was converted from and its plain value (NaN:
    // none yet, so the first block converts every target).
    std::array<float, numModulationTargets> convertedNormalised = filledWithNaN();
    std::array<float, numModulationTargets> convertedPlain {};

    // The float targets' plain values, and the last one each normalised value came from.
    std::array<std::atomic<float>*, numModulationTargets> targetRawValues {};
    std::array<float, numModulationTargets> normalisedFrom = filledWithNaN();
    std::array<float, numModulationTargets> normalisedValue {};

    static std::array<float, numModulationTargets> filledWithNaN() noexcept
    {
        std::array<float, numModulationTargets> values {};
        values.fill (std::numeric_limits<float>::quiet_NaN());
        return values;
    }

public:

    DelayLines delayLines;
    DelayMotion delayMotion;
    DisplayFeed displayFeed { { outputRing, outputRingWriteIndex, peakHistory, peakHistoryWriteIndex,
                                coarsePeakHistory, coarsePeakHistoryWriteIndex, peakHistoryRate } };
    double currentSampleRate = 44100.0;

    // Feedback path, gate and output stage (prepared in prepareToPlay, reset by a panic).
    FeedbackPath feedbackPath;
    RepeatGate repeatGate;
    std::array<juce::int64, 2>& signalAge { repeatGate.signalAge }; // samples since each side's last onset
    OutputStage outputStage;
    OutputLimiter outputLimiter;
    OutputSettings outputSettings; // this block's gate, duck and fade settings

    // Bucket-brigade model (its side states also hold the feedback path's DC blocker memory)
    // and the per-repeat pitch shift with its octave pair; prepared in prepareToPlay, reset
    // by a panic, their shifter memory cleared with the delay lines.
    BucketBrigadeStage bucketBrigadeStage;
    RepeatPitchStage repeatPitchStage;
    RepeatPitchSettings repeatPitchSettings; // this block's shift, window and octave mode

    // The shift in semitones for the pass of the loop now running on a channel (0 left,
    // 1 right), kept inside the pitch window; updates that channel's cache. Audio thread.
    float constrainedRepeatShift (int channel, float repeatPitch, float window, int mode, double delaySamples) noexcept;

private:
    void cacheParameterPointers();
    float readParameter (ParamValue parameter) const noexcept { return parameter != nullptr ? parameter->load() : 0.0f; }
    void updateModulatedTargets() noexcept;
    void updateDelayTimes() noexcept;
    void computeBlockValues (BlockValues& values) noexcept;
    void resetAfterPanic() noexcept;
    void prepareStages (double sampleRate);
    void resetStagesAfterPanic() noexcept;
    void updateStageSettings() noexcept;
    void updateBucketBrigadeAndPitchSettings() noexcept;
    void renderSamples (juce::AudioBuffer<float>& buffer, int numSamples, const BlockValues& previous) noexcept;

    // A steady block (nothing ramps, reads settled, freeze, bucket brigade and repeat pitch
    // off) rendered stage by stage over runs shorter than either delay; the same output as
    // renderSamples. False, with the block untouched, when a delay leaves no room for a run.
    bool renderSteadyBlock (juce::AudioBuffer<float>& buffer, int numSamples, const ToneGains (&toneGains)[2]) noexcept;

    double delayTimeMs[2] { 500.0, 500.0 }; // this block's delay times in milliseconds

    // Block values and settings whose inputs held since the last block keep their results
    // instead of calling the maths library again.
    struct BlockValueCache
    {
        LastResult<float, float> levelGain[4]; // input, output, limiter threshold, line limiter
        LastResult<float, float, float> feedback[2];
        LastResult<ToneCoefficients, float, float, double> tone[2];
        LastResult<float, float, double> smearCoefficient;
        LastResult<GateSettings, bool, int, float, float, float, float, double> gate;
        LastResult<BucketBrigadeConstants, BucketBrigadeParameters, double> bucketBrigade;
    } blockValueCache;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (TovraniAudioProcessor)
};
