/*
 * Turns the host play head's report for each block into tempo, play state and position, and
 * decides when a block counts as a transport restart; it also reads a block's MIDI into held mod
 * wheel, velocity and aftertouch values. update clears the per-block flags and saves the previous
 * play state, then reads tempo, play state and ppq in that order, so the next position prediction
 * uses this block's tempo. The prediction carries from one update to the next and is dropped (NaN)
 * whenever a block yields none.
 */
#include "processor/engine/HostTransport.h"

#include <juce_audio_basics/juce_audio_basics.h>

#include <cmath>

void HostTransport::resetPlayback() noexcept
{
    isPlaying = false;
    wasPlaying = false;
    ppqValid = false;
    positionValid = false;
    restarted = false;
    predictedPpq = std::numeric_limits<double>::quiet_NaN();
}

bool HostTransport::update (juce::AudioPlayHead* playHead, int numSamples, double sampleRate) noexcept
{
    restarted = false;
    positionValid = false;
    ppqValid = false;
    // Saved before isPlaying is read again, so a stopped-to-playing change in this block marks a
    // restart below.
    wasPlaying = isPlaying;

    bool tempoTaken = false;
    bool predicted = false;

    if (playHead != nullptr)
    {
        if (const auto position = playHead->getPosition())
        {
            positionValid = true;

            if (const auto tempo = position->getBpm(); tempo.hasValue() && std::isfinite (*tempo))
            {
                // Without a finite tempo, bpm keeps its last value (120 at start) and update
                // returns false.
                bpm = std::clamp (*tempo, 20.0, 400.0);
                tempoTaken = true;
            }

            isPlaying = position->getIsPlaying();

            if (isPlaying && ! wasPlaying)
                restarted = true;

            if (const auto ppq = position->getPpqPosition(); ppq.hasValue() && std::isfinite (*ppq))
            {
                ppqPosition = *ppq;
                ppqValid = true;

                if (isPlaying)
                {
                    // A position more than an eighth of a quarter note away from where the last
                    // block predicted this one would start counts as a restart; e.g. predicted
                    // 8.0, reported 8.2, difference 0.2 > 0.125. A NaN prediction skips the test.
                    if (std::isfinite (predictedPpq) && std::abs (ppqPosition - predictedPpq) > 0.125)
                        restarted = true;

                    // Where the next block should start: 512 samples at 48 kHz and 120 bpm add 512
                    // / 48000 x 2 = 0.0213 quarter notes.
                    predictedPpq = ppqPosition + (double) numSamples / sampleRate * bpm / 60.0;
                    predicted = true;
                }
            }
        }
    }

    // Not playing, no ppq or no play head: the next playing block has no stale position to be
    // judged against.
    if (! predicted)
        predictedPpq = std::numeric_limits<double>::quiet_NaN();

    return tempoTaken;
}

void ExternalSourceState::readMidi (const juce::MidiBuffer& midi) noexcept
{
    noteOnThisBlock = false;

    // Data bytes are 7-bit; a malformed byte above 127 must not push a value past 1.
    const auto dataByte = [] (juce::uint8 byte) { return (float) std::min<int> (byte, 127) / 127.0f; };

    for (const auto metadata : midi)
    {
        const auto* data = metadata.data;
        const auto size = metadata.numBytes;

        // Skips system messages (status 0xf0 and up) and anything shorter than a status byte plus
        // one data byte.
        if (data == nullptr || size < 2 || data[0] >= 0xf0)
            continue;

        const auto type = data[0] & 0xf0;

        // Controller number 1 sets the mod wheel.
        if (type == 0xb0 && size >= 3 && data[1] == 1)
        {
            modWheel = dataByte (data[2]);
        }
        else if (type == 0x90 && size >= 3 && data[2] > 0)
        {
            // Velocity 0 was excluded above, as a note-on at velocity 0 is the usual note-off;
            // with several note-ons the last one in the block wins.
            velocity = (float) std::min<int> (data[2], 127) * (1.0f / 127.0f);
            noteOnThisBlock = true;
        }
        else if (type == 0xa0 && size >= 3)
        {
            // Polyphonic and channel aftertouch write the same value, so the last such message in
            // the block wins.
            aftertouch = dataByte (data[2]);
        }
        else if (type == 0xd0)
        {
            // Channel pressure carries a single data byte, hence data[1].
            aftertouch = dataByte (data[1]);
        }
    }
}
