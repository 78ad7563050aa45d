#pragma once

#include <algorithm>
#include <limits>

namespace juce
{
class AudioPlayHead;
class MidiBuffer;
}

// What the host's play head reported for the current block.
struct HostTransport
{
    double bpm = 120.0;           // host tempo, clamped to 20..400
    bool isPlaying = false;
    bool wasPlaying = false;      // isPlaying of the previous block
    bool positionValid = false;   // the play head returned a position this block
    double ppqPosition = 0.0;     // quarter notes
    bool ppqValid = false;
    double predictedPpq = std::numeric_limits<double>::quiet_NaN(); // NaN: no prediction
    bool restarted = false;       // this block counts as a transport restart

    // Forgets the playing state and the prediction; the tempo is kept.
    void resetPlayback() noexcept;

    // Reads the play head for a block of numSamples; true when it carried a tempo.
    bool update (juce::AudioPlayHead* playHead, int numSamples, double sampleRate) noexcept;
};

// MIDI-driven source values, held from block to block, and the input envelope.
struct ExternalSourceState
{
    float modWheel = 0.0f;
    float velocity = 0.0f;
    float aftertouch = 0.0f;
    float inputEnvelope = 0.0f;
    bool noteOnThisBlock = false; // cleared at the start of every block

    // Takes the block's mod wheel, note-on velocity and aftertouch; clears noteOnThisBlock first.
    void readMidi (const juce::MidiBuffer& midi) noexcept;
};
