/*
 * Runs each side's low-pass and high-pass state-variable filters on one input and crossfades
 * toward one of them by the sign of blend. processFeedback and processOutput share blendFiltered.
 * Precomputed gains spare them a division per sample. feed and FeedLanes only advance the four
 * filter states. The constructor copies coefficients and states into four vector lanes, step
 * advances them, and store() must run afterwards to write the states back.
 */
#include "processor/engine/ToneFilter.h"

float ToneFilter::blendFiltered (float x, const ToneCoefficients& c, const ToneGains* gains) noexcept
{
    const auto k = c.damping;
    const auto low = gains != nullptr ? lowPass.process (x, c.lowPassG, gains->lowH, gains->lowGH)
                                      : lowPass.process (x, c.lowPassG, k);
    const auto high = gains != nullptr ? highPass.process (x, c.highPassG, gains->highH, gains->highGH)
                                       : highPass.process (x, c.highPassG, k);

    // A negative blend mixes toward the low-pass output by its magnitude, so blend -0.5 gives the
    // midpoint of the input and the low-pass.
    if (c.blend < 0.0f)
        return x + (-c.blend) * (low.low - x);

    // x minus k times band minus low is the state-variable high-pass output.
    const auto highOutput = x - k * high.band - high.low;
    return x + c.blend * (highOutput - x);
}

float ToneFilter::processFeedback (float x, const ToneCoefficients& c, float weight, const ToneGains* gains) noexcept
{
    // Written as "not greater", so a NaN weight also returns the input and leaves both states
    // untouched.
    if (! (weight > 0.0f))
        return x;

    const auto filtered = blendFiltered (x, c, gains);
    const auto compensated = x + c.compensation * (filtered - x);
    return x + weight * (compensated - x);
}

float ToneFilter::processOutput (float x, const ToneCoefficients& c, float weight, const ToneGains* gains) noexcept
{
    if (! (weight > 0.0f))
        return x;

    const auto filtered = blendFiltered (x, c, gains);
    return x + weight * (filtered - x);
}

void ToneFilter::feed (ToneFilter (&sides)[2], const float* left, const float* right, int count,
                       const ToneCoefficients& leftTone, const ToneCoefficients& rightTone) noexcept
{
    FeedLanes lanes (sides, leftTone, rightTone);

    for (int i = 0; i < count; ++i)
        lanes.step (left[i], right[i]);

    lanes.store();
}

ToneFilter::FeedLanes::FeedLanes (ToneFilter (&sides)[2], const ToneCoefficients& leftTone,
                                  const ToneCoefficients& rightTone) noexcept
    : filters (sides)
{
    const ToneCoefficients* tones[2] { &leftTone, &rightTone };

    for (int lane = 0; lane < 4; ++lane)
    {
        // Lanes 0 and 1 take the left coefficients and lanes 2 and 3 the right. Even lanes are the
        // low-pass filters.
        const auto& c = *tones[lane / 2];
        const auto gains = ToneGains::from (c);
        const auto lowLane = lane % 2 == 0;
        const auto& state = lowLane ? filters[lane / 2].lowPass : filters[lane / 2].highPass;
        g[lane] = lowLane ? c.lowPassG : c.highPassG;
        h[lane] = lowLane ? gains.lowH : gains.highH;
        gh[lane] = lowLane ? gains.lowGH : gains.highGH;
        s1[lane] = state.s1;
        s2[lane] = state.s2;
    }
}

void ToneFilter::FeedLanes::store() noexcept
{
    for (int lane = 0; lane < 4; ++lane)
    {
        auto& state = lane % 2 == 0 ? filters[lane / 2].lowPass : filters[lane / 2].highPass;
        state.s1 = s1[lane];
        state.s2 = s2[lane];
    }
}
