/*
 * Backs the modulation page's dice, lane ticks and drops with undoable parameter writes. Each
 * public action first checks its index, then puts all its writes inside runAsUndoStep so they form
 * one named transaction on the processor's undoManager. Random values are drawn from the
 * processor's randomiseRandom. applyLaneRule is the only action that opens no step of its own: it
 * writes into whatever step the caller has open. All actions share the processor's apvts.
 */
#include "editor/modulation/ModulationActions.h"

#include "processor/PluginProcessor.h"

// Random values come from the processor's randomiseRandom in a fixed order, one draw per
// value, each taken into a local before it is used: the order of draws is part of the
// behaviour, shared with the processor's own randomisers and the header dice.

namespace ModulationActions
{
namespace
{
// Both ends are checked, so a negative index is refused as well as one at or past count: lane 16
// is refused when there are 16 lanes.
bool inRange (int index, int count) noexcept { return index >= 0 && index < count; }

// Builds a step parameter's suffix, counted from 1 and padded to two digits: step 0 gives "Step01"
// and step 15 gives "Step16".
juce::String stepSuffix (int step) // step counted from 0
{
    return "Step" + juce::String (step + 1).paddedLeft ('0', 2);
}

// Reads the parameter's live value in its plain range. An unknown ID yields fallback, so at the
// call sites a missing switch reads as off (0) and a missing step reads as mid value (0.5).
float currentValue (TovraniAudioProcessor& p, const juce::String& parameterID, float fallback)
{
    if (auto* value = p.apvts.getRawParameterValue (parameterID))
        return value->load();

    return fallback;
}
} // namespace

void runAsUndoStep (TovraniAudioProcessor& p, const juce::String& name, const std::function<void()>& changes)
{
    p.apvts.copyState();
    // Only tree changes made after this call land in the new transaction, which is why the flush
    // must come before it.
    p.undoManager.beginNewTransaction (name);
    changes();
    p.apvts.copyState();
}

void setNormalised (TovraniAudioProcessor& p, const juce::String& parameterID, float normalised)
{
    auto* parameter = p.apvts.getParameter (parameterID);

    if (parameter == nullptr || std::abs (parameter->getValue() - normalised) <= 1.0e-7f)
        return;

    // Begin and end bracket the single write, so the host sees one complete gesture, as it would
    // for a click on a control.
    parameter->beginChangeGesture();
    parameter->setValueNotifyingHost (normalised);
    parameter->endChangeGesture();
}

void randomiseLfo (TovraniAudioProcessor& p, int lfo)
{
    if (! inRange (lfo, numLfos))
        return;

    runAsUndoStep (p, "Randomise LFO " + juce::String (lfo + 1), [&p, lfo]
    {
        auto& random = p.randomiseRandom;
        const auto id = [lfo] (const char* suffix) { return TovraniAudioProcessor::lfoID (lfo, suffix); };

        // nextInt (n) returns 0..n-1, so any shape in the list can be drawn and no index past it.
        const auto wave = random.nextInt (numLfoWaves);
        p.setParameterPlain (id ("Wave"), (float) wave);

        const auto rate = random.nextFloat();
        // Rate is drawn in normalised form, so the draw covers the parameter's whole range
        // whatever its mapping; the other values are written in plain units.
        setNormalised (p, id ("Rate"), rate);

        const auto division = random.nextInt (numLfoDivisions);
        p.setParameterPlain (id ("Division"), (float) division);

        const auto phase = random.nextFloat();
        // A draw of 0.25 gives a phase of 90 degrees.
        p.setParameterPlain (id ("Phase"), 360.0f * phase);

        const auto fade = random.nextFloat();
        p.setParameterPlain (id ("Fade"), 2.0f * fade);

        const auto offset = random.nextFloat();
        // Maps 0..1 onto -25..25: a draw of 0.5 gives 0 and a draw of 0.1 gives -20.
        p.setParameterPlain (id ("Offset"), 50.0f * offset - 25.0f);

        const auto smooth = random.nextFloat();
        p.setParameterPlain (id ("SmoothRandom"), 100.0f * smooth);
    });
}

void randomiseSequencer (TovraniAudioProcessor& p, int sequencer)
{
    if (! inRange (sequencer, numSequencers))
        return;

    runAsUndoStep (p, "Randomise SEQ " + juce::String (sequencer + 1), [&p, sequencer]
    {
        for (int step = 0; step < numSequencerSteps; ++step)
        {
            const auto id = TovraniAudioProcessor::seqID (sequencer, stepSuffix (step));
            // One draw per step, step 0 first; each draw becomes that step's plain value in 0..1.
            const auto value = p.randomiseRandom.nextFloat();
            p.setParameterPlain (id, value);
        }
    });
}

bool toggleAutoRandomise (TovraniAudioProcessor& p, int sequencer)
{
    if (! inRange (sequencer, numSequencers))
        return false;

    const auto autoRandomID = TovraniAudioProcessor::seqID (sequencer, "AutoRandom");
    // A value at or below 0.5 means auto-randomise is off now, so this press turns it on.
    const auto switchOn = currentValue (p, autoRandomID, 0.0f) <= 0.5f;

    // The live pattern starts from the painted steps, in both directions.
    for (int step = 0; step < numSequencerSteps; ++step)
        p.autoRandomSteps[sequencer][step].store (
            currentValue (p, TovraniAudioProcessor::seqID (sequencer, stepSuffix (step)), 0.5f));

    const auto name = "SEQ " + juce::String (sequencer + 1) + (switchOn ? " auto-randomise on" : " auto-randomise off");
    runAsUndoStep (p, name, [&] { p.setParameterPlain (autoRandomID, switchOn ? 1.0f : 0.0f); });

    // Reads the value back after the step instead of returning switchOn, so the dice shows what
    // the parameter holds. A missing parameter gives false here.
    return currentValue (p, autoRandomID, 0.0f) > 0.5f;
}

void clearLane (TovraniAudioProcessor& p, int lane)
{
    if (! inRange (lane, numModLanes))
        return;

    runAsUndoStep (p, "Clear Mod " + juce::String (lane + 1), [&p, lane]
    {
        // Source and Destination go to item 0, which is Off.
        p.setParameterPlain (TovraniAudioProcessor::modID (lane, "Enabled"), 0.0f);
        p.setParameterPlain (TovraniAudioProcessor::modID (lane, "Source"), 0.0f);
        p.setParameterPlain (TovraniAudioProcessor::modID (lane, "Destination"), 0.0f);
    });
}

void assignSourceToLane (TovraniAudioProcessor& p, int source, int lane)
{
    if (! inRange (source, numEditableSources) || ! inRange (lane, numModLanes))
        return;

    // Choice 0 of the source list is Off, so editable source n is choice n + 1. Source 0 names
    // choice 1 and writes plain value 1.
    const auto name = "Assign " + juce::String (modSourceChoices[(size_t) source + 1]) + " to Mod " + juce::String (lane + 1);

    runAsUndoStep (p, name, [&p, source, lane]
    {
        p.setParameterPlain (TovraniAudioProcessor::modID (lane, "Source"), (float) (source + 1));
        p.setParameterPlain (TovraniAudioProcessor::modID (lane, "Enabled"), 1.0f);
    });
}

void applyLaneRule (TovraniAudioProcessor& p, int lane, int sourceItemIndex, int targetItemIndex)
{
    if (! inRange (lane, numModLanes))
        return;

    // Written through the parameter, not by clicking the bound tick: a click would open a
    // new, unnamed undo step and the Assign or Clear step that moved the box would lose
    // this change.
    const auto enabledID = TovraniAudioProcessor::modID (lane, "Enabled");
    // Item 0 is Off, and a box with nothing selected reports -1, so either case leaves the lane
    // inactive: a source of 3 with a target of 0 gives false.
    const auto active = sourceItemIndex > 0 && targetItemIndex > 0;

    // Writing only on a mismatch avoids a redundant write, and so an extra undo entry, when
    // Enabled already matches.
    if (active != (currentValue (p, enabledID, 0.0f) > 0.5f))
        p.setParameterPlain (enabledID, active ? 1.0f : 0.0f);
}
} // namespace ModulationActions
