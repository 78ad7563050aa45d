/*
 * Tests the modulation page's actions through a PanelFixture, mostly with the page open. They
 * cover the lane rule tying Enabled to Source and Destination, Assign and Clear on matrix rows,
 * the LFO and sequencer dice, AUTO randomise, and drag-and-drop transfers. Each action must land
 * as one named undo step. Bad indices must change nothing and spend no draw from the processor's
 * generator. Draws are checked against a juce::Random built from the processor's seed.
 */
#include <gtest/gtest.h>

#include "ModulationTestSupport.h"
#include "editor/modulation/ModulationActions.h"

namespace
{
juce::Random referenceRandom() { return juce::Random (TovraniAudioProcessor::seedFromCode ("TVRN")); }

// Lanes are numbered from 1 here and from 0 in modID, so lane (7, "Source") names the seventh
// lane, shown by matrixRows[6].
juce::String lane (int n, const char* suffix) { return TovraniAudioProcessor::modID (n - 1, suffix); }
} // namespace

// The lane is on exactly while it has both a Source and a Destination, whether the boxes
// move under the user's hand or follow a parameter; UNDO and REDO take the Enabled change
// with the choice that caused it, and the redo step survives the undo.
TEST (LaneRule, FromTheBoxesAndFromParameters)
{
    enum class Via { box, parameter };
    enum class Box { source, target };

    struct Case
    {
        // These are the lane's starting values. newIndex goes to the chosen box's item index or,
        // through a parameter, straight in as the plain value.
        float source, destination, enabled;
        Via via;
        Box box;
        int newIndex;
        float expectedEnabled;
    };

    const Case cases[] {
        { 1, 0, 0, Via::box, Box::target, 5, 1 },
        { 0, 5, 0, Via::box, Box::source, 3, 1 },
        { 1, 5, 1, Via::box, Box::source, 0, 0 },
        { 1, 5, 1, Via::box, Box::target, 0, 0 },
        { 1, 5, 1, Via::box, Box::source, 2, 1 },
        { 1, 0, 0, Via::parameter, Box::target, 31, 1 },
        { 1, 5, 1, Via::parameter, Box::target, 0, 0 },
        { 4, 9, 1, Via::parameter, Box::source, 0, 0 },
        { 0, 0, 1, Via::parameter, Box::source, 3, 0 }, // ticked by hand without both: off at the next change
    };

    for (const auto& c : cases)
    {
        const auto where = testing::Message() << "source " << c.source << " destination " << c.destination
                                              << (c.via == Via::box ? " box " : " parameter ")
                                              << (c.box == Box::source ? "source" : "target") << " -> " << c.newIndex;
        PanelFixture f;
        f.preset ({ { "mod7Source", c.source }, { "mod7Destination", c.destination }, { "mod7Enabled", c.enabled } });
        auto& panel = f.open();
        auto& row = panel.matrixRows[6];
        auto& um = f.processor->undoManager;

        // Box changes notify synchronously, so the rule runs inside the box's handler. Parameter
        // changes open their own transaction first, which the rule's Enabled change must join.
        if (c.via == Via::box)
        {
            (c.box == Box::source ? row.sourceBox : row.targetBox).setSelectedItemIndex (c.newIndex, juce::sendNotificationSync);
        }
        else
        {
            um.beginNewTransaction ("Change");
            f.processor->setParameterPlain (lane (7, c.box == Box::source ? "Source" : "Destination"), (float) c.newIndex);
        }

        f.flush();
        const auto changedSource = f.value (lane (7, "Source"));
        const auto changedDestination = f.value (lane (7, "Destination"));
        EXPECT_EQ (f.value (lane (7, "Enabled")), c.expectedEnabled) << where;
        EXPECT_EQ (row.enableToggle.getToggleState(), c.expectedEnabled > 0.5f) << where;

        // Undo must revert Source, Destination and Enabled together and leave nothing more to
        // undo, so the rule's change is not a separate step.
        ASSERT_TRUE (um.undo()) << where;
        f.flush();
        EXPECT_EQ (f.value (lane (7, "Source")), c.source) << where;
        EXPECT_EQ (f.value (lane (7, "Destination")), c.destination) << where;
        EXPECT_EQ (f.value (lane (7, "Enabled")), c.enabled) << where;
        EXPECT_EQ (row.enableToggle.getToggleState(), c.enabled > 0.5f) << where;
        EXPECT_FALSE (um.canUndo()) << where;

        // Redo must bring back the values recorded after the change, Enabled included.
        ASSERT_TRUE (um.redo()) << where;
        f.flush();
        EXPECT_EQ (f.value (lane (7, "Source")), changedSource) << where;
        EXPECT_EQ (f.value (lane (7, "Destination")), changedDestination) << where;
        EXPECT_EQ (f.value (lane (7, "Enabled")), c.expectedEnabled) << where;
        EXPECT_FALSE (um.canRedo()) << where;
    }
}

// With the page open the lane rule runs inside Assign and Clear: their names survive and
// one UNDO takes the whole action back.
TEST (LaneActions, AssignAndClearAreSingleNamedSteps)
{
    PanelFixture f;
    f.preset ({ { "mod2Destination", 4.0f }, { "mod12Source", 3.0f }, { "mod12Destination", 9.0f },
                { "mod12Enabled", 1.0f }, { "mod12Depth", -40.0f } });
    auto& panel = f.open();
    auto& um = f.processor->undoManager;

    // Drop index 6 assigns Wander 3 and stores source 7, one above the index. Mod 2 already has
    // destination 4, so it turns on.
    panel.matrixRows[1].area.onSourceDropped (6);
    EXPECT_EQ (um.getUndoDescription(), "Assign Wander 3 to Mod 2");
    EXPECT_EQ (f.value ("mod2Source"), 7.0f);
    EXPECT_EQ (f.value ("mod2Enabled"), 1.0f);

    // Enabled even without a Destination.
    panel.matrixRows[2].area.onSourceDropped (9);
    EXPECT_EQ (um.getUndoDescription(), "Assign SEQ 2 to Mod 3");
    EXPECT_EQ (f.value ("mod3Enabled"), 1.0f);
    EXPECT_EQ (f.value ("mod3Destination"), 0.0f);

    // A right click on the enable toggle zeroes Enabled, Source and Destination but keeps Depth at
    // -40.
    panel.matrixRows[11].enableToggle.onRightClick();
    EXPECT_EQ (um.getUndoDescription(), "Clear Mod 12");
    EXPECT_EQ (f.value ("mod12Enabled"), 0.0f);
    EXPECT_EQ (f.value ("mod12Source"), 0.0f);
    EXPECT_EQ (f.value ("mod12Destination"), 0.0f);
    EXPECT_EQ (f.value ("mod12Depth"), -40.0f);
    EXPECT_FALSE (panel.matrixRows[11].enableToggle.getToggleState());

    // Three undos reverse Clear, then the Mod 3 assign, then the Mod 2 assign, one action each.
    um.undo();
    f.flush();
    EXPECT_EQ (f.value ("mod12Enabled"), 1.0f);
    EXPECT_EQ (f.value ("mod12Source"), 3.0f);
    EXPECT_EQ (f.value ("mod12Destination"), 9.0f);
    EXPECT_EQ (f.value ("mod3Enabled"), 1.0f);

    um.undo();
    f.flush();
    EXPECT_EQ (f.value ("mod3Enabled"), 0.0f);
    EXPECT_EQ (f.value ("mod3Source"), 0.0f);

    um.undo();
    f.flush();
    EXPECT_EQ (f.value ("mod2Source"), 0.0f);
    EXPECT_EQ (f.value ("mod2Enabled"), 0.0f);
    EXPECT_FALSE (um.canUndo());
}

// Indices from outside are checked at both ends: nothing changes and no step opens.
TEST (ModulationActions, OutOfRangeIndicesDoNothing)
{
    PanelFixture f;
    const auto before = f.stateXml();
    auto& p = *f.processor;

    // Non-negative bad values are shifted per argument so they land past each range. For example,
    // 4 gives lane 16, and 4 + 6 = 10 for assignSourceToLane's first argument. Negatives go in
    // unchanged.
    for (int bad : { -1, -100, 4, 16, 1000 })
    {
        ModulationActions::randomiseLfo (p, bad);
        ModulationActions::clearLane (p, bad + (bad >= 0 ? 12 : 0));
        ModulationActions::assignSourceToLane (p, bad >= 0 ? bad + 6 : bad, 0);
        ModulationActions::assignSourceToLane (p, 0, bad + (bad >= 0 ? 12 : 0));
        ModulationActions::applyLaneRule (p, bad + (bad >= 0 ? 12 : 0), 1, 1);
    }

    for (int bad : { -1, 2 })
    {
        ModulationActions::randomiseSequencer (p, bad);
        // toggleAutoRandomise returns false for these indices.
        EXPECT_FALSE (ModulationActions::toggleAutoRandomise (p, bad));
    }

    f.flush();
    EXPECT_EQ (f.stateXml(), before);
    EXPECT_FALSE (p.undoManager.canUndo());
    // A fresh generator's first int equals the processor's next one, so none of these calls drew.
    EXPECT_EQ (referenceRandom().nextInt(), p.randomiseRandom.nextInt()); // no draw was made
}

// The card dice: shape, rate, division, phase, fade (0..2 s), offset (-25..25 %) and
// smooth amount, in that order of draws; the switches stay; one named step.
TEST (ModulationActions, LfoDiceDrawsInItsOwnOrder)
{
    PanelFixture f;
    f.preset ({ { "lfo3Sync", 0.0f }, { "lfo3PlaySync", 0.0f }, { "lfo3Unipolar", 1.0f }, { "lfo3Retrigger", 1.0f } });
    auto& panel = f.open();
    auto& p = *f.processor;
    const auto before = f.stateXml();

    auto reference = referenceRandom();
    // These are seven draws in the card's order, each scaled afterwards. A draw of 0.5 gives phase
    // 180, fade 1 s, offset 0 and smooth 50.
    const auto wave = reference.nextInt (numLfoWaves);
    const auto rate = reference.nextFloat();
    const auto division = reference.nextInt (numLfoDivisions);
    const auto phase = reference.nextFloat(), fade = reference.nextFloat();
    const auto offset = reference.nextFloat(), smooth = reference.nextFloat();

    panel.lfoUis[2].diceButton.onClick();
    EXPECT_EQ (p.undoManager.getUndoDescription(), "Randomise LFO 3");
    EXPECT_EQ (f.value ("lfo3Wave"), (float) wave);
    expectNormalised (p, "lfo3Rate", rate);
    EXPECT_EQ (f.value ("lfo3Division"), (float) division);
    expectPlain (p, "lfo3Phase", 360.0f * phase);
    expectPlain (p, "lfo3Fade", 2.0f * fade);
    expectPlain (p, "lfo3Offset", 50.0f * offset - 25.0f);
    expectPlain (p, "lfo3SmoothRandom", 100.0f * smooth);

    for (const auto& [id, value] : { std::pair { "lfo3Sync", 0.0f }, { "lfo3PlaySync", 0.0f },
                                     { "lfo3Unipolar", 1.0f }, { "lfo3Retrigger", 1.0f } })
        EXPECT_EQ (f.value (id), value) << id;

    // A second click, then one UNDO, gives back the first click's values.
    f.flush();
    const auto afterFirst = f.stateXml();
    panel.lfoUis[2].diceButton.onClick();
    p.undoManager.undo();
    f.flush();
    EXPECT_EQ (f.stateXml(), afterFirst);
    p.undoManager.undo();
    f.flush();
    EXPECT_EQ (f.stateXml(), before);
}

TEST (ModulationActions, SequencerDiceAndAutoRandomise)
{
    PanelFixture f;
    auto& panel = f.open();
    auto& p = *f.processor;
    auto& dice = panel.seqUis[0].diceButton;

    // Built before the click so it replays the processor's first draws.
    auto reference = referenceRandom();
    dice.onClick();
    EXPECT_EQ (p.undoManager.getUndoDescription(), "Randomise SEQ 1");

    // Step n takes the n-th draw as its plain value, with the number padded to two digits.
    for (int step = 1; step <= numSequencerSteps; ++step)
        expectPlain (p, "seq1Step" + juce::String (step).paddedLeft ('0', 2), reference.nextFloat());

    // The second sequencer must still hold a fresh processor's default.
    EXPECT_EQ (f.value ("seq2Step01"), plainValue (*makeProcessor(), "seq2Step01"));

    // Right click: AUTO on, the live pattern starts from the painted steps.
    dice.onRightClick();
    EXPECT_EQ (p.undoManager.getUndoDescription(), "SEQ 1 auto-randomise on");
    EXPECT_EQ (f.value ("seq1AutoRandom"), 1.0f);
    EXPECT_TRUE (dice.getToggleState());

    // Slot k of autoRandomSteps[0] must equal painted step k + 1.
    for (int step = 0; step < numSequencerSteps; ++step)
        EXPECT_EQ (p.autoRandomSteps[0][step].load(), f.value ("seq1Step" + juce::String (step + 1).paddedLeft ('0', 2)));

    dice.onRightClick();
    EXPECT_EQ (p.undoManager.getUndoDescription(), "SEQ 1 auto-randomise off");
    EXPECT_EQ (f.value ("seq1AutoRandom"), 0.0f);
    EXPECT_FALSE (dice.getToggleState());

    // Undoing the off step turns AUTO back on, so each toggle is its own step.
    p.undoManager.undo();
    f.flush();
    EXPECT_EQ (f.value ("seq1AutoRandom"), 1.0f);
}

// Drops on meters and cards hand the transfer to the processor: a left drag copies, a
// right drag swaps.
TEST (ModulationActions, SourceDropsTransfer)
{
    PanelFixture f;
    f.preset ({ { "seq1Step05", 0.9f }, { "seq2Step05", 0.1f }, { "lfo3Phase", 90.0f } });
    auto& panel = f.open();
    auto& um = f.processor->undoManager;

    // Meter 8 is SEQ 1 and source 9 is SEQ 2. True gives a swap, so step 5's 0.9 and 0.1 trade
    // places.
    panel.sourceMeters[8].onSourceDropped (9, true);
    EXPECT_EQ (um.getUndoDescription(), "Swap SEQ 2 and SEQ 1");
    EXPECT_NEAR (f.value ("seq1Step05"), 0.1f, 1.0e-6f);
    EXPECT_NEAR (f.value ("seq2Step05"), 0.9f, 1.0e-6f);

    // Source 2 is LFO 3, copied onto card 0 (LFO 1), so LFO 1's phase becomes 90.
    panel.lfoUis[0].card.onSourceDropped (2, false);
    EXPECT_EQ (um.getUndoDescription(), "Copy LFO 3 to LFO 1");
    EXPECT_NEAR (f.value ("lfo1Phase"), 90.0f, 0.01f);

    // Dropping an LFO on a Wander card is named as a timing copy.
    panel.wanderUis[3].card.onSourceDropped (1, false);
    EXPECT_EQ (um.getUndoDescription(), "Copy LFO 2 timing to Wander 4");
}
