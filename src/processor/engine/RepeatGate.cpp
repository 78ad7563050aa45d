/*
 * Turns the gate parameters into sample counts and runs an onset latch, a signal-age counter and a
 * gate envelope for each side. process() steps one sample. Each onset restarts the age at 0. With
 * the gate on, the envelope rises toward 1 while the age is within the limit and releases toward 0
 * after it. With the gate off, it drifts back to 1. processRun() gives the same outputs for a run,
 * and leaves out the envelope math when the gate is off and the envelope already rests at 1.
 */
#include "processor/engine/RepeatGate.h"

#include <algorithm>
#include <cmath>

GateSettings GateSettings::fromParameters (bool enabled, int mode, float repeats, float timeMs,
                                           float holdMs, float releaseMs, double sampleRate) noexcept
{
    GateSettings settings;
    settings.enabled = enabled;
    settings.timeMode = mode == 1;
    // Hold counts toward both limits: it is added to the time in Time mode and to repeats * delay
    // in Repeats mode.
    settings.holdSamples = holdMs * 0.001 * sampleRate;
    settings.repeats = std::max (1.0, (double) repeats);
    settings.timeSamples = timeMs * 0.001 * sampleRate + settings.holdSamples;
    // Release is floored at 1 ms. 100 ms at 48 kHz is 4800 samples, giving a coefficient of about
    // 0.000208.
    settings.releaseCoefficient = (float) (1.0 - std::exp (-1.0 / (std::max (1.0, (double) releaseMs) * 0.001 * sampleRate)));
    return settings;
}

void RepeatGate::reset() noexcept
{
    signalAge.fill (0);
    inputActive.fill (false);
    gateEnvelope.fill (1.0f);
}

float RepeatGate::process (int side, float dry, double limit, const GateSettings& settings) noexcept
{
    const auto s = (size_t) side;
    const auto level = std::abs (dry);

    // Onset latch with hysteresis: levels between 0.0007 and 0.002 neither start nor end a note.
    if (level > 0.002f && ! inputActive[s])
    {
        // The onset sample has age 0, so ages count the samples since it.
        signalAge[s] = 0;
        inputActive[s] = true;
    }
    else
    {
        // Age counts on every later sample, loud or silent.
        ++signalAge[s];

        if (level < 0.0007f && inputActive[s])
            inputActive[s] = false;
    }

    auto& envelope = gateEnvelope[s];

    if (settings.enabled)
    {
        // Open while the age is within the limit. The attack uses a fixed 0.02 per sample, and the
        // release uses the settings' coefficient.
        const auto target = (double) signalAge[s] <= limit ? 1.0f : 0.0f;
        envelope += (target - envelope) * (target > envelope ? 0.02f : settings.releaseCoefficient);
    }
    else
    {
        // Gate off: the envelope closes 1% of its gap to 1 on each sample.
        envelope += (1.0f - envelope) * 0.01f;
    }

    return envelope;
}

void RepeatGate::processRun (int side, const float* dry, int count, double limit, const GateSettings& settings,
                             float* envelopeOut, juce::int64* ageOut) noexcept
{
    const auto s = (size_t) side;

    // An open gate whose envelope has reached 1 stays there, and only the latch moves.
    if (! settings.enabled && gateEnvelope[s] == 1.0f)
    {
        // Works on local copies and writes the latch and age back once.
        auto active = inputActive[s];
        auto age = signalAge[s];

        // Most runs neither start nor end a note: a held note stays above the lower
        // threshold, silence stays below the upper one. Then the age just counts on.
        int crossings = 0;

        // Uses the same thresholds as process(), checked against the latch state at the start of
        // the run.
        for (int k = 0; k < count; ++k)
            crossings += (active ? std::abs (dry[k]) < 0.0007f : std::abs (dry[k]) > 0.002f) ? 1 : 0;

        if (crossings == 0)
        {
            for (int k = 0; k < count; ++k)
            {
                // As in process(), the age after sample k is the start age plus k + 1.
                ageOut[k] = age + 1 + k;
                envelopeOut[k] = 1.0f;
            }

            signalAge[s] = age + count;
            return;
        }

        for (int k = 0; k < count; ++k)
        {
            const auto level = std::abs (dry[k]);
            const auto onset = level > 0.002f && ! active;
            // The same latch as process() without branches: an onset sets the age to 0, and a
            // level below 0.0007 releases the latch.
            age = onset ? 0 : age + 1;
            active = onset || (active && ! (level < 0.0007f));
            ageOut[k] = age;
            envelopeOut[k] = 1.0f;
        }

        inputActive[s] = active;
        signalAge[s] = age;
        return;
    }

    for (int k = 0; k < count; ++k)
    {
        // Gate on, or the envelope still returning to 1: sample by sample through process(),
        // reading back the age it left.
        envelopeOut[k] = process (side, dry[k], limit, settings);
        ageOut[k] = signalAge[s];
    }
}
