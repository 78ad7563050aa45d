// The engine's per-sample loop: every stage in its fixed order, with the block values
// ramped linearly from the previous block's.
//
// Stages whose output is not heard this block but whose memory must stay current (the
// diffusion chains at diffusion 0, the feedback tone at tone 0, the pitch shifters while
// repeat pitch is off) do not run inside the loop: their inputs are gathered and run
// through them after each chunk of samples. They feed nothing back within a block, so the
// memory ends up exactly as the sample-by-sample order leaves it.

#include "processor/PluginProcessor.h"

#include <cmath>
#include <cstring>

namespace
{
constexpr int chunkSize = AllpassChain::maximumFeed;

bool sameValues (const BlockValues& a, const BlockValues& b) noexcept
{
    // Compared as bytes: a new member that is not a float must come with its own comparison.
    static_assert (sizeof (BlockValues) == sizeof (float) * 27, "BlockValues holds floats only");
    return std::memcmp (&a, &b, sizeof (BlockValues)) == 0;
}
} // namespace

void TovraniAudioProcessor::renderSamples (juce::AudioBuffer<float>& buffer, int numSamples,
                                           const BlockValues& previous) noexcept
{
    auto* left = buffer.getWritePointer (0);
    auto* right = buffer.getWritePointer (1);
    float* channels[2] { left, right };

    float sideGainTarget[2] {};
    for (int side = 0; side < 2; ++side)
        sideGainTarget[side] = (stopClearPending || panicClearPending || tailKilled[side].load()) ? 0.0f : 1.0f;

    // What stays the same over the whole block.
    const auto& current = blockValues;
    const auto steady = sameValues (previous, current);
    const auto smearActive = previous.smearAmount > 0.0f || current.smearAmount > 0.0f;
    const auto diffusionIdle = previous.diffusionAmount == 0.0f && current.diffusionAmount == 0.0f
                               && previous.diffusionGain == current.diffusionGain;
    const auto toneIdle = steady && current.feedbackToneWeight > 0.0f && current.tone[0].blend == 0.0f
                          && current.tone[1].blend == 0.0f;
    const auto pitchIdle = ! repeatPitchRamp.isRamping() && repeatPitchRamp.target <= 0.0f;
    const auto bucketBrigadeSilent = ! bucketBrigadeRamp.isRamping() && bucketBrigadeRamp.target <= 0.0f;
    const auto motionIdle = delayMotion.isIdle (bucketBrigadeSilent);
    const auto readSettled = motionIdle && delayLines.isSettled();
    const double settledRead[2] { delayLines.settledPosition (0), delayLines.settledPosition (1) };
    const auto gateLimitNeeded = outputSettings.gate.enabled || outputSettings.fadeOutActive;
    const auto rampsSettled = ! (transportGate.isRamping() || freezeRamp.isRamping() || pingPongRamp.isRamping()
                                 || bucketBrigadeRamp.isRamping() || repeatPitchRamp.isRamping()
                                 || octaveRamp.isRamping());
    // Crossfeed, ping-pong and the bucket brigade's low parts at 0 leave the pair as it is.
    const auto routeIdle = steady && current.crossfeed == 0.0f && rampsSettled && pingPongRamp.target == 0.0f
                           && bucketBrigadeSilent;
    // A side whose tone coefficients hold over the block needs no division per sample.
    ToneGains steadyToneGains[2];
    const ToneGains* toneGains[2] {};

    for (int side = 0; side < 2; ++side)
    {
        if (std::memcmp (&previous.tone[side], &current.tone[side], sizeof (ToneCoefficients)) == 0)
        {
            steadyToneGains[side] = ToneGains::from (current.tone[side]);
            toneGains[side] = &steadyToneGains[side];
        }
    }

    auto sideGainsSettled = sideGain[0] == sideGainTarget[0] && sideGain[1] == sideGainTarget[1];

    if (steadyBlocksEnabled && steady && rampsSettled && freezeRamp.target <= 0.0f && sideGainsSettled && readSettled
        && bucketBrigadeStage.passesUnchangedWhileOff() && pitchIdle && outputStage.isSteady (outputSettings))
    {
        if (const auto runLength = steadyRunLength(); runLength >= 1)
        {
            renderSteadyBlock (buffer, numSamples, runLength, steadyToneGains);
            ++steadyBlocksRendered;
            return;
        }
    }

    // Inputs of the idle stages, run through them after each chunk.
    float diffusionInput[2][chunkSize];
    float toneInput[2][chunkSize];
    float pitchInput[2][chunkSize];

    const auto count = (float) numSamples;
    BlockValues ramped;

    for (int chunkStart = 0; chunkStart < numSamples; chunkStart += chunkSize)
    {
    const auto chunkEnd = std::min (numSamples, chunkStart + chunkSize);
    int toneCount = 0, pitchCount = 0;

    for (int i = chunkStart; i < chunkEnd; ++i)
    {
        // 1. Ramped block values and toggle ramps.
        // A division, not a reciprocal: t is exactly 1 on the last sample.
        const auto& v = steady ? current : (ramped = BlockValues::interpolate (previous, current, (float) (i + 1) / count));
        // (A settled ramp's advance only returns its target.)
        const auto gate = rampsSettled ? transportGate.target : transportGate.advance();
        const auto freeze = rampsSettled ? freezeRamp.target : freezeRamp.advance();
        const auto pingPong = rampsSettled ? pingPongRamp.target : pingPongRamp.advance();
        const auto bucketBrigade = rampsSettled ? bucketBrigadeRamp.target : bucketBrigadeRamp.advance();
        const auto repeatPitch = rampsSettled ? repeatPitchRamp.target : repeatPitchRamp.advance();
        const auto octave = rampsSettled ? octaveRamp.target : octaveRamp.advance();

        // 2. Side gains, at most 5 ms from 0 to 1.
        if (! sideGainsSettled)
        {
            for (int side = 0; side < 2; ++side)
            {
                auto& gain = sideGain[side];
                gain = gain < sideGainTarget[side] ? std::min (gain + sideGainStep, sideGainTarget[side])
                                                   : std::max (gain - sideGainStep, sideGainTarget[side]);
            }

            sideGainsSettled = sideGain[0] == sideGainTarget[0] && sideGain[1] == sideGainTarget[1];
        }

        // 3. Motion offsets and the dry input.
        double offsets[2] {};

        if (! motionIdle)
            delayMotion.process (bucketBrigade, bbdNoiseRandom, offsets);

        const float dry[2] { channels[0][i] * v.inputGain, channels[1][i] * v.inputGain };

        // 4. Read both lines.
        double delayRead[2];
        float wet[2];
        for (int side = 0; side < 2; ++side)
        {
            if (readSettled)
            {
                delayRead[side] = settledRead[side];
                wet[side] = delayLines.tapAt (side, settledRead[side]) * sideGain[side];
            }
            else
            {
                wet[side] = delayLines.read (side, offsets[side], delayRead[side]) * sideGain[side];
            }
        }

        // 5. Smear, stereo spread and diffusion.
        const auto spread = feedbackPath.smearAndSpread ({ wet[0], wet[1] }, smearActive, v.smearCoefficient,
                                                         v.smearAmount, v.width);
        auto diffused = spread;

        if (diffusionIdle)
        {
            diffusionInput[0][i - chunkStart] = spread[0];
            diffusionInput[1][i - chunkStart] = spread[1];
        }
        else
        {
            diffused = feedbackPath.diffuse (spread, v.diffusionGain, v.diffusionAmount);
        }

        // 6. Bucket brigade: the output-path pair, the feedback pair and the low parts for the
        //    routing (while its ramp is 0 it passes the pair and eases the level compensation).
        StereoSample outputPair, feedbackPair;
        bucketBrigadeStage.process (diffused, bucketBrigade, v.compander, bbdNoiseRandom, outputPair, feedbackPair);
        const auto lowParts = bucketBrigadeStage.lowParts();

        // 7. Feedback path, gate and line input, skipped once the loop is fully frozen.
        std::array<double, 2> gateLimit {};

        if (gateLimitNeeded)
            gateLimit = { outputSettings.gate.limit (delayRead[0]), outputSettings.gate.limit (delayRead[1]) };

        StereoSample line {};
        StereoSample envelope { repeatGate.gateEnvelope[0], repeatGate.gateEnvelope[1] };

        if (freeze < 1.0f)
        {
            auto f = routeIdle ? feedbackPair
                               : FeedbackPath::route (feedbackPair, lowParts, bucketBrigade, v.crossfeed, pingPong);

            if (toneIdle)
            {
                toneInput[0][toneCount] = f[0];
                toneInput[1][toneCount++] = f[1];
            }
            else
            {
                feedbackPath.applyFeedbackTone (f, v.tone[0], v.tone[1], v.feedbackToneWeight, toneGains);
            }

            // Repeat pitch; the shifters are fed every sample, also while the ramp is 0.
            if (pitchIdle)
            {
                pitchInput[0][pitchCount] = f[0];
                pitchInput[1][pitchCount++] = f[1];
            }
            else
            {
                repeatPitchStage.process (f, repeatPitch, octave, repeatPitchSettings, signalAge,
                                          { delayRead[0], delayRead[1] });
            }

            StereoSample boost;

            for (size_t side = 0; side < 2; ++side)
            {
                auto& dc = bucketBrigadeStage.getState ((int) side);
                f[side] = feedbackPath.blockDc (f[side], dc.dcInput, dc.dcOutput, bucketBrigade);
                boost[side] = bucketBrigadeSilent ? 1.0f : FeedbackPath::feedbackBoost (v.feedback[side], gate, bucketBrigade);
                envelope[side] = repeatGate.process ((int) side, dry[side], gateLimit[side], outputSettings.gate);
            }

            line = FeedbackPath::lineInput ({ dry[0], dry[1] }, f, { v.feedback[0], v.feedback[1] }, boost,
                                            envelope, pingPong);

            for (size_t side = 0; side < 2; ++side)
                line[side] = bucketBrigadeStage.limitLine ((int) side, line[side], v.bbdLimiterGain, bucketBrigade);
        }

        // 8. Freeze recirculates the spread pair without input or loss.
        FeedbackPath::freeze (line, envelope, spread, freeze);

        // 9. Line input x side gain, soft clip, write.
        for (size_t side = 0; side < 2; ++side)
            line[side] = OutputStage::softClip (line[side] * sideGain[side]);

        delayLines.write (line[0], line[1]);

        // 10. Output stage, output level and the stereo-linked limiter.
        OutputFrame frame;
        frame.dry = { dry[0], dry[1] };
        frame.wet = outputPair;
        frame.gateEnvelope = envelope;
        frame.sideGain = { sideGain[0], sideGain[1] };
        frame.signalAge = repeatGate.signalAge;
        frame.gateLimit = gateLimit;
        frame.freeze = freeze;
        frame.toneGains[0] = toneGains[0];
        frame.toneGains[1] = toneGains[1];

        auto y = outputStage.process (frame, v, outputSettings);
        outputLimiter.process (y, v.limiterThreshold);
        channels[0][i] = y[0];
        channels[1][i] = y[1];

        // 11. Display feed, then the write index and motion phases move on (idle phases move
        //     once for the whole block).
        displayFeed.push (y[0], y[1]);
        delayLines.advanceWriteIndex();

        if (! motionIdle)
            delayMotion.advancePhases();
    }

    if (diffusionIdle)
        feedbackPath.feedDiffusers (diffusionInput[0], diffusionInput[1], chunkEnd - chunkStart, current.diffusionGain);

    if (toneCount > 0)
        feedbackPath.feedFeedbackTone (toneInput[0], toneInput[1], toneCount, current.tone[0], current.tone[1]);

    if (pitchCount > 0)
        repeatPitchStage.feed (pitchInput[0], pitchInput[1], pitchCount);
    }
    if (motionIdle)
        delayMotion.advanceIdlePhases (numSamples);
}
