// The engine's loop for a steady block, stage by stage over runs of samples.
//
// When nothing moves during a block (block values held, every toggle ramp and side gain at
// rest, both read heads settled, freeze, the bucket brigade and repeat pitch off), the only
// path from one sample to a later one inside the block is the delay line itself. A run of
// samples no longer than the shortest delay then reads nothing it writes, so each stage can
// work through the whole run before the next one starts: the same sums in the same order
// per stage and side, with the stages' choices made once per block instead of per sample.
// The result is bit for bit that of the per-sample loop (the tests compare the two).

#include "processor/PluginProcessor.h"

#include <cmath>

namespace
{
constexpr int longestRun = 128;
} // namespace

bool TovraniAudioProcessor::renderSteadyBlock (juce::AudioBuffer<float>& buffer, int numSamples,
                                               const ToneGains (&toneGains)[2]) noexcept
{
    const double position[2] { delayLines.settledPosition (0), delayLines.settledPosition (1) };
    const auto runLength = (int) std::min ((double) longestRun, std::ceil (std::min (position[0], position[1])) - 1.0);

    if (runLength < 1)
        return false;

    const auto& v = blockValues;
    float* channels[2] { buffer.getWritePointer (0), buffer.getWritePointer (1) };

    const auto pingPong = pingPongRamp.target;
    const auto smearActive = v.smearAmount > 0.0f;
    const auto diffusionIdle = v.diffusionAmount == 0.0f;
    const auto toneIdle = v.feedbackToneWeight > 0.0f && v.tone[0].blend == 0.0f && v.tone[1].blend == 0.0f;
    const auto routeIdle = v.crossfeed == 0.0f && pingPong == 0.0f;
    const auto gateLimitNeeded = outputSettings.gate.enabled || outputSettings.fadeOutActive;
    const double gateLimit[2] { gateLimitNeeded ? outputSettings.gate.limit (position[0]) : 0.0,
                                gateLimitNeeded ? outputSettings.gate.limit (position[1]) : 0.0 };
    const ToneGains* gains[2] { &toneGains[0], &toneGains[1] };
    const auto lowParts = bucketBrigadeStage.lowParts();
    const auto bucketBrigade = bucketBrigadeRamp.target;

    float dry[2][longestRun], spread[2][longestRun], feedback[2][longestRun];
    float envelope[2][longestRun], line[2][longestRun], wet[2][longestRun];
    juce::int64 age[2][longestRun];

    for (int start = 0; start < numSamples; start += runLength)
    {
        const auto count = std::min (runLength, numSamples - start);

        // Dry input, delay reads, smear and spread.
        for (int side = 0; side < 2; ++side)
        {
            const auto* in = channels[side] + start;
            auto* d = dry[side];
            auto* x = spread[side];

            for (int k = 0; k < count; ++k)
                d[k] = in[k] * v.inputGain;

            delayLines.readRun (side, position[side], x, count);

            for (int k = 0; k < count; ++k)
                x[k] *= sideGain[side];
        }

        if (smearActive)
        {
            for (int k = 0; k < count; ++k)
            {
                const auto pair = feedbackPath.smearAndSpread ({ spread[0][k], spread[1][k] }, true,
                                                               v.smearCoefficient, v.smearAmount, v.width);
                spread[0][k] = pair[0];
                spread[1][k] = pair[1];
            }
        }
        else
        {
            FeedbackPath::spreadRun (spread[0], spread[1], count, v.width);
        }

        // Diffusion: its output (the wet pair) is the spread pair while diffusion is 0.
        const float* wetSide[2] { spread[0], spread[1] };

        if (diffusionIdle)
        {
            feedbackPath.feedDiffusers (spread[0], spread[1], count, v.diffusionGain);
        }
        else
        {
            for (int k = 0; k < count; ++k)
            {
                const auto diffused = feedbackPath.diffuse ({ spread[0][k], spread[1][k] }, v.diffusionGain,
                                                            v.diffusionAmount);
                wet[0][k] = diffused[0];
                wet[1][k] = diffused[1];
            }

            wetSide[0] = wet[0];
            wetSide[1] = wet[1];
        }

        // The bucket brigade, off, passes the wet pair to both paths. Routing and tone.
        const float* feedbackSide[2] { wetSide[0], wetSide[1] };

        if (! (routeIdle && toneIdle))
        {
            for (int k = 0; k < count; ++k)
            {
                StereoSample f { wetSide[0][k], wetSide[1][k] };

                if (! routeIdle)
                    f = FeedbackPath::route (f, lowParts, bucketBrigade, v.crossfeed, pingPong);

                if (! toneIdle)
                    feedbackPath.applyFeedbackTone (f, v.tone[0], v.tone[1], v.feedbackToneWeight, gains);

                feedback[0][k] = f[0];
                feedback[1][k] = f[1];
            }

            feedbackSide[0] = feedback[0];
            feedbackSide[1] = feedback[1];
        }

        repeatPitchStage.feed (feedbackSide[0], feedbackSide[1], count);

        // Onsets, signal age and gate envelope of each side.
        for (int side = 0; side < 2; ++side)
            repeatGate.processRun (side, dry[side], count, gateLimit[side], outputSettings.gate, envelope[side], age[side]);

        // Line inputs, soft clip and write.
        FeedbackPath::lineInputRun (dry[0], dry[1], feedbackSide[0], feedbackSide[1], envelope[0], envelope[1],
                                    v.feedback, pingPong, line[0], line[1], count);

        for (int side = 0; side < 2; ++side)
            OutputStage::softClipRun (line[side], count, sideGain[side]);

        delayLines.writeRun (line[0], line[1], count);

        // Output stage, limiter and display feed.
        OutputRun run;
        run.count = count;
        run.toneGains[0] = gains[0];
        run.toneGains[1] = gains[1];

        for (int side = 0; side < 2; ++side)
        {
            run.dry[side] = dry[side];
            run.wet[side] = wetSide[side];
            run.gateEnvelope[side] = envelope[side];
            run.signalAge[side] = age[side];
            run.sideGain[side] = sideGain[side];
            run.gateLimit[side] = gateLimit[side];
        }

        float* const out[2] { channels[0] + start, channels[1] + start };
        const auto detectors = outputStage.processRun (run, v, outputSettings, out);

        // The neutral tone's filters, the duck detectors and the limiter's envelope each
        // carry a chain from one sample to the next. In one loop the processor works on the
        // three chains at once instead of waiting for each in turn.
        if (toneIdle && detectors.side[0] && detectors.side[1]
            && outputLimiter.isRestingRun (out[0], out[1], count, v.limiterThreshold))
        {
            auto tone = feedbackPath.feedbackToneLanes (v.tone[0], v.tone[1]);

            for (int k = 0; k < count; ++k)
            {
                tone.step (feedbackSide[0][k], feedbackSide[1][k]);
                outputStage.duckGain (0, dry[0][k], 0.0f);
                outputStage.duckGain (1, dry[1][k], 0.0f);
                outputLimiter.limitResting (out[0][k], out[1][k]);
            }

            tone.store();
        }
        else
        {
            if (toneIdle)
                feedbackPath.feedFeedbackTone (feedbackSide[0], feedbackSide[1], count, v.tone[0], v.tone[1]);

            for (int side = 0; side < 2; ++side)
                if (detectors.side[side])
                    outputStage.followDuck (side, dry[side], count);

            outputLimiter.processRun (out[0], out[1], count, v.limiterThreshold);
        }

        displayFeed.pushRun (out[0], out[1], count);
    }

    delayMotion.advanceIdlePhases (numSamples);
    return true;
}
