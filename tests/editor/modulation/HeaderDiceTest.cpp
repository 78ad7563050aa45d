/*
 * Tests the header dice. It randomises the main page, or on the modulation page the sub-page
 * shown, as one named undo step, and a right click picks a wider or different action. Every check
 * replays the processor's draws on a juce::Random built from the same seed, so any change in draw
 * order, count or scaling fails here. Further tests cover the matrix scramble, which permutes
 * enabled lanes' sources and destinations and may flip each depth's sign. They also check that the
 * editor's dice button picks its action from the page shown.
 */
#include <gtest/gtest.h>

#include "ModulationTestSupport.h"
#include "WidgetTestSupport.h"
#include "editor/DiceActions.h"
#include "editor/PluginEditor.h"

#include <algorithm>
#include <vector>

namespace
{
// A fresh processor's randomiseRandom starts from this same seed; the unknown sub-page check
// compares their first ints.
juce::Random referenceRandom() { return juce::Random (TovraniAudioProcessor::seedFromCode ("TVRN")); }

} // namespace

// Each page and sub-page: the step's name and its first values against a generator with
// the same seed, on a fresh processor.
TEST (HeaderDice, FirstDrawsPerPageAndSubPage)
{
    struct Case
    {
        bool modulationPage;
        int subPage;
        bool right;
        const char* name;
        // check receives the reference generator and must take draws in the processor's order,
        // consuming even those it does not test.
        std::function<void (TovraniAudioProcessor&, juce::Random&)> check;
    };

    const Case cases[] {
        { false, 0, false, "Randomise Tovrani", [] (TovraniAudioProcessor& p, juce::Random& r)
          {
              // Twelve draws, one per row, each scaled into its row's range. A draw of 0.5, for
              // example, gives feedback 0.41, tone 0 and mix 0.525.
              expectNormalised (p, "delayL", r.nextFloat());
              expectNormalised (p, "delayR", r.nextFloat());
              expectPlain (p, "feedbackL", 0.82f * r.nextFloat());
              expectPlain (p, "feedbackR", 0.82f * r.nextFloat());
              expectPlain (p, "toneL", 1.8f * r.nextFloat() - 0.9f);
              expectPlain (p, "toneR", 1.8f * r.nextFloat() - 0.9f);
              expectPlain (p, "mixL", 0.25f + 0.55f * r.nextFloat());
              expectPlain (p, "mixR", 0.25f + 0.55f * r.nextFloat());
              expectPlain (p, "spin", 0.6f * r.nextFloat());
              expectPlain (p, "wow", 0.5f * r.nextFloat());
              expectPlain (p, "flutter", 0.35f * r.nextFloat());
              expectPlain (p, "drift", 0.5f * r.nextFloat());
          } },
        { false, 2, true, "Randomise Tovrani + modulation", [] (TovraniAudioProcessor& p, juce::Random& r)
          { expectNormalised (p, "delayL", r.nextFloat()); } },
        { true, ModulationSubPage::lfos, false, "Randomise LFO timing", [] (TovraniAudioProcessor& p, juce::Random& r)
          {
              expectNormalised (p, "lfo1Rate", r.nextFloat());
              // Division and wave are whole indices, drawn with nextInt after the rate.
              EXPECT_EQ (plainValue (p, "lfo1Division"), (float) r.nextInt (numLfoDivisions));
              EXPECT_EQ (plainValue (p, "lfo1Wave"), (float) r.nextInt (numLfoWaves));
          } },
        { true, ModulationSubPage::lfos, true, "Randomise LFO timing + mode", [] (TovraniAudioProcessor& p, juce::Random& r)
          {
              // The right click draws the sync switch first, so every later draw moves one place.
              EXPECT_EQ (plainValue (p, "lfo1Sync"), r.nextBool() ? 1.0f : 0.0f);
              expectNormalised (p, "lfo1Rate", r.nextFloat());
          } },
        { true, ModulationSubPage::wander, false, "Randomise Wander timing", [] (TovraniAudioProcessor& p, juce::Random& r)
          {
              expectNormalised (p, "wander1Rate", r.nextFloat());
              EXPECT_EQ (plainValue (p, "wander1Division"), (float) r.nextInt (numWanderPeriods));
          } },
        { true, ModulationSubPage::wander, true, "Randomise Wander timing + mode", [] (TovraniAudioProcessor& p, juce::Random& r)
          { EXPECT_EQ (plainValue (p, "wander1Sync"), r.nextBool() ? 1.0f : 0.0f); } },
        { true, ModulationSubPage::seq, false, "Randomise step sequencers", [] (TovraniAudioProcessor& p, juce::Random& r)
          { expectPlain (p, "seq1Step01", r.nextFloat()); } },
        { true, ModulationSubPage::seq, true, "Randomise step sequencers", [] (TovraniAudioProcessor& p, juce::Random& r)
          { expectPlain (p, "seq1Step01", r.nextFloat()); } },
        { true, ModulationSubPage::matrix, false, "Randomise modulation matrix", [] (TovraniAudioProcessor& p, juce::Random& r)
          {
              // The first draw picks how many lanes to fill, from 1 to numModLanes. Lane 1 then
              // gets its source and destination from 1 upward, so 0 never comes out, and the lane
              // numbered by the count is enabled.
              const auto lanes = r.nextInt (numModLanes) + 1;
              EXPECT_EQ (plainValue (p, "mod1Source"), (float) (r.nextInt (numEditableSources) + 1));
              EXPECT_EQ (plainValue (p, "mod1Destination"), (float) (r.nextInt (numModulationTargets) + 1));
              EXPECT_EQ (plainValue (p, TovraniAudioProcessor::modID (lanes - 1, "Enabled")), 1.0f);
          } },
        // No lane is enabled on a fresh processor: the scramble randomises instead.
        { true, ModulationSubPage::matrix, true, "Randomise modulation matrix", [] (TovraniAudioProcessor& p, juce::Random& r)
          {
              // This lane-count draw is consumed unchecked, because the fallback keeps the left
              // click's draw order.
              r.nextInt (numModLanes);
              EXPECT_EQ (plainValue (p, "mod1Source"), (float) (r.nextInt (numEditableSources) + 1));
          } },
    };

    for (const auto& c : cases)
    {
        auto p = makeProcessor();
        // Each case starts from a fresh processor, so the first draw is the seed's first.
        handleHeaderDice (*p, c.modulationPage, c.subPage, c.right);
        EXPECT_EQ (p->undoManager.getUndoDescription(), c.name);

        auto reference = referenceRandom();
        c.check (*p, reference);

        // The step is complete: one UNDO brings back every default.
        auto fresh = makeProcessor();
        // One undo must bring the whole state, compared as XML, back to a fresh processor's, so
        // every parameter the action moved sits in one transaction.
        p->undoManager.undo();
        EXPECT_EQ (p->apvts.copyState().toXmlString(), fresh->apvts.copyState().toXmlString()) << c.name;
    }

    // The same draws continue on a second click: the main page's 13th draw sets delayL.
    auto p = makeProcessor();
    handleHeaderDice (*p, false, 0, false);
    handleHeaderDice (*p, false, 0, false);
    auto reference = referenceRandom();

    // Skipping the first click's twelve draws lines the reference up with the second click.
    for (int i = 0; i < 12; ++i)
        reference.nextFloat();

    expectNormalised (*p, "delayL", reference.nextFloat());

    // An unknown sub-page does nothing.
    auto q = makeProcessor();
    handleHeaderDice (*q, true, 4, false);
    handleHeaderDice (*q, true, -1, true);
    // Neither sub-page 4 nor -1 opens a step. The generator's next int still equals a fresh
    // generator's first, so no draw was spent.
    EXPECT_FALSE (q->undoManager.canUndo());
    EXPECT_EQ (q->randomiseRandom.nextInt(), referenceRandom().nextInt());
}

// Randomise Tovrani moves only its twelve parameters.
TEST (HeaderDice, RandomiseTovraniTouchesOnlyItsRows)
{
    auto p = makeProcessor();
    auto fresh = makeProcessor();
    randomiseTovrani (*p);

    const juce::StringArray rows { "delayL", "delayR", "feedbackL", "feedbackR", "toneL", "toneR",
                                   "mixL", "mixR", "spin", "wow", "flutter", "drift" };

    for (auto* parameter : p->getParameters())
    {
        const auto* ranged = dynamic_cast<juce::RangedAudioParameter*> (parameter);
        // Every parameter must be ranged so it has an ID; the others compare by normalised value
        // against a fresh processor.
        ASSERT_NE (ranged, nullptr);

        if (! rows.contains (ranged->getParameterID()))
        {
            EXPECT_EQ (ranged->getValue(), fresh->apvts.getParameter (ranged->getParameterID())->getValue())
                << ranged->getParameterID();
        }
    }

    // nextFloat stays below 1, so 0.25 + 0.55 * x stays within [0.25, 0.8).
    EXPECT_LT (plainValue (*p, "mixL"), 0.8f);
    EXPECT_GE (plainValue (*p, "mixL"), 0.25f);
}

// The scramble permutes the enabled lanes' sources and destinations among themselves and
// keeps each depth's size with a drawn sign; disabled lanes keep all four values.
TEST (HeaderDice, ScrambleKeepsTheMultisets)
{
    // n is the lane number from 1, and an enabled value above 0.5 marks a lane the scramble moves.
    struct Lane { int n; float enabled, source, destination, depth; };
    const std::vector<Lane> lanes {
        { 1, 0, 3, 4, 20 }, { 2, 1, 1, 5, 30 }, { 5, 1, 6, 12, -45 }, { 7, 0, 0, 9, 0 }, { 9, 1, 10, 31, 70 },
        { 11, 1, 13, 2, -10 }, { 16, 1, 8, 8, 55 }
    };

    PanelFixture f;

    for (const auto& l : lanes)
        f.preset ({ { TovraniAudioProcessor::modID (l.n - 1, "Enabled").toRawUTF8(), l.enabled },
                    { TovraniAudioProcessor::modID (l.n - 1, "Source").toRawUTF8(), l.source },
                    { TovraniAudioProcessor::modID (l.n - 1, "Destination").toRawUTF8(), l.destination },
                    { TovraniAudioProcessor::modID (l.n - 1, "Depth").toRawUTF8(), l.depth } });

    // With the page open, so the lane rule runs on every box the scramble moves.
    f.open();
    const auto before = f.stateXml();
    const auto get = [&f] (int n, const char* suffix) { return f.value (TovraniAudioProcessor::modID (n - 1, suffix)); };

    std::vector<int> sources, destinations;
    std::vector<float> depths;

    // Enabled lanes 2, 5, 9, 11 and 16 give sources 1, 6, 10, 13, 8, destinations 5, 12, 31, 2, 8
    // and depths 30, -45, 70, -10, 55, in lane order.
    for (const auto& l : lanes)
    {
        if (l.enabled > 0.5f)
        {
            sources.push_back ((int) l.source);
            destinations.push_back ((int) l.destination);
            depths.push_back (l.depth);
        }
    }

    // The same shuffle on a generator with the same seed.
    auto reference = referenceRandom();
    // Runs from the last slot down: slot k - 1 swaps with a slot drawn from 0 to k - 1, so five
    // items take four draws.
    auto shuffle = [&reference] (auto& v)
    {
        for (auto k = (int) v.size(); k >= 2; --k)
            std::swap (v[(size_t) k - 1], v[(size_t) reference.nextInt (k)]);
    };
    // Sources are shuffled before destinations, and the sign draws come only after both, in the
    // order the check loop reads them.
    shuffle (sources);
    shuffle (destinations);

    handleHeaderDice (*f.processor, true, ModulationSubPage::matrix, true);
    f.flush();
    EXPECT_EQ (f.processor->undoManager.getUndoDescription(), "Scramble modulation matrix");

    size_t position = 0;

    for (const auto& l : lanes)
    {
        if (l.enabled > 0.5f)
        {
            EXPECT_EQ (get (l.n, "Enabled"), 1.0f) << l.n;
            EXPECT_EQ (get (l.n, "Source"), (float) sources[position]) << l.n;
            EXPECT_EQ (get (l.n, "Destination"), (float) destinations[position]) << l.n;
            // One nextBool per enabled lane, in lane order. True keeps the stored depth and false
            // negates it, so -45 may become 45.
            EXPECT_NEAR (get (l.n, "Depth"), reference.nextBool() ? depths[position] : -depths[position], 1.0e-3f) << l.n;
            ++position;
        }
        else
        {
            EXPECT_EQ (get (l.n, "Enabled"), l.enabled) << l.n;
            EXPECT_EQ (get (l.n, "Source"), l.source) << l.n;
            EXPECT_EQ (get (l.n, "Destination"), l.destination) << l.n;
            EXPECT_NEAR (get (l.n, "Depth"), l.depth, 1.0e-3f) << l.n;
        }
    }

    // Multisets of sources, destinations and depth sizes are what they were.
    std::vector<int> newSources, newDestinations, oldSizes, newSizes;

    for (const auto& l : lanes)
    {
        if (l.enabled > 0.5f)
        {
            newSources.push_back ((int) get (l.n, "Source"));
            newDestinations.push_back ((int) get (l.n, "Destination"));
            // Sizes are compared rounded, since depths only match within 1e-3.
            oldSizes.push_back (juce::roundToInt (std::abs (l.depth)));
            newSizes.push_back (juce::roundToInt (std::abs (get (l.n, "Depth"))));
        }
    }

    for (auto* v : { &sources, &newSources, &destinations, &newDestinations, &oldSizes, &newSizes })
        std::sort (v->begin(), v->end());

    EXPECT_EQ (newSources, sources);
    EXPECT_EQ (newDestinations, destinations);
    EXPECT_EQ (newSizes, oldSizes);

    f.processor->undoManager.undo();
    f.flush();
    // One undo returns the whole preset, so every moved box and depth sits in the single Scramble
    // step.
    EXPECT_EQ (f.stateXml(), before);
}

// One enabled lane: source and destination stay, exactly one draw decides the sign.
TEST (HeaderDice, ScrambleOfOneLaneDrawsOnce)
{
    PanelFixture f;
    f.preset ({ { "mod4Enabled", 1.0f }, { "mod4Source", 2.0f }, { "mod4Destination", 6.0f }, { "mod4Depth", 25.0f } });
    // With one lane the shuffle loop never runs, so the sign is the only draw.
    scrambleModulationMatrix (*f.processor);

    auto reference = referenceRandom();
    EXPECT_EQ (f.value ("mod4Source"), 2.0f);
    EXPECT_EQ (f.value ("mod4Destination"), 6.0f);
    EXPECT_NEAR (f.value ("mod4Depth"), reference.nextBool() ? 25.0f : -25.0f, 1.0e-3f);
    // The generator's next int equals the reference's second draw, which proves exactly one draw
    // was taken.
    EXPECT_EQ (f.processor->randomiseRandom.nextInt(), reference.nextInt());
}

// The editor's dice acts on the page and sub-page shown.
TEST (HeaderDice, TheEditorsDiceFollowsThePageShown)
{
    auto p = makeProcessor();
    p->setParameterPlain ("mod1Enabled", 1.0f);
    p->setParameterPlain ("mod2Enabled", 1.0f);
    auto editor = std::make_unique<TovraniAudioProcessorEditor> (*p);
    auto& um = p->undoManager;

    // The editor opens on the main page, so a left click randomises Tovrani.
    editor->diceButton->onClick();
    EXPECT_EQ (um.getUndoDescription(), "Randomise Tovrani");

    // With LINK FEEDBACK on the right knob's own draw wins on both sides.
    p->setParameterPlain ("linkFeedback", 1.0f);
    auto reference = referenceRandom();

    // The first click used twelve draws, and the second click's delayL, delayR and feedbackL take
    // three more, so the next draw is feedbackR's.
    for (int draw = 0; draw < 12 + 3; ++draw)
        reference.nextFloat();

    const auto feedbackR = 0.82f * reference.nextFloat();
    editor->diceButton->onClick();
    expectPlain (*p, "feedbackL", feedbackR);
    expectPlain (*p, "feedbackR", feedbackR);
    editor->diceButton->onRightClick();
    EXPECT_EQ (um.getUndoDescription(), "Randomise Tovrani + modulation");

    editor->modulationPageButton.triggerClick();
    // Messages are pumped after the page button so the switch is handled before a sub-page is
    // chosen.
    pumpMessages (20);
    editor->modulationPanel.showSubPage (ModulationSubPage::wander);
    editor->diceButton->onRightClick();
    EXPECT_EQ (um.getUndoDescription(), "Randomise Wander timing + mode");

    editor->modulationPanel.showSubPage (ModulationSubPage::matrix);
    // Lanes 1 and 2 were enabled at the start, so the right click scrambles instead of falling
    // back to randomise.
    editor->diceButton->onRightClick();
    EXPECT_EQ (um.getUndoDescription(), "Scramble modulation matrix");
    editor->diceButton->onClick();
    EXPECT_EQ (um.getUndoDescription(), "Randomise modulation matrix");

    // The editor is destroyed while the processor it was built on still exists.
    editor.reset();
}
