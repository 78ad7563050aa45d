/*
 * Checks that processBlock publishes the modulation source values in sourceValues. Mod wheel,
 * velocity and aftertouch come from MIDI and are held across blocks without MIDI, and an input
 * envelope rises fast and falls slowly. prepareToPlay zeroes these values but keeps
 * autoRandomSteps. Two fresh processors fed the same noise, MIDI and host positions publish the
 * same sequences, each within [-1, 1] and each moving.
 */
#include <gtest/gtest.h>

#include "ModulationTestSupport.h"
#include "support/EngineScenarios.h"

#include <vector>

namespace
{
constexpr int blockSize = 256;

// One block of noise with a mod wheel move, a note and aftertouch.
void renderBlock (TovraniAudioProcessor& processor, juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi,
                  juce::Random& noise, int block)
{
    // Noise in [-0.25, 0.25) on both channels.
    for (int channel = 0; channel < 2; ++channel)
        for (int i = 0; i < blockSize; ++i)
            buffer.setSample (channel, i, 0.5f * (noise.nextFloat() - 0.5f));

    midi.clear();

    // Every 40th block sends a mod wheel value, a note with velocity 20 to 119 and channel
    // pressure at offsets 0, 1 and 2, all derived from the block number so both runs get the same
    // events.
    if (block % 40 == 0)
    {
        midi.addEvent (juce::MidiMessage::controllerEvent (1, 1, block % 128), 0);
        midi.addEvent (juce::MidiMessage::noteOn (1, 60, (juce::uint8) (20 + block % 100)), 1);
        midi.addEvent (juce::MidiMessage::channelPressureChange (1, block % 128), 2);
    }

    processor.processBlock (buffer, midi);
}
} // namespace

TEST (ModulationEngine, PublishesTheMidiSourcesAndTheInputEnvelope)
{
    auto processor = makeProcessor();
    processor->prepareToPlay (48000.0, blockSize);

    juce::AudioBuffer<float> buffer (2, blockSize);
    buffer.clear();
    buffer.setSample (1, 10, -0.5f);
    juce::MidiBuffer midi;
    midi.addEvent (juce::MidiMessage::controllerEvent (1, 1, 127), 0);
    midi.addEvent (juce::MidiMessage::noteOn (1, 60, (juce::uint8) 64), 1);
    midi.addEvent (juce::MidiMessage::aftertouchChange (1, 60, 32), 2);
    processor->processBlock (buffer, midi);

    EXPECT_FLOAT_EQ (processor->sourceValues[sourceModWheel].load(), 1.0f);
    EXPECT_FLOAT_EQ (processor->sourceValues[sourceVelocity].load(), 64.0f / 127.0f);
    EXPECT_FLOAT_EQ (processor->sourceValues[sourceAftertouch].load(), 32.0f / 127.0f);
    // The lone -0.5 sample is a peak of 0.5, and after one block the expected envelope is 0.45 of
    // it.
    EXPECT_FLOAT_EQ (processor->sourceValues[sourceInputEnv].load(), 0.5f * 0.45f); // quick rise

    // Without MIDI the held values stay; a quiet block lets the envelope fall slowly.
    buffer.clear();
    midi.clear();
    processor->processBlock (buffer, midi);
    EXPECT_FLOAT_EQ (processor->sourceValues[sourceModWheel].load(), 1.0f);
    EXPECT_FLOAT_EQ (processor->sourceValues[sourceVelocity].load(), 64.0f / 127.0f);
    EXPECT_FLOAT_EQ (processor->sourceValues[sourceAftertouch].load(), 32.0f / 127.0f);
    // One silent block scales 0.225 by 0.92, to 0.207.
    EXPECT_FLOAT_EQ (processor->sourceValues[sourceInputEnv].load(), 0.225f * 0.92f);

    // Preparation zeroes every published value and keeps the live patterns.
    processor->autoRandomSteps[1][3].store (0.25f);
    processor->prepareToPlay (44100.0, blockSize);

    for (const auto& value : processor->sourceValues)
        EXPECT_EQ (value.load(), 0.0f);

    EXPECT_EQ (processor->autoRandomSteps[1][3].load(), 0.25f);
}

TEST (ModulationEngine, FreshProcessorsRepeatTheSameSourceSequences)
{
    std::vector<std::vector<float>> runs;

    for (int run = 0; run < 2; ++run)
    {
        auto processor = makeProcessor();
        TestPlayHead playHead;
        playHead.playing = true;
        processor->setPlayHead (&playHead);
        processor->prepareToPlay (48000.0, blockSize);
        switchEverythingOn (*processor);

        juce::AudioBuffer<float> buffer (2, blockSize);
        juce::MidiBuffer midi;
        juce::Random noise (9);
        std::vector<float> values;

        for (int block = 0; block < 400; ++block)
        {
            // 256 samples at 48 kHz, at two beats a second, give the ppq of each block's start.
            playHead.ppq = block * blockSize / 48000.0 * 2.0;
            renderBlock (*processor, buffer, midi, noise, block);

            for (const auto& value : processor->sourceValues)
            {
                ASSERT_GE (value.load(), -1.0f);
                ASSERT_LE (value.load(), 1.0f);
                values.push_back (value.load());
            }
        }

        processor->setPlayHead (nullptr);
        runs.push_back (std::move (values));
    }

    // Two separate processors gave identical sequences, so the sources depend only on what they
    // are fed.
    EXPECT_EQ (runs[0], runs[1]);

    // Every source really moved.
    for (int source = 0; source < numModulationSources; ++source)
    {
        auto low = 2.0f, high = -2.0f;

        // Values are stored block by block in source order, so stepping by numModulationSources
        // picks out one source's sequence.
        for (size_t k = (size_t) source; k < runs[0].size(); k += numModulationSources)
        {
            low = std::min (low, runs[0][k]);
            high = std::max (high, runs[0][k]);
        }

        EXPECT_GT (high - low, 0.05f) << "source " << source;
    }
}
