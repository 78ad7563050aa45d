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

// Rate, division, wave, phase, fade, offset and smooth-random amount of one LFO.
void randomiseLfoShape (TovraniAudioProcessor& p, int lfo)
{
    auto& random = p.randomiseRandom;
    const auto id = [lfo] (const char* suffix) { return TovraniAudioProcessor::lfoID (lfo, suffix); };

    const auto rate = random.nextFloat();
    setNormalised (p.apvts, id ("Rate"), rate);
    const auto division = random.nextInt (numLfoDivisions);
    p.setParameterPlain (id ("Division"), (float) division);
    const auto wave = random.nextInt (numLfoWaves);
    p.setParameterPlain (id ("Wave"), (float) wave);
    const auto phase = random.nextFloat();
    p.setParameterPlain (id ("Phase"), 360.0f * phase);
    const auto fade = random.nextFloat();
    p.setParameterPlain (id ("Fade"), 3.0f * fade);
    const auto offset = random.nextFloat();
    p.setParameterPlain (id ("Offset"), 60.0f * offset - 30.0f);
    const auto smoothRandom = random.nextFloat();
    p.setParameterPlain (id ("SmoothRandom"), 100.0f * smoothRandom);
}

// Rate, period, feel, smoothness, range and offset of one Wander source.
void randomiseWanderShape (TovraniAudioProcessor& p, int wander)
{
    auto& random = p.randomiseRandom;
    const auto id = [wander] (const char* suffix) { return TovraniAudioProcessor::wanderID (wander, suffix); };

    const auto rate = random.nextFloat();
    setNormalised (p.apvts, id ("Rate"), rate);
    const auto division = random.nextInt (numWanderPeriods);
    p.setParameterPlain (id ("Division"), (float) division);
    const auto feel = random.nextFloat();
    p.setParameterPlain (id ("Feel"), 20.0f + 75.0f * feel);
    const auto smooth = random.nextFloat();
    p.setParameterPlain (id ("Smooth"), 35.0f + 65.0f * smooth);
    const auto range = random.nextFloat();
    p.setParameterPlain (id ("Range"), 25.0f + 75.0f * range);
    const auto offset = random.nextFloat();
    p.setParameterPlain (id ("Offset"), 50.0f * offset - 25.0f);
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

// Source, destination and depth of one lane: an editable source, any target, +-80 %.
void randomiseLaneAssignment (TovraniAudioProcessor& p, int lane)
{
    auto& random = p.randomiseRandom;
    const auto id = [lane] (const char* suffix) { return TovraniAudioProcessor::modID (lane, suffix); };

    const auto source = random.nextInt (numEditableSources) + 1;
    p.setParameterPlain (id ("Source"), (float) source);
    const auto destination = random.nextInt (numModulationTargets) + 1;
    p.setParameterPlain (id ("Destination"), (float) destination);
    const auto depth = random.nextFloat();
    p.setParameterPlain (id ("Depth"), 160.0f * depth - 80.0f);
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
        // The FREE delay times are drawn normalised, so they follow the delay range's skew.
        const auto delayL = randomiseRandom.nextFloat();
        setNormalised (apvts, "delayL", delayL);
        const auto delayR = randomiseRandom.nextFloat();
        setNormalised (apvts, "delayR", delayR);

        struct ScaledDraw
        {
            const char* parameterID;
            float base, span;
        };

        static constexpr ScaledDraw mainDraws[] {
            { "feedbackL", 0.0f, 0.82f }, { "feedbackR", 0.0f, 0.82f },
            { "toneL", -0.9f, 1.8f },     { "toneR", -0.9f, 1.8f },
            { "mixL", 0.25f, 0.55f },     { "mixR", 0.25f, 0.55f },
            { "spin", 0.0f, 0.6f },       { "wow", 0.0f, 0.5f },
            { "flutter", 0.0f, 0.35f },   { "drift", 0.0f, 0.5f }
        };

        for (const auto& draw : mainDraws)
        {
            const auto r = randomiseRandom.nextFloat();
            setParameterPlain (draw.parameterID, draw.base + draw.span * r);
        }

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
