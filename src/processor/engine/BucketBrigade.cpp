#include "processor/engine/BucketBrigade.h"

#include "processor/engine/OnePole.h"

#include <cmath>

namespace
{
    constexpr double twoPi = 6.283185307179586;

    // Pole of a one-pole low-pass at the given corner, never above 0.45 of the rate.
    float lowPassPole (double cornerHz, double sampleRate) noexcept
    {
        const auto r = std::max (sampleRate, 1000.0);
        return (float) std::exp (-twoPi * std::min (0.45 * r, cornerHz) / r);
    }

    // Trapezoidal state-variable low-pass with the anti-alias damping, with the block's
    // g, h = 1 / (1 + g (g + k)) and g h.
    float antiAliasLowPass (float (&state)[2], float input, float g, float h, float gh) noexcept
    {
        const auto band = h * state[0] + gh * (input - state[1]);
        const auto low = state[1] + g * band;
        state[0] = 2.0f * band - state[0];
        state[1] = 2.0f * low - state[1];
        return low;
    }

    // Envelope follower with a fast attack and a slower release.
    void follow (float& envelope, float level, float attack, float release) noexcept
    {
        envelope += (level - envelope) * (level > envelope ? attack : release);
    }
}

BucketBrigadeConstants BucketBrigadeConstants::fromParameters (const BucketBrigadeParameters& p, double sampleRate) noexcept
{
    BucketBrigadeConstants c;

    const auto stages = juce::jlimit (0, 6, (int) p.stages);
    const auto slowClock = 1.0f - juce::jlimit (0.0f, 1.0f, p.clockRate);
    const auto rate = std::max (sampleRate, 1.0);

    c.hold = 1 + (int) (2.0f * slowClock);
    c.antiAliasGain = (float) std::tan (juce::MathConstants<double>::pi
                                        * std::min (0.45 * rate, 0.4 * rate / c.hold) / rate);
    constexpr float k = 1.41421f; // anti-alias damping
    c.antiAliasH = 1.0f / (1.0f + c.antiAliasGain * (c.antiAliasGain + k));
    c.drive = 1.0f + 3.0f * p.saturation + 1.2f * p.bbdAge;
    c.inverseDrive = 1.0f / c.drive;
    c.noiseAmount = (p.bbdAge + 0.25f) * p.noise * 0.02f;

    const auto corner = juce::jlimit (1500.0f, 18000.0f,
                                      18000.0f * (1.0f - 0.5f * p.bbdAge - 0.05f * (float) stages - 0.15f * slowClock));
    c.pole1 = lowPassPole (corner, sampleRate);
    c.pole2 = lowPassPole (220.0, sampleRate);

    const auto lossWeight = juce::jlimit (0.0f, 1.0f, 0.25f * (1.0f - p.clockRate) + 0.125f * p.stages);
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
    compensationRecovery = 1.0 - std::exp (-1.0 / std::max (1.5 * sampleRate, 1.0));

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

    if (switchOn && ! bbdWasEnabled)
    {
        levelCompensation = 1.0;
        bbdEnabledSamples = 0;
        jitterReset = rampCurrentValue <= 0.0f;
    }
    else if (! switchOn && bbdWasEnabled)
    {
        levelCompensation = 1.0;

        if (bbdEnabledSamples > (juce::int64) (0.3 * sampleRate))
            levelCompensation = juce::jlimit (0.2f, 1.0f, bbdOutputLevel / std::max (bbdInputLevel, 0.00001f));
    }

    bbdWasEnabled = switchOn;
    return jitterReset;
}

float BucketBrigadeStage::processSide (int side, float x, float c, juce::Random& random) noexcept
{
    auto& s = states[side];
    const auto companding = c > 0.001f;

    if (companding)
    {
        follow (s.compressorEnvelope, std::abs (x), compressorAttack, compressorRelease);
        const auto gain = std::pow (4.0f * std::max (s.compressorEnvelope, 0.0001f), -c / 2.0f);
        x *= juce::jlimit (1.0f / 16.0f, 16.0f, gain);
    }

    if (++s.holdCounter >= constants.hold)
    {
        s.holdCounter = 0;
        const auto u = random.nextFloat();
        const auto noisy = x + (2.0f * u - 1.0f) * constants.noiseAmount * std::min (1.0f, 4.0f * std::abs (x));
        s.heldSample = std::tanh (noisy * constants.drive) * constants.inverseDrive;
    }

    const auto g = constants.antiAliasGain, h = constants.antiAliasH, gh = g * h;
    auto y = antiAliasLowPass (s.antiAlias1, s.heldSample, g, h, gh);
    y = antiAliasLowPass (s.antiAlias2, y, g, h, gh);

    s.lowPass1 = constants.pole1 * s.lowPass1 + (1.0f - constants.pole1) * y;
    s.lowPass2 = constants.pole2 * s.lowPass2 + (1.0f - constants.pole2) * s.lowPass1;

    auto out = (s.lowPass1 + 0.33f * s.lowPass2) * constants.loss;
    auto low = 0.33f * s.lowPass2 * constants.loss;

    if (companding)
    {
        follow (s.expanderEnvelope, std::abs (out), compressorAttack, compressorRelease);
        const auto exponent = (c / 2.0f) / (1.0f - c / 2.0f);
        const auto gain = juce::jlimit (1.0f / 64.0f, 4.0f,
                                        std::pow (4.0f * std::max (s.expanderEnvelope, 0.0001f), exponent));
        out *= gain;
        low *= gain;
    }

    s.lowPart = std::isfinite (low) ? low : 0.0f;

    if (! std::isfinite (out))
    {
        s = {};
        return 0.0f;
    }

    return out;
}

void BucketBrigadeStage::process (StereoSample x, float b, float c, juce::Random& random,
                                  StereoSample& outputPair, StereoSample& feedbackPair) noexcept
{
    if (b > 0.0f)
    {
        const auto left = processSide (0, x[0], c, random);
        const StereoSample s { left, processSide (1, x[1], c, random) };
        auto level = 1.0f;

        if (bbdWasEnabled)
        {
            bbdOutputLevel += levelFollower * ((std::abs (s[0]) + std::abs (s[1])) * 0.5f - bbdOutputLevel);
            // A non-finite input counts as silence here, as it does in the stage, so it
            // cannot poison the follower and with it every later level compensation.
            const auto inputLevel = (std::abs (x[0]) + std::abs (x[1])) * 0.5f;
            bbdInputLevel += levelFollower * ((std::isfinite (inputLevel) ? inputLevel : 0.0f) - bbdInputLevel);
            ++bbdEnabledSamples;
        }
        else
        {
            level = (float) levelCompensation;
        }

        for (size_t side = 0; side < 2; ++side)
        {
            outputPair[side] = x[side] * level + b * (s[side] - x[side] * level);
            feedbackPair[side] = x[side] + b * (s[side] - x[side]);
        }

        return;
    }

    feedbackPair = x;
    outputPair = x;

    if (levelCompensation < 0.9999)
    {
        outputPair[0] *= (float) levelCompensation;
        outputPair[1] *= (float) levelCompensation;
        levelCompensation += (1.0 - levelCompensation) * compensationRecovery;
    }
}

float BucketBrigadeStage::limitLine (int side, float line, float threshold, float b) noexcept
{
    if (b <= 0.0f)
        return line;

    auto& envelope = states[side].limiterEnvelope;
    const auto level = std::abs (line);

    if (level > envelope)
        envelope = level;
    else
        envelope += limiterRelease * (level - envelope);

    const auto reduction = envelope > threshold ? threshold / envelope - 1.0f : 0.0f;
    return line * (1.0f + reduction * b);
}
