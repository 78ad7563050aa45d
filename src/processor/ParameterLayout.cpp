/*
 * Builds the complete parameter set that the processor's value tree is created from. Small helpers
 * wrap the JUCE parameter constructors, and per-group functions add the top-level, LFO, wander,
 * sequencer and modulation-lane parameters. createParameterLayout calls these groups in a fixed
 * order and then appends later additions at the end. Choice texts and default indices come from
 * the shared tables and enumerations, so a choice's stored index lines up with its enum value.
 * Identifiers for repeated groups come from the processor's lfoID, wanderID, seqID and modID
 * helpers.
 */
#include "processor/PluginProcessor.h"

namespace
{
using Layout = juce::AudioProcessorValueTreeState::ParameterLayout;
using Range = juce::NormalisableRange<float>;

// Every parameter carries version hint 1 except the falloff curve, which was added later.
juce::ParameterID pid (const juce::String& id, int versionHint = 1)
{
    return { id, versionHint };
}

// N is deduced from the std::array, so a table of any size can be passed.
template <size_t N>
juce::StringArray toStringArray (const std::array<const char*, N>& table)
{
    // Entries are added in table order, so choice index i shows table entry i, which is also enum
    // value i.
    juce::StringArray result;
    for (auto* text : table)
        result.add (text);
    return result;
}

// The arguments map straight onto NormalisableRange (start, end, interval, skew). A skew below 1
// gives the low end of the range more of the normalised travel. With 0.35 on the 0.05..8000 delay
// range, short times get far more of the knob than long ones.
std::unique_ptr<juce::AudioParameterFloat> floatParam (const juce::String& id, const juce::String& name,
                                                       float start, float end, float interval, float skew,
                                                       float defaultValue, int versionHint = 1)
{
    return std::make_unique<juce::AudioParameterFloat> (pid (id, versionHint), name,
                                                        Range (start, end, interval, skew), defaultValue);
}

std::unique_ptr<juce::AudioParameterBool> boolParam (const juce::String& id, const juce::String& name, bool defaultValue)
{
    return std::make_unique<juce::AudioParameterBool> (pid (id), name, defaultValue);
}

std::unique_ptr<juce::AudioParameterChoice> choiceParam (const juce::String& id, const juce::String& name,
                                                         const juce::StringArray& choices, int defaultIndex)
{
    return std::make_unique<juce::AudioParameterChoice> (pid (id), name, choices, defaultIndex);
}

void addTopLevel (Layout& layout)
{
    // The delay range of 0.05..8000 matches the clamp of parseTimeTextToMilliseconds, and the
    // feedback range stops at 0.985, short of 1. Timing's two entries follow TimingMode (0 free, 1
    // sync). The enum defaults are table indices, so bbdStages1024 (3) selects "1024" and
    // timeChangeJump (1) selects "Jump". Only falloffCurve passes version hint 2.
    layout.add (choiceParam ("timingMode", "Timing", { "FREE", "SYNC" }, 0),
                floatParam ("delayL", "Left Delay", 0.05f, 8000.0f, 0.01f, 0.35f, 437.5f),
                floatParam ("delayR", "Right Delay", 0.05f, 8000.0f, 0.01f, 0.35f, 661.3f),
                floatParam ("feedbackL", "Left Feedback", 0.0f, 0.985f, 0.0001f, 1.0f, 0.46f),
                floatParam ("feedbackR", "Right Feedback", 0.0f, 0.985f, 0.0001f, 1.0f, 0.46f),
                floatParam ("toneL", "Left Tone", -1.0f, 1.0f, 0.001f, 1.0f, 0.0f),
                floatParam ("toneR", "Right Tone", -1.0f, 1.0f, 0.001f, 1.0f, 0.0f),
                floatParam ("mixL", "Left Dry Wet", 0.0f, 1.0f, 0.0001f, 1.0f, 0.5f),
                floatParam ("mixR", "Right Dry Wet", 0.0f, 1.0f, 0.0001f, 1.0f, 0.5f),
                boolParam ("bypassL", "Bypass Left Delay", false),
                boolParam ("bypassR", "Bypass Right Delay", false),
                boolParam ("linkTime", "Link Delay", false),
                boolParam ("linkFeedback", "Link Feedback", false),
                boolParam ("linkTone", "Link Tone", false),
                boolParam ("linkMix", "Link Mix", false),
                boolParam ("bucketBrigade", "Bucket Brigade", false),
                boolParam ("freeze", "Freeze", false),
                boolParam ("pingPong", "Ping Pong", false),
                floatParam ("delaySlew", "Delay Slew", 0.0f, 1.0f, 0.001f, 1.0f, 0.08f),
                floatParam ("smoothing", "Smoothing", 0.0f, 1.0f, 0.001f, 1.0f, 0.12f),
                floatParam ("stereoSpread", "Stereo Spread", -1.0f, 1.0f, 0.001f, 1.0f, 0.0f),
                floatParam ("crossfeed", "Crossfeed", 0.0f, 1.0f, 0.001f, 1.0f, 0.0f),
                floatParam ("smear", "Smear", 0.0f, 1.0f, 0.001f, 1.0f, 0.0f),
                choiceParam ("bbdStages", "BBD Stages", toStringArray (bbdStagesChoices), bbdStages1024),
                floatParam ("bbdAge", "BBD Age", 0.0f, 1.0f, 0.001f, 1.0f, 0.35f),
                floatParam ("clockRate", "Clock Rate", 0.0f, 1.0f, 0.001f, 1.0f, 0.22f),
                floatParam ("clockInstability", "Clock Instability", 0.0f, 1.0f, 0.001f, 1.0f, 0.15f),
                floatParam ("bucketLoss", "Bucket Loss", 0.0f, 1.0f, 0.001f, 1.0f, 0.0f),
                floatParam ("noise", "Noise", 0.0f, 1.0f, 0.001f, 1.0f, 0.0f),
                floatParam ("saturation", "Saturation", 0.0f, 1.0f, 0.001f, 1.0f, 0.0f),
                choiceParam ("toneMode", "Tone Placement", toStringArray (toneModeChoices), toneModeFeedback),
                floatParam ("resonance", "Tone Resonance", 0.0f, 1.0f, 0.001f, 1.0f, 0.0f),
                floatParam ("repeatPitch", "Repeat Pitch", -24.0f, 24.0f, 0.01f, 1.0f, 0.0f),
                floatParam ("pitchWindow", "Pitch Window", 0.0f, 48.0f, 0.01f, 1.0f, 12.0f),
                choiceParam ("pitchWindowMode", "Pitch Window Mode", toStringArray (pitchWindowModeChoices), pitchWindowClamp),
                floatParam ("pitchWindowMs", "Pitch Grain Window", 8.0f, 120.0f, 0.1f, 0.4f, 36.0f),
                boolParam ("gateEnabled", "Gate Enabled", false),
                choiceParam ("gateMode", "Gate Mode", { "Repeats", "Time" }, gateModeRepeats),
                std::make_unique<juce::AudioParameterInt> (pid ("gateRepeats"), "Gate Repeats", 1, 32, 8),
                floatParam ("gateTime", "Gate Time", 10.0f, 30000.0f, 1.0f, 0.35f, 4000.0f),
                floatParam ("gateHold", "Gate Hold", 0.0f, 5000.0f, 1.0f, 0.4f, 0.0f),
                floatParam ("gateRelease", "Gate Release", 1.0f, 5000.0f, 1.0f, 0.4f, 50.0f),
                floatParam ("spin", "Spin", 0.0f, 1.0f, 0.001f, 1.0f, 0.0f),
                floatParam ("wow", "Wow", 0.0f, 1.0f, 0.001f, 1.0f, 0.0f),
                floatParam ("flutter", "Flutter", 0.0f, 1.0f, 0.001f, 1.0f, 0.0f),
                floatParam ("drift", "Drift", 0.0f, 1.0f, 0.001f, 1.0f, 0.0f),
                floatParam ("fadeIn", "Fade In", 0.0f, 5000.0f, 1.0f, 0.4f, 0.0f),
                floatParam ("fadeOut", "Fade Out", 0.0f, 5000.0f, 1.0f, 0.4f, 0.0f),
                floatParam ("duck", "Duck", 0.0f, 1.0f, 0.001f, 1.0f, 0.0f),
                floatParam ("falloffCurve", "Delay Falloff Curve", -1.0f, 1.0f, 0.001f, 1.0f, 0.0f, 2),
                choiceParam ("timeChangeMode", "Delay Time Change", toStringArray (timeChangeModeChoices), timeChangeJump));

    // These are separate add calls, so the two sync divisions come after timeChangeMode in host
    // order. The left default is 1/4 (index 9) and the right is 1/8 (index 6).
    layout.add (choiceParam ("syncDivL", "Left Sync Division", toStringArray (syncDivisionChoices), syncDiv1_4));
    layout.add (choiceParam ("syncDivR", "Right Sync Division", toStringArray (syncDivisionChoices), syncDiv1_8));
}

void addLfo (Layout& layout, int index)
{
    using P = TovraniAudioProcessor;
    // The id and name lambdas capture the zero-based index, but names show index + 1, so index 0
    // is "LFO 1".
    const auto id = [index] (const char* suffix) { return P::lfoID (index, suffix); };
    const auto name = [index] (const char* text) { return "LFO " + juce::String (index + 1) + text; };

    // Unipolar defaults to true for every LFO except index 1, so LFO 2 starts bipolar. Sync and
    // playback sync start on. Each LFO's SmoothRandom parameter is not added here;
    // createParameterLayout appends it after every other group.
    layout.add (choiceParam (id ("Wave"), name (" Wave"), toStringArray (lfoWaveChoices), lfoWaveSine),
                floatParam (id ("Rate"), name (" Rate"), 0.01f, 20.0f, 0.001f, 0.18690357f, 0.5f),
                boolParam (id ("Sync"), name (" Sync"), true),
                choiceParam (id ("Division"), name (" Division"), toStringArray (lfoDivisionChoices), lfoDiv1_1),
                boolParam (id ("PlaySync"), name (" Playback Sync"), true),
                floatParam (id ("Phase"), name (" Phase"), 0.0f, 360.0f, 1.0f, 1.0f, 0.0f),
                boolParam (id ("Unipolar"), name (" Unipolar"), index != 1),
                boolParam (id ("Retrigger"), name (" Retrigger"), false),
                floatParam (id ("Fade"), name (" Fade In"), 0.0f, 10.0f, 0.01f, 0.30102998f, 0.0f),
                floatParam (id ("Offset"), name (" Offset"), -100.0f, 100.0f, 0.1f, 1.0f, 0.0f));
}

void addWander (Layout& layout, int index)
{
    using P = TovraniAudioProcessor;
    const auto id = [index] (const char* suffix) { return P::wanderID (index, suffix); };
    const auto name = [index] (const char* text) { return "Wander " + juce::String (index + 1) + text; };

    // The default period is wanderPeriod2Bars (index 6, eight beats). Range starts at its maximum
    // of 100, and unlike the LFOs every wander starts unipolar.
    layout.add (floatParam (id ("Rate"), name (" Rate"), 0.005f, 2.0f, 0.001f, 0.21126667f, 0.08f),
                boolParam (id ("Sync"), name (" Sync"), false),
                choiceParam (id ("Division"), name (" Period"), toStringArray (wanderPeriodChoices), wanderPeriod2Bars),
                floatParam (id ("Feel"), name (" Feel"), 0.0f, 100.0f, 0.1f, 1.0f, 50.0f),
                floatParam (id ("Smooth"), name (" Smooth"), 0.0f, 100.0f, 0.1f, 1.0f, 80.0f),
                floatParam (id ("Range"), name (" Range"), 0.0f, 100.0f, 0.1f, 1.0f, 100.0f),
                boolParam (id ("Unipolar"), name (" Unipolar"), true),
                boolParam (id ("Retrigger"), name (" Retrigger"), false),
                floatParam (id ("Offset"), name (" Offset"), -100.0f, 100.0f, 0.1f, 1.0f, 0.0f));
}

void addSequencer (Layout& layout, int index)
{
    using P = TovraniAudioProcessor;
    const auto id = [index] (const juce::String& suffix) { return P::seqID (index, suffix); };
    const auto name = [index] (const juce::String& text) { return "SEQ " + juce::String (index + 1) + text; };

    // Bipolar defaults to true only for index 1 (SEQ 2). The AutoRandom switch is appended later
    // by createParameterLayout.
    layout.add (choiceParam (id ("Division"), name (" Step Rate"), toStringArray (seqStepRateChoices), seqRate1_16),
                boolParam (id ("Bipolar"), name (" Bipolar"), index == 1),
                boolParam (id ("Retrigger"), name (" Note Retrigger"), false),
                boolParam (id ("PlaySync"), name (" Sync Play"), true),
                floatParam (id ("Slew"), name (" Slew"), 0.0f, 100.0f, 0.1f, 1.0f, 8.0f));

    // Both sequencers start on a rising staircase; SEQ 2's is shifted by three steps.
    for (int k = 1; k <= numSequencerSteps; ++k)
    {
        // The value climbs in sevenths and wraps every eight steps, so 16 steps make two ramps.
        // For SEQ 1, k = 1 gives 0, k = 8 gives 1 and k = 9 gives 0 again. For SEQ 2, k = 1 gives
        // 3/7, and k = 6 wraps to 0.
        const auto defaultValue = (float) ((k - 1 + 3 * index) % 8) / 7.0f;
        // IDs are zero-padded to two digits ("Step01".."Step16") while display names are not
        // ("Step 1").
        layout.add (floatParam (id ("Step" + juce::String (k).paddedLeft ('0', 2)),
                                name (" Step " + juce::String (k)),
                                0.0f, 1.0f, 0.001f, 1.0f, defaultValue));
    }
}

void addModLane (Layout& layout, int index)
{
    using P = TovraniAudioProcessor;
    const auto id = [index] (const char* suffix) { return P::modID (index, suffix); };
    const auto name = [index] (const char* text) { return "Mod " + juce::String (index + 1) + text; };

    // Index 0 of both the source and destination tables is "Off", so a new lane does nothing even
    // once enabled, and its depth also starts at 0.
    layout.add (boolParam (id ("Enabled"), name (" Enabled"), false),
                choiceParam (id ("Source"), name (" Source"), toStringArray (modSourceChoices), 0),
                choiceParam (id ("Destination"), name (" Destination"), toStringArray (modDestinationChoices), 0),
                floatParam (id ("Depth"), name (" Depth"), -100.0f, 100.0f, 0.1f, 1.0f, 0.0f));
}
} // namespace

// The groups run top-level, LFOs, wanders, sequencers, then modulation lanes, each repeated group
// in index order. Parameters added after that always follow the groups.
juce::AudioProcessorValueTreeState::ParameterLayout TovraniAudioProcessor::createParameterLayout()
{
    // The order here is the host's parameter order and must never change.
    Layout layout;

    addTopLevel (layout);

    // The loop counts come from ParameterTables.h: 4 LFOs, 4 wanders, 2 sequencers and 16 lanes.
    for (int i = 0; i < numLfos; ++i)
        addLfo (layout, i);

    for (int i = 0; i < numWanders; ++i)
        addWander (layout, i);

    for (int i = 0; i < numSequencers; ++i)
        addSequencer (layout, i);

    for (int i = 0; i < numModLanes; ++i)
        addModLane (layout, i);

    // Parameters added after the first release go at the end, so host indices stay put.
    for (int i = 0; i < numLfos; ++i)
        layout.add (floatParam (lfoID (i, "SmoothRandom"), "LFO " + juce::String (i + 1) + " Smooth Random",
                                0.0f, 100.0f, 0.1f, 1.0f, 0.0f));

    // The level ranges are in the same units as their defaults of 0. The two limiter thresholds
    // stop at -0.3 rather than 0, and limiterThreshold defaults to that top value.
    layout.add (floatParam ("inputLevel", "Input Level", -60.0f, 12.0f, 0.1f, 1.0f, 0.0f),
                floatParam ("outputLevel", "Output Level", -60.0f, 12.0f, 0.1f, 1.0f, 0.0f),
                floatParam ("limiterThreshold", "Limiter Threshold", -24.0f, -0.3f, 0.1f, 1.0f, -0.3f),
                floatParam ("diffusion", "Diffusion", 0.0f, 1.0f, 0.001f, 1.0f, 0.0f),
                floatParam ("bbdCompander", "BBD Compander", 0.0f, 1.0f, 0.001f, 1.0f, 0.0f),
                floatParam ("bbdLimiter", "BBD Limiter", -24.0f, -0.3f, 0.1f, 1.0f, -6.0f));

    // The AutoRandom switches come last, after the level and BBD extras, so they sit apart from
    // each sequencer's other parameters.
    for (int i = 0; i < numSequencers; ++i)
        layout.add (boolParam (seqID (i, "AutoRandom"), "SEQ " + juce::String (i + 1) + " Auto Randomise", false));

    return layout;
}
