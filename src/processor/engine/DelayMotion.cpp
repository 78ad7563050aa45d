/*
 * Works out each side's read-position offset in samples for one sample, from spin, wow, flutter,
 * drift and the bucket-brigade clock jitter. The amounts ease toward their targets through
 * one-pole smoothing. The sine terms come from phasors that rotate per sample and are re-seeded
 * from double-precision phases. Drift and jitter draw from NoiseDraws, left then right. Each
 * sample needs process() followed by advancePhases(), and advanceIdlePhases(count) stands in for
 * samples skipped without process().
 */
#include "processor/engine/DelayMotion.h"

#include <juce_core/juce_core.h>

#include <algorithm>
#include <cmath>
#include <utility>

namespace
{
constexpr double twoPi = 6.283185307179586;
constexpr float activeThreshold = 0.00001f;
} // namespace

void DelayMotion::prepare (double sampleRate, const Amounts& initial) noexcept
{
    // r is held at 1000 or more only for the jitter corner, min (0.45 r, 18 Hz), which is 18 Hz at
    // any usual rate.
    const auto r = std::max (sampleRate, 1000.0);
    sampleRateFloat = (float) sampleRate;
    // The time constant is 40 ms. At 48 kHz that is 1920 samples, which gives a coefficient of
    // about 0.00052.
    smoothingCoefficient = (float) (1.0 - std::exp (-1.0 / std::max (0.04 * sampleRate, 1.0)));
    driftCoefficient = (float) (1.0 - std::exp (-twoPi * 4.0 / sampleRate));
    jitterPole = (float) std::exp (-twoPi * std::min (0.45 * r, 18.0) / r);
    spinIncrement = twoPi * 0.07 / sampleRate;
    wowIncrement = twoPi * 0.31 / sampleRate;
    flutterIncrement = twoPi * 6.7 / sampleRate;

    targets = initial;
    motionAmounts[0] = initial.spin;
    motionAmounts[1] = initial.wow;
    motionAmounts[2] = initial.flutter;
    motionAmounts[3] = initial.drift;
    smoothedClockInstability = initial.clockInstability;

    spinPhase = wowPhase = flutterPhase = 0.0;

    // Each phasor turns by its per-sample increment through this fixed cos/sin step.
    const std::pair<Phasor*, double> phasors[] { { &spinPhasor, spinIncrement }, { &wowPhasor, wowIncrement },
                                                 { &flutterPhasor, flutterIncrement } };

    for (const auto& [phasor, increment] : phasors)
    {
        phasor->stepCos = std::cos (increment);
        phasor->stepSin = std::sin (increment);
    }

    flutterOffsetCos = std::cos (0.7);
    flutterOffsetSin = std::sin (0.7);
    // Forces the first process() to seed the phasors from the phases.
    phasorsCurrent = false;
    turnedThisSample = false;

    for (int side = 0; side < 2; ++side)
        driftWalk[side] = driftSmoothed[side] = jitterState[side] = 0.0f;
}

void DelayMotion::process (float bucketBrigadeRamp, NoiseDraws& random, double (&offsets)[2]) noexcept
{
    const float amountTargets[4] { targets.spin, targets.wow, targets.flutter, targets.drift };

    for (int k = 0; k < 4; ++k)
        motionAmounts[k] += smoothingCoefficient * (amountTargets[k] - motionAmounts[k]);

    smoothedClockInstability += smoothingCoefficient * (targets.clockInstability - smoothedClockInstability);

    // Re-seeds when the phasors lag the phases, when process() already turned them this sample, or
    // every 8192 samples, so the rounding of the rotation cannot build up.
    if (! phasorsCurrent || turnedThisSample || ++samplesSinceSync >= 8192)
        syncPhasors();

    float seconds[2] {};

    // Spin moves the sides in opposite directions, by up to 4 ms at amount 1. At amount 0.5 and
    // sin 1 that is +2 ms left and -2 ms right, which is ±96 samples at 48 kHz.
    if (const auto spin = motionAmounts[0]; spin > activeThreshold)
    {
        const auto term = 0.004f * spin * (float) spinPhasor.sin;
        seconds[0] += term;
        seconds[1] -= term;
    }

    // Wow moves both sides together, by up to 6 ms.
    if (const auto wow = motionAmounts[1]; wow > activeThreshold)
    {
        const auto term = 0.006f * wow * (float) wowPhasor.sin;
        seconds[0] += term;
        seconds[1] += term;
    }

    // Flutter (1.5 ms) runs the sides 0.7 rad ahead of and behind the shared phase.
    if (const auto flutter = motionAmounts[2]; flutter > activeThreshold)
    {
        // sin (phase +- 0.7) = sin (phase) cos (0.7) +- cos (phase) sin (0.7)
        const auto along = flutterPhasor.sin * flutterOffsetCos;
        const auto across = flutterPhasor.cos * flutterOffsetSin;
        seconds[0] += 0.0015f * flutter * (float) (along + across);
        seconds[1] += 0.0015f * flutter * (float) (along - across);
    }

    // On to the next sample's phases, which advancePhases() reaches after this sample.
    for (auto* phasor : { &spinPhasor, &wowPhasor, &flutterPhasor })
    {
        const auto c = phasor->cos * phasor->stepCos - phasor->sin * phasor->stepSin;
        phasor->sin = phasor->sin * phasor->stepCos + phasor->cos * phasor->stepSin;
        phasor->cos = c;
    }

    // Tells advancePhases() that the phasors already stand at the next sample, so they stay
    // current.
    turnedThisSample = true;

    if (const auto drift = motionAmounts[3]; drift > activeThreshold)
    {
        for (int side = 0; side < 2; ++side)
        {
            // Draws are taken only while drift is active, so the number of draws per sample
            // depends on the amounts.
            const auto u = random.nextFloat();
            // The walk is leaky and clamped to ±1, and a 4 Hz one-pole then smooths it, so
            // driftSmoothed also stays within ±1.
            driftWalk[side] = std::clamp (0.9995f * driftWalk[side] + 0.0012f * (2.0f * u - 1.0f), -1.0f, 1.0f);
            driftSmoothed[side] += driftCoefficient * (driftWalk[side] - driftSmoothed[side]);
            seconds[side] += 0.008f * drift * driftSmoothed[side];
        }
    }

    for (int side = 0; side < 2; ++side)
        offsets[side] = (double) (seconds[side] * sampleRateFloat);

    // Jitter is low-passed noise within ±1, scaled by 1.5 ms, the instability and the ramp. It
    // draws nothing while the ramp is 0.
    if (bucketBrigadeRamp > 0.0f && smoothedClockInstability > activeThreshold)
    {
        for (int side = 0; side < 2; ++side)
        {
            const auto u = random.nextFloat();
            jitterState[side] = jitterPole * jitterState[side] + (1.0f - jitterPole) * (2.0f * u - 1.0f);
            offsets[side] += (double) (jitterState[side] * smoothedClockInstability * 0.0015f
                                       * sampleRateFloat * bucketBrigadeRamp);
        }
    }
}

bool DelayMotion::isIdle (bool bucketBrigadeSilent) const noexcept
{
    // Idle needs every amount and target to be exactly 0, not merely below activeThreshold.
    const float amountTargets[4] { targets.spin, targets.wow, targets.flutter, targets.drift };

    for (int k = 0; k < 4; ++k)
        if (motionAmounts[k] != 0.0f || amountTargets[k] != 0.0f)
            return false;

    // A one-pole step that leaves its state as it is leaves it so on every later step.
    const auto instability = smoothedClockInstability;
    return bucketBrigadeSilent
           && instability + smoothingCoefficient * (targets.clockInstability - instability) == instability;
}

double DelayMotion::offsetBound() const noexcept
{
    // Each amount moves monotonically toward its target, so the larger of the two magnitudes
    // bounds it. The sines, the drift and the jitter stay within ±1. At wow 1 and 48 kHz the bound
    // is 0.006 × 48000 × 1.01 + 2 = 292.88 samples.
    const auto larger = [] (float a, float b) { return (double) std::max (std::abs (a), std::abs (b)); };
    const auto seconds = 0.004 * larger (motionAmounts[0], targets.spin) + 0.006 * larger (motionAmounts[1], targets.wow)
                         + 0.0015 * larger (motionAmounts[2], targets.flutter)
                         + 0.008 * larger (motionAmounts[3], targets.drift)
                         + 0.0015 * larger (smoothedClockInstability, targets.clockInstability);

    // With room for the rounding of the float sums and of the phasors' sines. A NaN bound
    // compares false everywhere, so the caller must treat it as unbounded.
    return seconds * (double) sampleRateFloat * 1.01 + 2.0;
}

void DelayMotion::syncPhasors() noexcept
{
    const std::pair<Phasor*, double> phasors[] { { &spinPhasor, spinPhase }, { &wowPhasor, wowPhase },
                                                 { &flutterPhasor, flutterPhase } };

    for (const auto& [phasor, phase] : phasors)
    {
        phasor->cos = std::cos (phase);
        phasor->sin = std::sin (phase);
    }

    phasorsCurrent = true;
    samplesSinceSync = 0;
}

void DelayMotion::advancePhases() noexcept
{
    // A sample without process() leaves the phasors behind the phases.
    phasorsCurrent = phasorsCurrent && turnedThisSample;
    turnedThisSample = false;

    // One subtraction is enough, because every increment is far below 2π.
    const auto wrap = [] (double& phase, double increment)
    {
        phase += increment;

        if (phase > twoPi)
            phase -= twoPi;
    };

    wrap (spinPhase, spinIncrement);
    wrap (wowPhase, wowIncrement);
    wrap (flutterPhase, flutterIncrement);
}

void DelayMotion::advanceIdlePhases (int count) noexcept
{
    if (count <= 0)
        return;

    // The skipped samples leave the phasors stale. The phases jump by count increments in one
    // multiplication, and the floor folds them back into 0..2π.
    phasorsCurrent = false;
    turnedThisSample = false;

    for (auto [phase, increment] : { std::pair { &spinPhase, spinIncrement }, std::pair { &wowPhase, wowIncrement },
                                     std::pair { &flutterPhase, flutterIncrement } })
    {
        *phase += increment * count;
        *phase -= twoPi * std::floor (*phase / twoPi);
    }
}
