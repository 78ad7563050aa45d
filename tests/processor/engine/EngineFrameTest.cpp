/*
 * Drives the processor through EngineHarness and checks its block-level behaviour. This covers
 * buffers and layouts it refuses, exact echo timing in free and synced modes, feedback, level
 * ramps and mutes, and the panic, transport-stop and per-side kill paths. It also covers editor
 * requests, published values, and how a change of delay time glides or crossfades. startRinging
 * leaves both delay lines ringing at 10 ms with 0.9 feedback, and tailOf renders silence to hear
 * what remains. Many checks read engine members directly after a block, such as the side gains,
 * pending-clear flags, and the glide and fade state of the delay lines. The harness runs at 48 kHz
 * unless given another rate.
 */
#include "EngineHarness.h"

#include <gtest/gtest.h>

namespace
{
// Noise within ±0.3 fills the first burstLength samples, and the rest stays zero. One generator
// fills channel 0 and then channel 1, so the two channels differ.
StereoSignal noiseBurst (size_t length, size_t burstLength, int seed = 3)
{
    StereoSignal signal (length);
    juce::Random random (seed);

    for (auto& channel : signal.channel)
        for (size_t i = 0; i < burstLength; ++i)
            channel[i] = 0.6f * (random.nextFloat() - 0.5f);

    return signal;
}

// Wet only with a 10 ms delay and high feedback, after a short burst: both lines ring.
void startRinging (EngineHarness& engine)
{
    // 10 ms is 480 samples at 48 kHz. With 0.9 feedback, each echo keeps 90% of the one before.
    engine.setPlainDelay (10.0f);
    engine.set ("feedbackL", 0.9f);
    engine.set ("feedbackR", 0.9f);
    engine.prepare();
    // The burst is 960 samples (20 ms) inside 4800 samples, processed in 512-sample blocks.
    engine.process (noiseBurst (4800, 960), 512);
}

// The tail of the next second while nothing is played in.
StereoSignal tailOf (EngineHarness& engine, size_t length = 48000)
{
    return engine.silence (length);
}
} // namespace

TEST (EngineFrame, TheBufferIsLeftUntouchedWhenTheEngineCannotRun)
{
    EngineHarness engine;
    juce::AudioBuffer<float> stereo (2, 64);
    juce::AudioBuffer<float> mono (1, 64);
    juce::AudioBuffer<float> empty (2, 0);

    for (auto* buffer : { &stereo, &mono })
        for (int ch = 0; ch < buffer->getNumChannels(); ++ch)
            for (int i = 0; i < 64; ++i)
                buffer->setSample (ch, i, 0.01f * (float) (i + ch));

    const juce::AudioBuffer<float> stereoBefore (stereo);
    const juce::AudioBuffer<float> monoBefore (mono);

    // This block is sent before prepare, so processBlock must leave the samples exactly as they
    // were. The mono and empty buffers after prepare get the same treatment.
    engine->processBlock (stereo, engine.midi); // not prepared
    engine.prepare();
    engine->processBlock (mono, engine.midi);
    engine->processBlock (empty, engine.midi);

    for (int ch = 0; ch < 2; ++ch)
        for (int i = 0; i < 64; ++i)
            ASSERT_EQ (stereo.getSample (ch, i), stereoBefore.getSample (ch, i));

    for (int i = 0; i < 64; ++i)
        ASSERT_EQ (mono.getSample (0, i), monoBefore.getSample (0, i));

    // Channels past the stereo pair are left as they are.
    juce::AudioBuffer<float> wide (3, 64);
    // Only the first two channels are processed. The marker in channel 2 must survive.
    wide.clear();
    wide.setSample (2, 5, 0.7f);
    engine->processBlock (wide, engine.midi);
    EXPECT_EQ (wide.getSample (2, 5), 0.7f);
}

TEST (EngineFrame, SideGainsMoveOnlyOncePreparedAndThenByAtMostFiveMillisecondsPerUnit)
{
    EngineHarness engine;
    // Before prepare, the step is 0 and the delay lines are not prepared, so the side gains cannot
    // move.
    EXPECT_EQ (engine->sideGainStep, 0.0f);
    EXPECT_FALSE (engine->delayLines.isPrepared());

    // Below 200 Hz the 5 ms would be shorter than one sample: the step is then a whole unit.
    const std::pair<double, float> cases[] { { 48000.0, 1.0f / 240.0f }, { 44100.0, 1.0f / 220.5f }, { 100.0, 1.0f } };

    for (const auto& [rate, step] : cases)
    {
        engine->prepareToPlay (rate, 512);
        EXPECT_FLOAT_EQ (engine->sideGainStep, step) << rate;
        // Each prepare also resets both side gains to 1.
        EXPECT_EQ (engine->sideGain[0], 1.0f);
        EXPECT_EQ (engine->sideGain[1], 1.0f);
    }
}

TEST (EngineFrame, OnlyAStereoInputWithAStereoOutputIsSupported)
{
    EngineHarness engine;
    const auto stereo = juce::AudioChannelSet::stereo();
    const auto mono = juce::AudioChannelSet::mono();

    // The lambda builds one output bus and, if requested, one input bus, then asks the engine
    // whether that layout is accepted.
    const auto supported = [&engine] (juce::AudioChannelSet in, juce::AudioChannelSet out, bool withInput)
    {
        juce::AudioProcessor::BusesLayout layout;

        if (withInput)
            layout.inputBuses.add (in);

        layout.outputBuses.add (out);
        return engine->isBusesLayoutSupported (layout);
    };

    EXPECT_TRUE (supported (stereo, stereo, true));
    EXPECT_FALSE (supported (mono, stereo, true));
    EXPECT_FALSE (supported (stereo, mono, true));
    EXPECT_FALSE (supported (juce::AudioChannelSet::create5point1(), stereo, true));
    // A stereo output with no input bus is refused as well.
    EXPECT_FALSE (supported (stereo, stereo, false));
}

TEST (EngineFrame, AnImpulseComesOutAtExactlyTheSetDelay)
{
    struct Case
    {
        const char* name;
        bool sync;
        std::optional<double> hostTempo;
        int division;
        size_t expectedDelay;
    };

    // The 500 ms free delay is 24000 samples. At 100 BPM a quarter note is 600 ms, so 1/8 is 300
    // ms = 14400 samples. At 150 BPM a dotted quarter is 1.5 × 400 ms = 600 ms = 28800 samples.
    // With no tempo the sync falls back to 120 BPM, so 1/4 is 500 ms = 24000 samples.
    for (const auto& c : { Case { "free 500 ms", false, std::nullopt, 0, 24000 },
                           Case { "sync 1/8 at 100 BPM", true, 100.0, syncDiv1_8, 14400 },
                           Case { "sync 1/4D at 150 BPM", true, 150.0, syncDiv1_4D, 28800 },
                           Case { "sync 1/4 without a tempo", true, std::nullopt, syncDiv1_4, 24000 } })
    {
        SCOPED_TRACE (c.name);
        EngineHarness engine;
        engine.setPlainDelay (500.0f);
        engine.set ("timingMode", c.sync ? 1.0f : 0.0f);
        engine.set ("syncDivL", (float) c.division);
        engine.set ("syncDivR", (float) c.division);

        // The play head is attached only when a tempo is given. The last case syncs with no host
        // at all.
        if (c.hostTempo.has_value())
        {
            engine.playHead.bpm = c.hostTempo;
            engine.playHead.ppq = 0.0;
            engine.playHead.playing = true;
            engine.usePlayHead();
        }

        engine.prepare();
        const size_t start = 4800;
        // The signal is long enough for the echo plus 4800 samples after it.
        const auto output = engine.process (impulseAt (start + c.expectedDelay + 4800, start, 0.5f), 512);

        for (int ch = 0; ch < 2; ++ch)
        {
            const auto& samples = output.channel[ch];
            const auto at = start + c.expectedDelay;
            EXPECT_NEAR (samples[at], 0.5f, 0.005f);
            // The span before the echo includes the impulse itself, so no dry input may come
            // through.
            EXPECT_LT (peakOf (samples, 0, at), 0.003f);
            EXPECT_LT (peakOf (samples, at + 1, samples.size()), 0.003f);
            // The published delay in ms is samples / 48 at 48 kHz. For example, 14400 samples
            // publish as 300 ms.
            EXPECT_NEAR (engine->publishedDelayMs[ch].load(), (double) c.expectedDelay / 48.0, 0.02);
        }
    }
}

TEST (EngineFrame, FeedbackOfOneHalfHalvesEveryRepeat)
{
    EngineHarness engine;
    engine.setPlainDelay (100.0f);
    engine.set ("feedbackL", 0.5f);
    engine.set ("feedbackR", 0.5f);
    engine.prepare();

    const size_t start = 4800;
    // 100 ms is 4800 samples, so the n-th repeat lands at start + n × 4800.
    const size_t delay = 4800;
    const auto output = engine.process (impulseAt (start + 5 * delay + 100, start, 0.5f), 256);

    for (int ch = 0; ch < 2; ++ch)
    {
        const auto first = output.channel[ch][start + delay];
        ASSERT_NEAR (first, 0.5f, 0.005f);

        for (size_t repeat = 2; repeat <= 5; ++repeat)
        {
            // Repeat n is expected at first × 0.5^(n − 1). With a first echo of 0.5, the fifth is
            // 0.5 × 0.0625 = 0.03125, checked to within 1%.
            const auto expected = first * std::pow (0.5f, (float) (repeat - 1));
            EXPECT_NEAR (output.channel[ch][start + repeat * delay], expected, 0.01f * expected) << "repeat " << repeat;
        }
    }
}

TEST (EngineFrame, LevelChangesRampLinearlyOverOneBlock)
{
    EngineHarness engine;
    engine.set ("mixL", 0.0f);
    engine.set ("mixR", 0.0f);
    // The 0.25 DC input comes out unchanged at first, so the output shows the level gain directly.
    engine.prepare (4);

    StereoSignal dc (4);
    std::fill (dc.channel[0].begin(), dc.channel[0].end(), 0.25f);
    std::fill (dc.channel[1].begin(), dc.channel[1].end(), 0.25f);

    // Eight blocks let any starting ramps settle before the level change.
    for (int i = 0; i < 8; ++i)
        engine.process (dc, 4);

    const auto gain = std::pow (10.0f, -6.0f / 20.0f);
    engine.set ("outputLevel", -6.0f);
    const auto ramp = engine.process (dc, 4);

    // Sample i of the ramp block gets 1 + (i + 1) / 4 × (gain − 1), so the last sample reaches the
    // target. At −6 dB (gain ≈ 0.501) the first sample is 1 − 0.25 × 0.499 ≈ 0.875.
    for (size_t i = 0; i < 4; ++i)
        EXPECT_NEAR (ramp.channel[0][i], 0.25f * (1.0f + (float) (i + 1) / 4.0f * (gain - 1.0f)), 1.0e-6f) << i;

    // A mute fades over one block too, and the following blocks are silent.
    engine->outputMuted.store (true);
    const auto fade = engine.process (dc, 4);
    const auto muted = engine.process (dc, 4);

    for (size_t i = 0; i < 4; ++i)
    {
        // The mute fades from the current gain down, gain × (1 − (i + 1) / 4), so the last sample
        // of the block is 0. Every sample of the block after it is exactly 0.
        EXPECT_NEAR (fade.channel[1][i], 0.25f * gain * (1.0f - (float) (i + 1) / 4.0f), 1.0e-6f) << i;
        EXPECT_EQ (muted.channel[1][i], 0.0f);
    }

    // The input mute fades the dry signal the same way once the output is back.
    engine->outputMuted.store (false);
    // One block at full output lets the unmute ramp finish before the input mute is tested.
    engine.process (dc, 4);
    engine->inputMuted.store (true);
    const auto inputFade = engine.process (dc, 4);

    for (size_t i = 0; i < 4; ++i)
        EXPECT_NEAR (inputFade.channel[0][i], 0.25f * gain * (1.0f - (float) (i + 1) / 4.0f), 1.0e-6f) << i;
}

TEST (EngineFrame, PanicFadesOutWithin5MillisecondsThenClearsAndFadesBackIn)
{
    EngineHarness engine;
    startRinging (engine);

    engine->panicRequested.store (true);
    const auto panicBlock = engine.silence (512);

    // 60 samples into the panic block the tail is still audible. From sample 241 on, past the 240
    // samples of 5 ms, both sides are exactly 0.
    EXPECT_GT (peakOf (panicBlock.channel[0], 0, 60), 1.0e-3f) << "the tail fades, it is not cut";
    EXPECT_EQ (peakOf (panicBlock.channel[0], 241, 512), 0.0f);
    EXPECT_EQ (peakOf (panicBlock.channel[1], 241, 512), 0.0f);
    // The lines are not cleared during the fade. The clear waits for the next block, flagged by
    // panicClearPending.
    EXPECT_TRUE (engine->panicClearPending);

    // The next block clears the memory and lets the sides rise again over 5 ms.
    const auto tail = tailOf (engine);
    EXPECT_FALSE (engine->panicClearPending);
    EXPECT_EQ (engine->sideGain[0], 1.0f);
    EXPECT_EQ (engine->sideGain[1], 1.0f);
    // A full second of silence after the clear proves the lines were emptied, not only faded. The
    // gains back at 1 would let any leftover tail through.
    EXPECT_EQ (peakOf (tail.channel[0], 0, tail.size()), 0.0f);
    EXPECT_EQ (peakOf (tail.channel[1], 0, tail.size()), 0.0f);

    // New input echoes again.
    const auto echo = engine.process (impulseAt (4800, 100, 0.5f), 512);
    // The echo arrives at 100 + 480 samples (10 ms) at full height, so the panic left the settings
    // alone.
    EXPECT_NEAR (echo.channel[0][100 + 480], 0.5f, 0.005f);
}

TEST (EngineFrame, StoppingAHostThatWasPlayingClearsTheTail)
{
    struct Case
    {
        const char* name;
        bool playHead;
        bool playsFirst;
        bool expectCleared;
    };

    // Only a host that was playing and then stops clears the tail. A host that never played, or no
    // play head at all, lets it ring.
    for (const auto& c : { Case { "stop after play", true, true, true },
                           Case { "stopped without having played", true, false, false },
                           Case { "no play head", false, false, false } })
    {
        SCOPED_TRACE (c.name);
        EngineHarness engine;
        engine.playHead.bpm = 120.0;
        engine.playHead.ppq = 0.0;
        engine.playHead.playing = c.playsFirst;

        if (c.playHead)
            engine.usePlayHead();

        startRinging (engine);
        engine.playHead.playing = false;
        const auto stopBlock = engine.silence (512);
        const auto tail = tailOf (engine, 4800);

        if (c.expectCleared)
        {
            // A known stop fades like a panic: silent from sample 241 of the stop block, and
            // silent afterwards.
            EXPECT_EQ (peakOf (stopBlock.channel[0], 241, 512), 0.0f);
            EXPECT_EQ (peakOf (tail.channel[0], 0, tail.size()), 0.0f);
            EXPECT_EQ (peakOf (tail.channel[1], 0, tail.size()), 0.0f);
            EXPECT_FALSE (engine->stopClearPending);
        }
        else
        {
            // The tail is left alone, so with 0.9 feedback every 10 ms the lines are still ringing
            // 4000 samples later.
            EXPECT_GT (peakOf (tail.channel[0], 4000, tail.size()), 1.0e-3f);
        }

        EXPECT_EQ (engine->sideGain[0], 1.0f);
        // The transport gate targets 0 (closed) whenever a play head reports a stop. Without a
        // play head it stays open at 1.
        EXPECT_EQ (engine->transportGate.target, c.playHead ? 0.0f : 1.0f) << "the gate closes on a known stop";
    }
}

TEST (EngineFrame, KillingOneTailSilencesAndClearsOnlyThatSide)
{
    EngineHarness engine;
    startRinging (engine);

    // Killing sets both flags: tailKilled holds the side at 0, and tailClearRequested empties its
    // line once.
    engine->tailKilled[0].store (true);
    engine->tailClearRequested[0].store (true);
    const auto killBlock = engine.silence (512);
    EXPECT_EQ (peakOf (killBlock.channel[0], 241, 512), 0.0f);
    // The right side keeps ringing while the left is silenced.
    EXPECT_GT (peakOf (killBlock.channel[1], 241, 512), 1.0e-3f);

    const auto held = engine.silence (4800);
    EXPECT_FALSE (engine->tailClearRequested[0].load()) << "the memory was cleared once";
    EXPECT_EQ (peakOf (held.channel[0], 0, held.size()), 0.0f);
    EXPECT_GT (peakOf (held.channel[1], 4000, held.size()), 1.0e-3f);

    // Released, the side comes back without its old tail; the other side rang on.
    engine->tailKilled[0].store (false);
    const auto released = engine.silence (4800);
    EXPECT_EQ (engine->sideGain[0], 1.0f);
    EXPECT_EQ (peakOf (released.channel[0], 0, released.size()), 0.0f);
    EXPECT_GT (peakOf (released.channel[1], 4000, released.size()), 1.0e-3f);

    // With both sides held at 0, a panic clears in its own block.
    engine->tailKilled[0].store (true);
    engine->tailKilled[1].store (true);
    engine.silence (1024);
    // With both sides already held at 0 there is nothing to fade, so the panic clears within the
    // same 64-sample block.
    engine->panicRequested.store (true);
    engine.silence (64);
    EXPECT_FALSE (engine->panicClearPending);
}

TEST (EngineFrame, ATransportRestartReleasesKilledTails)
{
    EngineHarness engine;
    engine.playHead.bpm = 120.0;
    engine.playHead.ppq = 0.0;
    engine.usePlayHead();
    engine.prepare();

    engine->tailKilled[1].store (true);
    engine.silence (1024);
    // The transport stays stopped, so the killed tail stays killed.
    EXPECT_TRUE (engine->tailKilled[1].load()) << "stopped: nothing restarts";

    engine.playHead.playing = true;
    engine.silence (512);
    // Starting the transport releases the kill.
    EXPECT_FALSE (engine->tailKilled[1].load());
}

TEST (EngineFrame, EditorRequestsClearTheLinesAndCrossfadeARestore)
{
    EngineHarness engine;
    startRinging (engine);

    engine->delayClearRequested.store (true);
    const auto cleared = tailOf (engine, 2048);
    // The whole 2048-sample block is silent, so the clear happened before its first sample. The
    // request flag is then consumed.
    EXPECT_EQ (peakOf (cleared.channel[0], 0, cleared.size()), 0.0f) << "cleared at the start of the block";
    EXPECT_FALSE (engine->delayClearRequested.load());

    // A restored state arrives as a 15 ms crossfade to its delay time, even in Repitch.
    engine.set ("timeChangeMode", (float) timeChangeRepitch);
    engine.silence (512);
    juce::MemoryBlock state;
    engine.set ("delayL", 200.0f);
    engine->getStateInformation (state);
    engine.set ("delayL", 10.0f);
    // The saved state holds a 200 ms left delay. Restoring it while 10 ms is set must change the
    // time.
    engine->setStateInformation (state.getData(), (int) state.getSize());
    ASSERT_TRUE (engine->stateRestored.load());

    engine.silence (1);
    EXPECT_FALSE (engine->stateRestored.load());
    // The restore crossfades over 720 samples (15 ms at 48 kHz) to 9600 samples (200 ms), instead
    // of gliding as Repitch otherwise does. After one sample, progress is 1/720.
    EXPECT_DOUBLE_EQ (engine->delayLines.getFade (0).length, 720.0);
    EXPECT_DOUBLE_EQ (engine->delayLines.getFade (0).to, 9600.0);
    EXPECT_NEAR (engine->delayLines.getFade (0).progress, 1.0 / 720.0, 1.0e-9);
}

TEST (EngineFrame, PublishedValuesFollowTheHostAndTheDelaysReallyUsed)
{
    // The rate is 44.1 kHz, so the published rate must follow the host, not the 48 kHz default.
    EngineHarness engine (44100.0);
    engine.set ("delayL", 10.0f);
    engine.set ("delayR", 700.0f);
    engine.set ("bucketBrigade", 1.0f);
    engine.set ("bbdStages", 6.0f); // 8192 buckets: at least 40.96 ms
    engine.usePlayHead();
    engine.prepare();
    EXPECT_DOUBLE_EQ (engine->publishedSampleRate.load(), 44100.0);

    engine.silence (64);
    EXPECT_DOUBLE_EQ (engine->publishedBpm.load(), 120.0) << "no tempo reported yet";
    // The 10 ms requested on the left is below the bucket-brigade minimum, so the delay actually
    // used and published is 40.96 ms.
    EXPECT_NEAR (engine->publishedDelayMs[0].load(), 40.96, 1.0e-6);
    EXPECT_NEAR (engine->publishedDelayMs[1].load(), 700.0, 1.0e-3);

    engine.playHead.bpm = 1000.0;
    engine.silence (64);
    // A host tempo of 1000 BPM is published clamped to 400.
    EXPECT_DOUBLE_EQ (engine->publishedBpm.load(), 400.0);

    engine.playHead.bpm = std::numeric_limits<double>::quiet_NaN();
    engine.set ("timingMode", 1.0f);
    engine.set ("syncDivL", (float) syncDiv1_4);
    engine.silence (64);
    EXPECT_DOUBLE_EQ (engine->publishedBpm.load(), 400.0) << "an unusable tempo keeps the last one";
    // A NaN tempo keeps the last usable 400 BPM, so a synced quarter note is 60000 / 400 = 150 ms.
    EXPECT_NEAR (engine->publishedDelayMs[0].load(), 150.0, 1.0e-6);
}

TEST (EngineFrame, RepitchGlideLengthFollowsSlewAndSmoothing)
{
    struct Case
    {
        float slew;
        float smoothing;
        int expectedSteps;
    };

    // 0.35 slew^2 + 2 ms + 0.15 smoothing^2 seconds.
    for (const auto& c : { Case { 0.0f, 0.0f, 96 }, Case { 1.0f, 1.0f, 24096 }, Case { 0.0f, 1.0f, 7296 } })
    {
        EngineHarness engine;
        engine.set ("timeChangeMode", (float) timeChangeRepitch);
        engine.set ("delaySlew", c.slew);
        engine.set ("smoothing", c.smoothing);
        engine.prepare();
        engine.silence (16);
        // The first line's glide length is read after a 16-sample block and checked to within one
        // step.
        EXPECT_NEAR (engine->delayLines.getGlide (0).steps, c.expectedSteps, 1) << c.slew << ", " << c.smoothing;
    }
}

TEST (EngineFrame, SwitchingFromAGlideToACrossfadeModeDoesNotJump)
{
    for (const auto mode : { timeChangeJump, timeChangeFade })
    {
        SCOPED_TRACE (mode);
        EngineHarness engine;
        engine.setPlainDelay (500.0f);
        engine.set ("timeChangeMode", (float) timeChangeRepitch);
        engine.set ("delaySlew", 1.0f);
        engine.prepare();

        // A slow rising ramp: the output level shows where the head reads.
        StereoSignal saw (96000);
        for (size_t i = 0; i < saw.size(); ++i)
            saw.channel[0][i] = saw.channel[1][i] = 0.8f * (float) i / (float) saw.size() - 0.4f;

        // 48128 is 94 × 512, so the delay change lands on a block start. The mode switch follows
        // eight blocks later, at 52224.
        constexpr size_t changeAt = 48128;
        constexpr size_t switchAt = changeAt + 8 * 512;
        // The callback runs with each block's start sample before that block is processed.
        const auto output = engine.process (saw, 512, [&engine, mode] (size_t start)
        {
            if (start == changeAt)
                engine.set ("delayL", 250.0f);

            if (start == switchAt)
                engine.set ("timeChangeMode", (float) mode);
        });

        // Through the glide and at the switch the output moves by at most the ramp's slope
        // times the head's speed; the crossfade to the new time starts only after that.
        const auto slope = 0.8f / 96000.0f;
        float largestStep = 0.0f;

        for (size_t i = changeAt; i <= switchAt; ++i)
            largestStep = std::max (largestStep, std::abs (output.channel[0][i] - output.channel[0][i - 1]));

        // A step of 1.8 slopes bounds the read head's speed while the delay shrinks from 500 to
        // 250 ms, and it also rules out a jump at the mode switch.
        EXPECT_LT (largestStep, 1.8f * slope);
        // Over 4096 samples at normal speed the output would move 4096 slopes. More than 5000
        // shows the head was running faster while gliding.
        EXPECT_GT (std::abs (output.channel[0][switchAt - 1] - output.channel[0][changeAt - 1]), 5000.0f * slope)
            << "the head was gliding";
        // The crossfade started by the switch targets 12000 samples, which is 250 ms at 48 kHz.
        EXPECT_DOUBLE_EQ (engine->delayLines.getFade (0).to, 12000.0);
    }
}
