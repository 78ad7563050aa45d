/*
 * Implements the header dice on the processor: a fixed table of main-page draws, a matrix scramble
 * that shuffles the enabled lanes' assignments, and a dispatcher that chooses by page, sub-page
 * and button. The two actions defined here wrap their changes in a named undo step through
 * ModulationActions::runAsUndoStep. They take every random value from the processor's
 * randomiseRandom in a fixed order, so the same generator state gives the same result.
 */
#include "editor/DiceActions.h"

#include "editor/modulation/ModulationActions.h"
#include "editor/modulation/ModulationPanel.h"
#include "processor/PluginProcessor.h"

#include <vector>

// One draw per row or per shuffle step, always taken into a local before it is used: the
// order of draws on randomiseRandom is part of the behaviour.

namespace
{
// One row of the draw table: because nextFloat stays below 1, the result lies from base up to base
// + span, e.g. tone from −0.9 up to 0.9 and mix from 0.25 up to 0.8.
struct MainDraw
{
    const char* parameterID;
    float base;
    float span;
};

// Value = base + span x r, set as a plain value; the two delay times are set on the
// knob's normalised travel instead, so the delay range's skew shapes their spread.
constexpr MainDraw mainDraws[] {
    { "feedbackL", 0.0f, 0.82f }, { "feedbackR", 0.0f, 0.82f },
    { "toneL", -0.9f, 1.8f },     { "toneR", -0.9f, 1.8f },
    { "mixL", 0.25f, 0.55f },     { "mixR", 0.25f, 0.55f },
    { "spin", 0.0f, 0.6f },       { "wow", 0.0f, 0.5f },
    { "flutter", 0.0f, 0.35f },   { "drift", 0.0f, 0.5f }
};

// An unknown ID reads as 0, so such a lane counts as disabled, and its source, destination and
// depth read as 0.
float rawValue (TovraniAudioProcessor& p, const juce::String& parameterID)
{
    if (auto* value = p.apvts.getRawParameterValue (parameterID))
        return value->load();

    return 0.0f;
}

bool laneEnabled (TovraniAudioProcessor& p, int lane)
{
    return rawValue (p, TovraniAudioProcessor::modID (lane, "Enabled")) > 0.5f;
}

// Fisher-Yates from the back: one nextInt draw per position from the last down to the
// second.
template <typename Value>
void shuffle (std::vector<Value>& values, juce::Random& random)
{
    // A vector of n values costs n − 1 draws: three values draw nextInt (3) and then nextInt (2),
    // while zero or one value draws nothing.
    for (auto k = (int) values.size(); k >= 2; --k)
    {
        const auto j = random.nextInt (k);
        std::swap (values[(size_t) k - 1], values[(size_t) j]);
    }
}
} // namespace

void randomiseTovrani (TovraniAudioProcessor& p)
{
    ModulationActions::runAsUndoStep (p, "Randomise Tovrani", [&p]
    {
        for (const auto* delayID : { "delayL", "delayR" })
        {
            // The two delays take the first two draws, delayL first, and the table rows follow in
            // order.
            const auto r = p.randomiseRandom.nextFloat();
            ModulationActions::setNormalised (p, delayID, juce::jmin (r, 1.0f));
        }

        for (const auto& draw : mainDraws)
        {
            const auto r = p.randomiseRandom.nextFloat();
            p.setParameterPlain (draw.parameterID, draw.base + draw.span * r);
        }
    });
}

void scrambleModulationMatrix (TovraniAudioProcessor& p)
{
    // Gathers the enabled lanes' values in lane order; source and destination are truncated to
    // int, while depth stays a float.
    std::vector<int> sources, destinations;
    std::vector<float> depths;

    for (int lane = 0; lane < numModLanes; ++lane)
    {
        if (laneEnabled (p, lane))
        {
            sources.push_back ((int) rawValue (p, TovraniAudioProcessor::modID (lane, "Source")));
            destinations.push_back ((int) rawValue (p, TovraniAudioProcessor::modID (lane, "Destination")));
            depths.push_back (rawValue (p, TovraniAudioProcessor::modID (lane, "Depth")));
        }
    }

    // Returns before opening an undo step or drawing anything here.
    if (sources.empty())
    {
        p.randomiseMatrixAssignments();
        return;
    }

    ModulationActions::runAsUndoStep (p, "Scramble modulation matrix", [&]
    {
        // Sources and destinations are shuffled separately, so any pairing can result; the draws
        // are all the source swaps, then all the destination swaps, then one nextBool per enabled
        // lane.
        shuffle (sources, p.randomiseRandom);
        shuffle (destinations, p.randomiseRandom);

        size_t position = 0;

        // Visits the enabled lanes again in the same order, so each shuffled entry goes to exactly
        // one lane. Depths are not shuffled: with depths 0.3 and −0.5 on two lanes, the first ends
        // at ±0.3 and the second at ±0.5.
        for (int lane = 0; lane < numModLanes && position < sources.size(); ++lane)
        {
            if (! laneEnabled (p, lane))
                continue;

            p.setParameterPlain (TovraniAudioProcessor::modID (lane, "Source"), (float) sources[position]);
            p.setParameterPlain (TovraniAudioProcessor::modID (lane, "Destination"), (float) destinations[position]);

            const auto keepSign = p.randomiseRandom.nextBool();
            p.setParameterPlain (TovraniAudioProcessor::modID (lane, "Depth"),
                                 keepSign ? depths[position] : -depths[position]);
            ++position;
        }
    });
}

void handleHeaderDice (TovraniAudioProcessor& p, bool modulationPageShown, int currentSubPage, bool rightClick)
{
    // Off the modulation page the sub-page is ignored.
    if (! modulationPageShown)
    {
        if (rightClick)
            p.randomiseAllFromMain();
        else
            randomiseTovrani (p);

        return;
    }

    switch (currentSubPage)
    {
        case ModulationSubPage::lfos:   p.randomiseLfoTiming (rightClick); break;
        case ModulationSubPage::wander: p.randomiseWanderTiming (rightClick); break;
        case ModulationSubPage::seq:    p.randomiseStepSequencers(); break;
        case ModulationSubPage::matrix:
            if (rightClick)
                scrambleModulationMatrix (p);
            else
                p.randomiseMatrixAssignments();
            break;
        default: break;
    }
}
