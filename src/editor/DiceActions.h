#pragma once

class TovraniAudioProcessor;

// The header dice. A left click randomises what the user is looking at, a right click a
// broader alternative:
//   main page:            Randomise Tovrani          / everything incl. modulation
//   LFOs, WANDER:         timing                     / timing + Sync mode
//   SEQ:                  the 32 steps               / the same
//   MATRIX:               fresh lane assignments     / Scramble modulation matrix
// An unknown sub-page does nothing. Every action is one named undo step drawn from the
// processor's randomiseRandom. Message thread only.
void handleHeaderDice (TovraniAudioProcessor&, bool modulationPageShown, int currentSubPage, bool rightClick);

// "Randomise Tovrani": delay times (drawn on the knob's travel), feedback, tone, mix and
// the four motion amounts; nothing else changes.
void randomiseTovrani (TovraniAudioProcessor&);

// "Scramble modulation matrix": the enabled lanes' sources and destinations are each
// shuffled among those lanes and every depth keeps its size with a random sign; disabled
// lanes stay as they are. With no lane enabled it randomises the matrix instead.
void scrambleModulationMatrix (TovraniAudioProcessor&);
