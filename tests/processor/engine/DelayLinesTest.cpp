#include "processor/ParameterTables.h"
#include "processor/engine/DelayLines.h"

#include <juce_core/juce_core.h>

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

namespace
{
// Settled lines: both sides at the given delay in the given mode, as after a first block.
DelayLines settledLines (double sampleRate, double delay, int mode, double glideSeconds = 0.002)
{
    DelayLines lines;
    lines.prepare (sampleRate, delay, delay);
    lines.setGlideSeconds (glideSeconds);
    const double targets[2] { delay, delay };
    lines.setTargets (targets, mode, false);
    return lines;
}

void retarget (DelayLines& lines, double delay, int mode, bool restored = false)
{
    const double targets[2] { delay, delay };
    lines.setTargets (targets, mode, restored);
}

struct Sample
{
    float value;
    double delay;
};

// One sample of the engine's loop for the left side: read, write, move on.
Sample step (DelayLines& lines, float written = 0.0f)
{
    Sample left {};
    double rightDelay = 0.0;
    left.value = lines.read (0, 0.0, left.delay);
    lines.read (1, 0.0, rightDelay);
    lines.write (written, written);
    lines.advanceWriteIndex();
    return left;
}

std::vector<Sample> steps (DelayLines& lines, int count, float written = 0.0f)
{
    std::vector<Sample> result;

    for (int i = 0; i < count; ++i)
        result.push_back (step (lines, written));

    return result;
}

void fillWith (DelayLines& lines, float value)
{
    for (int i = 0; i < lines.getLength(); ++i)
    {
        lines.write (value, value);
        lines.advanceWriteIndex();
    }
}
struct FadeCase
{
    double sampleRate;
    int mode;
    int expectedLength;
};

// Settles both sides at half a second, fills the lines with ones and changes the delay to a
// quarter second: the reported delay must move linearly over the expected length. Returns
// the samples read, one past the end of the crossfade.
std::vector<Sample> halfToQuarterSecond (const FadeCase& c, bool restored)
{
    SCOPED_TRACE (testing::Message() << c.sampleRate << " Hz, mode " << c.mode << (restored ? ", restored" : ""));
    const auto from = 0.5 * c.sampleRate;
    const auto to = 0.25 * c.sampleRate;
    auto lines = settledLines (c.sampleRate, from, c.mode);
    fillWith (lines, 1.0f);

    retarget (lines, to, c.mode, restored);
    EXPECT_DOUBLE_EQ (lines.getFade (0).length, c.expectedLength);

    auto fade = steps (lines, c.expectedLength + 2, 1.0f);
    EXPECT_DOUBLE_EQ (fade.front().delay, from);
    EXPECT_NEAR (fade[(size_t) c.expectedLength / 2].delay, (from + to) / 2.0, 1.0e-6 * from);
    EXPECT_NEAR (fade[(size_t) c.expectedLength].delay, to, 1.0e-6 * from);
    EXPECT_GE (lines.getFade (0).progress, 1.0);
    return fade;
}
} // namespace

TEST (DelayLines, JumpAndFadeCrossfadeBetweenTwoHeadsWithEqualPower)
{
    // 10 ms for Jump, 30 ms for Fade, never shorter than 32 samples.
    for (const auto& c : { FadeCase { 48000.0, timeChangeJump, 480 }, FadeCase { 48000.0, timeChangeFade, 1440 },
                           FadeCase { 3000.0, timeChangeJump, 32 }, FadeCase { 3000.0, timeChangeFade, 90 } })
    {
        const auto fade = halfToQuarterSecond (c, false);
        EXPECT_NEAR (fade[(size_t) c.expectedLength / 2].value, std::sqrt (2.0f), 1.0e-4)
            << "equal-power gains sum to sqrt 2 halfway; " << c.sampleRate << " Hz, mode " << c.mode;
    }
}

TEST (DelayLines, ChangesDuringAFadeWaitAndOnlyTheNewestIsKept)
{
    auto lines = settledLines (48000.0, 24000.0, timeChangeJump);

    retarget (lines, 12000.0, timeChangeJump);
    steps (lines, 100);

    retarget (lines, 14400.0, timeChangeJump);
    retarget (lines, 16800.0, timeChangeJump);
    EXPECT_DOUBLE_EQ (lines.getFade (0).queued, 16800.0);
    EXPECT_DOUBLE_EQ (lines.getFade (0).to, 12000.0) << "the running fade keeps its destination";

    retarget (lines, 12000.0, timeChangeJump);
    EXPECT_DOUBLE_EQ (lines.getFade (0).queued, -1.0) << "a return to the destination cancels the queue";

    retarget (lines, 16800.0, timeChangeJump);
    const auto rest = steps (lines, 382);
    EXPECT_NEAR (rest[380].delay, 12000.0, 1.0e-3) << "the running fade ends where it was going";

    // The queued change then starts from the end of the finished fade.
    EXPECT_DOUBLE_EQ (lines.getFade (0).from, 12000.0);
    EXPECT_DOUBLE_EQ (lines.getFade (0).to, 16800.0);
    EXPECT_LT (lines.getFade (0).progress, 0.01);
    EXPECT_DOUBLE_EQ (lines.getFade (0).queued, -1.0);
}

TEST (DelayLines, ChangesOfHalfASampleOrLessAreIgnored)
{
    for (const auto mode : { timeChangeJump, timeChangeFade })
    {
        auto lines = settledLines (48000.0, 24000.0, mode);

        retarget (lines, 24000.5, mode);
        EXPECT_DOUBLE_EQ (lines.getFade (0).progress, 1.0);
        EXPECT_DOUBLE_EQ (step (lines).delay, 24000.0);

        retarget (lines, 24000.6, mode);
        EXPECT_DOUBLE_EQ (lines.getFade (0).progress, 0.0);
    }
}

TEST (DelayLines, RepitchGlidesOverItsLengthAndTheHeadNeverOutrunsThreeQuartersOfASample)
{
    auto lines = settledLines (48000.0, 24000.0, timeChangeRepitch, 0.002);
    EXPECT_EQ (lines.getGlide (0).steps, 96);

    retarget (lines, 12000.0, timeChangeRepitch);
    const auto glide = steps (lines, 26000);

    EXPECT_DOUBLE_EQ (lines.getGlide (0).current, 12000.0);

    double fastest = 0.0;
    double lowest = 24000.0;

    for (size_t i = 1; i < glide.size(); ++i)
    {
        fastest = std::max (fastest, std::abs (glide[i].delay - glide[i - 1].delay));
        lowest = std::min (lowest, glide[i].delay);
    }

    EXPECT_LE (fastest, 0.75 + 1.0e-9);
    EXPECT_GT (fastest, 0.74) << "a long step runs at the limit";
    EXPECT_NEAR (glide.back().delay, 12000.0, 1.0e-3);
    EXPECT_GT (lowest, 12000.0 - 1.0) << "the follower settles without overshooting";
}

TEST (DelayLines, ANewGlideLengthRestartsARunningGlideFromWhereItStands)
{
    auto lines = settledLines (48000.0, 24000.0, timeChangeRepitch, 0.1);
    retarget (lines, 19200.0, timeChangeRepitch);
    steps (lines, 2400); // halfway through the 4800-step glide

    const auto standing = lines.getGlide (0).current;
    EXPECT_NEAR (standing, 21600.0, 1.0e-6);

    lines.setGlideSeconds (0.1004); // within 0.5 ms: kept
    EXPECT_EQ (lines.getGlide (0).countdown, 2400);

    lines.setGlideSeconds (0.2);
    EXPECT_EQ (lines.getGlide (0).steps, 9600);
    EXPECT_EQ (lines.getGlide (0).countdown, 9600);
    EXPECT_DOUBLE_EQ (lines.getGlide (0).current, standing);
    EXPECT_DOUBLE_EQ (lines.getGlide (0).target, 19200.0);
}

TEST (DelayLines, AStateRestoreCrossfadesIn15MillisecondsInEveryMode)
{
    for (const auto& c : { FadeCase { 48000.0, timeChangeRepitch, 720 }, FadeCase { 48000.0, timeChangeJump, 720 },
                           FadeCase { 48000.0, timeChangeFade, 720 }, FadeCase { 1000.0, timeChangeRepitch, 32 } })
    {
        const auto fade = halfToQuarterSecond (c, true);
        EXPECT_DOUBLE_EQ (fade.back().delay, 0.25 * c.sampleRate) << "no glide follows the crossfade, mode " << c.mode;
    }
}

TEST (DelayLines, SwitchingTheModeMidChangeContinuesFromTheCurrentPosition)
{
    struct Case
    {
        int before;
        int after;
    };

    for (const auto& c : { Case { timeChangeJump, timeChangeRepitch }, Case { timeChangeFade, timeChangeJump },
                           Case { timeChangeRepitch, timeChangeFade }, Case { timeChangeRepitch, timeChangeJump } })
    {
        SCOPED_TRACE (testing::Message() << "mode " << c.before << " to " << c.after);
        auto lines = settledLines (48000.0, 24000.0, c.before, 0.05);
        retarget (lines, 12000.0, c.before);
        steps (lines, 300);
        const auto position = lines.currentPosition (0);
        EXPECT_GT (std::abs (position - 24000.0), 10.0) << "the change is under way";

        retarget (lines, 12000.0, c.after);
        EXPECT_NEAR (step (lines).delay, position, 0.75) << "the head does not jump";
    }
}

TEST (DelayLines, LimitsKeepEveryReadInsideTheLine)
{
    auto lines = settledLines (48000.0, 24000.0, timeChangeJump);
    const auto lastPosition = (double) lines.getLength() - 3.0;

    for (const auto offset : { std::numeric_limits<double>::quiet_NaN(), std::numeric_limits<double>::infinity(),
                               -std::numeric_limits<double>::infinity(), 1.0e12, -1.0e12 })
    {
        double delay = 0.0;
        const auto value = lines.read (0, offset, delay);
        EXPECT_TRUE (std::isfinite (value));
        EXPECT_GE (delay, 1.0);
        EXPECT_LE (delay, lastPosition);
    }

    EXPECT_DOUBLE_EQ (lines.targetDelaySamples (std::numeric_limits<double>::quiet_NaN(), 1.0), 1.0);
    EXPECT_DOUBLE_EQ (lines.targetDelaySamples (1.0e9, 1.0), lastPosition);
    EXPECT_DOUBLE_EQ (lines.targetDelaySamples (0.001, 1.0), 1.0);

    // The bucket brigade's minimum: 128 x 2^stages buckets clocked at 200 kHz.
    EXPECT_DOUBLE_EQ (DelayLines::minimumDelaySamples (false, 6, 48000.0), 1.0);
    EXPECT_NEAR (DelayLines::minimumDelaySamples (true, 6, 48000.0), 0.04096 * 48000.0, 1.0e-9);
    EXPECT_NEAR (DelayLines::minimumDelaySamples (true, 0, 48000.0), 30.72, 1.0e-9);
    EXPECT_NEAR (DelayLines::minimumDelaySamples (true, 99, 48000.0), 1966.08, 1.0e-9);
    EXPECT_DOUBLE_EQ (DelayLines::minimumDelaySamples (true, 0, 1000.0), 1.0);
}

TEST (DelayLines, TheShortestDelayReturnsThePreviousWrite)
{
    auto lines = settledLines (48000.0, 1.0, timeChangeJump);
    step (lines, 0.25f);
    EXPECT_FLOAT_EQ (step (lines, 0.5f).value, 0.25f);
    EXPECT_FLOAT_EQ (step (lines).value, 0.5f);
}

// A clear only forgets the memory instead of rewriting 10 s of it: from then on every read,
// at any position and for more than a whole lap of the line, must equal what freshly
// prepared lines give after the same writes. The cleared side starts mid-line, so the
// forgotten region wraps; the other side is left alone.
TEST (DelayLines, AClearReadsExactlyLikeFreshLines)
{
    constexpr double rate = 1000.0; // 10016-sample lines keep the laps short
    auto used = settledLines (rate, 1.0, timeChangeJump);
    auto fresh = settledLines (rate, 1.0, timeChangeJump);
    juce::Random random (5);
    const auto noise = [&random] { return random.nextFloat() * 2.0f - 1.0f; };
    const auto length = used.getLength();

    for (int i = 0; i < length + 4321; ++i)
    {
        used.write (noise(), 0.25f);
        used.advanceWriteIndex();
    }

    used.clearSide (0);
    const double probes[] { 1.0, 1.5, 2.0, 3.25, 100.0, 4999.5, (double) length - 3.5, (double) length - 3.0 };

    for (int n = 0; n <= length + 50; ++n)
    {
        for (const auto probe : probes)
        {
            double delayUsed = 0.0, delayFresh = 0.0;
            ASSERT_EQ (used.read (0, probe - 1.0, delayUsed), fresh.read (0, probe - 1.0, delayFresh))
                << "after " << n << " writes, at " << probe;
        }

        double ignored = 0.0;
        ASSERT_EQ (used.read (1, 499.0, ignored), n < 500 ? 0.25f : 0.5f) << "the other side keeps its sound";

        const auto value = noise();
        used.write (value, 0.5f);
        fresh.write (value, 0.5f);
        used.advanceWriteIndex();
        fresh.advanceWriteIndex();
    }
}

// A run of settled reads must give what the same reads one sample at a time give, each
// followed by its write: where the write index or the read wraps round the line's end, in
// runs of every length up to the longest the delay allows, and after a clear of the side.
// The first delay's fraction lies 2^-45 off a float rounding tie: where the write index
// minus the position rounds (a large write index) the fraction comes out one float step
// away from where it is exact (just after the wrap), unless the settled position keeps to
// its grid.
TEST (DelayLines, ARunOfSettledReadsEqualsReadsOneSampleAtATime)
{
    constexpr double rate = 48000.0;
    juce::Random random (11);

    for (const auto delay : { 37.25 + std::ldexp (1.0, -25) + std::ldexp (1.0, -45), 100.3, 2.5 })
    {
        for (const auto cleared : { false, true })
        {
            SCOPED_TRACE (juce::String (delay) + (cleared ? ", cleared" : ""));
            auto byRun = settledLines (rate, delay, timeChangeJump);
            const auto length = byRun.getLength();

            // Fill the line and stop short of its end, so the runs below cross it.
            for (int i = 0; i < length - 90; ++i)
            {
                byRun.write (random.nextFloat(), random.nextFloat());
                byRun.advanceWriteIndex();
            }

            if (cleared)
                byRun.clearSide (0);

            auto bySample = byRun;
            const auto position = byRun.settledPosition (0);
            const auto longest = (int) std::ceil (position) - 1;

            for (int run = 1, done = 0; done < 30000; done += run, run = run % longest + 1)
            {
                std::vector<float> values ((size_t) run), fromRun ((size_t) run);

                for (auto& v : values)
                    v = random.nextFloat() * 2.0f - 1.0f;

                byRun.readRun (0, position, fromRun.data(), run);
                byRun.writeRun (values.data(), values.data(), run);

                for (int k = 0; k < run; ++k)
                {
                    ASSERT_EQ (bySample.tapAt (0, position), fromRun[(size_t) k]) << "sample " << done + k;
                    bySample.write (values[(size_t) k], values[(size_t) k]);
                    bySample.advanceWriteIndex();
                }
            }
        }
    }
}

TEST (DelayLines, ReadsAheadOfTheWritesMatchReadsOneSampleAtATime)
{
    // The engine reads a chunk ahead of its writes while the chunk stays shorter than the
    // lowest position it can read. Heads move in every mode, with motion offsets of up to
    // +-6 samples, down to delays where the chunks shrink to single samples.
    constexpr double rate = 48000.0;
    constexpr double offsetBound = 6.0;
    juce::Random random (17);

    for (const auto mode : { (int) timeChangeRepitch, (int) timeChangeJump, (int) timeChangeFade })
    {
        for (const auto cleared : { false, true })
        {
            SCOPED_TRACE (juce::String (mode) + (cleared ? ", cleared" : ""));
            auto ahead = settledLines (rate, 300.0, mode, 0.004);

            for (int i = 0; i < 2000; ++i)
            {
                ahead.write (random.nextFloat(), random.nextFloat());
                ahead.advanceWriteIndex();
            }

            if (cleared)
                ahead.clearSide (1);

            auto bySample = ahead;
            const double delays[] { 40.0, 3.0, 250.0, 9.0, 120.0 };
            int shortest = 1000;

            for (int block = 0; block < 40; ++block)
            {
                // A new target every few blocks of 256; during a fade the next one queues.
                if (block % 4 == 0)
                    for (auto* lines : { &ahead, &bySample })
                        retarget (*lines, delays[(block / 4) % 5], mode);

                for (int done = 0; done < 256;)
                {
                    const auto lowest = ahead.lowestReadPosition (64, offsetBound);
                    const auto run = std::min (256 - done, std::max (1, std::min (64, (int) std::floor (lowest) - 2)));
                    shortest = std::min (shortest, run);
                    float values[2][64];

                    for (int k = 0; k < run; ++k)
                    {
                        for (int side = 0; side < 2; ++side)
                        {
                            const auto offset = offsetBound * (2.0 * random.nextFloat() - 1.0);
                            double delayAhead = 0.0, delayNow = 0.0;
                            const auto read = ahead.read (side, offset, delayAhead, k);
                            ASSERT_EQ (read, bySample.read (side, offset, delayNow)) << block << " " << done + k;
                            ASSERT_EQ (delayAhead, delayNow);
                            ASSERT_GE (delayAhead, lowest);
                            values[side][k] = random.nextFloat() * 2.0f - 1.0f;
                        }

                        bySample.write (values[0][k], values[1][k]);
                        bySample.advanceWriteIndex();
                    }

                    for (int k = 0; k < run; ++k)
                    {
                        ahead.write (values[0][k], values[1][k]);
                        ahead.advanceWriteIndex();
                    }

                    done += run;
                }
            }

            EXPECT_EQ (shortest, 1);
        }
    }
}
