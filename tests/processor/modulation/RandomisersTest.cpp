/*
 * Checks the processor's randomise actions against a reference juce::Random seeded the same way.
 * Helper functions replay, in order, the draws each action should make and record, for each
 * parameter, the value that draw should leave. The main test compares every written value to
 * within half a parameter step. It requires the processor's generator seed to match the reference,
 * so no draw may be skipped or added. It also checks that nothing outside the written set moved
 * and that one named undo step restores it all. Further tests bound the ranges of the main and
 * matrix dice and show that an unchanged value still uses up its draw.
 */
#include <gtest/gtest.h>

#include "ModulationTestSupport.h"

#include <functional>
#include <vector>

namespace
{
using P = TovraniAudioProcessor;

// What a randomiser should leave in one parameter: a plain value, or a normalised one.
struct Expected
{
    juce::String id;
    // Holds a plain value unless isNormalised is set. isNormalised is used where the draw is a
    // 0..1 value written as the parameter's normalised position, such as Rate.
    float value;
    bool isNormalised = false;
};

using Expectations = std::vector<Expected>;

// The draws of each randomiser, made from a reference generator in the documented order.
void lfoShape (juce::Random& r, int lfo, Expectations& e)
{
    // Each push takes the next draws from r, so the order of the lines is the order the processor
    // must draw in. Division nextInt (18) gives a choice of 0..17, Phase gives 0..360, Fade gives
    // 0..3 and Offset gives -30..30.
    const auto id = [lfo] (const char* s) { return P::lfoID (lfo, s); };
    e.push_back ({ id ("Rate"), r.nextFloat(), true });
    e.push_back ({ id ("Division"), (float) r.nextInt (18) });
    e.push_back ({ id ("Wave"), (float) r.nextInt (7) });
    e.push_back ({ id ("Phase"), 360.0f * r.nextFloat() });
    e.push_back ({ id ("Fade"), 3.0f * r.nextFloat() });
    e.push_back ({ id ("Offset"), 60.0f * r.nextFloat() - 30.0f });
    e.push_back ({ id ("SmoothRandom"), 100.0f * r.nextFloat() });
}

void wanderShape (juce::Random& r, int wander, Expectations& e)
{
    const auto id = [wander] (const char* s) { return P::wanderID (wander, s); };
    // Feel spans 20..95, Smooth 35..100, Range 25..100 and Offset -25..25. Each draw maps [0, 1)
    // onto its span as base plus width times the draw.
    e.push_back ({ id ("Rate"), r.nextFloat(), true });
    e.push_back ({ id ("Division"), (float) r.nextInt (12) });
    e.push_back ({ id ("Feel"), 20.0f + 75.0f * r.nextFloat() });
    e.push_back ({ id ("Smooth"), 35.0f + 65.0f * r.nextFloat() });
    e.push_back ({ id ("Range"), 25.0f + 75.0f * r.nextFloat() });
    e.push_back ({ id ("Offset"), 50.0f * r.nextFloat() - 25.0f });
}

void steps (juce::Random& r, Expectations& e)
{
    // Covers sequencer 0 then sequencer 1, Step01 to Step16 in each, with one plain draw per step.
    for (int seq = 0; seq < 2; ++seq)
        for (int k = 1; k <= 16; ++k)
            e.push_back ({ P::seqID (seq, "Step" + juce::String (k).paddedLeft ('0', 2)), r.nextFloat() });
}

void lane (juce::Random& r, int index, Expectations& e)
{
    // Source and Destination are stored as index + 1, so the draws give 1..10 and 1..31 and never
    // the 0 that means Off. Depth spans -80..80, and Enabled is set to 1 without a draw.
    e.push_back ({ P::modID (index, "Source"), (float) (r.nextInt (10) + 1) });
    e.push_back ({ P::modID (index, "Destination"), (float) (r.nextInt (31) + 1) });
    e.push_back ({ P::modID (index, "Depth"), 160.0f * r.nextFloat() - 80.0f });
    e.push_back ({ P::modID (index, "Enabled"), 1.0f });
}

void clearedLane (int index, Expectations& e)
{
    // A cleared lane takes no draws and sets all four parameters to zero.
    for (const auto* suffix : { "Enabled", "Source", "Destination", "Depth" })
        e.push_back ({ P::modID (index, suffix), 0.0f });
}

Expectations timing (juce::Random& r, bool lfo, bool withMode)
{
    Expectations e;

    for (int i = 0; i < 4; ++i)
    {
        // With the mode variant, each source's Sync draw comes before its shape draws. It is
        // interleaved rather than batched, so every later value shifts by one draw per source.
        if (withMode)
            e.push_back ({ lfo ? P::lfoID (i, "Sync") : P::wanderID (i, "Sync"), r.nextBool() ? 1.0f : 0.0f });

        if (lfo)
            lfoShape (r, i, e);
        else
            wanderShape (r, i, e);
    }

    return e;
}

Expectations matrix (juce::Random& r)
{
    Expectations e;
    // Between 1 and 16 lanes are filled, always the lowest-numbered ones, and the rest are
    // cleared. The range test checks these same two rules.
    const auto used = r.nextInt (16) + 1;

    for (int i = 0; i < 16; ++i)
    {
        if (i < used)
            lane (r, i, e);
        else
            clearedLane (i, e);
    }

    return e;
}

Expectations everything (juce::Random& r)
{
    Expectations e;
    e.push_back ({ "delayL", r.nextFloat(), true });
    e.push_back ({ "delayR", r.nextFloat(), true });

    // Each pair is a base and a width, so mixL gets 0.25 + 0.55 × draw, which is 0.25..0.8, and
    // toneL gets -0.9..0.9.
    const std::pair<const char*, std::pair<float, float>> scaled[] {
        { "feedbackL", { 0.0f, 0.82f } }, { "feedbackR", { 0.0f, 0.82f } }, { "toneL", { -0.9f, 1.8f } },
        { "toneR", { -0.9f, 1.8f } }, { "mixL", { 0.25f, 0.55f } }, { "mixR", { 0.25f, 0.55f } },
        { "spin", { 0.0f, 0.6f } }, { "wow", { 0.0f, 0.5f } }, { "flutter", { 0.0f, 0.35f } },
        { "drift", { 0.0f, 0.5f } } };

    for (const auto& [id, range] : scaled)
        e.push_back ({ id, range.first + range.second * r.nextFloat() });

    for (int i = 0; i < 4; ++i)
        lfoShape (r, i, e);

    for (int i = 0; i < 4; ++i)
        wanderShape (r, i, e);

    steps (r, e);

    // The main dice always fills exactly six lanes and makes no draw for the count.
    for (int i = 0; i < 16; ++i)
    {
        if (i < 6)
            lane (r, i, e);
        else
            clearedLane (i, e);
    }

    return e;
}

struct Case
{
    const char* name;
    // action runs on the processor, and draws replays the same action on the reference generator.
    std::function<void (P&)> action;
    std::function<Expectations (juce::Random&)> draws;
};
} // namespace

TEST (Randomisers, DrawInOrderTouchOnlyTheirParametersAndUndoInOneStep)
{
    // matrix and everything are passed by name, since their signatures already fit the draws
    // member.
    const Case cases[] {
        { "Randomise LFO timing", [] (P& p) { p.randomiseLfoTiming (false); },
          [] (juce::Random& r) { return timing (r, true, false); } },
        { "Randomise LFO timing + mode", [] (P& p) { p.randomiseLfoTiming (true); },
          [] (juce::Random& r) { return timing (r, true, true); } },
        { "Randomise Wander timing", [] (P& p) { p.randomiseWanderTiming (false); },
          [] (juce::Random& r) { return timing (r, false, false); } },
        { "Randomise Wander timing + mode", [] (P& p) { p.randomiseWanderTiming (true); },
          [] (juce::Random& r) { return timing (r, false, true); } },
        { "Randomise step sequencers", [] (P& p) { p.randomiseStepSequencers(); },
          [] (juce::Random& r) { Expectations e; steps (r, e); return e; } },
        { "Randomise modulation matrix", [] (P& p) { p.randomiseMatrixAssignments(); }, matrix },
        { "Randomise Tovrani + modulation", [] (P& p) { p.randomiseAllFromMain(); }, everything },
    };

    for (const auto& c : cases)
    {
        auto processor = makeProcessor();
        // The seed check at the end shows that a fresh processor's randomiseRandom starts from
        // this same seed.
        juce::Random reference (P::seedFromCode ("TVRN"));

        // Two runs from one fresh processor: the second starts where the first left the
        // generator, from the values the first set.
        for (int run = 0; run < 2; ++run)
        {
            settle (*processor);
            const auto before = normalisedValues (*processor);
            c.action (*processor);
            const auto expected = c.draws (reference);
            // Matching seeds mean the processor made exactly as many draws as the reference.
            EXPECT_EQ (processor->randomiseRandom.getSeed(), reference.getSeed()) << c.name;

            juce::StringArray written;

            for (const auto& e : expected)
            {
                auto* parameter = processor->apvts.getParameter (e.id);
                ASSERT_NE (parameter, nullptr) << e.id;
                // A plain expectation goes to normalised and back so it lands on the parameter's
                // grid, as the processor's write would.
                const auto plain = e.isNormalised ? parameter->convertFrom0to1 (e.value)
                                                  : parameter->convertFrom0to1 (parameter->convertTo0to1 (e.value));
                const auto interval = parameter->getNormalisableRange().interval;
                // Half an interval of tolerance allows for a draw that rounds to either
                // neighbouring step.
                EXPECT_NEAR (plainValue (*processor, e.id), plain, interval * 0.5f + 1.0e-4f) << c.name << " " << e.id;
                written.add (e.id);
            }

            for (const auto& id : changedParameters (before, normalisedValues (*processor)))
                EXPECT_TRUE (written.contains (id)) << c.name << " changed " << id;

            EXPECT_EQ (processor->undoManager.getUndoDescription(), juce::String (c.name));
            ASSERT_TRUE (processor->undoManager.undo());
            processor->apvts.copyState();
            EXPECT_TRUE (changedParameters (before, normalisedValues (*processor)).isEmpty()) << c.name;
            EXPECT_FALSE (processor->undoManager.canUndo()) << c.name;
            // The redo puts the randomised values back. Without it, run 2 would start from the
            // restored state instead of from run 1's result.
            ASSERT_TRUE (processor->undoManager.redo());
        }
    }
}

TEST (Randomisers, RangesOfTheMainAndMatrixDice)
{
    auto processor = makeProcessor();

    for (int round = 0; round < 20; ++round)
    {
        // Each round advances the processor's own generator, so twenty rounds sample twenty
        // different outcomes.
        processor->randomiseAllFromMain();

        for (const auto* id : { "feedbackL", "feedbackR" })
            EXPECT_LT (plainValue (*processor, id), 0.82f + 0.001f);

        for (const auto* id : { "toneL", "toneR" })
            EXPECT_LE (std::abs (plainValue (*processor, id)), 0.9f + 0.001f);

        for (const auto* id : { "mixL", "mixR" })
        {
            EXPECT_GE (plainValue (*processor, id), 0.25f - 0.001f);
            EXPECT_LE (plainValue (*processor, id), 0.8f + 0.001f);
        }

        for (int i = 0; i < 16; ++i)
            EXPECT_EQ (plainValue (*processor, P::modID (i, "Enabled")) > 0.5f, i < 6);

        processor->randomiseMatrixAssignments();
        int enabled = 0;

        for (int i = 0; i < 16; ++i)
        {
            const auto on = plainValue (*processor, P::modID (i, "Enabled")) > 0.5f;
            const auto source = plainValue (*processor, P::modID (i, "Source"));
            const auto destination = plainValue (*processor, P::modID (i, "Destination"));
            const auto depth = plainValue (*processor, P::modID (i, "Depth"));

            if (on)
            {
                // Enabled lanes must be contiguous from lane 0, because enabled must equal each
                // enabled lane's index in turn.
                EXPECT_EQ (enabled++, i) << "enabled lanes are the lowest-numbered ones";
                EXPECT_TRUE (source >= 1 && source <= 10 && destination >= 1 && destination <= 31);
                EXPECT_LE (std::abs (depth), 80.0f + 0.05f);
            }
            else
            {
                // A disabled lane must be zero in all three values. Depth is taken as an absolute
                // value so that it cannot cancel the others.
                EXPECT_EQ (source + destination + std::abs (depth), 0.0f);
            }
        }

        // At least one lane is enabled, because the count draw starts at 1.
        EXPECT_GE (enabled, 1);
    }
}

TEST (Randomisers, AnUnchangedValueMakesNoGestureButStillAdvancesTheGenerator)
{
    struct GestureCounter : juce::AudioProcessorParameter::Listener
    {
        int gestures = 0;
        void parameterValueChanged (int, float) override {}
        void parameterGestureChanged (int, bool starting) override { gestures += starting ? 1 : 0; }
    };

    auto processor = makeProcessor();
    juce::Random reference (P::seedFromCode ("TVRN"));
    // expected[1] is lfo1Division, the second draw after LFO 1's Rate.
    const auto expected = timing (reference, true, false);

    // LFO 1's division already holds the value its draw will give.
    setPlain (*processor, "lfo1Division", expected[1].value);
    settle (*processor);

    GestureCounter counter;
    auto* division = processor->apvts.getParameter ("lfo1Division");
    // The counter listens on lfo1Division alone, so gestures on other parameters are not counted.
    division->addListener (&counter);
    processor->randomiseLfoTiming (false);
    division->removeListener (&counter);

    EXPECT_EQ (counter.gestures, 0);
    // Even though the division was not written, its draw was still used up, so the generator ends
    // where the reference does.
    EXPECT_EQ (processor->randomiseRandom.getSeed(), reference.getSeed());
    // LFO 4's SmoothRandom is the last draw, so a match here shows that every later draw stayed
    // aligned.
    EXPECT_NEAR (plainValue (*processor, "lfo4SmoothRandom"), expected.back().value, 0.051f); // within the 0.1 step
}
