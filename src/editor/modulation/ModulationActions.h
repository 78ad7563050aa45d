#pragma once

#include <juce_core/juce_core.h>

#include <functional>

class TovraniAudioProcessor;

// The undoable actions behind the modulation page's dice, lane ticks and drops. Each one
// is a single named undo step; an index outside its range (from either end) does nothing
// and opens no step. Message thread only.
namespace ModulationActions
{
// Draws shape, rate, division, phase, fade (0..2 s), offset (-25..25 %) and smooth-random
// amount for one LFO (0..3); its Sync, Play Sync, polarity and retrigger stay.
void randomiseLfo (TovraniAudioProcessor&, int lfo);

// Draws the 16 steps of one sequencer (0..1).
void randomiseSequencer (TovraniAudioProcessor&, int sequencer);

// Switches a sequencer's auto-randomise over; its live pattern starts from the painted
// steps either way. Returns whether auto-randomise is now on (false for a bad index).
bool toggleAutoRandomise (TovraniAudioProcessor&, int sequencer);

// Switches a lane (0..15) off and sets its Source and Destination to Off; Depth stays.
void clearLane (TovraniAudioProcessor&, int lane);

// Makes a source (0..9) the Source of a lane (0..15) and switches the lane on.
void assignSourceToLane (TovraniAudioProcessor&, int source, int lane);

// A lane is on exactly while both its Source and its Destination are set. Called with the
// item indices of the lane's two boxes (0 = Off) whenever either changes, from the user
// or from the parameters; writes the lane's Enabled only when it differs, inside whatever
// undo step is open.
void applyLaneRule (TovraniAudioProcessor&, int lane, int sourceItemIndex, int targetItemIndex);

// Runs changes as one undo step of the given name. Changes still waiting in the parameter
// tree are written out first, so they stay in the step before, and again at the end, so
// one UNDO takes back exactly these changes.
void runAsUndoStep (TovraniAudioProcessor&, const juce::String& name, const std::function<void()>& changes);

// Sets a parameter to a normalised value as one gesture, unless it already holds it
// (within 1e-7); a missing parameter is skipped.
void setNormalised (TovraniAudioProcessor&, const juce::String& parameterID, float normalised);
} // namespace ModulationActions
