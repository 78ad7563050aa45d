/*
 * Models a bucket-brigade delay stage for both stereo sides. fromParameters turns the knobs into
 * constants once. Each sample is compressed, then sampled and held on clock ticks with noise and
 * tanh saturation, then filtered by two anti-alias SVF low-passes and two one-pole low-passes with
 * a loss, then expanded. mixPairs crossfades this with the dry signal by b and tracks input and
 * output levels while enabled. After the stage switches off, its output is scaled by a
 * compensation that recovers toward 1. Call prepare before processing, and call beginBlock each
 * block with the switch state.
 */
#include "processor/engine/BucketBrigade.h"

#include "processor/engine/OnePole.h"

#include <cmath>

namespace
{
    constexpr double twoPi = 6.283185307179586;

    // Pole of a one-pole low-pass at the given corner, never above 0.45 of the rate.
    float lowPassPole (double cornerHz, double sampleRate) noexcept
    {
        // The rate is floored at 1000 Hz, so a zero or tiny rate cannot divide by zero.
        const auto r = std::max (sampleRate, 1000.0);
        // exp(-2π fc / fs): a 220 Hz corner at 48000 Hz gives about 0.9716.
        return (float) std::exp (-twoPi * std::min (0.45 * r, cornerHz) / r);
    }

    // Trapezoidal state-variable low-pass with the anti-alias damping, with the block's
    // g, h = 1 / (1 + g (g + k)) and g h.
    float antiAliasLowPass (float (&state)[2], float input, float g, float h, float gh) noexcept
    {
        // Both trapezoidal integrators update as 2 × new − old, the usual form of this filter.
        const auto band = h * state[0] + gh * (input - state[1]);
        const auto low = state[1] + g * band;
        state[0] = 2.0f * band - state[0];
        state[1] = 2.0f * low - state[1];
        return low;
    }

    float power (float base, float exponent) noexcept { return std::pow (base, exponent); }

    // Envelope follower with a fast attack and a slower release.
    void follow (float& envelope, float level, float attack, float release) noexcept
    {
        // The attack rate applies while the level rises, the release rate while it falls.
        envelope += (level - envelope) * (level > envelope ? attack : release);
    }
}

BucketBrigadeConstants BucketBrigadeConstants::fromParameters (const BucketBrigadeParameters& p, double sampleRate) noexcept
{
    BucketBrigadeConstants c;

    const auto stages = juce::jlimit (0, 6, (int) p.stages);
    const auto slowClock = 1.0f - juce::jlimit (0.0f, 1.0f, p.clockRate);
    const auto rate = std::max (sampleRate, 1.0);

    // clockRate 1 gives hold 1, a refresh every sample; 0.5 gives 2; 0 gives 3.
    c.hold = 1 + (int) (2.0f * slowClock);
    // g = tan(π fc / fs) with fc = min(0.45 fs, 0.4 fs / hold), so hold 2 puts the anti-alias
    // corner at 0.2 fs.
    c.antiAliasGain = (float) std::tan (juce::MathConstants<double>::pi
                                        * std::min (0.45 * rate, 0.4 * rate / c.hold) / rate);
    constexpr float k = 1.41421f; // anti-alias damping
    c.antiAliasH = 1.0f / (1.0f + c.antiAliasGain * (c.antiAliasGain + k));
    c.drive = 1.0f + 3.0f * p.saturation + 1.2f * p.bbdAge;
    // tanh(x · drive) / drive is about x for small x, so saturation leaves quiet signals at unity
    // gain.
    c.inverseDrive = 1.0f / c.drive;
    c.noiseAmount = (p.bbdAge + 0.25f) * p.noise * 0.02f;

    // With no age, no stages and a fast clock the corner is 18000 Hz; with full age, 6 stages and
    // the slowest clock it would be 900 Hz and is clamped to 1500.
    const auto corner = juce::jlimit (1500.0f, 18000.0f,
                                      18000.0f * (1.0f - 0.5f * p.bbdAge - 0.05f * (float) stages - 0.15f * slowClock));
    c.pole1 = lowPassPole (corner, sampleRate);
    c.pole2 = lowPassPole (220.0, sampleRate);

    const auto lossWeight = juce::jlimit (0.0f, 1.0f, 0.25f * (1.0f - p.clockRate) + 0.125f * p.stages);
    // The loss is capped at 0.6, so the output is never scaled below 0.4.
    c.loss = 1.0f - juce::jlimit (0.0f, 0.6f, p.bucketLoss * (0.15f + 0.35f * lossWeight));
    return c;
}

//==============================================================================
void BucketBrigadeStage::prepare (double newSampleRate) noexcept
{
    sampleRate = newSampleRate;
    compressorAttack = onePoleCoefficient (0.004, sampleRate);
    compressorRelease = onePoleCoefficient (0.045, sampleRate);
    limiterRelease = onePoleCoefficient (0.06, sampleRate);
    levelFollower = onePoleCoefficient (0.05, sampleRate);
    // One-pole step per sample whose time constant is 1.5 seconds' worth of samples.
    compensationRecovery = 1.0 - std::exp (-1.0 / std::max (1.5 * sampleRate, 1.0));

    // Forgetting the enabled state makes the next beginBlock with the switch on count as a
    // switch-on.
    bbdWasEnabled = false;
    bbdEnabledSamples = 0;
    reset();
}

void BucketBrigadeStage::reset() noexcept
{
    states[0] = {};
    states[1] = {};
    bbdOutputLevel = 0.0f;
    bbdInputLevel = 0.0f;
    levelCompensation = 1.0;
}

bool BucketBrigadeStage::beginBlock (bool switchOn, float rampCurrentValue) noexcept
{
    auto jitterReset = false;

    // On switch-on the compensation and the sample count restart; the jitter reset is asked for
    // only if the ramp is at or below 0.
    if (switchOn && ! bbdWasEnabled)
    {
        levelCompensation = 1.0;
        bbdEnabledSamples = 0;
        jitterReset = rampCurrentValue <= 0.0f;
    }
    else if (! switchOn && bbdWasEnabled)
    {
        levelCompensation = 1.0;

        // Only after more than 0.3 s enabled does the compensation become output level / input
        // level, clamped to 0.2–1: 0.3 over 0.5 gives 0.6.
        if (bbdEnabledSamples > (juce::int64) (0.3 * sampleRate))
            levelCompensation = juce::jlimit (0.2f, 1.0f, bbdOutputLevel / std::max (bbdInputLevel, 0.00001f));
    }

    bbdWasEnabled = switchOn;
    return jitterReset;
}

bool BucketBrigadeStage::clockSide (int side) noexcept
{
    auto& counter = states[side].holdCounter;

    // The counter runs up to hold: with hold 3, every third call returns true and restarts it.
    if (++counter < constants.hold)
        return false;

    counter = 0;
    return true;
}

void BucketBrigadeStage::clockHold (NoiseDraws& random, HoldClock& clock) noexcept
{
    for (int side = 0; side < 2; ++side)
    {
        clock.refresh[side] = clockSide (side);
        // A noise value is drawn only on a refresh, so the number of draws follows the clock.
        clock.noise[side] = clock.refresh[side] ? random.nextFloat() : 0.0f;
    }
}

void BucketBrigadeStage::clearLoopMemory (int side) noexcept
{
    auto& s = states[side];
    s.dcInput = s.dcOutput = s.limiterEnvelope = 0.0f;
}

float BucketBrigadeStage::processSide (int side, float x, float c, juce::Random& random) noexcept
{
    const auto refresh = clockSide (side);
    const auto noise = refresh ? random.nextFloat() : 0.0f;
    auto reset = false;
    const auto y = modelSide (side, x, c, refresh, noise, reset);

    if (reset)
        clearLoopMemory (side);

    return y;
}

float BucketBrigadeStage::modelSide (int side, float x, float c, bool refresh, float u, bool& reset) noexcept
{
    // Only this side's entries are filled; modelRun reads no other side.
    HoldClock clock {};
    clock.refresh[side] = refresh;
    clock.noise[side] = u;
    float out, low;
    modelRun (side, &x, &c, &clock, 1, &out, &low);

    auto& s = states[side];
    s.lowPart = std::isfinite (low) ? low : 0.0f;

    // A non-finite output rebuilds the state from defaults, keeping the clock count and the three
    // loop values that the caller's clearLoopMemory then zeroes.
    if (! std::isfinite (out))
    {
        // The clock keeps its count; the loop's memory is cleared by the caller at this sample.
        BucketBrigadeState cleared;
        cleared.holdCounter = s.holdCounter;
        cleared.dcInput = s.dcInput;
        cleared.dcOutput = s.dcOutput;
        cleared.limiterEnvelope = s.limiterEnvelope;
        s = cleared;
        reset = true;
        return 0.0f;
    }

    return out;
}

void BucketBrigadeStage::modelRun (int side, const float* x, const float* c, const HoldClock* clock, int count,
                                   float* y, float* low) noexcept
{
    // One step of the model at a time over the whole run: the only memory a step carries
    // from sample to sample is its own, so the powf and tanhf calls of neighbouring samples
    // do not wait for each other.
    auto& s = states[side];
    // count must not exceed longestRun because these buffers are fixed-size on the stack.
    float compressed[longestRun], held[longestRun];

    for (int k = 0; k < count; ++k)
    {
        auto v = x[k];

        // Below 0.001 the compander is off and the sample passes unchanged.
        if (c[k] > 0.001f)
        {
            follow (s.compressorEnvelope, std::abs (v), compressorAttack, compressorRelease);
            // The gain is formed from the base 4 × envelope, floored at 0.0001, and the exponent
            // −c/2, then clamped to between 1/16 and 16.
            const auto gain = compressorGain[side].get (power, 4.0f * std::max (s.compressorEnvelope, 0.0001f),
                                                        -c[k] / 2.0f);
            v *= juce::jlimit (1.0f / 16.0f, 16.0f, gain);
        }

        compressed[k] = v;
    }

    // The held value carries across calls in heldSample, so a hold longer than one run survives.
    auto hold = s.heldSample;

    for (int k = 0; k < count; ++k)
    {
        if (clock[k].refresh[side])
        {
            const auto v = compressed[k];
            // The noise is scaled by min(1, 4|v|): full from |v| = 0.25 up, and less on quieter
            // samples.
            const auto noisy = v + (2.0f * clock[k].noise[side] - 1.0f) * constants.noiseAmount
                                     * std::min (1.0f, 4.0f * std::abs (v));
            hold = std::tanh (noisy * constants.drive) * constants.inverseDrive;
        }

        held[k] = hold;
    }

    s.heldSample = hold;
    const auto g = constants.antiAliasGain, h = constants.antiAliasH, gh = g * h;

    for (int k = 0; k < count; ++k)
    {
        // Two identical sections in cascade give a steeper anti-alias slope.
        auto v = antiAliasLowPass (s.antiAlias1, held[k], g, h, gh);
        v = antiAliasLowPass (s.antiAlias2, v, g, h, gh);

        s.lowPass1 = constants.pole1 * s.lowPass1 + (1.0f - constants.pole1) * v;
        s.lowPass2 = constants.pole2 * s.lowPass2 + (1.0f - constants.pole2) * s.lowPass1;

        // The output adds 0.33 of the 220 Hz low-pass to the first low-pass; low carries that 220
        // Hz part alone.
        y[k] = (s.lowPass1 + 0.33f * s.lowPass2) * constants.loss;
        low[k] = 0.33f * s.lowPass2 * constants.loss;
    }

    for (int k = 0; k < count; ++k)
    {
        if (c[k] > 0.001f)
        {
            follow (s.expanderEnvelope, std::abs (y[k]), compressorAttack, compressorRelease);
            // With exponent c/2 / (1 − c/2), (1 − c/2)(1 + exponent) = 1, mirroring the
            // compressor's curve; at c = 1 the exponents are −0.5 and 1.
            const auto exponent = (c[k] / 2.0f) / (1.0f - c[k] / 2.0f);
            const auto gain = juce::jlimit (1.0f / 64.0f, 4.0f,
                                            expanderGain[side].get (power, 4.0f * std::max (s.expanderEnvelope, 0.0001f),
                                                                    exponent));
            y[k] *= gain;
            low[k] *= gain;
        }
    }
}

void BucketBrigadeStage::mixPairs (StereoSample x, StereoSample s, float b, StereoSample& outputPair,
                                   StereoSample& feedbackPair) noexcept
{
    auto level = 1.0f;

    if (bbdWasEnabled)
    {
        // Both followers and the enabled count run only while switched on, and they feed the
        // compensation taken at switch-off.
        bbdOutputLevel += levelFollower * ((std::abs (s[0]) + std::abs (s[1])) * 0.5f - bbdOutputLevel);
        // A non-finite input counts as silence here, as it does in the stage, so it
        // cannot poison the follower and with it every later level compensation.
        const auto inputLevel = (std::abs (x[0]) + std::abs (x[1])) * 0.5f;
        bbdInputLevel += levelFollower * ((std::isfinite (inputLevel) ? inputLevel : 0.0f) - bbdInputLevel);
        ++bbdEnabledSamples;
    }
    else
    {
        // While the stage is switched off but still fading out, the dry part of the output carries
        // the compensation.
        level = (float) levelCompensation;
    }

    for (size_t side = 0; side < 2; ++side)
    {
        // For b = 0.5, level 0.6, x = 1 and s = 0.4, the output is 0.6 + 0.5 × (0.4 − 0.6) = 0.5
        // and the feedback is 1 + 0.5 × (0.4 − 1) = 0.7; the feedback never takes the
        // compensation.
        outputPair[side] = x[side] * level + b * (s[side] - x[side] * level);
        feedbackPair[side] = x[side] + b * (s[side] - x[side]);
    }
}

void BucketBrigadeStage::process (StereoSample x, float b, float c, juce::Random& random,
                                  StereoSample& outputPair, StereoSample& feedbackPair) noexcept
{
    HoldClock clock {};

    // While b is 0 the hold clock does not advance and no random values are drawn.
    if (b > 0.0f)
    {
        NoiseDraws draws (random);
        clockHold (draws, clock);
    }

    bool reset[2] {};
    process (x, b, c, clock, outputPair, feedbackPair, reset);

    for (int side = 0; side < 2; ++side)
        if (reset[side])
            clearLoopMemory (side);
}

void BucketBrigadeStage::process (StereoSample x, float b, float c, const HoldClock& clock,
                                  StereoSample& outputPair, StereoSample& feedbackPair, bool (&reset)[2]) noexcept
{
    if (b > 0.0f)
    {
        const auto left = modelSide (0, x[0], c, clock.refresh[0], clock.noise[0], reset[0]);
        const StereoSample s { left, modelSide (1, x[1], c, clock.refresh[1], clock.noise[1], reset[1]) };
        mixPairs (x, s, b, outputPair, feedbackPair);
        return;
    }

    feedbackPair = x;
    outputPair = x;

    // The compensation glides toward 1 by compensationRecovery per sample and stops once it is
    // within 0.0001.
    if (levelCompensation < 0.9999)
    {
        outputPair[0] *= (float) levelCompensation;
        outputPair[1] *= (float) levelCompensation;
        levelCompensation += (1.0 - levelCompensation) * compensationRecovery;
    }
}

bool BucketBrigadeStage::processRun (const float* const (&x)[2], const float* b, const float* c,
                                     const HoldClock* clock, int count, StereoSample* outputPair,
                                     StereoSample* feedbackPair, StereoSample* lowParts) noexcept
{
    jassert (count <= longestRun);

    // This snapshot lets a run with any non-finite output be undone for both sides at once.
    const BucketBrigadeState before[2] { states[0], states[1] };
    float y[2][longestRun], low[2][longestRun];
    auto finite = true;

    for (int side = 0; side < 2; ++side)
    {
        modelRun (side, x[side], c, clock, count, y[side], low[side]);

        for (int k = 0; k < count; ++k)
            finite = finite && std::isfinite (y[side][k]);

        // The stored low part comes from the run's last sample.
        states[side].lowPart = std::isfinite (low[side][count - 1]) ? low[side][count - 1] : 0.0f;
    }

    // Both sides get their state back, the output arrays are left unwritten, and the caller gets
    // false.
    if (! finite)
    {
        states[0] = before[0];
        states[1] = before[1];
        return false;
    }

    for (int k = 0; k < count; ++k)
    {
        mixPairs ({ x[0][k], x[1][k] }, { y[0][k], y[1][k] }, b[k], outputPair[k], feedbackPair[k]);

        for (int side = 0; side < 2; ++side)
            lowParts[k][(size_t) side] = std::isfinite (low[side][k]) ? low[side][k] : 0.0f;
    }

    return true;
}

float BucketBrigadeStage::limitLine (int side, float line, float threshold, float b) noexcept
{
    // Without any modelled signal mixed in, the limiter is bypassed and its envelope keeps its
    // value.
    if (b <= 0.0f)
        return line;

    auto& envelope = states[side].limiterEnvelope;
    const auto level = std::abs (line);

    // The attack is instant; the release follows limiterRelease.
    if (level > envelope)
        envelope = level;
    else
        envelope += limiterRelease * (level - envelope);

    // With threshold 1 and envelope 2 the reduction is −0.5: the gain is 0.5 at b = 1 and 0.75 at
    // b = 0.5.
    const auto reduction = envelope > threshold ? threshold / envelope - 1.0f : 0.0f;
    return line * (1.0f + reduction * b);
}
