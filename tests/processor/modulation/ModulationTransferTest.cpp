/*
 * Tests transferModulationSource, which copies or swaps one modulation source's settings onto
 * another. The helpers turn a global source index into parameter identifiers: indices below
 * sourceWander1 are LFOs, those below sourceSeq1 are Wanders, and the rest are sequencers, each
 * kind with its own suffix list. Each test sets values and calls settle so the undo history starts
 * empty. It then snapshots every normalised value, runs the transfer, checks which parameters
 * moved, and requires one undo step named after the transfer to restore everything. Invalid pairs
 * must change nothing, same-kind pairs move every parameter, and pairs of different kinds move
 * only the target's timing.
 */
#include <gtest/gtest.h>

#include "ModulationTestSupport.h"

#include <vector>

namespace
{
// The branch order relies on source indices running LFOs, then Wanders, then sequencers. The
// subtraction turns a global index into an index within its kind, so sourceWander1 + 2 becomes
// wanderID (2, suffix).
juce::String sourceID (int source, const juce::String& suffix)
{
    if (source < sourceWander1) return TovraniAudioProcessor::lfoID (source, suffix);
    if (source < sourceSeq1)    return TovraniAudioProcessor::wanderID (source - sourceWander1, suffix);
    return TovraniAudioProcessor::seqID (source - sourceSeq1, suffix);
}

// Lists every suffix that a same-kind transfer must move, so tests can build each source's full
// identifier set.
juce::StringArray suffixesOf (int source)
{
    juce::StringArray suffixes;

    if (source < sourceWander1)
        for (const auto* s : lfoParamSuffixes) suffixes.add (s);
    else if (source < sourceSeq1)
        for (const auto* s : wanderParamSuffixes) suffixes.add (s);
    else
    {
        for (const auto* s : seqParamSuffixes) suffixes.add (s);
        // Sequencer step parameters are not in seqParamSuffixes, so they are appended with a
        // two-digit, zero-padded number: step 1 becomes "Step01" and step 12 becomes "Step12".
        for (int k = 1; k <= numSequencerSteps; ++k) suffixes.add ("Step" + juce::String (k).paddedLeft ('0', 2));
    }

    return suffixes;
}

float normalised (TovraniAudioProcessor& processor, const juce::String& id)
{
    return processor.apvts.getParameter (id)->getValue();
}

// Gives every parameter of a source its own value, different from the other source's.
void scatter (TovraniAudioProcessor& processor, int source, juce::Random& random)
{
    for (const auto& suffix : suffixesOf (source))
    {
        auto* parameter = processor.apvts.getParameter (sourceID (source, suffix));
        // The round trip through the plain value snaps the random draw onto the parameter's legal
        // grid. Because of this, getValue later returns exactly what was written, and comparisons
        // against the snapshot are exact.
        const auto legal = parameter->convertTo0to1 (parameter->convertFrom0to1 (random.nextFloat()));
        parameter->setValueNotifyingHost (legal);
    }
}

// Requires the newest undo step to carry the transfer's name and a single undo to bring every
// parameter back to the snapshot. It then requires the history to be empty, which proves the
// transfer was recorded as exactly one transaction after settle cleared it.
void expectOneUndoStepRestores (TovraniAudioProcessor& processor, const std::map<juce::String, float>& before,
                                const juce::String& name)
{
    EXPECT_EQ (processor.undoManager.getUndoDescription(), name);
    ASSERT_TRUE (processor.undoManager.undo());
    // As in settle, copyState runs before the values are read, so both snapshots are taken the
    // same way.
    processor.apvts.copyState();
    const auto after = normalisedValues (processor);
    for (const auto& id : changedParameters (before, after))
        ADD_FAILURE() << name << " not restored: " << id << " " << before.at (id) << " -> " << after.at (id);
    EXPECT_FALSE (processor.undoManager.canUndo()) << name;
}
} // namespace

TEST (ModulationTransfer, InvalidPairsChangeNothing)
{
    struct Case { int from; int to; };
    // The pairs cover equal indices, -1 on either side, and indices of 10 and above. The test
    // requires every one of them to be refused.
    const Case cases[] { { 2, 2 }, { 9, 9 }, { 10, 1 }, { -1, 3 }, { 3, -1 }, { 0, 10 }, { 13, 12 } };

    auto processor = makeProcessor();
    juce::Random random (2);

    // Scattering every editable source means that any accidental copy between them would show up
    // as a changed value.
    for (int source = 0; source < numEditableSources; ++source)
        scatter (*processor, source, random);

    settle (*processor);
    const auto before = normalisedValues (*processor);

    for (const auto& c : cases)
    {
        // Both copy and swap are tried for each pair, and neither may leave an undo step, even an
        // empty one.
        for (const bool swap : { false, true })
        {
            processor->transferModulationSource (c.from, c.to, swap);
            processor->apvts.copyState();
            EXPECT_FALSE (processor->undoManager.canUndo()) << c.from << " " << c.to;
        }
    }

    EXPECT_TRUE (changedParameters (before, normalisedValues (*processor)).isEmpty());
}

TEST (ModulationTransfer, SameKindCopiesOrSwapsEveryParameterInOneUndoStep)
{
    struct Case { int from; int to; bool swap; const char* name; };

    const Case cases[] {
        { sourceLfo1,    sourceLfo2,    false, "Copy LFO 1 to LFO 2" },
        { sourceLfo3,    sourceLfo1,    true,  "Swap LFO 3 and LFO 1" },
        { sourceWander1, sourceWander4, false, "Copy Wander 1 to Wander 4" },
        { sourceWander2, sourceWander4, true,  "Swap Wander 2 and Wander 4" },
        { sourceSeq1,    sourceSeq2,    false, "Copy SEQ 1 to SEQ 2" },
        { sourceSeq2,    sourceSeq1,    true,  "Swap SEQ 2 and SEQ 1" },
    };

    for (const auto& c : cases)
    {
        auto processor = makeProcessor();
        // Seeding from the pair makes each case reproducible and gives it different values from
        // the other cases.
        juce::Random random (c.from * 31 + c.to);
        scatter (*processor, c.from, random);
        // Both sources draw from one generator in sequence, so source and target start with
        // different values and a copy is visible.
        scatter (*processor, c.to, random);

        // A sequencer's AutoRandom switch stays with its sequencer; lanes keep their sources.
        setPlain (*processor, "seq1AutoRandom", 1.0f);
        // Lane 0 points at the transfer's source. Its parameters are not in expectedChanges, so
        // the check at the end fails if the transfer rewrites the lane.
        setLane (*processor, 0, c.from, targetWow, 50.0f);
        settle (*processor);
        const auto before = normalisedValues (*processor);

        processor->transferModulationSource (c.from, c.to, c.swap);

        // Only the source's suffixes are needed, because source and target are of the same kind
        // and share one suffix list.
        const auto suffixes = suffixesOf (c.from);
        juce::StringArray expectedChanges;

        for (const auto& suffix : suffixes)
        {
            const auto fromID = sourceID (c.from, suffix);
            const auto toID = sourceID (c.to, suffix);
            EXPECT_FLOAT_EQ (normalised (*processor, toID), before.at (fromID)) << c.name << " " << suffix;
            // After a copy the source keeps its own value. After a swap it holds the target's old
            // value.
            EXPECT_FLOAT_EQ (normalised (*processor, fromID), c.swap ? before.at (toID) : before.at (fromID))
                << c.name << " " << suffix;
            expectedChanges.add (toID);

            if (c.swap)
                expectedChanges.add (fromID);
        }

        // Any change outside the expected set fails, for example seq1AutoRandom or a lane-0
        // parameter.
        for (const auto& id : changedParameters (before, normalisedValues (*processor)))
            EXPECT_TRUE (expectedChanges.contains (id)) << c.name << " changed " << id;

        expectOneUndoStepRestores (*processor, before, c.name);
    }
}

TEST (ModulationTransfer, AcrossKindsCopiesOnlyTheTiming)
{
    using Values = std::vector<std::pair<const char*, float>>;

    struct Case
    {
        int from, to;
        bool swap;
        Values setup;    // plain values before the transfer
        Values expected; // plain values after it
        const char* name;
    };

    // Traced from the expectations. LFO 1 synced at 1/16 gives SEQ 1 seqRate1_16; Unipolar 1
    // becomes Bipolar 0; Retrigger and PlaySync carry over. An unsynced LFO 2 leaves seq2Division
    // at 1/32. SEQ 2 turns wander3Sync on but leaves its rate, division and offset as they were.
    // An unsynced LFO 3 at rate 10 leaves wander2Rate at 2. SEQ 1 at 1/4T gives lfo1Division
    // lfoDiv1_4T with Sync on.
    const Case cases[] {
        { sourceLfo1, sourceSeq1, false,
          { { "lfo1Sync", 1 }, { "lfo1Division", lfoDiv1_16 }, { "lfo1Unipolar", 1 }, { "lfo1Retrigger", 1 },
            { "lfo1PlaySync", 0 }, { "seq1Division", seqRate1_4 }, { "seq1Bipolar", 1 }, { "seq1PlaySync", 1 } },
          { { "seq1Division", seqRate1_16 }, { "seq1Bipolar", 0 }, { "seq1Retrigger", 1 }, { "seq1PlaySync", 0 } },
          "Copy LFO 1 timing to SEQ 1" },
        { sourceLfo2, sourceSeq2, false,
          { { "lfo2Sync", 0 }, { "lfo2Division", lfoDiv1_8 }, { "lfo2Unipolar", 0 }, { "lfo2Retrigger", 1 },
            { "lfo2PlaySync", 0 }, { "seq2Division", seqRate1_32 }, { "seq2Bipolar", 0 } },
          { { "seq2Division", seqRate1_32 }, { "seq2Bipolar", 1 }, { "seq2Retrigger", 1 }, { "seq2PlaySync", 0 } },
          "Copy LFO 2 timing to SEQ 2" },
        { sourceSeq2, sourceWander3, false,
          { { "seq2Division", seqRate1_8T }, { "seq2Bipolar", 1 }, { "seq2Retrigger", 1 }, { "wander3Sync", 0 },
            { "wander3Rate", 0.3f }, { "wander3Division", wanderPeriod4Bars }, { "wander3Unipolar", 1 },
            { "wander3Offset", 12 } },
          { { "wander3Sync", 1 }, { "wander3Rate", 0.3f }, { "wander3Division", wanderPeriod4Bars },
            { "wander3Unipolar", 0 }, { "wander3Retrigger", 1 }, { "wander3Offset", 12 } },
          "Copy SEQ 2 timing to Wander 3" },
        { sourceWander1, sourceLfo4, false,
          { { "wander1Sync", 1 }, { "wander1Division", wanderPeriod1Bar }, { "wander1Rate", 1.5f },
            { "wander1Unipolar", 0 }, { "wander1Offset", -20 } },
          { { "lfo4Sync", 1 }, { "lfo4Division", lfoDiv1_1 }, { "lfo4Rate", 1.5f }, { "lfo4Unipolar", 0 },
            { "lfo4Offset", -20 } },
          "Copy Wander 1 timing to LFO 4" },
        { sourceLfo3, sourceWander2, true,
          { { "lfo3Sync", 0 }, { "lfo3Rate", 10 }, { "lfo3Division", lfoDiv6Bars }, { "lfo3Offset", 40 },
            { "wander2Division", wanderPeriod1_8 } },
          { { "wander2Sync", 0 }, { "wander2Rate", 2 }, { "wander2Division", wanderPeriod1_8 }, { "wander2Offset", 40 } },
          "Copy LFO 3 timing to Wander 2" },
        { sourceSeq1, sourceLfo1, true,
          { { "seq1Division", seqRate1_4T }, { "seq1PlaySync", 0 }, { "lfo1Sync", 0 }, { "lfo1Rate", 3 } },
          { { "lfo1Sync", 1 }, { "lfo1Division", lfoDiv1_4T }, { "lfo1Rate", 3 }, { "lfo1PlaySync", 0 } },
          "Copy SEQ 1 timing to LFO 1" },
    };

    // Each case uses a fresh processor, so the values left by one case cannot satisfy or break the
    // next.
    for (const auto& c : cases)
    {
        auto processor = makeProcessor();

        for (const auto& [id, value] : c.setup)
            setPlain (*processor, id, value);

        settle (*processor);
        const auto before = normalisedValues (*processor);

        processor->transferModulationSource (c.from, c.to, c.swap);

        for (const auto& [id, value] : c.expected)
            EXPECT_NEAR (plainValue (*processor, id), value, 1.0e-3f) << c.name << " " << id;

        // Only the target's timing moves; the source stays as it was, even with swap set.
        const juce::StringArray neverCopied { "Wave", "Phase", "Fade", "SmoothRandom", "Feel", "Smooth", "Range",
                                              "Slew", "AutoRandom" };

        for (const auto& id : changedParameters (before, normalisedValues (*processor)))
        {
            // sourceID with an empty suffix gives the target's prefix, for example "wander2". Any
            // changed identifier outside the target therefore fails, and with swap set this also
            // covers the source.
            EXPECT_TRUE (id.startsWith (sourceID (c.to, {}))) << c.name << " changed " << id;
            // Step values never move between kinds, even when the target is a sequencer.
            EXPECT_FALSE (id.contains ("Step")) << c.name << " changed " << id;

            for (const auto& suffix : neverCopied)
                EXPECT_FALSE (id.endsWith (suffix)) << c.name << " changed " << id;
        }

        expectOneUndoStepRestores (*processor, before, c.name);
    }
}
