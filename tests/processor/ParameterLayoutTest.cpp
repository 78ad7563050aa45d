/*
 * Checks the parameter layout a host sees. That covers the count and host order of all parameters,
 * unique IDs, version hints, empty labels and the count of each parameter type. It also pins float
 * ranges, names and defaults, choice defaults and texts, the clamping of plain values, and the
 * conversion of sync divisions to milliseconds. The layout tests share one pattern: build a
 * processor, then compare it against tables of expected values.
 */
#include <gtest/gtest.h>

#include "support/ProcessorFixture.h"

#include <cmath>
#include <set>

namespace
{
juce::String parameterIdAt (TovraniAudioProcessor& p, int index)
{
    // Returns an empty ID when the parameter at that index is not ranged, so a spot check fails
    // with a readable mismatch.
    auto* parameter = dynamic_cast<juce::RangedAudioParameter*> (p.getParameters()[index]);
    return parameter != nullptr ? parameter->getParameterID() : juce::String();
}
} // namespace

TEST (ParameterLayout, HasAllParametersInHostOrder)
{
    auto p = makeProcessor();
    const auto& parameters = p->getParameters();
    // The total is 247. The four type counts below add up to the same number: 130 + 62 + 54 + 1.
    ASSERT_EQ (parameters.size(), 247);

    // The gaps mark block sizes. There are 10 parameters per LFO (53 to 92), 9 per wander (93 to
    // 128) and 21 per sequencer. The 16 modulation lanes take 4 each, 171 to 234.
    const std::pair<int, const char*> spotChecks[] = {
        { 0, "timingMode" },       { 1, "delayL" },          { 23, "bbdStages" },
        { 50, "timeChangeMode" },  { 51, "syncDivL" },       { 52, "syncDivR" },
        { 53, "lfo1Wave" },        { 62, "lfo1Offset" },     { 63, "lfo2Wave" },
        { 92, "lfo4Offset" },      { 93, "wander1Rate" },    { 128, "wander4Offset" },
        { 129, "seq1Division" },   { 134, "seq1Step01" },    { 149, "seq1Step16" },
        { 150, "seq2Division" },   { 170, "seq2Step16" },    { 171, "mod1Enabled" },
        { 174, "mod1Depth" },      { 234, "mod16Depth" },    { 235, "lfo1SmoothRandom" },
        { 238, "lfo4SmoothRandom" }, { 239, "inputLevel" },  { 241, "limiterThreshold" },
        { 242, "diffusion" },      { 244, "bbdLimiter" },    { 245, "seq1AutoRandom" },
        { 246, "seq2AutoRandom" },
    };

    for (const auto& [index, id] : spotChecks)
        EXPECT_EQ (parameterIdAt (*p, index), id) << "host index " << index;

    std::set<juce::String> ids;
    int floats = 0, bools = 0, choices = 0, ints = 0;

    for (auto* parameter : parameters)
    {
        auto* ranged = dynamic_cast<juce::RangedAudioParameter*> (parameter);
        ASSERT_NE (ranged, nullptr);
        EXPECT_TRUE (ids.insert (ranged->getParameterID()).second) << "duplicate " << ranged->getParameterID();
        // Every parameter has version hint 1 except falloffCurve, which has 2.
        EXPECT_EQ (ranged->getVersionHint(), ranged->getParameterID() == "falloffCurve" ? 2 : 1) << ranged->getParameterID();
        EXPECT_TRUE (ranged->getLabel().isEmpty());

        // Each parameter matches exactly one of the four types, so the counts sum to the total.
        floats += dynamic_cast<juce::AudioParameterFloat*> (parameter) != nullptr;
        bools += dynamic_cast<juce::AudioParameterBool*> (parameter) != nullptr;
        choices += dynamic_cast<juce::AudioParameterChoice*> (parameter) != nullptr;
        ints += dynamic_cast<juce::AudioParameterInt*> (parameter) != nullptr;
    }

    EXPECT_EQ (floats, 130);
    EXPECT_EQ (bools, 62);
    EXPECT_EQ (choices, 54);
    EXPECT_EQ (ints, 1);
}

TEST (ParameterLayout, FloatRangesDefaultsAndNames)
{
    // Expected name, range start, end, interval, skew and plain default for each float parameter.
    struct Expected { const char* id; const char* name; float start, end, interval, skew, defaultValue; };

    const Expected table[] = {
        { "delayL", "Left Delay", 0.05f, 8000.0f, 0.01f, 0.35f, 437.5f },
        { "delayR", "Right Delay", 0.05f, 8000.0f, 0.01f, 0.35f, 661.3f },
        { "feedbackL", "Left Feedback", 0.0f, 0.985f, 0.0001f, 1.0f, 0.46f },
        { "toneR", "Right Tone", -1.0f, 1.0f, 0.001f, 1.0f, 0.0f },
        { "mixL", "Left Dry Wet", 0.0f, 1.0f, 0.0001f, 1.0f, 0.5f },
        { "delaySlew", "Delay Slew", 0.0f, 1.0f, 0.001f, 1.0f, 0.08f },
        { "smoothing", "Smoothing", 0.0f, 1.0f, 0.001f, 1.0f, 0.12f },
        { "bbdAge", "BBD Age", 0.0f, 1.0f, 0.001f, 1.0f, 0.35f },
        { "clockRate", "Clock Rate", 0.0f, 1.0f, 0.001f, 1.0f, 0.22f },
        { "clockInstability", "Clock Instability", 0.0f, 1.0f, 0.001f, 1.0f, 0.15f },
        { "repeatPitch", "Repeat Pitch", -24.0f, 24.0f, 0.01f, 1.0f, 0.0f },
        { "pitchWindow", "Pitch Window", 0.0f, 48.0f, 0.01f, 1.0f, 12.0f },
        { "pitchWindowMs", "Pitch Grain Window", 8.0f, 120.0f, 0.1f, 0.4f, 36.0f },
        { "gateTime", "Gate Time", 10.0f, 30000.0f, 1.0f, 0.35f, 4000.0f },
        { "gateHold", "Gate Hold", 0.0f, 5000.0f, 1.0f, 0.4f, 0.0f },
        { "gateRelease", "Gate Release", 1.0f, 5000.0f, 1.0f, 0.4f, 50.0f },
        { "fadeOut", "Fade Out", 0.0f, 5000.0f, 1.0f, 0.4f, 0.0f },
        { "falloffCurve", "Delay Falloff Curve", -1.0f, 1.0f, 0.001f, 1.0f, 0.0f },
        { "inputLevel", "Input Level", -60.0f, 12.0f, 0.1f, 1.0f, 0.0f },
        { "limiterThreshold", "Limiter Threshold", -24.0f, -0.3f, 0.1f, 1.0f, -0.3f },
        { "bbdLimiter", "BBD Limiter", -24.0f, -0.3f, 0.1f, 1.0f, -6.0f },
        { "lfo3Rate", "LFO 3 Rate", 0.01f, 20.0f, 0.001f, 0.18690357f, 0.5f },
        { "lfo1Fade", "LFO 1 Fade In", 0.0f, 10.0f, 0.01f, 0.30102998f, 0.0f },
        { "lfo2Phase", "LFO 2 Phase", 0.0f, 360.0f, 1.0f, 1.0f, 0.0f },
        { "lfo4SmoothRandom", "LFO 4 Smooth Random", 0.0f, 100.0f, 0.1f, 1.0f, 0.0f },
        { "wander2Rate", "Wander 2 Rate", 0.005f, 2.0f, 0.001f, 0.21126667f, 0.08f },
        { "wander4Smooth", "Wander 4 Smooth", 0.0f, 100.0f, 0.1f, 1.0f, 80.0f },
        { "wander1Offset", "Wander 1 Offset", -100.0f, 100.0f, 0.1f, 1.0f, 0.0f },
        { "seq1Slew", "SEQ 1 Slew", 0.0f, 100.0f, 0.1f, 1.0f, 8.0f },
        { "seq1Step09", "SEQ 1 Step 9", 0.0f, 1.0f, 0.001f, 1.0f, 0.0f },
        { "seq1Step08", "SEQ 1 Step 8", 0.0f, 1.0f, 0.001f, 1.0f, 1.0f },
        { "seq2Step01", "SEQ 2 Step 1", 0.0f, 1.0f, 0.001f, 1.0f, 3.0f / 7.0f },
        { "seq2Step06", "SEQ 2 Step 6", 0.0f, 1.0f, 0.001f, 1.0f, 0.0f },
        { "seq2Step16", "SEQ 2 Step 16", 0.0f, 1.0f, 0.001f, 1.0f, 2.0f / 7.0f },
        { "mod10Depth", "Mod 10 Depth", -100.0f, 100.0f, 0.1f, 1.0f, 0.0f },
    };

    auto p = makeProcessor();

    for (const auto& e : table)
    {
        auto* parameter = dynamic_cast<juce::AudioParameterFloat*> (p->apvts.getParameter (e.id));
        ASSERT_NE (parameter, nullptr) << e.id;
        const auto& range = parameter->getNormalisableRange();
        EXPECT_EQ (parameter->getName (100), e.name);
        EXPECT_FLOAT_EQ (range.start, e.start) << e.id;
        EXPECT_FLOAT_EQ (range.end, e.end) << e.id;
        EXPECT_FLOAT_EQ (range.interval, e.interval) << e.id;
        EXPECT_FLOAT_EQ (range.skew, e.skew) << e.id;
        // Every range here is a plain, non-symmetric skew.
        EXPECT_FALSE (range.symmetricSkew) << e.id;
        // The stored default snaps to the parameter's interval.
        EXPECT_NEAR (plainValue (*p, e.id), e.defaultValue, e.interval / 2) << e.id;
    }

    // The default's normalised position follows from the stored skew.
    const auto expected = std::pow ((437.5 - 0.05) / (8000.0 - 0.05), 0.35);
    // Worked: ((437.5 - 0.05) / (8000 - 0.05)) ^ 0.35 is about 0.3616, the delayL default's
    // normalised position.
    EXPECT_NEAR (p->apvts.getParameter ("delayL")->getDefaultValue(), expected, 1.0e-6);
}

TEST (ParameterLayout, SwitchAndChoiceDefaults)
{
    struct Expected { const char* id; float plain; };

    // Choice defaults are indices into the texts checked below. syncDivL 9 is 1/4 and syncDivR 6
    // is 1/8. bbdStages 3 is 1024, lfo1Division 9 is 1/1 and wander3Division 6 is 2 bars.
    const Expected table[] = {
        { "timingMode", 0 }, { "bbdStages", 3 }, { "toneMode", 0 }, { "pitchWindowMode", 0 },
        { "gateMode", 0 }, { "gateRepeats", 8 }, { "timeChangeMode", 1 }, { "syncDivL", 9 },
        { "syncDivR", 6 }, { "lfo1Division", 9 }, { "wander3Division", 6 }, { "seq2Division", 4 },
        { "mod16Source", 0 }, { "mod16Destination", 0 }, { "bypassL", 0 }, { "freeze", 0 },
        { "lfo1Sync", 1 }, { "lfo1PlaySync", 1 }, { "wander1Sync", 0 }, { "seq1PlaySync", 1 },
        { "lfo1Unipolar", 1 }, { "lfo2Unipolar", 0 }, { "lfo3Unipolar", 1 }, { "lfo4Unipolar", 1 },
        { "wander4Unipolar", 1 }, { "seq1Bipolar", 0 }, { "seq2Bipolar", 1 }, { "seq2AutoRandom", 0 },
    };

    auto p = makeProcessor();

    for (const auto& e : table)
        EXPECT_EQ (plainValue (*p, e.id), e.plain) << e.id;
}

TEST (ParameterLayout, ChoiceTextsThatUsersRead)
{
    auto p = makeProcessor();
    const auto choices = [&] (const char* id)
    {
        return dynamic_cast<juce::AudioParameterChoice*> (p->apvts.getParameter (id))->choices;
    };

    EXPECT_EQ (choices ("timingMode"), juce::StringArray ({ "FREE", "SYNC" }));
    EXPECT_EQ (choices ("gateMode"), juce::StringArray ({ "Repeats", "Time" }));
    EXPECT_EQ (choices ("timeChangeMode"), juce::StringArray ({ "Repitch", "Jump", "Fade" }));
    EXPECT_EQ (choices ("toneMode"), juce::StringArray ({ "Feedback", "Wet Output", "Both" }));
    EXPECT_EQ (choices ("pitchWindowMode"), juce::StringArray ({ "Clamp", "Wrap", "Reflect", "Random" }));
    // The order of each list fixes which index a stored value means.
    EXPECT_EQ (choices ("bbdStages").joinIntoString (","), "128,256,512,1024,2048,4096,8192");
    EXPECT_EQ (choices ("lfo1Wave").joinIntoString (","), "Sine,Triangle,Saw Up,Saw Down,Square,S&H,Smooth Random");
    EXPECT_EQ (choices ("syncDivR").joinIntoString (","),
               "1/64,1/64T,1/32,1/32T,1/16,1/16T,1/8,1/8T,1/8D,1/4,1/4T,1/4D,1/2,1/2T,1/2D,1/1,2/1,4/1");
    EXPECT_EQ (choices ("lfo2Division").joinIntoString (","),
               "64 bars,32 bars,24 bars,16 bars,8 bars,6 bars,4 bars,3 bars,2 bars,1/1,1/2,1/4,1/4T,1/8,1/8T,1/16,1/16T,1/32");
    EXPECT_EQ (choices ("wander1Division").joinIntoString (","),
               "1/16,1/8,1/4,1/2,1/1,1 bar,2 bars,4 bars,8 bars,16 bars,32 bars,64 bars");
    EXPECT_EQ (choices ("seq1Division").joinIntoString (","), "1/4,1/4T,1/8,1/8T,1/16,1/16T,1/32");

    const auto sources = choices ("mod1Source");
    // The mod sources run from Off to Input Env, 15 entries in all.
    ASSERT_EQ (sources.size(), 15);
    EXPECT_EQ (sources[0], "Off");
    EXPECT_EQ (sources[14], "Input Env");

    const auto destinations = choices ("mod7Destination");
    // The 32 destinations are Off plus 31 targets. The loop below checks each target against
    // modDestinationChoices.
    ASSERT_EQ (destinations.size(), 32);
    EXPECT_EQ (destinations[0], "Off");
    EXPECT_EQ (destinations[10], "Time Smooth");
    EXPECT_EQ (destinations[16], "Clock Instab.");
    EXPECT_EQ (destinations[31], "Falloff Curve");

    // Every destination names the target that the matrix moves.
    for (int d = 1; d <= 31; ++d)
        EXPECT_EQ (juce::String (modDestinationChoices[(size_t) d]), destinations[d]);
}

TEST (ParameterLayout, PlainValuesAreClampedToTheirRanges)
{
    auto p = makeProcessor();
    // Converts a plain value to normalised and back through the host path, so the range clamps it.
    const auto setNormalisedFromPlain = [&] (const char* id, float plain)
    {
        auto* parameter = p->apvts.getParameter (id);
        parameter->setValueNotifyingHost (parameter->convertTo0to1 (plain));
        return plainValue (*p, id);
    };

    // Above the top of the range, feedback clamps to 0.985.
    EXPECT_FLOAT_EQ (setNormalisedFromPlain ("feedbackL", 1.5f), 0.985f);
    EXPECT_FLOAT_EQ (setNormalisedFromPlain ("gateRepeats", 40.0f), 32.0f);
    // gateRepeats is held between 1 and 32.
    EXPECT_FLOAT_EQ (setNormalisedFromPlain ("gateRepeats", -3.0f), 1.0f);
    EXPECT_FLOAT_EQ (setNormalisedFromPlain ("delayR", 0.0f), 0.05f);
    // syncDivL has 18 choices, so 99 clamps to index 17, which is 4/1.
    EXPECT_FLOAT_EQ (setNormalisedFromPlain ("syncDivL", 99.0f), 17.0f);
}

TEST (ParameterLayout, SyncDivisionMilliseconds)
{
    auto p = makeProcessor();

    struct Case { double bpm; int division; double ms; };
    // ms = 60000 / bpm times the division's beats, e.g. 120 bpm with 1/8D (0.75 beat) gives 375.
    // 19.9 gives 3000 and 500 gives 150, which fits a tempo held between 20 and 400. Divisions -3
    // and 40 clamp to 1/64 and 4/1.
    const Case cases[] = {
        { 120.0, syncDiv1_4, 500.0 },  { 120.0, syncDiv1_8D, 375.0 }, { 120.0, syncDiv1_64T, 500.0 / 24.0 },
        { 19.9, syncDiv1_4, 3000.0 },  { 500.0, syncDiv1_4, 150.0 },  { 400.0, syncDiv4_1, 2400.0 },
        { 60.0, -3, 62.5 },            { 60.0, 40, 16000.0 },         { 90.0, syncDiv1_2T, 60000.0 / 90.0 * 4.0 / 3.0 },
    };

    for (const auto& c : cases)
    {
        // The division length depends on the published tempo stored just before each case.
        p->publishedBpm.store (c.bpm);
        EXPECT_NEAR (p->syncDivisionMilliseconds (c.division), c.ms, 1.0e-9) << c.bpm << " bpm, division " << c.division;
    }

    // The 1/1 and 1 bar wander periods have the same length in beats.
    EXPECT_EQ (wanderPeriodBeats[wanderPeriod1_1], wanderPeriodBeats[wanderPeriod1Bar]);
}
