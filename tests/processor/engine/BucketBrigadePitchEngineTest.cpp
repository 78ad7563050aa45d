#include "processor/engine/EngineHarness.h"
#include "processor/engine/PitchMeasurement.h"

#include <gtest/gtest.h>

namespace
{
constexpr double rate = 48000.0;
constexpr double pi = 3.141592653589793;

constexpr double tonePeriod = 214.0; // samples: 8 cycles in the default grain's tap sweep

// A tone burst. Latched: its samples never come near zero (they sit half a sample off the
// crossings), so the onset latch switches on once, at its start. Otherwise it passes
// through zero every half cycle and the latch starts again each time, up to its end.
StereoSignal toneBurst (size_t length, size_t burstLength, bool latched = true)
{
    StereoSignal signal (length);

    for (size_t n = 0; n < burstLength; ++n)
    {
        const auto v = 0.5f * (float) std::sin (2.0 * pi * ((double) n + (latched ? 0.5 : 0.0)) / tonePeriod);
        signal.channel[0][n] = v;
        signal.channel[1][n] = v;
    }

    return signal;
}

// Wet only, plain feedback, nothing else moving the pitch.
void setUpPitchedRepeats (EngineHarness& engine, float delayMs, float feedback)
{
    engine.setPlainDelay (delayMs);
    engine.set ("feedbackL", feedback);
    engine.set ("feedbackR", feedback);
    engine.set ("clockInstability", 0.0f);
}

// Largest magnitude stored anywhere in a side's delay line, read through the line's own
// reader (settled Jump mode: a read changes no state).
float linePeak (TovraniAudioProcessor& processor, int side)
{
    auto& lines = processor.delayLines;
    const auto position = lines.currentPosition (side);
    float peak = 0.0f;
    double delayRead = 0.0;

    for (int p = 1; p < lines.getLength() - 3; ++p)
        peak = std::max (peak, std::abs (lines.read (side, p - position, delayRead)));

    return peak;
}
} // namespace

// The first repeat is heard as played; every pass through the loop then adds one window
// step, so repeat n + 1 carries g (n rp) - g (0), wherever in the sound the onset latch
// last switched on.
TEST (RepeatPitchEngine, RepeatsClimbByTheWindowedStepPerPass)
{
    struct Case
    {
        int mode;
        float repeatPitch;
        bool latched;
        float repeats[3]; // semitones of repeats 1, 2 and 3
    };

    const Case cases[] {
        { pitchWindowClamp, 12.0f, true, { 0.0f, 12.0f, 12.0f } },
        { pitchWindowClamp, 12.0f, false, { 0.0f, 12.0f, 12.0f } },
        { pitchWindowWrap, 7.0f, true, { 0.0f, 7.0f, -10.0f } },
        { pitchWindowWrap, 7.0f, false, { 0.0f, 7.0f, -10.0f } },
    };

    const auto delayMs = 400.0f;
    const auto period = (size_t) (delayMs * 0.001 * rate);
    const auto played = rate / tonePeriod;

    for (const auto& c : cases)
    {
        SCOPED_TRACE (testing::Message() << "mode " << c.mode << ", rp " << c.repeatPitch << (c.latched ? ", latched" : ""));
        const auto input = toneBurst (4 * period, (size_t) (0.1 * rate), c.latched);
        EngineHarness engine (rate);
        setUpPitchedRepeats (engine, delayMs, 0.8f);
        engine.set ("repeatPitch", c.repeatPitch);
        engine.set ("pitchWindow", 12.0f);
        engine.set ("pitchWindowMode", (float) c.mode);
        engine.prepare();

        const auto output = engine.process (input, 512);

        for (size_t repeat = 1; repeat <= 3; ++repeat)
        {
            // The middle of the repeat, clear of the shifter's grain latency at both ends.
            const auto begin = repeat * period + (size_t) (0.04 * rate);
            const auto end = repeat * period + (size_t) (0.1 * rate);

            for (int side = 0; side < 2; ++side)
            {
                const auto measured = zeroCrossingFrequency (output.channel[side], begin, end, rate);
                EXPECT_NEAR (semitonesBetween (measured, played), c.repeats[repeat - 1], 0.35)
                    << "repeat " << repeat << " side " << side;
            }
        }
    }
}

TEST (BucketBrigadeEngine, ImposesItsMinimumDelay)
{
    for (const auto& [on, expectedMs] : { std::pair { true, 40.96 }, { false, 10.0 } })
    {
        EngineHarness engine (rate);
        engine.setPlainDelay (10.0f);
        engine.set ("bucketBrigade", on ? 1.0f : 0.0f);
        engine.set ("bbdStages", (float) bbdStages8192);
        engine.prepare();
        engine.silence (512);

        EXPECT_NEAR (engine->publishedDelayMs[0].load(), expectedMs, 1.0e-6) << on;
        EXPECT_NEAR (engine->publishedDelayMs[1].load(), expectedMs, 1.0e-6) << on;
    }
}

// Feedback near its maximum on an input 12 dB up: the limiter keeps every value written
// into the lines at its level.
TEST (BucketBrigadeEngine, LimiterHoldsTheRepeatsAtItsLevel)
{
    EngineHarness engine (rate);
    setUpPitchedRepeats (engine, 100.0f, 0.985f);
    engine.set ("timeChangeMode", (float) timeChangeJump);
    engine.set ("bucketBrigade", 1.0f);
    engine.set ("bbdLimiter", -6.0f);
    engine.set ("inputLevel", 12.0f);
    engine.set ("saturation", 1.0f);
    engine.prepare();

    StereoSignal input ((size_t) rate);
    for (size_t n = 0; n < input.size(); ++n)
        input.channel[0][n] = input.channel[1][n] = 0.5f * (float) std::sin (2.0 * pi * 330.0 * (double) n / rate);

    const auto output = engine.process (input, 256);
    const auto threshold = std::pow (10.0f, -6.0f / 20.0f);

    for (int side = 0; side < 2; ++side)
    {
        EXPECT_LE (linePeak (*engine, side), threshold * 1.0001f) << side;
        EXPECT_GT (peakOf (output.channel[side], output.size() / 2, output.size()), 0.1f) << side;
    }
}

// The shifters hold up to a window of past repeats: a clear that forgot them would let the
// cleared echoes come back out of the loop.
TEST (RepeatPitchEngine, TailClearAndPanicAlsoClearTheShifters)
{
    enum class Clear { leftTail, panic };

    for (const auto clear : { Clear::leftTail, Clear::panic })
    {
        SCOPED_TRACE (clear == Clear::panic ? "panic" : "left tail");
        EngineHarness engine (rate);
        setUpPitchedRepeats (engine, 100.0f, 0.9f);
        engine.set ("repeatPitch", -5.0f);
        engine.set ("pitchWindowMs", 120.0f);
        engine.prepare();

        const auto blockSize = 512;
        engine.process (toneBurst ((size_t) rate, (size_t) (0.05 * rate)), blockSize);

        // Ask, let the side gains reach 0 within the next block, then release at once: the
        // clear happens at the start of the block after, and the gains come straight back.
        if (clear == Clear::panic)
        {
            engine->panicRequested = true;
        }
        else
        {
            engine->tailKilled[0] = true;
            engine->tailClearRequested[0] = true;
        }

        engine.silence ((size_t) blockSize, blockSize);
        engine->tailKilled[0] = false;

        const auto after = engine.silence ((size_t) rate, blockSize);
        EXPECT_EQ (peakOf (after.channel[0], 0, after.size()), 0.0f);

        if (clear == Clear::panic)
            EXPECT_EQ (peakOf (after.channel[1], 0, after.size()), 0.0f);
        else
            EXPECT_GT (peakOf (after.channel[1], 0, after.size()), 0.01f);
    }
}

// High feedback in bucket-brigade mode gets a boost that lets the repeats build up, but
// only while the host plays or has no transport: a stopped host lets them die away.
TEST (BucketBrigadeEngine, FeedbackBoostOnlyWhileTheHostPlays)
{
    enum class Host { none, playing, stopped };

    for (const auto host : { Host::none, Host::playing, Host::stopped })
    {
        SCOPED_TRACE ((int) host);
        EngineHarness engine (rate);
        setUpPitchedRepeats (engine, 100.0f, 0.85f);
        engine.set ("bucketBrigade", 1.0f);

        if (host != Host::none)
        {
            engine.usePlayHead();
            engine.playHead.playing = host == Host::playing;
            engine.playHead.bpm = 120.0;
            engine.playHead.ppq = 0.0;
        }

        engine.prepare();
        const auto output = engine.process (toneBurst ((size_t) (3.0 * rate), (size_t) (0.05 * rate)), 512);
        const auto late = peakOf (output.channel[0], (size_t) (2.5 * rate), output.size());

        if (host == Host::stopped)
            EXPECT_LT (late, 0.02f);
        else
            EXPECT_GT (late, 0.3f);
    }
}

// Clock jitter wobbles the read position, and only in bucket-brigade mode.
TEST (BucketBrigadeEngine, ClockJitterMovesTheReadOnlyInBucketBrigadeMode)
{
    const auto render = [] (bool bucketBrigade, float instability)
    {
        EngineHarness engine (rate);
        engine.setPlainDelay (50.0f);
        engine.set ("bucketBrigade", bucketBrigade ? 1.0f : 0.0f);
        engine.set ("clockInstability", instability);
        engine.prepare();

        StereoSignal tone ((size_t) rate);
        for (size_t n = 0; n < tone.size(); ++n)
            tone.channel[0][n] = tone.channel[1][n] = 0.5f * (float) std::sin (2.0 * pi * 1000.0 * (double) n / rate);

        return engine.process (tone, 512);
    };

    const auto largestDifference = [] (const StereoSignal& a, const StereoSignal& b)
    {
        float difference = 0.0f;
        for (int side = 0; side < 2; ++side)
            for (size_t n = 0; n < a.size(); ++n)
                difference = std::max (difference, std::abs (a.channel[side][n] - b.channel[side][n]));
        return difference;
    };

    EXPECT_GT (largestDifference (render (true, 1.0f), render (true, 0.0f)), 0.02f);
    EXPECT_EQ (largestDifference (render (false, 1.0f), render (false, 0.0f)), 0.0f);
}

// Switched off after a while, the plain path starts at the level the model had and eases
// back to unity over about 1.5 s, so the switch does not jump in loudness.
TEST (BucketBrigadeEngine, SwitchingOffEasesTheLevelBack)
{
    EngineHarness engine (rate);
    engine.setPlainDelay (50.0f);
    engine.set ("bucketBrigade", 1.0f);
    engine.set ("bucketLoss", 1.0f);
    engine.set ("bbdStages", (float) bbdStages8192);
    engine.set ("clockRate", 0.0f);
    engine.prepare();

    StereoSignal tone ((size_t) (8.0 * rate));
    for (size_t n = 0; n < tone.size(); ++n)
        tone.channel[0][n] = tone.channel[1][n] = 0.4f * (float) std::sin (2.0 * pi * 200.0 * (double) n / rate);

    constexpr auto switchOff = (size_t) rate;
    const auto output = engine.process (tone, 480, [&engine] (size_t start)
    {
        if (start == switchOff)
            engine.set ("bucketBrigade", 0.0f);
    });

    const auto justAfter = peakOf (output.channel[0], switchOff + (size_t) (0.1 * rate), switchOff + (size_t) (0.15 * rate));
    EXPECT_LT (justAfter, 0.35f);
    EXPECT_GT (justAfter, 0.4f * 0.2f);
    EXPECT_NEAR (peakOf (output.channel[0], (size_t) (7.5 * rate), output.size()), 0.4f, 0.01f);
}

// The extreme shifts at the extreme grain windows and sample rates, through the repeat
// shifters (Reflect window) and through the octave pair of bucket-brigade mode.
TEST (RepeatPitchEngine, ExtremeShiftsStayFiniteAtEveryRateAndWindow)
{
    for (const auto sampleRate : { 22050.0, 192000.0 })
        for (const auto windowMs : { 8.0f, 120.0f })
            for (const auto semitones : { 24.0f, -24.0f })
                for (const auto bucketBrigade : { false, true })
                {
                    SCOPED_TRACE (testing::Message() << sampleRate << " Hz, " << windowMs << " ms, " << semitones
                                                     << " st" << (bucketBrigade ? ", bucket brigade" : ""));
                    EngineHarness engine (sampleRate);
                    setUpPitchedRepeats (engine, 30.0f, 0.95f);
                    engine.set ("repeatPitch", semitones);
                    engine.set ("pitchWindowMs", windowMs);
                    engine.set ("pitchWindowMode", (float) pitchWindowReflect);
                    engine.set ("bucketBrigade", bucketBrigade ? 1.0f : 0.0f);
                    engine.prepare();

                    juce::Random random (3);
                    StereoSignal noise ((size_t) (0.4 * sampleRate));
                    for (size_t n = 0; n < noise.size() / 4; ++n)
                        for (auto& channel : noise.channel)
                            channel[n] = random.nextFloat() - 0.5f;

                    const auto output = engine.process (noise, 512);

                    for (const auto& channel : output.channel)
                        for (const auto y : channel)
                            ASSERT_TRUE (std::isfinite (y) && std::abs (y) <= 1.0f) << y;
                }
}
