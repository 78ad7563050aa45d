/*
 * Checks LfoSource::process, which turns an LfoState, LfoSettings, a ModulationBlock and a
 * juce::Random into one output per block and moves the state on. Blocks are 480 samples at 48 kHz.
 * They are either free, with no host playing, or carry a playing host's ppq position. Settings are
 * either host-synced to a division with a phase offset in cycles, or free at a rate in Hz. The
 * state carries over between calls, so within a test the order and number of calls decide each
 * expected value.
 */
#include <gtest/gtest.h>

#include "processor/ParameterTables.h"
#include "processor/engine/LfoSource.h"

#include <cmath>

namespace
{
constexpr double sampleRate = 48000.0;
constexpr int blockSize = 480;

// Leaves the host flags at their defaults, so synced settings cannot lock here; noteOn and
// restarted are the two events whose reset rules are tested below.
ModulationBlock freeBlock (bool noteOn = false, bool restarted = false)
{
    ModulationBlock block;
    block.sampleRate = sampleRate;
    block.numSamples = blockSize;
    block.noteOn = noteOn;
    block.restarted = restarted;
    return block;
}

// A playing host with a valid position, the case in which synced settings take their phase from
// ppq and set state.locked.
ModulationBlock hostBlock (double ppq)
{
    auto block = freeBlock();
    block.isPlaying = true;
    block.ppqValid = true;
    block.ppqPosition = ppq;
    return block;
}

// Turns on both sync and playSync; phaseOffset is in cycles, so 0.5 shifts the wave by half a
// cycle.
LfoSettings hostSynced (int wave, int division, double phaseOffset)
{
    LfoSettings s;
    s.wave = wave;
    s.sync = true;
    s.playSync = true;
    s.division = division;
    s.phaseOffset = phaseOffset;
    return s;
}

// With only wave and rate set, the phase moves rate × 480 / 48000 cycles per block, e.g. 0.025 at
// 2.5 Hz.
LfoSettings freeRunning (int wave, double rate)
{
    LfoSettings s;
    s.wave = wave;
    s.rate = rate;
    return s;
}

// Maps a draw in [0, 1) to [-1, 1), mirroring the draws the smooth random shape is expected to
// make from the same seed.
float bipolar (juce::Random& random) { return 2.0f * random.nextFloat() - 1.0f; }
} // namespace

TEST (LfoSource, FollowsTheHostPositionForEveryDivisionAndShape)
{
    struct Case { int wave; int division; double ppq; double offsetCycles; float expected; };

    // Saw up gives 2p - 1 for phase p, one beat per cycle at 1/4: ppq 2.3 is phase 0.3, giving
    // -0.4, and offset 0.5 makes it 0.8, giving 0.6; ppq -0.25 wraps to phase 0.75, giving 0.5.
    const Case cases[] {
        { lfoWaveSawUp,    lfoDiv1_4,  0.0,   0.0,  -1.0f },
        { lfoWaveSawUp,    lfoDiv1_4,  2.3,   0.0,  -0.4f },
        { lfoWaveSawUp,    lfoDiv1_4,  2.3,   0.5,   0.6f },  // 180 degrees
        { lfoWaveSawUp,    lfoDiv1_4, -0.25,  0.0,   0.5f },  // before the song start
        { lfoWaveSawUp,    lfoDiv1_1,  5.0,   0.0,  -0.5f },  // 4 beats per cycle
        { lfoWaveSawUp,    lfoDiv1_8T, 0.5,   0.0,   0.0f },  // a third of a beat per cycle
        { lfoWaveSawUp,    lfoDiv2Bars, 12.0, 0.25,  0.5f },
        { lfoWaveSine,     lfoDiv1_4,  0.25,  0.0,   1.0f },
        { lfoWaveSine,     lfoDiv1_4,  7.0,   0.75, -1.0f },
        { lfoWaveTriangle, lfoDiv1_4,  0.0,   0.0,  -1.0f },
        { lfoWaveTriangle, lfoDiv1_4,  3.5,   0.0,   1.0f },
        { lfoWaveSawDown,  lfoDiv1_4,  0.25,  0.0,   0.5f },
        { lfoWaveSquare,   lfoDiv1_4,  0.25,  0.0,   1.0f },
        { lfoWaveSquare,   lfoDiv1_4,  0.75,  0.0,  -1.0f },
    };

    for (const auto& c : cases)
    {
        LfoState state;
        juce::Random random (1);
        const auto out = LfoSource::process (state, hostSynced (c.wave, c.division, c.offsetCycles), hostBlock (c.ppq), random);
        EXPECT_NEAR (out, c.expected, 1.0e-5f) << "wave " << c.wave << " division " << c.division << " ppq " << c.ppq;
        EXPECT_TRUE (state.locked);
    }
}

TEST (LfoSource, StoppingTheHostContinuesFreeFromTheLastPhase)
{
    LfoState state;
    juce::Random random (1);
    const auto settings = hostSynced (lfoWaveSawUp, lfoDiv1_4, 0.5);

    EXPECT_NEAR (LfoSource::process (state, settings, hostBlock (2.3), random), 0.6f, 1.0e-5f);

    // Stopped: the phase (without its offset) carries on at the synced rate, 2 Hz at
    // 120 BPM, so each 480-sample block adds 0.02 of a cycle.
    EXPECT_NEAR (LfoSource::process (state, settings, freeBlock(), random), 0.6f, 1.0e-5f);
    // A free block reads the phase before moving it, so the first stopped block repeats 0.6 and
    // only this one shows the step: 0.3 + 0.02 + 0.5 = 0.82, giving 0.64.
    EXPECT_NEAR (LfoSource::process (state, settings, freeBlock(), random), 0.64f, 1.0e-5f);
    EXPECT_FALSE (state.locked);
}

TEST (LfoSource, RunsFreeAtItsRate)
{
    LfoState state;
    juce::Random random (1);
    const auto settings = freeRunning (lfoWaveSawUp, 2.5); // 0.025 of a cycle per block

    // Block k reads phase 0.025 k wrapped into [0, 1), so block 0 gives -1 and block 40 wraps back
    // to -1.
    for (int k = 0; k < 100; ++k)
    {
        const auto phase = std::fmod (0.025 * k, 1.0);
        ASSERT_NEAR (LfoSource::process (state, settings, freeBlock(), random), 2.0 * phase - 1.0, 1.0e-4) << k;
    }

    // Absurd rates are limited instead of running away.
    LfoState fast;
    // At 1e9 Hz one block would span about ten million cycles; the test asks only for a finite
    // output and a phase still below one.
    const auto out = LfoSource::process (fast, freeRunning (lfoWaveSine, 1.0e9), freeBlock(), random);
    EXPECT_TRUE (std::isfinite (out));
    EXPECT_LT (fast.phase, 1.0);
}

TEST (LfoSource, EveryShapeStaysInsideItsRangeAndSpansIt)
{
    // Each case runs 3000 blocks at 3.7 Hz, about 111 cycles; only offset 0 must come within 0.1
    // of both ends, while offsets of -1 and 1 are held to the range alone.
    for (int wave = 0; wave < numLfoWaves; ++wave)
    {
        for (const bool unipolar : { false, true })
        {
            for (const float offset : { -1.0f, 0.0f, 1.0f })
            {
                LfoState state;
                juce::Random random (7);
                auto settings = freeRunning (wave, 3.7);
                settings.unipolar = unipolar;
                settings.offset = offset;
                settings.smoothRandom = 0.0f;

                const auto low = unipolar ? 0.0f : -1.0f;
                auto minimum = 2.0f, maximum = -2.0f;

                for (int k = 0; k < 3000; ++k)
                {
                    const auto out = LfoSource::process (state, settings, freeBlock(), random);
                    minimum = std::min (minimum, out);
                    maximum = std::max (maximum, out);
                }

                EXPECT_GE (minimum, low) << wave << " " << unipolar << " " << offset;
                EXPECT_LE (maximum, 1.0f) << wave << " " << unipolar << " " << offset;

                if (offset == 0.0f)
                {
                    EXPECT_LT (minimum, low + 0.1f) << wave << " " << unipolar;
                    EXPECT_GT (maximum, 0.9f) << wave << " " << unipolar;
                }
            }
        }
    }
}

TEST (LfoSource, FadesInLinearlyAfterARetriggeringNote)
{
    LfoState state;
    juce::Random random (1);
    auto settings = freeRunning (lfoWaveSquare, 0.01); // stays in the high half for 50 s
    settings.retrigger = true;
    settings.fadeSeconds = 2.0;

    // After a reset alone the fade never starts.
    EXPECT_FLOAT_EQ (LfoSource::process (state, settings, freeBlock(), random), 1.0f);

    // Each 480-sample block is 1/200 of the 2 s fade.
    for (int k = 0; k < 210; ++k)
    {
        // Only block 0 carries the note, and the fade step is counted into that same block, so it
        // already gives 1/200; from block 199 on the output stays at 1.
        const auto out = LfoSource::process (state, settings, freeBlock (k == 0), random);
        ASSERT_NEAR (out, std::min (1.0, (k + 1) / 200.0), 1.0e-6) << k;
    }
}

TEST (LfoSource, ResetsOnRetriggeringNotesAndPlaybackRestarts)
{
    struct Case { bool retrigger; bool playSync; bool noteOn; bool restarted; bool resets; };

    // A reset needs retrigger with a note, or playSync with a playback restart; either event
    // without its setting leaves the phase running, and both settings without an event change
    // nothing.
    const Case cases[] {
        { true,  false, true,  false, true },
        { false, false, true,  false, false },
        { false, true,  false, true,  true },
        { false, false, false, true,  false },
        { true,  true,  false, false, false },
    };

    for (const auto& c : cases)
    {
        LfoState state;
        juce::Random random (1);
        auto settings = freeRunning (lfoWaveSawUp, 1.0); // 0.01 of a cycle per block
        settings.sync = false;
        settings.retrigger = c.retrigger;
        settings.playSync = c.playSync;

        for (int k = 0; k < 30; ++k)
            LfoSource::process (state, settings, freeBlock(), random);

        const auto out = LfoSource::process (state, settings, freeBlock (c.noteOn, c.restarted), random);
        // Thirty 1 Hz blocks put the phase at 0.3 when the 31st block reads it, giving -0.4; a
        // reset reads phase 0 instead, giving -1.
        EXPECT_NEAR (out, c.resets ? -1.0f : -1.0f + 2.0f * 0.3f, 1.0e-5f)
            << c.retrigger << c.playSync << c.noteOn << c.restarted;
    }
}

TEST (LfoSource, SmoothRandomGlidesBetweenRandomPointsInDrawOrder)
{
    LfoState state;
    juce::Random random (1234);
    juce::Random reference (1234);
    auto settings = hostSynced (lfoWaveSmoothRandom, lfoDiv1_4, 0.0);
    settings.smoothRandom = 0.0f;

    // Locking to the host resets: sample-and-hold, glide start, glide end.
    reference.nextFloat();
    auto from = bipolar (reference);
    auto to = bipolar (reference);
    // Raised-cosine glide: phi 0 gives from, 0.5 the midpoint and 1 gives to.
    const auto glide = [&] (double phi)
    { return from + (to - from) * (1.0f - std::cos (juce::MathConstants<float>::pi * (float) phi)) * 0.5f; };

    EXPECT_NEAR (LfoSource::process (state, settings, hostBlock (0.0), random), from, 1.0e-6f);
    EXPECT_NEAR (LfoSource::process (state, settings, hostBlock (0.5), random), glide (0.5), 1.0e-6f);

    // A new cycle draws a new sample-and-hold value, then the next glide end.
    const auto held = bipolar (reference);
    from = to;
    to = bipolar (reference);
    // ppq 1.25 is a quarter of the way into the second cycle, whose glide starts at the first
    // cycle's end point.
    EXPECT_NEAR (LfoSource::process (state, settings, hostBlock (1.25), random), glide (0.25), 1.0e-6f);
    EXPECT_FLOAT_EQ (state.sampleHold, held);
    // Equal seeds show the source drew exactly these five values, in this order, and no others.
    EXPECT_EQ (random.getSeed(), reference.getSeed());
}

TEST (LfoSource, AbsurdHostPositionsKeepTheLfoFiniteAndInRange)
{
    // Positions whose cycle count overflows or lies far beyond any fractional precision.
    for (const double ppq : { 1.0e300, -1.0e300, 1.7e308, -1.7e308, 3.0e15 })
    {
        for (int wave = 0; wave < numLfoWaves; ++wave)
        {
            LfoState state;
            juce::Random random (1);
            const auto settings = hostSynced (wave, lfoDiv1_32, 0.25);

            const auto synced = LfoSource::process (state, settings, hostBlock (ppq), random);
            // Written as two comparisons so that a NaN output fails the check.
            EXPECT_TRUE (synced >= -1.0f && synced <= 1.0f) << ppq << " wave " << wave << ": " << synced;

            // The host stops: the LFO runs on from the phase it had, which must be usable.
            const auto free = LfoSource::process (state, settings, freeBlock(), random);
            EXPECT_TRUE (free >= -1.0f && free <= 1.0f) << ppq << " wave " << wave << ": " << free;
            // The stored phase must lie in [0, 1) for the next free block to continue from it.
            EXPECT_TRUE (state.phase >= 0.0 && state.phase < 1.0) << ppq << " wave " << wave;
        }
    }
}
