/*
 * Builds the block-rate output settings and runs the wet signal's way out, one sample at a time or
 * over a steady run. process() passes the wet through the output tone, gate envelope, bypass ramp,
 * duck, fade-in and fade-out gains and into mix(), which smooths the whole wet gain and applies
 * the mix law before the output gain. processRun() gives what process() gives while isSteady()
 * holds, with shortcuts when tone and fades are off. Both paths step the same duck envelopes, mix
 * states and tone filters.
 */
#include "processor/engine/OutputStage.h"

#include "processor/engine/OnePole.h"

#include <algorithm>
#include <cmath>

//==============================================================================
OutputSettings OutputSettings::fromParameters (const GateSettings& gate, float duck, float fadeInMs,
                                               float fadeOutMs, double sampleRate) noexcept
{
    OutputSettings settings;
    settings.gate = gate;
    settings.duck = duck;
    settings.fadeInMs = fadeInMs;
    // The fade-out is tied to the gate: with the gate off, fadeOutGain is never called, whatever
    // fadeOutMs is.
    settings.fadeOutActive = gate.enabled && fadeOutMs > 0.0f;
    // At least one sample, so fadeOutGain never divides by 0; 10 ms at 48 kHz gives 480 samples, 0
    // ms gives 1.
    settings.fadeOutSamples = std::max (1.0, fadeOutMs * 0.001 * sampleRate);
    return settings;
}

//==============================================================================
void OutputStage::prepare (double newSampleRate, float fadeInMs)
{
    sampleRate = newSampleRate;
    // At 48 kHz the 2.5 ms mix smoother spans 120 samples, so c = 1 - exp (-1/120), about 0.0083.
    mixCoefficient = onePoleCoefficient (0.0025, sampleRate);
    duckAttack = onePoleCoefficient (0.005, sampleRate);
    duckRelease = onePoleCoefficient (0.09, sampleRate);
    fadeInSmoothing = onePoleCoefficient (0.04, sampleRate);

    for (auto& ramp : bypassRamp)
    {
        // 15 ms in whole samples, 720 at 48 kHz.
        ramp.steps = (int) std::floor (0.015 * sampleRate);
        ramp.jump (1.0f);
    }

    clearToneStates();
    duckEnvelope.fill (0.0f);
    mixState.fill (0.0f);
    // Starting at the current value means the first blocks do not glide up from 0 ms.
    smoothedFadeIn = fadeInMs;
}

void OutputStage::clearToneStates() noexcept
{
    for (auto& tone : outputTone)
        tone.reset();
}

void OutputStage::setBypassTargets (bool bypassLeft, bool bypassRight) noexcept
{
    // The ramp value multiplies the mix amount in mix(), so 0 removes the wet and 1 lets it
    // through.
    bypassRamp[0].setTarget (bypassLeft ? 0.0f : 1.0f);
    bypassRamp[1].setTarget (bypassRight ? 0.0f : 1.0f);
}

//==============================================================================
StereoSample OutputStage::process (const OutputFrame& frame, const BlockValues& v,
                                   const OutputSettings& settings) noexcept
{
    // Smoothed once per stereo sample, before either side, so both sides use the same fade-in
    // length.
    smoothedFadeIn += fadeInSmoothing * (settings.fadeInMs - smoothedFadeIn);

    StereoSample y;

    for (int side = 0; side < 2; ++side)
    {
        const auto s = (size_t) side;
        // The tone filter runs on the ungated wet; the gate envelope scales its output.
        const auto wet = outputTone[s].processOutput (frame.wet[s], v.tone[s], v.outputToneWeight, frame.toneGains[s])
                         * frame.gateEnvelope[s];
        const auto bypass = bypassRamp[s].advance();
        const auto duck = duckGain (side, frame.dry[s], settings.duck);
        const auto fadeIn = fadeInGain (frame.signalAge[s]);
        // At full freeze the fade-out is forced to 1. Below that it still applies, and mix()
        // blends it away by the freeze ramp.
        const auto fadeOut = frame.freeze < 1.0f && settings.fadeOutActive
                                 ? fadeOutGain (frame.signalAge[s], frame.gateLimit[s], settings.fadeOutSamples)
                                 : 1.0f;

        // All wet gains go into mix() as one product, so they are smoothed along with bypass and
        // mix; the output gain then scales dry and wet alike.
        y[s] = mix (side, frame.dry[s], wet, bypass, v.mix[s], duck * fadeIn * fadeOut * frame.sideGain[s], frame.freeze)
               * v.outputGain;
    }

    return y;
}

bool OutputStage::isSteady (const OutputSettings& settings) const noexcept
{
    // A one-pole step that leaves its state as it is leaves it so on every later step.
    return ! bypassRamp[0].isRamping() && ! bypassRamp[1].isRamping()
           && smoothedFadeIn + fadeInSmoothing * (settings.fadeInMs - smoothedFadeIn) == smoothedFadeIn;
}

OutputStage::DetectorsToFollow OutputStage::processRun (const OutputRun& run, const BlockValues& v,
                                                        const OutputSettings& settings, float* const (&out)[2]) noexcept
{
    DetectorsToFollow detectors;

    for (int side = 0; side < 2; ++side)
    {
        const auto s = (size_t) side;
        // The ramp's target stands for its value, because isSteady() means it has stopped moving.
        // The ramp is not advanced here, and neither is the fade-in smoothing.
        const auto bypass = bypassRamp[s].target;
        const auto* dry = run.dry[s];
        const auto* age = run.signalAge[s];
        auto* y = out[s];

        // No output tone, fade-in or fade-out: their gains are 1, so leave them out.
        if (! (v.outputToneWeight > 0.0f) && ! (smoothedFadeIn > 0.01f) && ! settings.fadeOutActive)
        {
            // Without ducking the wet gains are the side gain alone, and once the smoothed
            // wet amount has come to rest the mix law is two fixed gains. The duck detector
            // still follows the input.
            auto& state = mixState[s];
            // The value mix() would smooth toward when the duck gain is 1.
            const auto target = (bypass * v.mix[s]) * run.sideGain[s];

            // If one trial step leaves the mix state where it is, every per-sample mix() call
            // would too, so the mix law is computed once. Mix 0.5 and side gain 1 give dry 1 and
            // wet 1; a state of 0.75 gives dry 0.5 and wet 1.
            if (settings.duck == 0.0f && state + mixCoefficient * (target - state) == state)
            {
                const auto gains = mixLaw (state);
                const auto* wet = run.wet[s];
                const auto* envelope = run.gateEnvelope[s];

                for (int k = 0; k < run.count; ++k)
                    y[k] = (dry[k] * gains.dry + (wet[k] * envelope[k]) * gains.wet) * v.outputGain;

                // This loop did not step the duck detector, so the caller must run followDuck over
                // the same dry input.
                detectors.side[s] = true;
                continue;
            }

            // The duck gain or the mix state is still moving, so each sample goes through duckGain
            // and mix(), with freeze 0 because a run is never frozen.
            for (int k = 0; k < run.count; ++k)
            {
                const auto wet = run.wet[s][k] * run.gateEnvelope[s][k];
                const auto duck = duckGain (side, dry[k], settings.duck);
                y[k] = mix (side, dry[k], wet, bypass, v.mix[s], duck * run.sideGain[s], 0.0f) * v.outputGain;
            }

            continue;
        }

        // The general case is the chain of process() without the freeze branch.
        for (int k = 0; k < run.count; ++k)
        {
            const auto wet = outputTone[s].processOutput (run.wet[s][k], v.tone[s], v.outputToneWeight, run.toneGains[s])
                             * run.gateEnvelope[s][k];
            const auto duck = duckGain (side, dry[k], settings.duck);
            const auto fadeIn = fadeInGain (age[k]);
            const auto fadeOut = settings.fadeOutActive
                                     ? fadeOutGain (age[k], run.gateLimit[s], settings.fadeOutSamples)
                                     : 1.0f;

            y[k] = mix (side, dry[k], wet, bypass, v.mix[s], duck * fadeIn * fadeOut * run.sideGain[s], 0.0f)
                   * v.outputGain;
        }
    }

    return detectors;
}

//==============================================================================
float OutputStage::fadeInGain (juce::int64 signalAge) const noexcept
{
    // A fade-in of 0.01 ms or less counts as off. The negated test also returns 1 for NaN.
    if (! (smoothedFadeIn > 0.01f))
        return 1.0f;

    // A 20 ms fade-in at 48 kHz lasts 960 samples, so age 480 gives 0.5.
    const auto length = std::max (1.0f, smoothedFadeIn * 0.001f * (float) sampleRate);
    return std::clamp ((float) signalAge / length, 0.0f, 1.0f);
}

float OutputStage::fadeOutGain (juce::int64 signalAge, double limit, double fadeOutSamples) noexcept
{
    const auto age = (double) signalAge;

    // With limit 48000 and 4800 fade samples, age 43200 gives 1, age 45600 gives 0.5, and age
    // 48000 or more gives 0.
    if (age <= limit - fadeOutSamples)
        return 1.0f;

    return (float) std::clamp ((limit - age) / fadeOutSamples, 0.0, 1.0);
}

float OutputStage::mix (int side, float dry, float wet, float bypass, float mixAmount, float wetGains,
                        float freezeRamp) noexcept
{
    auto& state = mixState[(size_t) side];
    const auto frozenWet = bypass * mixAmount;
    // The state is smoothed toward the whole wet gain product, so changes in bypass, mix, duck and
    // the fades all pass through the 2.5 ms smoothing.
    state += mixCoefficient * (frozenWet * wetGains - state);

    auto out = 0.0f;

    // Only full freeze skips the mix law. The state is still stepped above, so it is current when
    // the freeze ends.
    if (freezeRamp < 1.0f)
    {
        const auto gains = mixLaw (state);
        out = dry * gains.dry + wet * gains.wet;
    }

    // Crossfades by the freeze ramp toward the unsmoothed bypass * mix * wet. At freeze 1, dry and
    // the smoothed state no longer reach the output.
    if (freezeRamp > 0.0f)
        out += freezeRamp * (frozenWet * wet - out);

    return out;
}
