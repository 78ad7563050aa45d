/*
 * Checks how the processor's parameters are reached and written. The ID builders join a prefix, a
 * one-based index and a suffix, and the pointer records must point at the tree's live values.
 * setParameterPlain clamps its input and wraps each real change in one begin, change and end
 * gesture. It skips values already set, non-finite values and unknown IDs, and joins whatever undo
 * transaction is open. GestureCounter observes a single parameter for as long as it lives.
 */
#include <gtest/gtest.h>

#include "support/ProcessorFixture.h"

#include <limits>

namespace
{
// Counts the begin/end gestures and value notifications a parameter sends to the host.
struct GestureCounter : juce::AudioProcessorParameter::Listener
{
    // Registers on construction and unregisters in the destructor, so counts cover only the
    // counter's lifetime. It must not outlive the parameter.
    explicit GestureCounter (juce::AudioProcessorParameter& p) : parameter (p) { parameter.addListener (this); }
    ~GestureCounter() override { parameter.removeListener (this); }

    void parameterValueChanged (int, float) override { ++changes; }
    // The conditional picks which counter to increment by reference.
    void parameterGestureChanged (int, bool starting) override { ++(starting ? begins : ends); }

    juce::AudioProcessorParameter& parameter;
    int begins = 0, ends = 0, changes = 0;
};
} // namespace

TEST (ParameterAccess, IdentifierBuilders)
{
    using P = TovraniAudioProcessor;
    // The number written is the index plus one, e.g. 15 becomes mod16.
    EXPECT_EQ (P::lfoID (0, "Rate"), "lfo1Rate");
    EXPECT_EQ (P::modID (15, "Depth"), "mod16Depth");
    EXPECT_EQ (P::modID (8, "Depth"), "mod9Depth");
    EXPECT_EQ (P::seqID (1, "Step07"), "seq2Step07");
    EXPECT_EQ (P::seqID (0, "AutoRandom"), "seq1AutoRandom");
    EXPECT_EQ (P::wanderID (3, "Feel"), "wander4Feel");
    // Indices are not clamped: -1 gives lfo0 and -3 gives lfo-2.
    EXPECT_EQ (P::lfoID (-1, "Rate"), "lfo0Rate");
    EXPECT_EQ (P::lfoID (-3, "Rate"), "lfo-2Rate");

    // Sources 0 to 3 are LFO 1 to 4, 4 to 7 are Wander 1 to 4, and 8 is SEQ 1. Anything above 8
    // gives SEQ 2, and anything below 0 gives LFO 1.
    const std::pair<int, const char*> names[] = {
        { -1, "LFO 1" }, { 0, "LFO 1" }, { 3, "LFO 4" }, { 4, "Wander 1" }, { 7, "Wander 4" },
        { 8, "SEQ 1" }, { 9, "SEQ 2" }, { 13, "SEQ 2" }, { 1000, "SEQ 2" },
    };
    for (const auto& [source, name] : names)
        EXPECT_EQ (P::sourceDisplayName (source), name) << source;
}

TEST (ParameterAccess, PointerRecordsReachTheLiveValues)
{
    auto p = makeProcessor();

    EXPECT_EQ (p->mainParams.timingMode, p->apvts.getRawParameterValue ("timingMode"));
    EXPECT_EQ (p->mainParams.bbdLimiter, p->apvts.getRawParameterValue ("bbdLimiter"));
    EXPECT_EQ (p->mainParams.syncDivR, p->apvts.getParameter ("syncDivR"));
    EXPECT_EQ (p->lfoParams[3].smoothRandom, p->apvts.getRawParameterValue ("lfo4SmoothRandom"));
    EXPECT_EQ (p->wanderParams[2].offset, p->apvts.getRawParameterValue ("wander3Offset"));
    EXPECT_EQ (p->seqParams[1].autoRandom, p->apvts.getRawParameterValue ("seq2AutoRandom"));
    // Steps are zero-based in the record and one-based in the ID: steps[15] is seq2Step16.
    EXPECT_EQ (p->seqParams[1].steps[15], p->apvts.getRawParameterValue ("seq2Step16"));
    EXPECT_EQ (p->modLaneParams[15].depth, p->apvts.getRawParameterValue ("mod16Depth"));

    // No field of any record is left null.
    const auto allSet = [] (const auto& record)
    {
        // Reads the record as a run of pointer-sized slots, sizeof(record) / sizeof(void*) of
        // them, and fails on the first null.
        const auto* fields = reinterpret_cast<const void* const*> (&record);
        for (size_t i = 0; i < sizeof (record) / sizeof (void*); ++i)
            if (fields[i] == nullptr)
                return false;
        return true;
    };

    EXPECT_TRUE (allSet (p->mainParams));
    for (auto& r : p->lfoParams) EXPECT_TRUE (allSet (r));
    for (auto& r : p->wanderParams) EXPECT_TRUE (allSet (r));
    for (auto& r : p->seqParams) EXPECT_TRUE (allSet (r));
    for (auto& r : p->modLaneParams) EXPECT_TRUE (allSet (r));

    // A write through setParameterPlain is visible through the record's pointer.
    p->setParameterPlain ("wander3Offset", 42.0f);
    EXPECT_FLOAT_EQ (p->wanderParams[2].offset->load(), 42.0f);
}

TEST (ParameterAccess, SetParameterPlainClampsAndMakesOneGesture)
{
    auto p = makeProcessor();
    auto* delay = p->apvts.getParameter ("delayL");

    struct Case { float plain; float normalised; float stored; };
    // Out-of-range input clamps: 20000 ms maps to normalised 1 and stores 8000, and -5 maps to 0
    // and stores 0.05. 1000 lies inside the range.
    const Case cases[] = { { 20000.0f, 1.0f, 8000.0f }, { -5.0f, 0.0f, 0.05f }, { 1000.0f, delay->convertTo0to1 (1000.0f), 1000.0f } };

    for (const auto& c : cases)
    {
        // Built inside the loop, so the counts are per case.
        GestureCounter counter (*delay);
        p->setParameterPlain ("delayL", c.plain);
        EXPECT_FLOAT_EQ (delay->getValue(), c.normalised) << c.plain;
        EXPECT_NEAR (plainValue (*p, "delayL"), c.stored, 0.01f) << c.plain;
        EXPECT_EQ (counter.begins, 1);
        EXPECT_EQ (counter.ends, 1);
        EXPECT_EQ (counter.changes, 1);
    }
}

TEST (ParameterAccess, SetParameterPlainIgnoresNoOpsUnknownIdsAndNonFiniteValues)
{
    auto p = makeProcessor();
    auto* feedback = p->apvts.getParameter ("feedbackL");
    GestureCounter counter (*feedback);

    // 0.46 is feedbackL's default, so this call and the three after it must send nothing and leave
    // the value unchanged.
    p->setParameterPlain ("feedbackL", 0.46f);                       // already the value
    p->setParameterPlain ("feedbackL", std::numeric_limits<float>::quiet_NaN());
    p->setParameterPlain ("feedbackL", std::numeric_limits<float>::infinity());
    p->setParameterPlain ("noSuchParameter", 0.3f);
    EXPECT_EQ (counter.begins + counter.ends + counter.changes, 0);
    EXPECT_FLOAT_EQ (plainValue (*p, "feedbackL"), 0.46f);

    p->setParameterPlain ("feedbackL", 0.7f);
    // The repeat of 0.7 is a no-op, so begins and changes stay at 1.
    p->setParameterPlain ("feedbackL", 0.7f);
    EXPECT_EQ (counter.begins, 1);
    EXPECT_EQ (counter.changes, 1);
}

TEST (ParameterAccess, SetParameterPlainJoinsTheOpenUndoTransaction)
{
    auto p = makeProcessor();

    p->undoManager.beginNewTransaction ("Test change");
    p->setParameterPlain ("mixL", 0.9f);
    p->setParameterPlain ("toneR", -0.5f);
    // Flushes both values into the tree so they are recorded in the open transaction before the
    // undo.
    p->apvts.copyState();

    EXPECT_EQ (p->undoManager.getUndoDescription(), "Test change");
    ASSERT_TRUE (p->undoManager.undo());
    // One undo restores both values to their defaults: 0.5 for mixL and 0 for toneR.
    EXPECT_FLOAT_EQ (plainValue (*p, "mixL"), 0.5f);
    EXPECT_FLOAT_EQ (plainValue (*p, "toneR"), 0.0f);
}
