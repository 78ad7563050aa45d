/*
 * Checks the echo model's pure functions against fixed inputs: echoRepeatCount for how many
 * repeats feedback or the gate gives, computeEchoPicture for the display's arches and crossfeed
 * strokes, and computeOrbitDots for the orbit view's dots. Every test starts from plainModel,
 * which gives both channels one feedback and one delay, and changes only the fields under test.
 * The expected numbers therefore differ from the plain case only through those fields. The arch
 * tests all draw into one fixed geometry, and its right edge x1 is where the last repeat is
 * expected to land.
 */
#include "editor/delaylab/EchoModel.h"

#include <gtest/gtest.h>

#include <cmath>

namespace
{
// Both channels get the same feedback and delay, so left and right expect the same arch count; the
// defaults 0.46 and 500 ms are the plain case that other tests compare against.
EchoModelValues plainModel (float feedback = 0.46f, double delayMs = 500.0)
{
    EchoModelValues m;
    m.feedback[0] = m.feedback[1] = feedback;
    m.delayMs[0] = m.delayMs[1] = delayMs;
    return m;
}

// A plot area at 10,10 that is 600 by 400; arch x is checked against its x1 and crossfeed stroke
// ends against its centreY.
const EchoGeometry geometry = EchoGeometry::forPlotArea ({ 10.0f, 10.0f, 600.0f, 400.0f });

// The picture keeps both channels in one list, so the count filters by channel.
int archesOf (const EchoPicture& p, int channel)
{
    return (int) std::count_if (p.arches.begin(), p.arches.end(), [channel] (const EchoArch& a) { return a.channel == channel; });
}
} // namespace

TEST (EchoModel, RepeatCountFollowsFeedbackOrGate)
{
    struct Case
    {
        const char* what;
        float feedback;
        double delayMs;
        float gateEnabled, gateMode, gateTime, gateRepeats;
        int expected;
    };

    // With gateEnabled 0 the gate fields must not matter: feedback above 0.99 expects the same 24
    // as 0.99, and NaN expects the same single repeat as zero feedback. With the gate on, gateMode
    // 1 expects gate time over delay (4000 / 500 = 8) and gateMode 0 expects the repeat count
    // rounded, 7.5 giving 8. The 0.05 ms case expects 32 rather than 4000 / 1, and an 8000 ms
    // delay under a 10 ms gate still expects one repeat.
    const Case cases[] {
        { "feedback 0.46", 0.46f, 500.0, 0, 0, 4000, 8, 7 },
        { "feedback 0.99 hits the cap", 0.99f, 500.0, 0, 0, 4000, 8, 24 },
        { "feedback 1.5 limited to 0.99", 1.5f, 500.0, 0, 0, 4000, 8, 24 },
        { "no feedback", 0.0f, 500.0, 0, 0, 4000, 8, 1 },
        { "feedback 0.01", 0.01f, 500.0, 0, 0, 4000, 8, 2 },
        { "NaN feedback", std::nanf (""), 500.0, 0, 0, 4000, 8, 1 },
        { "gate time 4000 / 500", 0.46f, 500.0, 1, 1, 4000, 8, 8 },
        { "gate time, 0.05 ms delay floored at 1 ms", 0.46f, 0.05, 1, 1, 4000, 8, 32 },
        { "gate time, 8000 ms delay", 0.46f, 8000.0, 1, 1, 10, 8, 1 },
        { "gate repeats round half away", 0.0f, 500.0, 1, 0, 4000, 7.5f, 8 },
        { "gate repeats 32", 0.9f, 500.0, 1, 0, 4000, 32, 32 },
    };

    for (const auto& c : cases)
    {
        // A fresh plain model for each case keeps one case's gate fields out of the next; the
        // feedback and delay under test go straight to echoRepeatCount.
        auto m = plainModel();
        m.gateEnabled = c.gateEnabled;
        m.gateMode = c.gateMode;
        m.gateTime = c.gateTime;
        m.gateRepeats = c.gateRepeats;
        EXPECT_EQ (echoRepeatCount (m, c.feedback, c.delayMs), c.expected) << c.what;
    }
}

TEST (EchoModel, ArchLevelsFallFromTheFirstRepeat)
{
    // At feedback 0.46 each channel gives the 7 repeats of the first case above, so arches 0 to 6
    // are left and arch 7 is the first right arch.
    const auto picture = computeEchoPicture (plainModel(), geometry);

    ASSERT_EQ (archesOf (picture, 0), 7);
    ASSERT_EQ (archesOf (picture, 1), 7);
    EXPECT_NEAR (picture.arches[0].level, 0.888f, 0.001f);
    EXPECT_NEAR (picture.arches[6].level, 0.507f, 0.001f);

    // Left above the line, right below; the last repeats land at the right end.
    EXPECT_EQ (picture.arches[0].sign, -1.0f);
    EXPECT_EQ (picture.arches[7].sign, 1.0f);
    EXPECT_FLOAT_EQ (picture.arches[6].x, geometry.x1);
    // Amplitude is expected to grow from the first arch to the seventh even though level falls.
    EXPECT_LT (picture.arches[0].amplitude, picture.arches[6].amplitude);
    EXPECT_TRUE (picture.crossfeed.empty());
}

TEST (EchoModel, FrozenArchesAreFullAndWide)
{
    // The low feedback of 0.2 shows that freezing overrides faint repeats: every arch expects the
    // same alpha and stroke width.
    auto m = plainModel (0.2f);
    m.freeze = 1.0f;
    const auto picture = computeEchoPicture (m, geometry);

    ASSERT_FALSE (picture.arches.empty());
    for (const auto& a : picture.arches)
    {
        EXPECT_FLOAT_EQ (a.alpha, 0.98f);
        EXPECT_FLOAT_EQ (a.strokeWidth, 2.0f);
    }
}

TEST (EchoModel, PingPongAlternatesUpToThirtyTwoSteps)
{
    auto m = plainModel (0.99f);
    m.pingPong = 1.0f;
    m.delayMs[0] = 300.0;
    m.delayMs[1] = 500.0;
    const auto picture = computeEchoPicture (m, geometry);

    // At feedback 0.99 each channel alone would give 24 repeats, 48 steps in all, yet only 32
    // arches are expected.
    ASSERT_EQ (picture.arches.size(), 32u);  // 24 + 24 steps, capped

    auto time = 0.0;
    // Steps alternate left, right, left, and each step's time is the running sum of the delays so
    // far: 300, 800, 1100, 1600 ms and on.
    for (size_t j = 0; j < picture.arches.size(); ++j)
    {
        const auto& a = picture.arches[j];
        time += m.delayMs[j % 2];
        EXPECT_EQ (a.channel, (int) (j % 2));
        EXPECT_DOUBLE_EQ (a.timeMs, time);
    }

    EXPECT_NEAR (picture.arches[0].level, 0.98f, 1.0e-6f);  // 0.12 + 0.86 at gain 1
    EXPECT_LT (picture.arches[31].level, picture.arches[1].level);
    EXPECT_FLOAT_EQ (picture.arches[31].x, geometry.x1);
    EXPECT_TRUE (picture.crossfeed.empty()) << "no crossfeed strokes with ping-pong";
}

TEST (EchoModel, FadesAndBucketBrigadeDimTheRepeats)
{
    auto m = plainModel();
    m.fadeIn = 1000.0f;
    m.fadeOut = 1000.0f;
    const auto faded = computeEchoPicture (m, geometry);
    const auto plain = computeEchoPicture (plainModel(), geometry);

    // The first repeat at 500 ms is halfway through the 1000 ms fade-in, so its level expects half
    // the plain level.
    EXPECT_NEAR (faded.arches[0].level, 0.5f * plain.arches[0].level, 1.0e-5f);  // 500 of 1000 ms fade-in
    EXPECT_FLOAT_EQ (faded.arches[6].alpha, 0.045f) << "the last repeat ends the fade-out";

    m = plainModel();
    m.bucketBrigade = 1.0f;
    const auto aged = computeEchoPicture (m, geometry);
    EXPECT_LT (aged.arches[6].level, plain.arches[6].level);
}

TEST (EchoModel, CrossfeedStrokesStartAboveOnePercent)
{
    struct Case
    {
        float crossfeed, feedbackLeft;
        size_t strokes;
    };

    // Crossfeed 0.01 expects no strokes and 0.011 expects six, so exactly 0.01 draws nothing; with
    // the left feedback at zero, crossfeed 0.5 expects just two strokes.
    for (const auto& c : { Case { 0.01f, 0.46f, 0 }, Case { 0.011f, 0.46f, 6 }, Case { 0.5f, 0.0f, 2 } })
    {
        auto m = plainModel();
        m.crossfeed = c.crossfeed;
        m.feedback[0] = c.feedbackLeft;
        const auto picture = computeEchoPicture (m, geometry);
        ASSERT_EQ (picture.crossfeed.size(), c.strokes) << c.crossfeed;

        // Each stroke must run from above the centre line on the left to below it on the right,
        // the same sides as the left and right arches.
        for (const auto& s : picture.crossfeed)
            EXPECT_TRUE (s.start.y < geometry.centreY && s.end.y > geometry.centreY && s.start.x < s.end.x)
                << "upper left to lower right";
    }
}

TEST (EchoModel, OrbitDotsStopAtTwoBarsOrAFaintLevel)
{
    const juce::Point<float> centre { 200.0f, 200.0f };

    // At 120 BPM with the plain model, the inner ring (ring 0) expects six dots.
    const auto decaying = computeOrbitDots (plainModel(), 120.0, 0.0, centre, 100.0f, 68.0f);
    EXPECT_EQ (std::count_if (decaying.begin(), decaying.end(), [] (const OrbitDot& d) { return d.ring == 0; }), 6);

    auto frozen = plainModel (0.1f, 1000.0);
    frozen.freeze = 1.0f;
    // At 60 BPM two bars are 8000 ms, so the eighth 1000 ms repeat is the last within the limit;
    // frozen, it still expects the full size of 12.
    const auto dots = computeOrbitDots (frozen, 60.0, 0.0, centre, 100.0f, 68.0f);
    ASSERT_EQ (dots.size(), 16u);
    EXPECT_DOUBLE_EQ (dots[7].timeMs, 8000.0);
    EXPECT_FLOAT_EQ (dots[7].size, 12.0f);

    // A repeat a quarter bar late sits at three o'clock; the phase turns the clock back.
    const auto quarter = computeOrbitDots (plainModel (0.46f, 500.0), 120.0, 0.0, centre, 100.0f, 68.0f);
    // At 120 BPM a bar is 2000 ms, so a 500 ms repeat is a quarter turn, and a radius of 100 from
    // centre 200,200 gives x 300, y 200.
    EXPECT_NEAR (quarter[0].centre.x, 300.0f, 1.0e-3f);
    EXPECT_NEAR (quarter[0].centre.y, 200.0f, 1.0e-3f);
    const auto turned = computeOrbitDots (plainModel (0.46f, 500.0), 120.0, 0.25, centre, 100.0f, 68.0f);
    // A phase of 0.25 turns the same dot back a quarter, to y 100, straight above the centre.
    EXPECT_NEAR (turned[0].centre.y, 100.0f, 1.0e-3f) << "due now: at twelve o'clock";
}

TEST (EchoModel, OrbitPingPongUsesBothDelaysOnBothRings)
{
    auto m = plainModel (0.5f);
    m.pingPong = 1.0f;
    m.delayMs[0] = 200.0;
    m.delayMs[1] = 300.0;
    const auto dots = computeOrbitDots (m, 120.0, 0.0, {}, 100.0f, 68.0f);

    ASSERT_GE (dots.size(), 2u);
    // In ping-pong the first dot expects the sum of both delays, 200 + 300 = 500 ms.
    EXPECT_DOUBLE_EQ (dots[0].timeMs, 500.0);
    EXPECT_FLOAT_EQ (dots[1].level, 0.25f);  // the outer ring decays by the right feedback squared
}
