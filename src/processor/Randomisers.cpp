#include "processor/PluginProcessor.h"

// Every value below is drawn from randomiseRandom in a fixed order, one draw per value,
// even where the parameter keeps its value: the order of draws is part of the behaviour.
// A draw is always taken into a local first, so no call ever makes two draws in its
// arguments.

namespace
{
// Sets a normalised value as one gesture, unless the parameter already holds it.
void setNormalised (juce::AudioProcessorValueTreeState& apvts, const juce::String& parameterID, float normalised)
{
    auto* parameter = apvts.getParameter (parameterID);

    if (parameter == nullptr || std::abs (parameter->getValue() - normalised) <= 1.0e-7f)
        return;

    parameter->beginChangeGesture();
    parameter->setValueNotifyingHost (normalised);
    parameter->endChangeGesture();
}

// One draw and where it goes: a normalised value r, a choice nextInt (count) + first, or
// the plain value base + span x r.
struct Draw
{
    enum class Kind { normalised, choice, scaled };

    const char* parameter; // identifier, or family suffix
    Kind kind;
    float a = 0.0f;        // choice: count; scaled: base
    float b = 0.0f;        // choice: first; scaled: span
};

void applyDraw (TovraniAudioProcessor& p, const juce::String& parameterID, const Draw& draw)
{
    switch (draw.kind)
    {
        case Draw::Kind::normalised:
        {
            const auto r = p.randomiseRandom.nextFloat();
            setNormalised (p.apvts, parameterID, r);
            break;
        }

        case Draw::Kind::choice:
        {
            const auto index = p.randomiseRandom.nextInt ((int) draw.a);
            p.setParameterPlain (parameterID, (float) index + draw.b);
            break;
        }

        case Draw::Kind::scaled:
        {
            const auto r = p.randomiseRandom.nextFloat();
            p.setParameterPlain (parameterID, draw.a + draw.b * r);
            break;
        }
    }
}

template <size_t size>
void applyDraws (TovraniAudioProcessor& p, const Draw (&draws)[size], juce::String (*parameterID) (int, const juce::String&),
                 int index)
{
    for (const auto& draw : draws)
        applyDraw (p, parameterID (index, draw.parameter), draw);
}

using K = Draw::Kind;

// Rate, division, wave, phase (degrees), fade (seconds), offset and smooth-random amount.
constexpr Draw lfoShapeDraws[] {
    { "Rate", K::normalised }, { "Division", K::choice, (float) numLfoDivisions }, { "Wave", K::choice, (float) numLfoWaves },
    { "Phase", K::scaled, 0.0f, 360.0f }, { "Fade", K::scaled, 0.0f, 3.0f }, { "Offset", K::scaled, -30.0f, 60.0f },
    { "SmoothRandom", K::scaled, 0.0f, 100.0f }
};

// Rate, period, feel, smoothness, range and offset.
constexpr Draw wanderShapeDraws[] {
    { "Rate", K::normalised }, { "Division", K::choice, (float) numWanderPeriods }, { "Feel", K::scaled, 20.0f, 75.0f },
    { "Smooth", K::scaled, 35.0f, 65.0f }, { "Range", K::scaled, 25.0f, 75.0f }, { "Offset", K::scaled, -25.0f, 50.0f }
};

// An editable source, any target, and a depth within +-80 %.
constexpr Draw laneDraws[] {
    { "Source", K::choice, (float) numEditableSources, 1.0f }, { "Destination", K::choice, (float) numModulationTargets, 1.0f },
    { "Depth", K::scaled, -80.0f, 160.0f }
};

// The main page: the FREE delay times drawn normalised, so they follow the delay range's
// skew, then feedback, tone, mix and the four motion amounts.
constexpr Draw mainDraws[] {
    { "delayL", K::normalised }, { "delayR", K::normalised },
    { "feedbackL", K::scaled, 0.0f, 0.82f }, { "feedbackR", K::scaled, 0.0f, 0.82f },
    { "toneL", K::scaled, -0.9f, 1.8f },     { "toneR", K::scaled, -0.9f, 1.8f },
    { "mixL", K::scaled, 0.25f, 0.55f },     { "mixR", K::scaled, 0.25f, 0.55f },
    { "spin", K::scaled, 0.0f, 0.6f },       { "wow", K::scaled, 0.0f, 0.5f },
    { "flutter", K::scaled, 0.0f, 0.35f },   { "drift", K::scaled, 0.0f, 0.5f }
};

void randomiseLfoShape (TovraniAudioProcessor& p, int lfo)
{
    applyDraws (p, lfoShapeDraws, &TovraniAudioProcessor::lfoID, lfo);
}

void randomiseWanderShape (TovraniAudioProcessor& p, int wander)
{
    applyDraws (p, wanderShapeDraws, &TovraniAudioProcessor::wanderID, wander);
}

void randomiseSequencerSteps (TovraniAudioProcessor& p)
{
    for (int sequencer = 0; sequencer < numSequencers; ++sequencer)
    {
        for (int step = 1; step <= numSequencerSteps; ++step)
        {
            const auto value = p.randomiseRandom.nextFloat();
            p.setParameterPlain (TovraniAudioProcessor::seqID (sequencer, "Step" + juce::String (step).paddedLeft ('0', 2)),
                                 value);
        }
    }
}

void clearLane (TovraniAudioProcessor& p, int lane)
{
    const auto id = [lane] (const char* suffix) { return TovraniAudioProcessor::modID (lane, suffix); };
    p.setParameterPlain (id ("Enabled"), 0.0f);
    p.setParameterPlain (id ("Source"), 0.0f);
    p.setParameterPlain (id ("Destination"), 0.0f);
    p.setParameterPlain (id ("Depth"), 0.0f);
}

void randomiseLaneAssignment (TovraniAudioProcessor& p, int lane)
{
    applyDraws (p, laneDraws, &TovraniAudioProcessor::modID, lane);
}

// One named undo transaction around a group of changes. Changes still waiting in the tree
// are flushed first, so they stay in the step before this one, and again at the end, so
// this step holds exactly its own changes.
template <typename Changes>
void asTransaction (TovraniAudioProcessor& p, const juce::String& name, Changes&& changes)
{
    p.apvts.copyState();
    p.undoManager.beginNewTransaction (name);
    changes();
    p.apvts.copyState();
}

// The timing of the four LFOs or Wanders; with the mode, each first draws its Sync switch.
void randomiseTiming (TovraniAudioProcessor& p, bool withMode, int count,
                      juce::String (*parameterID) (int, const juce::String&),
                      void (*randomiseShape) (TovraniAudioProcessor&, int))
{
    for (int index = 0; index < count; ++index)
    {
        if (withMode)
        {
            const auto sync = p.randomiseRandom.nextBool();
            p.setParameterPlain (parameterID (index, "Sync"), sync ? 1.0f : 0.0f);
        }

        randomiseShape (p, index);
    }
}
} // namespace

void TovraniAudioProcessor::randomiseLfoTiming (bool withMode)
{
    asTransaction (*this, withMode ? "Randomise LFO timing + mode" : "Randomise LFO timing",
                   [&] { randomiseTiming (*this, withMode, numLfos, &lfoID, &randomiseLfoShape); });
}

void TovraniAudioProcessor::randomiseWanderTiming (bool withMode)
{
    asTransaction (*this, withMode ? "Randomise Wander timing + mode" : "Randomise Wander timing",
                   [&] { randomiseTiming (*this, withMode, numWanders, &wanderID, &randomiseWanderShape); });
}

void TovraniAudioProcessor::randomiseStepSequencers()
{
    asTransaction (*this, "Randomise step sequencers", [this] { randomiseSequencerSteps (*this); });
}

void TovraniAudioProcessor::randomiseMatrixAssignments()
{
    asTransaction (*this, "Randomise modulation matrix", [this]
    {
        for (int lane = 0; lane < numModLanes; ++lane)
            clearLane (*this, lane);

        const auto lanesUsed = randomiseRandom.nextInt (numModLanes) + 1;

        for (int lane = 0; lane < lanesUsed; ++lane)
        {
            randomiseLaneAssignment (*this, lane);
            setParameterPlain (modID (lane, "Enabled"), 1.0f);
        }
    });
}

void TovraniAudioProcessor::randomiseAllFromMain()
{
    asTransaction (*this, "Randomise Tovrani + modulation", [this]
    {
        for (const auto& draw : mainDraws)
            applyDraw (*this, draw.parameter, draw);

        for (int lfo = 0; lfo < numLfos; ++lfo)
            randomiseLfoShape (*this, lfo);

        for (int wander = 0; wander < numWanders; ++wander)
            randomiseWanderShape (*this, wander);

        randomiseSequencerSteps (*this);

        // Six lanes get fresh assignments; the rest are cleared without draws.
        constexpr int lanesUsed = 6;

        for (int lane = 0; lane < numModLanes; ++lane)
        {
            if (lane < lanesUsed)
            {
                setParameterPlain (modID (lane, "Enabled"), 1.0f);
                randomiseLaneAssignment (*this, lane);
            }
            else
            {
                clearLane (*this, lane);
            }
        }
    });
}
