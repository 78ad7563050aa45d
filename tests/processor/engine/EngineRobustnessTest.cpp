/*
 * Checks that the processor keeps its output finite and bounded under hostile input: non-finite
 * samples, random parameter and request storms with odd block sizes and sample rates, and single
 * samples near the float limit. The helpers in the anonymous namespace make the random parameters,
 * editor and transport requests, and input samples for each block. Two tests use
 * EngineHarness::process, while the storm test calls processBlock and FakePlayHead::advance itself
 * so that each block can have a different size. Every random source has a fixed seed, so a failure
 * comes back the same way on every run.
 */
#include "EngineHarness.h"
#include "support/EngineScenarios.h"

#include <gtest/gtest.h>

#include <limits>

namespace
{
constexpr float floatNaN = std::numeric_limits<float>::quiet_NaN();
constexpr float infinity = std::numeric_limits<float>::infinity();

// Random normalised values for a random handful of parameters, as a host automating
// everything at once would send them.
void stormParameters (TovraniAudioProcessor& processor, juce::Random& random, int count)
{
    // random.nextInt (size) gives an index in [0, size), so the same parameter can be picked twice
    // in one storm, and the later value wins.
    const auto& parameters = processor.getParameters();

    for (int k = 0; k < count; ++k)
    {
        auto* parameter = parameters[random.nextInt (parameters.size())];
        parameter->setValueNotifyingHost (random.nextFloat());
    }
}

// Random requests from the editor and a host whose transport and tempo misbehave.
void stormRequests (TovraniAudioProcessor& processor, FakePlayHead& head, juce::MidiBuffer& midi, juce::Random& random)
{
    // Each call draws a fresh number, so chance (0.5f) inside a branch that chance (0.05f) opened
    // is independent of it.
    const auto chance = [&random] (float p) { return random.nextFloat() < p; };

    if (chance (0.05f))
        processor.panicRequested.store (true);

    for (int side = 0; side < 2; ++side)
    {
        if (chance (0.05f))
        {
            // Both flags get the same value, so a side either has its tail killed and cleared
            // together or has neither.
            const auto kill = chance (0.5f);
            processor.tailKilled[side].store (kill);
            processor.tailClearRequested[side].store (kill);
        }
    }

    if (chance (0.05f))
        processor.inputMuted.store (chance (0.5f));

    // Muting in only 30% of changes leaves the output audible most of the time, so the bound
    // checks see real signal.
    if (chance (0.05f))
        processor.outputMuted.store (chance (0.3f));

    if (chance (0.05f))
        processor.delayClearRequested.store (true);

    if (chance (0.05f))
        processor.stateRestored.store (true);

    if (chance (0.2f))
    {
        // Zero, negative and huge tempos pass through FakePlayHead::advance as given and can
        // freeze, reverse or fling the position; only the NaN is skipped there.
        const double tempos[] { 120.0, 0.0, -5.0, 1.0e9, std::numeric_limits<double>::quiet_NaN(), 87.3 };
        head.bpm = tempos[random.nextInt (6)];
    }

    if (chance (0.1f))
        head.playing = ! head.playing;

    // One change in five sets an infinite position; the rest fall in [-10, 990) beats.
    if (chance (0.1f))
        head.ppq = chance (0.2f) ? std::numeric_limits<double>::infinity() : random.nextDouble() * 1000.0 - 10.0;

    // Reassigned on every call, so a missing position lasts one block unless the 5% draw repeats.
    head.hasPosition = ! chance (0.05f);

    // Clearing first keeps events from piling up over blocks; each block gets one controller, one
    // note-on and one pressure event at sample 0 with random values from 0 to 127.
    midi.clear();
    midi.addEvent (juce::MidiMessage::controllerEvent (1, 1, random.nextInt (128)), 0);
    midi.addEvent (juce::MidiMessage::noteOn (1, 64, (juce::uint8) random.nextInt (128)), 0);
    midi.addEvent (juce::MidiMessage::channelPressureChange (1, random.nextInt (128)), 0);
}

void fillInput (juce::AudioBuffer<float>& buffer, juce::Random& random)
{
    for (int ch = 0; ch < buffer.getNumChannels(); ++ch)
    {
        for (int i = 0; i < buffer.getNumSamples(); ++i)
        {
            // Out of 100: 0 gives NaN, 1 gives +inf, 2 gives -inf, 3 to 9 give values in [-4, 4),
            // and the other 90 give values in [-0.5, 0.5).
            const auto pick = random.nextInt (100);
            const auto value = pick == 0 ? floatNaN : pick == 1 ? infinity : pick == 2 ? -infinity
                             : pick < 10 ? 8.0f * (random.nextFloat() - 0.5f)
                                         : random.nextFloat() - 0.5f;
            buffer.setSample (ch, i, value);
        }
    }
}
} // namespace

TEST (EngineRobustness, NonFiniteInputSamplesAreTreatedAsSilence)
{
    // Noise fills the first 9600 samples (0.2 s); the rest is silence, so both renders also
    // compare the decaying tails.
    StereoSignal clean (24000);
    juce::Random random (11);

    for (auto& channel : clean.channel)
        for (size_t i = 0; i < 9600; ++i)
            channel[i] = 0.8f * (random.nextFloat() - 0.5f);

    auto dirty = clean;
    // The right channel gets the negated value, so NaN stays NaN while +inf and -inf trade sides.
    const std::pair<size_t, float> holes[] { { 10, floatNaN }, { 11, infinity }, { 500, -infinity }, { 4000, floatNaN } };

    for (const auto& [index, value] : holes)
    {
        // The clean copy holds exact zeros where the dirty one holds non-finite values, which
        // makes exact equality the test of "treated as silence".
        clean.channel[0][index] = clean.channel[1][index] = 0.0f;
        dirty.channel[0][index] = value;
        dirty.channel[1][index] = -value;
    }

    // Each render builds a fresh harness, so both runs start from identical state and only their
    // inputs differ.
    const auto render = [] (const StereoSignal& input)
    {
        EngineHarness engine;
        switchEverythingOn (*engine);
        engine.prepare();
        return engine.process (input, 512);
    };

    const auto expected = render (clean);
    const auto actual = render (dirty);

    for (int ch = 0; ch < 2; ++ch)
        for (size_t i = 0; i < expected.size(); ++i)
            ASSERT_EQ (actual.channel[ch][i], expected.channel[ch][i]) << "channel " << ch << ", sample " << i;
}

TEST (EngineRobustness, ParameterAndRequestStormsKeepTheOutputFiniteAndBounded)
{
    EngineHarness engine;
    engine.usePlayHead();
    switchEverythingOn (*engine);
    juce::Random random (2024);
    // Sizes cycle through 0, 1, 7, 512, 8192 and 33, so some blocks are empty and some are larger
    // than the 512 given to prepareToPlay.
    const int blockSizes[] { 0, 1, 7, 512, 8192, 33 };

    // One processor through several device restarts, as the standalone wrapper does.
    for (const auto sampleRate : { 44100.0, 22050.0, 96000.0, 192000.0, 48000.0 })
    {
        SCOPED_TRACE (sampleRate);
        engine->prepareToPlay (sampleRate, 512);
        // Keeps the harness field in step with the rate the processor was prepared with.
        engine.sampleRate = sampleRate;
        int processed = 0;

        // Runs about one second's worth of blocks at each rate, so 192 kHz gets four times the
        // blocks that 48 kHz gets.
        for (int block = 0; processed < (int) sampleRate; ++block)
        {
            const auto size = blockSizes[block % 6];
            juce::AudioBuffer<float> buffer (2, size);
            fillInput (buffer, random);
            stormParameters (*engine, random, 30);
            stormRequests (*engine, engine.playHead, engine.midi, random);

            engine->processBlock (buffer, engine.midi);
            engine.playHead.advance (size, sampleRate);
            // Zero-length blocks still count as one sample toward the one-second total.
            processed += std::max (size, 1);

            for (int ch = 0; ch < 2; ++ch)
            {
                for (int i = 0; i < size; ++i)
                {
                    const auto y = buffer.getSample (ch, i);
                    ASSERT_TRUE (std::isfinite (y)) << "block " << block << ", channel " << ch << ", sample " << i;
                    ASSERT_LE (std::abs (y), 1.0f) << "block " << block << ", channel " << ch << ", sample " << i;
                }
            }
        }

        // Long divisions at slow tempos are held to what the line holds.
        const auto longestMs = (engine->delayLines.getLength() - 3) * 1000.0 / sampleRate;

        for (int side = 0; side < 2; ++side)
        {
            // The published delay must lie between 0 and longestMs, which is the line length minus
            // 3 samples in milliseconds; a length of 48003 at 48 kHz, for example, would give 1000
            // ms.
            const auto published = engine->publishedDelayMs[side].load();
            EXPECT_TRUE (std::isfinite (published));
            EXPECT_GE (published, 0.0);
            EXPECT_LE (published, longestMs);
        }

        EXPECT_TRUE (std::isfinite (engine->publishedBpm.load()));
    }
}

// One huge but finite sample used to overflow inside the loop (the sum of the two sides, or
// the input or output gain), and the NaN it made was stored in the lines for good.
TEST (EngineRobustness, OneHugeSampleNeitherPoisonsTheLoopNorSilencesTheLimiter)
{
    struct Case { const char* name; float sample; bool stereo; const char* level; };
    // 1.8e38 on both sides sums to 3.6e38, which is past the float maximum of about 3.4e38; 3.4e38
    // raised by 12 dB (about 3.98 times) overflows in the same way.
    const Case cases[] { { "stereo 1.8e38, defaults", 1.8e38f, true, nullptr },
                         { "3.4e38, input +12 dB", 3.4e38f, false, "inputLevel" },
                         { "3.4e38, output +12 dB", 3.4e38f, false, "outputLevel" } };
    // -0.3 dBFS, about 0.9661.
    const auto ceiling = std::pow (10.0f, -0.3f / 20.0f);
    // Four seconds at 48 kHz is 192000 samples, and the spike sits near the start.
    const size_t spikeAt = 100, length = 4 * 48000;

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        EngineHarness engine;

        if (c.level != nullptr)
            engine.set (c.level, 12.0f);

        engine.prepare();

        StereoSignal input (length);
        input.channel[0][spikeAt] = c.sample;
        input.channel[1][spikeAt] = c.stereo ? c.sample : 0.0f;

        // A full-scale 997 Hz sine starts 4800 samples (100 ms) after the spike.
        for (size_t i = spikeAt + 4800; i < length; ++i)
            input.channel[0][i] = input.channel[1][i] = std::sin (2.0f * 3.14159265f * 997.0f * (float) i / 48000.0f);

        const auto output = engine.process (input, 512);
        float lastSecondPeak = 0.0f;

        for (int ch = 0; ch < 2; ++ch)
        {
            for (size_t i = 0; i < length; ++i)
            {
                const auto y = output.channel[ch][i];
                ASSERT_TRUE (std::isfinite (y)) << "channel " << ch << ", sample " << i;
                // The 0.01% margin allows for float rounding at the ceiling.
                ASSERT_LE (std::abs (y), ceiling * 1.0001f) << "channel " << ch << ", sample " << i;

                // The peak is taken only over the last second, samples 144000 on, well after the
                // spike.
                if (i >= length - 48000)
                    lastSecondPeak = std::max (lastSecondPeak, std::abs (y));
            }
        }

        // Once the limiter has released the spike, the full-scale sine sits at the ceiling.
        EXPECT_NEAR (lastSecondPeak, ceiling, 1.0e-3f);
    }
}
