/*
 * The per-sample stages of the repeat loop, each taking a stereo pair and its ramped block values
 * and keeping only its own filter state. prepare must run before processing: it sizes the two
 * allpass chains and derives the DC blocker pole from the sample rate, then calls reset. Most
 * stages blend their result in by an amount, so an amount of 0 passes the input through. Guards
 * written as !(x > 0) also skip on NaN.
 */
#include "processor/engine/FeedbackPath.h"

#include <algorithm>
#include <cmath>

namespace
{
    constexpr double twoPi = 6.283185307179586476925;

    float lerp (float a, float z, float u) noexcept { return a + (z - a) * u; }
}

//==============================================================================
void FeedbackPath::prepare (double sampleRate)
{
    for (int side = 0; side < 2; ++side)
        diffusers[(size_t) side].prepare (sampleRate, side);

    // The pole of a 7 Hz high-pass: at 48 kHz, exp(-2π·7/48000) ≈ 0.99908.
    dcBlockerPole = (float) std::exp (-twoPi * 7.0 / sampleRate);
    reset();
}

void FeedbackPath::reset() noexcept
{
    smearState.fill (0.0f);

    for (auto& chain : diffusers)
        chain.reset();

    for (auto& tone : feedbackTone)
        tone.reset();
}

//==============================================================================
StereoSample FeedbackPath::smearAndSpread (StereoSample wet, bool smearActive, float coefficient,
                                           float amount, float width) noexcept
{
    if (smearActive)
    {
        for (size_t side = 0; side < 2; ++side)
        {
            auto& y = smearState[side];
            // A one-pole low-pass: a coefficient nearer 1 blurs longer. The state only moves while
            // smearActive, so otherwise it keeps its last value.
            y = coefficient * y + (1.0f - coefficient) * wet[side];
            // Amount 0 leaves wet as it was; amount 1 gives the blurred value.
            wet[side] += amount * (y - wet[side]);
        }
    }

    return spread (wet, width);
}

StereoSample FeedbackPath::diffuse (StereoSample spread, float gain, float amount) noexcept
{
    StereoSample x;

    for (size_t side = 0; side < 2; ++side)
    {
        const auto diffused = diffusers[side].process (spread[side], gain);
        x[side] = spread[side] + amount * (diffused - spread[side]);
    }

    return x;
}

void FeedbackPath::feedDiffusers (const float* left, const float* right, int count, float gain) noexcept
{
    diffusers[0].feed (left, count, gain);
    diffusers[1].feed (right, count, gain);
}

StereoSample FeedbackPath::route (StereoSample feedback, StereoSample lowPart, float bucketBrigade,
                                  float crossfeed, float pingPong) noexcept
{
    const auto left = feedback[0] - bucketBrigade * lowPart[0];
    const auto right = feedback[1] - bucketBrigade * lowPart[1];

    // Example: crossfeed 0.5 with ping-pong 0 sends the average of both sides to each. Ping-pong 1
    // swaps the sides whatever the crossfeed.
    return { lerp (lerp (left, right, crossfeed), right, pingPong),
             lerp (lerp (right, left, crossfeed), left, pingPong) };
}

void FeedbackPath::applyFeedbackTone (StereoSample& x, const ToneCoefficients& left,
                                      const ToneCoefficients& right, float weight,
                                      const ToneGains* const (&gains)[2]) noexcept
{
    // The negated test also skips a NaN weight.
    if (! (weight > 0.0f))
        return;

    x[0] = feedbackTone[0].processFeedback (x[0], left, weight, gains[0]);
    x[1] = feedbackTone[1].processFeedback (x[1], right, weight, gains[1]);
}

void FeedbackPath::feedFeedbackTone (const float* left, const float* right, int count,
                                     const ToneCoefficients& leftTone, const ToneCoefficients& rightTone) noexcept
{
    ToneFilter::feed (feedbackTone, left, right, count, leftTone, rightTone);
}

float FeedbackPath::blockDc (float x, float& previousInput, float& previousOutput, float bucketBrigade) const noexcept
{
    if (! (bucketBrigade > 0.0f))
        return x;

    // y[n] = x[n] - x[n-1] + pole·y[n-1]. The memory lives in the caller's variables and only
    // advances while b > 0.
    auto y = x - previousInput + dcBlockerPole * previousOutput;

    // The 0 is also what is stored as the previous output, so the next sample starts from it.
    if (! std::isfinite (y))
        y = 0.0f;

    previousInput = x;
    previousOutput = y;
    return x + bucketBrigade * (y - x);
}

float FeedbackPath::feedbackBoost (float feedback, float transportGate, float bucketBrigade) noexcept
{
    // Example: feedback 0.68 gives z 0 and a boost of 1; 0.825 gives z 0.5, so 1.2625 at g = b =
    // 1; 0.97 and above gives 2.05.
    const auto z = std::clamp ((feedback - 0.68f) / 0.29f, 0.0f, 1.0f);
    return 1.0f + transportGate * bucketBrigade * 1.05f * z * z;
}

void FeedbackPath::freeze (StereoSample& line, StereoSample& envelope, StereoSample spread,
                           float freezeRamp) noexcept
{
    if (! (freezeRamp > 0.0f))
        return;

    // A full ramp assigns instead of blending, so the line input is exactly the spread pair with
    // no rounding.
    if (freezeRamp >= 1.0f)
    {
        line = spread;
        envelope = { 1.0f, 1.0f };
        return;
    }

    for (size_t side = 0; side < 2; ++side)
    {
        line[side] += freezeRamp * (spread[side] - line[side]);
        envelope[side] += freezeRamp * (1.0f - envelope[side]);
    }
}
