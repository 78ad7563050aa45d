// The feedback path and the output stage: stage rules where they show a fault best, the
// processor where the wiring between the stages matters.

#include "processor/engine/EngineHarness.h"

#include "processor/engine/AllpassChain.h"
#include "processor/engine/FeedbackPath.h"
#include "processor/engine/OutputLimiter.h"
#include "processor/engine/OutputStage.h"
#include "processor/engine/RepeatGate.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace
{
constexpr double rate = 48000.0;
// The 10 ms delay that setEcho sets, so each echo of the impulse lands a whole number of periods
// from sample 0.
constexpr size_t period = 480; // 10 ms at 48 kHz

// Wet only, no motion or diffusion, Jump mode, 10 ms on both sides and the given feedback.
void setEcho (EngineHarness& engine, float feedback)
{
    // setPlainDelay sets both feedbacks to 0 first; the two calls below replace them.
    engine.setPlainDelay (10.0f);
    engine.set ("feedbackL", feedback);
    engine.set ("feedbackR", feedback);
}

// Unlike impulseAt, this puts the impulse at sample 0 and lets the two sides have different
// heights.
StereoSignal impulse (size_t length, float left, float right)
{
    StereoSignal signal (length);
    signal.channel[0][0] = left;
    signal.channel[1][0] = right;
    return signal;
}
} // namespace

//==============================================================================
// Processor level

TEST (FeedbackPathProcessor, FeedbackHalfHalvesEveryRepeat)
{
    EngineHarness engine (rate);
    setEcho (engine, 0.5f);
    engine.prepare();

    // Wet only, so the first echo keeps the full 0.8, and each later one is multiplied by 0.5:
    // 0.4, 0.2, 0.1. Blocks of 256 don't divide 480, so the echoes cross block edges.
    const auto out = engine.process (impulse (5 * period + 10, 0.8f, 0.8f), 256);

    for (int ch = 0; ch < 2; ++ch)
    {
        EXPECT_NEAR (out.channel[ch][period], 0.8f, 1.0e-6f);
        EXPECT_NEAR (out.channel[ch][2 * period], 0.4f, 1.0e-6f);
        EXPECT_NEAR (out.channel[ch][3 * period], 0.2f, 1.0e-6f);
        EXPECT_NEAR (out.channel[ch][4 * period], 0.1f, 1.0e-6f);
        // Zero one sample after an echo shows each repeat stays a single sample.
        EXPECT_NEAR (out.channel[ch][4 * period + 1], 0.0f, 1.0e-6f);
    }
}

TEST (FeedbackPathProcessor, FalloffCurveBendsTheFeedbackAmount)
{
    struct Case { float feedback, curve, expected; };
    // The expected values fit feedback raised to 2^-curve: 0.5^0.5 is 0.7071, 0.5^2 is 0.25,
    // 0.5^0.7071 is 0.6125, and zero stays zero at any curve.
    const Case cases[] { { 0.5f, 0.0f, 0.5f },   { 0.5f, 1.0f, 0.70710678f }, { 0.5f, -1.0f, 0.25f },
                         { 0.5f, 0.5f, 0.61254734f }, { 0.0f, 1.0f, 0.0f }, { 0.985f, 0.0f, 0.985f } };

    for (const auto& c : cases)
    {
        EngineHarness engine (rate);
        engine.set ("feedbackL", c.feedback);
        engine.set ("falloffCurve", c.curve);
        engine.prepare();
        // One short block is enough to compute blockValues; only the left feedback is set and
        // read.
        engine.silence (64);

        EXPECT_NEAR (engine->blockValues.feedback[0], c.expected, 1.0e-5f)
            << "feedback " << c.feedback << " curve " << c.curve;
    }
}

TEST (FeedbackPathProcessor, PingPongSendsTheMonoSumLeftAndAlternatesSides)
{
    EngineHarness engine (rate);
    setEcho (engine, 0.5f);
    engine.set ("pingPong", 1.0f);
    engine.prepare();

    const auto out = engine.process (impulse (4 * period + 10, 0.8f, 0.0f), 256);
    const auto& left = out.channel[0];
    const auto& right = out.channel[1];

    // With input 0.8 left and 0 right, the first repeat is (0.8 + 0) / 2 = 0.4 on the left;
    // feedback 0.5 then gives 0.2 on the right and 0.1 on the left.
    EXPECT_NEAR (left[period], 0.4f, 1.0e-6f);
    EXPECT_NEAR (right[period], 0.0f, 1.0e-6f);
    EXPECT_NEAR (left[2 * period], 0.0f, 1.0e-6f);
    EXPECT_NEAR (right[2 * period], 0.2f, 1.0e-6f);
    EXPECT_NEAR (left[3 * period], 0.1f, 1.0e-6f);
    EXPECT_NEAR (right[3 * period], 0.0f, 1.0e-6f);
}

TEST (FeedbackPathProcessor, FreezeRepeatsBitIdenticallyAndTakesNoInput)
{
    EngineHarness engine (rate);
    setEcho (engine, 0.0f);
    engine.prepare();

    juce::Random random (7);
    StereoSignal noise (12 * period);

    for (auto& channel : noise.channel)
        for (auto& sample : channel)
            sample = random.nextFloat() - 0.5f;

    // Blocks are one period long, and freeze comes on at the start of the third block, sample 960.
    const auto out = engine.process (noise, (int) period, [&engine] (size_t start)
    {
        if (start == 2 * period)
            engine.set ("freeze", 1.0f);
    });

    // An exact 480-sample read is what lets a frozen loop repeat bit for bit every period.
    for (int side = 0; side < 2; ++side)
        ASSERT_EQ (engine->delayLines.currentPosition (side), (double) period) << "the test needs a whole-sample delay";

    // The ramp ends 12 ms after freeze came on; one period later every read is a frozen one.
    const auto firstFrozen = 2 * period + 576 + period;
    float peak = 0.0f;

    for (int ch = 0; ch < 2; ++ch)
    {
        // Each sample is compared with the one 480 before it, so checks begin one period after
        // firstFrozen (2016 + 480 = 2496), where both samples are frozen reads.
        for (auto i = firstFrozen + period; i < out.size(); ++i)
        {
            ASSERT_EQ (out.channel[ch][i], out.channel[ch][i - period]) << "channel " << ch << " sample " << i;
            peak = std::max (peak, std::abs (out.channel[ch][i]));
        }
    }

    // The peak rules out a pass where the frozen output is simply silent.
    EXPECT_GT (peak, 0.1f);
}

TEST (FeedbackPathProcessor, GateClosesAfterItsRepeatsOrItsTime)
{
    struct Case { const char* name; float mode, repeats, timeMs; };
    // Each case puts the limit it doesn't test far away (4000 ms, or 8 repeats), so only its own
    // limit closes the gate.
    const Case cases[] { { "repeats", (float) gateModeRepeats, 2.0f, 4000.0f },
                         { "time", (float) gateModeTime, 8.0f, 21.0f } };

    for (const auto& c : cases)
    {
        EngineHarness engine (rate);
        setEcho (engine, 0.9f);
        engine.set ("gateEnabled", 1.0f);
        engine.set ("gateMode", c.mode);
        engine.set ("gateRepeats", c.repeats);
        engine.set ("gateTime", c.timeMs);
        engine.set ("gateRelease", 1.0f);
        engine.prepare();

        const auto out = engine.process (impulse (4 * period + 10, 0.8f, 0.8f), 256);

        // Open through signal age 960 (two 10 ms repeats) or 1008 (21 ms), closed by the third.
        EXPECT_NEAR (out.channel[0][period], 0.8f, 1.0e-5f) << c.name;
        // Feedback 0.9 turns 0.8 into 0.72 for the second repeat; the third would be 0.648 if the
        // gate were open.
        EXPECT_NEAR (out.channel[0][2 * period], 0.72f, 1.0e-5f) << c.name;
        EXPECT_LT (std::abs (out.channel[0][3 * period]), 1.0e-3f) << c.name;
        EXPECT_LT (std::abs (out.channel[1][3 * period]), 1.0e-3f) << c.name;
        // The impulse is the only onset, so the age counts every sample since sample 0 and ends at
        // 1929.
        EXPECT_EQ (engine->signalAge[0], (juce::int64) out.size() - 1) << c.name;
    }
}

TEST (OutputStageProcessor, OutputLevelAndMuteRampAcrossOneBlock)
{
    EngineHarness engine (rate);
    engine.set ("mixL", 0.0f);
    engine.set ("mixR", 0.0f);
    engine.prepare();

    // Mix 0 passes only dry signal, so the steady 0.5 input shows the output gains directly.
    StereoSignal input (12);
    for (auto& channel : input.channel)
        std::fill (channel.begin(), channel.end(), 0.5f);

    // -6 dB is about 0.5012 times.
    const auto half = std::pow (10.0f, -6.0f / 20.0f);
    const auto out = engine.process (input, 4, [&engine] (size_t start)
    {
        if (start == 4)
            engine.set ("outputLevel", -6.0f);

        if (start == 8)
            engine->outputMuted.store (true);
    });

    for (int i = 0; i < 4; ++i)
    {
        // Both ramps are linear across the 4-sample block with t = (i + 1) / 4, so the block's
        // last sample reaches the target: gain 1 falls to 0.5012, then 0.5012 falls to 0.
        const auto t = (float) (i + 1) / 4.0f;
        EXPECT_FLOAT_EQ (out.channel[0][(size_t) i], 0.5f);
        EXPECT_NEAR (out.channel[0][(size_t) (4 + i)], 0.5f * (1.0f + t * (half - 1.0f)), 1.0e-6f);
        EXPECT_NEAR (out.channel[1][(size_t) (8 + i)], 0.5f * (half - t * half), 1.0e-6f);
    }

    EXPECT_EQ (out.channel[0][11], 0.0f);
}

//==============================================================================
// Stage level

TEST (FeedbackPathStage, SpreadKeepsWidthOneExactAndMovesMidAndSide)
{
    struct Case { float width, left, right; };
    // Input {1, 0.2} has mid 0.6 and side 0.4; each case fits mid ± width × side, so width 2 gives
    // 0.6 ± 0.8, that is 1.4 and -0.2.
    const Case cases[] { { 1.0f, 1.0f, 0.2f }, { 0.0f, 0.6f, 0.6f }, { 2.0f, 1.4f, -0.2f } };

    FeedbackPath path;
    path.prepare (rate);

    for (const auto& c : cases)
    {
        const auto spread = path.smearAndSpread ({ 1.0f, 0.2f }, false, 0.0f, 0.0f, c.width);
        EXPECT_NEAR (spread[0], c.left, 1.0e-6f) << "width " << c.width;
        EXPECT_NEAR (spread[1], c.right, 1.0e-6f) << "width " << c.width;
    }

    // Neither value is exact in binary, so a mid/side round trip could change a last bit;
    // EXPECT_EQ at width 1 allows no such change.
    const StereoSample awkward { 0.1f, 0.7f };
    EXPECT_EQ (path.smearAndSpread (awkward, false, 0.0f, 0.0f, 1.0f), awkward);
}

TEST (FeedbackPathStage, RoutingTakesOutLowPartsThenCrossfeedsAndPingPongs)
{
    struct Case { float bucketBrigade, crossfeed, pingPong, left, right; };
    // With bucket brigade 1, the second argument is taken away from the first: {1 - 0.2, 0 - 0.1}.
    // The 0.25/0.75 case fits crossfeed 0.5 making {0.5, 0.5} and ping-pong 0.5 then moving half
    // of the left over to the right.
    const Case cases[] { { 0.0f, 0.0f, 0.0f, 1.0f, 0.0f },  { 0.0f, 0.5f, 0.0f, 0.5f, 0.5f },
                         { 0.0f, 1.0f, 0.0f, 0.0f, 1.0f },  { 0.0f, 0.0f, 1.0f, 0.0f, 1.0f },
                         { 0.0f, 0.5f, 0.5f, 0.25f, 0.75f }, { 1.0f, 0.0f, 0.0f, 0.8f, -0.1f } };

    for (const auto& c : cases)
    {
        const auto routed = FeedbackPath::route ({ 1.0f, 0.0f }, { 0.2f, 0.1f }, c.bucketBrigade, c.crossfeed, c.pingPong);
        EXPECT_NEAR (routed[0], c.left, 1.0e-6f) << c.bucketBrigade << " " << c.crossfeed << " " << c.pingPong;
        EXPECT_NEAR (routed[1], c.right, 1.0e-6f) << c.bucketBrigade << " " << c.crossfeed << " " << c.pingPong;
    }
}

TEST (FeedbackPathStage, DiffusionIsAllpassAndDcBlockerSettlesAndRecovers)
{
    AllpassChain chain;
    chain.prepare (rate, 1);
    EXPECT_EQ (chain.getSectionLength (0), 200); // trunc (0.004181 * 48000)

    // An allpass keeps energy, so over one second the squared impulse response adds up to the
    // impulse's own energy of 1.
    double energy = 0.0;
    for (int i = 0; i < 48000; ++i)
    {
        const auto y = chain.process (i == 0 ? 1.0f : 0.0f, 0.7f);
        energy += (double) y * y;
    }
    EXPECT_NEAR (energy, 1.0, 1.0e-3);

    FeedbackPath path;
    path.prepare (rate);
    // Holds the blocker's previous input and output between calls.
    struct { float input = 0.0f, output = 0.0f; } memory; // lives in the bucket-brigade side state
    auto y = 0.0f;

    // A constant 1.0 is pure DC, so after a second the blocked output has fallen below 0.001.
    for (int i = 0; i < 48000; ++i)
        y = path.blockDc (1.0f, memory.input, memory.output, 1.0f);
    EXPECT_LT (std::abs (y), 1.0e-3f);

    EXPECT_EQ (path.blockDc (0.3f, memory.input, memory.output, 0.0f), 0.3f); // off without the bucket brigade

    // A NaN input has to leave the stored output at 0, and the samples after it must come out
    // finite again.
    path.blockDc (std::numeric_limits<float>::quiet_NaN(), memory.input, memory.output, 1.0f);
    EXPECT_EQ (memory.output, 0.0f);
    path.blockDc (0.0f, memory.input, memory.output, 1.0f);
    EXPECT_TRUE (std::isfinite (path.blockDc (0.5f, memory.input, memory.output, 1.0f)));
}

// RMS of a sine through one side's feedback tone, after the filter has settled.
static float toneRms (ToneFilter& filter, const ToneCoefficients& c, double frequency, float weight)
{
    double sum = 0.0;

    // Half a second of sine; only the last 12000 samples go into the RMS, so the filter's settling
    // is left out.
    for (int i = 0; i < 24000; ++i)
    {
        const auto y = filter.processFeedback ((float) std::sin (2.0 * juce::MathConstants<double>::pi * frequency * i / rate), c, weight);

        if (i >= 12000)
            sum += (double) y * y;
    }

    return (float) std::sqrt (sum / 12000.0);
}

TEST (ToneFilterStage, LowPassAndHighPassHalvesAndTheirWeight)
{
    // The engine's own coefficients for tone -1 on the left and +1 on the right.
    EngineHarness engine (rate);
    engine.set ("toneL", -1.0f);
    engine.set ("toneR", 1.0f);
    engine.prepare();
    engine.silence (64);
    // Tone -1 gives the left side low-pass coefficients and +1 gives the right side high-pass
    // ones.
    const auto lowPass = engine->blockValues.tone[0];
    const auto highPass = engine->blockValues.tone[1];
    // A unit sine's RMS is sqrt (0.5), about 0.7071, so dividing by it gives the filter's gain.
    const auto sineRms = std::sqrt (0.5f);

    struct Case { const ToneCoefficients* c; double frequency; float minimum, maximum; };
    const Case cases[] { { &lowPass, 50.0, 0.9f, 1.01f }, { &lowPass, 5000.0, 0.0f, 0.01f },
                         { &highPass, 50.0, 0.0f, 0.01f }, { &highPass, 15000.0, 0.85f, 1.01f } };

    for (const auto& c : cases)
    {
        ToneFilter filter;
        const auto gain = toneRms (filter, *c.c, c.frequency, 1.0f) / sineRms;
        EXPECT_GE (gain, c.minimum) << c.frequency;
        EXPECT_LE (gain, c.maximum) << c.frequency;
    }

    // Weight 0 passes the input and leaves the states alone: a filter that sat out a stretch
    // answers like a fresh one.
    ToneFilter idle, fresh;
    // The output RMS equals the input's, so weight 0 passes 5 kHz even through the low-pass
    // coefficients.
    EXPECT_NEAR (toneRms (idle, lowPass, 5000.0, 0.0f), sineRms, 1.0e-4f);
    EXPECT_EQ (idle.processFeedback (0.5f, lowPass, 1.0f), fresh.processFeedback (0.5f, lowPass, 1.0f));
}

TEST (RepeatGateStage, OnsetLatchAndLimitsByRepeatsOrTime)
{
    struct Case { int mode; float repeats, timeMs, holdMs; double delay, limit; };
    // The limits fit repeats × delay + hold, or time + hold: 3 × 24000 + 0 = 72000; repeats 0
    // still count as one, 24000 + 4800 = 28800; and 48000 + 4800 = 52800.
    const Case cases[] { { gateModeRepeats, 3.0f, 1000.0f, 0.0f, 24000.0, 72000.0 },
                         { gateModeRepeats, 0.0f, 1000.0f, 100.0f, 24000.0, 28800.0 }, // at least one repeat
                         { gateModeTime, 3.0f, 1000.0f, 100.0f, 24000.0, 52800.0 } };

    for (const auto& c : cases)
    {
        // The gate is enabled with a 50 ms release at 48 kHz.
        const auto settings = GateSettings::fromParameters (true, c.mode, c.repeats, c.timeMs, c.holdMs, 50.0f, rate);
        const auto limit = settings.limit (c.delay);
        EXPECT_DOUBLE_EQ (limit, c.limit);

        RepeatGate gate;
        gate.prepare();
        gate.process (0, 0.5f, limit, settings);
        EXPECT_EQ (gate.signalAge[0], 0);

        // Between the two thresholds a note neither ends nor starts.
        gate.process (0, 0.001f, limit, settings);
        EXPECT_TRUE (gate.inputActive[0]);
        gate.process (0, 0.0f, limit, settings);
        EXPECT_FALSE (gate.inputActive[0]);
        gate.process (0, 0.001f, limit, settings);
        // 0.001 keeps a note that is already going but can't start a new one, so no reset happens
        // and the age reads 3 after four calls.
        EXPECT_EQ (gate.signalAge[0], 3);

        // Up to the limit, the gate passes at exactly unity.
        while ((double) gate.signalAge[0] < limit)
            ASSERT_EQ (gate.process (0, 0.0f, limit, settings), 1.0f);

        // Past the limit the envelope falls with the 50 ms release.
        for (int i = 0; i < 2400; ++i)
            gate.process (0, 0.0f, limit, settings);
        // 2400 samples is one 50 ms time constant, so the envelope sits near e^-1, about 0.368.
        EXPECT_NEAR (gate.gateEnvelope[0], std::exp (-1.0f), 0.01f);

        // A new onset restarts the count and reopens the gate.
        gate.process (0, 0.5f, limit, settings);
        EXPECT_EQ (gate.signalAge[0], 0);
        for (int i = 0; i < 300; ++i)
            gate.process (0, 0.5f, limit, settings);
        // 300 loud samples bring the envelope back above 0.99, so the attack is much faster than
        // the release.
        EXPECT_GT (gate.gateEnvelope[0], 0.99f);
        EXPECT_EQ (gate.signalAge[1], 0); // the other side is untouched
    }
}

TEST (OutputStage, SoftClipBendsOnlyBeyondUnity)
{
    struct Case { float in, out; };
    // Inside ±1 the clip is the identity; beyond it, the cases fit 1 + tanh (x - 1), so 3 gives 1
    // + tanh (2), about 1.964, and nothing passes 2.
    const Case cases[] { { 0.5f, 0.5f }, { 1.0f, 1.0f }, { -1.0f, -1.0f }, { 3.0f, 1.0f + std::tanh (2.0f) },
                         { -3.0f, -1.0f - std::tanh (2.0f) } };

    for (const auto& c : cases)
        EXPECT_FLOAT_EQ (OutputStage::softClip (c.in), c.out) << c.in;

    EXPECT_NEAR (OutputStage::softClip (3.0f), 1.964f, 0.001f);
    EXPECT_LE (OutputStage::softClip (1.0e6f), 2.0f);

    // Nothing that is not a finite number may reach a delay line.
    EXPECT_EQ (OutputStage::softClip (std::numeric_limits<float>::quiet_NaN()), 0.0f);
    EXPECT_FLOAT_EQ (OutputStage::softClip (std::numeric_limits<float>::infinity()), 2.0f);
    EXPECT_FLOAT_EQ (OutputStage::softClip (-std::numeric_limits<float>::infinity()), -2.0f);
}

TEST (OutputStage, MixLawAndFrozenOutput)
{
    struct Case { float mix, dryGain, wetGain; };
    // The dry gain stays at 1 up to mix 0.5 and then falls linearly to 0; the wet gain rises
    // linearly to 1 at mix 0.5 and then holds, so mix 0.25 gives wet 0.5 and mix 0.75 gives dry
    // 0.5.
    const Case cases[] { { 0.0f, 1.0f, 0.0f }, { 0.25f, 1.0f, 0.5f }, { 0.5f, 1.0f, 1.0f },
                         { 0.75f, 0.5f, 1.0f }, { 1.0f, 0.0f, 1.0f } };

    for (const auto& c : cases)
    {
        OutputStage stage;
        stage.prepare (rate, 0.0f);
        float dryOut = 0.0f, wetOut = 0.0f;

        // 4800 samples (100 ms) give any smoothing inside mix time to settle.
        for (int i = 0; i < 4800; ++i)
        {
            dryOut = stage.mix (0, 1.0f, 0.0f, 1.0f, c.mix, 1.0f, 0.0f);
            wetOut = stage.mix (1, 0.0f, 1.0f, 1.0f, c.mix, 1.0f, 0.0f);
        }

        EXPECT_NEAR (dryOut, c.dryGain, 1.0e-4f) << "mix " << c.mix;
        EXPECT_NEAR (wetOut, c.wetGain, 1.0e-4f) << "mix " << c.mix;

        // Fully frozen: bypass * mix * wet, no dry and no wet gains (duck, fades, side gain).
        EXPECT_FLOAT_EQ (stage.mix (0, 1.0f, 0.8f, 1.0f, c.mix, 0.0f, 1.0f), c.mix * 0.8f);
    }
}

TEST (OutputStage, BypassFadesOneSideToDryOver15Milliseconds)
{
    OutputStage stage;
    stage.prepare (rate, 0.0f);
    // Only the left side is set to bypass.
    stage.setBypassTargets (true, false);

    BlockValues values;
    values.mix[0] = values.mix[1] = 0.5f;

    OutputFrame frame;
    frame.dry = { 0.3f, 0.3f };
    frame.wet = { 0.2f, 0.2f };
    frame.gateEnvelope = { 1.0f, 1.0f };
    frame.sideGain = { 1.0f, 1.0f };
    // The huge limit keeps the gate out of the way for the whole test.
    frame.gateLimit = { 1.0e9, 1.0e9 };

    const auto settings = OutputSettings::fromParameters (GateSettings {}, 0.0f, 0.0f, 0.0f, rate);
    StereoSample y {};

    for (int i = 0; i < 360; ++i)
        y = stage.process (frame, values, settings);
    // 360 samples is 7.5 ms, half of the 15 ms fade, so a linear fade is halfway; the right side
    // stays at 1, not bypassed.
    EXPECT_NEAR (stage.getBypass (0), 0.5f, 1.0e-4f);
    EXPECT_EQ (stage.getBypass (1), 1.0f);

    for (int i = 0; i < 4800; ++i)
        y = stage.process (frame, values, settings);
    EXPECT_EQ (stage.getBypass (0), 0.0f);
    EXPECT_NEAR (y[0], 0.3f, 1.0e-4f);       // dry only
    // At mix 0.5 both dry and wet have gain 1: 0.3 + 0.2.
    EXPECT_NEAR (y[1], 0.5f, 1.0e-4f);       // dry and wet at unity
}

TEST (OutputStage, FadeInAndFadeOutFollowTheSignalAge)
{
    OutputStage stage;
    stage.prepare (rate, 100.0f); // 4800 samples
    EXPECT_FLOAT_EQ (stage.fadeInGain (0), 0.0f);
    // The fade-in is linear over 4800 samples: age 2400 is halfway, and it holds at 1 past the
    // end.
    EXPECT_FLOAT_EQ (stage.fadeInGain (2400), 0.5f);
    EXPECT_FLOAT_EQ (stage.fadeInGain (9600), 1.0f);

    OutputStage noFade;
    noFade.prepare (rate, 0.0f);
    EXPECT_FLOAT_EQ (noFade.fadeInGain (0), 1.0f);

    // A 1 s time gate with a 200 ms fade-out: linear over the last 9600 samples.
    struct Case { juce::int64 age; float gain; };
    // The 9600-sample fade ends at the 48000 limit, so it starts at 38400, is halfway at 43200,
    // and stays at 0 past the limit.
    const Case cases[] { { 0, 1.0f }, { 38400, 1.0f }, { 43200, 0.5f }, { 48000, 0.0f }, { 60000, 0.0f } };

    for (const auto& c : cases)
        EXPECT_FLOAT_EQ (OutputStage::fadeOutGain (c.age, 48000.0, 9600.0), c.gain) << c.age;

    const auto gateOff = OutputSettings::fromParameters (GateSettings {}, 0.0f, 0.0f, 200.0f, rate);
    // With default gate settings, a 200 ms fade-out time alone doesn't turn the fade-out on.
    EXPECT_FALSE (gateOff.fadeOutActive);
}

TEST (OutputStage, DuckFollowsTheInputWithFastAttackAndSlowRelease)
{
    OutputStage stage;
    stage.prepare (rate, 0.0f);
    float gain = 1.0f;

    for (int i = 0; i < 240; ++i) // 5 ms
        gain = stage.duckGain (0, 0.4f, 1.0f);
    // 240 samples at 48 kHz is 5 ms; reaching e^-1 then points to a 5 ms attack time constant.
    EXPECT_NEAR (gain, std::exp (-1.0f), 0.01f);

    for (int i = 0; i < 960; ++i)
        gain = stage.duckGain (0, -0.4f, 1.0f);
    // A negative input ducks as well, so the duck follows the size of the signal.
    EXPECT_LT (gain, 0.01f);

    for (int i = 0; i < 4320; ++i) // 90 ms
        gain = stage.duckGain (0, 0.0f, 1.0f);
    // 4320 samples is 90 ms; rising to 1 - e^-1, about 0.632, fits a 90 ms release time constant.
    EXPECT_NEAR (gain, 1.0f - std::exp (-1.0f), 0.01f);

    // A duck amount of 0 leaves the gain at 1 even with input present.
    EXPECT_EQ (stage.duckGain (1, 0.4f, 0.0f), 1.0f);
}

TEST (OutputLimiter, OneGainForBothSidesHeldThenReleased)
{
    OutputLimiter limiter;
    limiter.prepare (rate, 0.5f);
    // 720 samples is 15 ms at 48 kHz.
    ASSERT_EQ (limiter.getHoldLength(), 720);

    StereoSample y { 1.0f, -0.2f };
    limiter.process (y, 0.5f);
    EXPECT_FLOAT_EQ (y[0], 0.5f);
    // The peak of 1.0 is over the 0.5 ceiling, so both sides get the same 0.5 gain, and the quiet
    // right side becomes -0.1.
    EXPECT_FLOAT_EQ (y[1], -0.1f);

    for (int i = 0; i < 720; ++i)
    {
        y = { 0.1f, 0.3f };
        limiter.process (y, 0.5f);
        ASSERT_FLOAT_EQ (limiter.getEnvelope(), 1.0f) << "held at sample " << i;
        // The 1:3 ratio holding shows that one gain is applied to both sides.
        ASSERT_FLOAT_EQ (y[0] / y[1], 1.0f / 3.0f);
    }

    y = { 0.1f, 0.3f };
    limiter.process (y, 0.5f);
    EXPECT_LT (limiter.getEnvelope(), 1.0f);

    // About 120 ms on, the envelope has fallen most of the way to the quieter signal.
    for (int i = 0; i < 5760; ++i)
    {
        y = { 0.1f, 0.3f };
        limiter.process (y, 0.5f);
    }

    // A quieter peak of 0.3 after the hold: 120 ms later the envelope has covered 1 - e^-1 of the
    // drop from 1.
    EXPECT_NEAR (limiter.getEnvelope(), 0.3f + 0.7f * std::exp (-1.0f), 0.01f);

    for (int i = 0; i < 48000; ++i)
    {
        y = { 0.1f, 0.3f };
        limiter.process (y, 0.5f);
    }

    // After another second the envelope has come down to 0.3, under the ceiling, so the sample
    // passes unchanged.
    EXPECT_FLOAT_EQ (y[1], 0.3f);
}

// An overflowing output sample used to make the envelope infinite, then NaN after the hold,
// and from then on nothing was limited.
TEST (OutputLimiter, NonFiniteSamplesLeaveTheStateFiniteAndTheCeilingHolding)
{
    constexpr auto inf = std::numeric_limits<float>::infinity();
    constexpr auto nan = std::numeric_limits<float>::quiet_NaN();
    const StereoSample poison[] { { inf, 0.5f }, { 0.5f, -inf }, { nan, 0.2f }, { 0.2f, nan }, { nan, inf } };
    const auto ceiling = std::pow (10.0f, -0.3f / 20.0f);

    for (const auto& bad : poison)
    {
        OutputLimiter limiter;
        limiter.prepare (rate, ceiling);

        auto y = bad;
        limiter.process (y, ceiling);
        EXPECT_TRUE (std::isfinite (y[0]) && std::isfinite (y[1]));
        EXPECT_LE (std::max (std::abs (y[0]), std::abs (y[1])), ceiling);

        // Past the hold and well into the release, a loud sine is held at the ceiling.
        auto peak = 0.0f;

        for (int i = 0; i < 4800; ++i)
        {
            // An 8.5-times sine, far over the ceiling; 4800 samples (100 ms) reach well past the
            // 15 ms hold.
            const auto x = 8.5f * std::sin (0.13f * (float) i);
            y = { x, -x };
            limiter.process (y, ceiling);
            ASSERT_TRUE (std::isfinite (limiter.getEnvelope()));
            peak = std::max (peak, std::abs (y[0]));
        }

        // The loud sine's peaks still come out at the ceiling, which means limiting keeps working
        // after the bad sample.
        EXPECT_NEAR (peak, ceiling, 1.0e-5f);
    }
}
