// The engine's per-sample loop: every stage in its fixed order, with the block values
// ramped linearly from the previous block's.
//
// The loop works through chunks of samples in steps: ramps, motion and reads; smear, spread
// and diffusion; the bucket brigade; routing, tone and gate; repeat pitch; line inputs,
// writes and the output. Each step goes through the whole chunk before the next starts, so
// the long chains of one sample (maths-library calls, divisions) overlap with those of its
// neighbours. That is the sample-by-sample order as long as no read of the chunk reaches a
// sample the chunk writes, which the chunk length sees to, and as long as each step hands
// the next what it would have seen (the signal ages before each onset check, the noise
// draws in the order the sample loop makes them).
//
// Stages whose output is not heard this block but whose memory must stay current (the
// diffusion chains at diffusion 0, the feedback tone at tone 0, the pitch shifters while
// repeat pitch is off) do not run inside the loop: their inputs are gathered and run
// through them after each chunk of samples. They feed nothing back within a block, so the
// memory ends up exactly as the sample-by-sample order leaves it.

#include "processor/PluginProcessor.h"

#include <cmath>
#include <cstring>
#include <new>
#include <type_traits>

namespace
{
// No longer than the diffusers' feed takes in one go.
constexpr int chunkSize = std::min (BucketBrigadeStage::longestRun, AllpassChain::maximumFeed);

bool sameValues (const BlockValues& a, const BlockValues& b) noexcept
{
    // Compared as bytes: a new member that is not a float must come with its own comparison.
    static_assert (sizeof (BlockValues) == sizeof (float) * 27, "BlockValues holds floats only");
    static_assert (std::is_trivially_copyable_v<BlockValues> && std::is_trivially_destructible_v<BlockValues>);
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
        if (renderSteadyBlock (buffer, numSamples, steadyToneGains))
        {
            ++steadyBlocksRendered;
            return;
        }
    }

    // Inputs of the idle stages, run through them after each chunk.
    float diffusionInput[2][chunkSize];
    float toneInput[2][chunkSize];
    float pitchInput[2][chunkSize];

    // What the first pass of a chunk hands on to the others, per sample.
    // (Raw storage: a chunk's worth of default-constructed values would be written for nothing.)
    alignas (BlockValues) unsigned char rampedStorage[sizeof (BlockValues) * chunkSize];
    auto* const rampedValues = reinterpret_cast<BlockValues*> (rampedStorage);
    float gateAt[chunkSize], freezeAt[chunkSize], pingPongAt[chunkSize], bucketBrigadeAt[chunkSize];
    float repeatPitchAt[chunkSize], octaveAt[chunkSize], companderAt[chunkSize];
    float sideGainAt[2][chunkSize], dryAt[2][chunkSize], spreadAt[2][chunkSize], diffusedAt[2][chunkSize];
    double delayReadAt[2][chunkSize];
    HoldClock holdClock[chunkSize];
    StereoSample outputPairAt[chunkSize], feedbackPairAt[chunkSize], lowPartsAt[chunkSize];
    bool bucketBrigadeReset[chunkSize][2];
    double gateLimitAt[2][chunkSize];
    float envelopeAt[2][chunkSize];
    juce::int64 ageBeforeAt[2][chunkSize], ageAt[2][chunkSize];

    const auto count = (float) numSamples;

    for (int chunkStart = 0; chunkStart < numSamples;)
    {
    // The bucket brigade's heavy maths runs over the chunk in a pass of its own, between the
    // reads and the rest of the loop. That is the order of the sample loop as long as no read
    // of the chunk reaches a sample the chunk writes: the chunk stays shorter than the nearest
    // read position (a chunk of 1 is the sample loop itself). The noise of the bucket brigade
    // is drawn in the first pass, right after the motion's draws, as the sample loop draws it.
    const auto motionBound = motionIdle ? 0.0 : delayMotion.offsetBound();
    const auto nearest = readSettled ? std::min (settledRead[0], settledRead[1])
                                     : delayLines.lowestReadPosition (chunkSize, motionBound);
    const auto safeLength = motionBound < 1.0e9 ? std::min ((double) chunkSize, std::floor (nearest) - 2.0) : 1.0;
    const auto chunkEnd = std::min (numSamples, chunkStart + std::max (1, (int) safeLength));
    const auto length = chunkEnd - chunkStart;
    int toneCount = 0, pitchCount = 0;

    // 1. Ramps, motion, the bucket brigade's draws and the reads.
    {
    NoiseDraws noise (bbdNoiseRandom);

    for (int k = 0; k < length; ++k)
    {
        const auto i = chunkStart + k;

        // Ramped block values and toggle ramps.
        // A division, not a reciprocal: t is exactly 1 on the last sample.
        if (! steady)
            new (rampedValues + k) BlockValues (BlockValues::interpolate (previous, current, (float) (i + 1) / count));

        const auto& v = steady ? current : rampedValues[k];
        // (A settled ramp's advance only returns its target.)
        gateAt[k] = rampsSettled ? transportGate.target : transportGate.advance();
        freezeAt[k] = rampsSettled ? freezeRamp.target : freezeRamp.advance();
        pingPongAt[k] = rampsSettled ? pingPongRamp.target : pingPongRamp.advance();
        const auto bucketBrigade = bucketBrigadeAt[k] = rampsSettled ? bucketBrigadeRamp.target : bucketBrigadeRamp.advance();
        repeatPitchAt[k] = rampsSettled ? repeatPitchRamp.target : repeatPitchRamp.advance();
        octaveAt[k] = rampsSettled ? octaveRamp.target : octaveRamp.advance();

        // Side gains, at most 5 ms from 0 to 1.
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

        // Motion offsets (the phases move on after the sample; idle phases move once for the
        // whole block) and the bucket brigade's draws.
        double offsets[2] {};

        if (! motionIdle)
        {
            delayMotion.process (bucketBrigade, noise, offsets);
            delayMotion.advancePhases();
        }

        if (bucketBrigade > 0.0f)
            bucketBrigadeStage.clockHold (noise, holdClock[k]);

        // The dry input and both lines (the wet pair waits in diffusedAt for the next step).
        for (int side = 0; side < 2; ++side)
        {
            sideGainAt[side][k] = sideGain[side];
            dryAt[side][k] = channels[side][i] * v.inputGain;

            if (readSettled)
            {
                delayReadAt[side][k] = settledRead[side];
                diffusedAt[side][k] = delayLines.tapAt (side, settledRead[side], k) * sideGain[side];
            }
            else
            {
                diffusedAt[side][k] = delayLines.read (side, offsets[side], delayReadAt[side][k], k) * sideGain[side];
            }
        }
    }
    }

    // Smear, stereo spread and diffusion.
    for (int k = 0; k < length; ++k)
    {
        const auto& v = steady ? current : rampedValues[k];
        const auto spread = feedbackPath.smearAndSpread ({ diffusedAt[0][k], diffusedAt[1][k] }, smearActive,
                                                         v.smearCoefficient, v.smearAmount, v.width);
        auto diffused = spread;

        if (diffusionIdle)
        {
            diffusionInput[0][k] = spread[0];
            diffusionInput[1][k] = spread[1];
        }
        else
        {
            diffused = feedbackPath.diffuse (spread, v.diffusionGain, v.diffusionAmount);
        }

        for (int side = 0; side < 2; ++side)
        {
            spreadAt[side][k] = spread[(size_t) side];
            diffusedAt[side][k] = diffused[(size_t) side];
        }
    }

    // 2. Bucket brigade: the output-path pair, the feedback pair and the low parts for the
    //    routing (while its ramp is 0 it passes the pair and eases the level compensation).
    auto bucketBrigadeOn = true;

    for (int k = 0; k < length; ++k)
    {
        companderAt[k] = (steady ? current : rampedValues[k]).compander;
        bucketBrigadeOn = bucketBrigadeOn && bucketBrigadeAt[k] > 0.0f;
        bucketBrigadeReset[k][0] = bucketBrigadeReset[k][1] = false;
    }

    const float* const bucketBrigadeInput[2] { diffusedAt[0], diffusedAt[1] };

    if (! (bucketBrigadeOn
           && bucketBrigadeStage.processRun (bucketBrigadeInput, bucketBrigadeAt, companderAt, holdClock, length,
                                             outputPairAt, feedbackPairAt, lowPartsAt)))
    {
        for (int k = 0; k < length; ++k)
        {
            bucketBrigadeStage.process ({ diffusedAt[0][k], diffusedAt[1][k] }, bucketBrigadeAt[k], companderAt[k],
                                        holdClock[k], outputPairAt[k], feedbackPairAt[k], bucketBrigadeReset[k]);
            lowPartsAt[k] = bucketBrigadeStage.lowParts();
        }
    }

    // 3. Routing, feedback tone and the gate, which records the signal ages the pitch
    //    window reads (those before each sample's onset check) and the output stage reads.
    for (int k = 0; k < length; ++k)
    {
        const auto& v = steady ? current : rampedValues[k];

        if (gateLimitNeeded)
            for (int side = 0; side < 2; ++side)
                gateLimitAt[side][k] = outputSettings.gate.limit (delayReadAt[side][k]);
        else
            gateLimitAt[0][k] = gateLimitAt[1][k] = 0.0;

        if (freezeAt[k] < 1.0f)
        {
            auto& f = feedbackPairAt[k];

            if (! routeIdle)
                f = FeedbackPath::route (f, lowPartsAt[k], bucketBrigadeAt[k], v.crossfeed, pingPongAt[k]);

            if (toneIdle)
            {
                toneInput[0][toneCount] = f[0];
                toneInput[1][toneCount++] = f[1];
            }
            else
            {
                feedbackPath.applyFeedbackTone (f, v.tone[0], v.tone[1], v.feedbackToneWeight, toneGains);
            }

            for (int side = 0; side < 2; ++side)
            {
                ageBeforeAt[side][k] = signalAge[(size_t) side];
                repeatGate.process (side, dryAt[side][k], gateLimitAt[side][k], outputSettings.gate);
            }
        }

        for (int side = 0; side < 2; ++side)
        {
            envelopeAt[side][k] = repeatGate.gateEnvelope[(size_t) side];
            ageAt[side][k] = signalAge[(size_t) side];
        }
    }

    // 4. Repeat pitch; the shifters are fed every sample, also while the ramp is 0.
    for (int k = 0; k < length; ++k)
    {
        if (! (freezeAt[k] < 1.0f))
            continue;

        auto& f = feedbackPairAt[k];

        if (pitchIdle)
        {
            pitchInput[0][pitchCount] = f[0];
            pitchInput[1][pitchCount++] = f[1];
        }
        else
        {
            repeatPitchStage.process (f, repeatPitchAt[k], octaveAt[k], repeatPitchSettings,
                                      { ageBeforeAt[0][k], ageBeforeAt[1][k] }, { delayReadAt[0][k], delayReadAt[1][k] });
        }
    }

    // 5. Line inputs (skipped once the loop is fully frozen), freeze, the writes, the output
    //    stage and the limiter.
    for (int k = 0; k < length; ++k)
    {
        const auto i = chunkStart + k;
        const auto& v = steady ? current : rampedValues[k];
        const auto freeze = freezeAt[k], pingPong = pingPongAt[k], bucketBrigade = bucketBrigadeAt[k];
        const float dry[2] { dryAt[0][k], dryAt[1][k] };
        const float gains[2] { sideGainAt[0][k], sideGainAt[1][k] };
        StereoSample line {};
        StereoSample envelope { envelopeAt[0][k], envelopeAt[1][k] };

        for (int side = 0; side < 2; ++side)
            if (bucketBrigadeReset[k][side])
                bucketBrigadeStage.clearLoopMemory (side);

        if (freeze < 1.0f)
        {
            auto f = feedbackPairAt[k];
            StereoSample boost;

            for (size_t side = 0; side < 2; ++side)
            {
                auto& dc = bucketBrigadeStage.getState ((int) side);
                f[side] = feedbackPath.blockDc (f[side], dc.dcInput, dc.dcOutput, bucketBrigade);
                boost[side] = bucketBrigadeSilent ? 1.0f
                                                  : FeedbackPath::feedbackBoost (v.feedback[side], gateAt[k], bucketBrigade);
            }

            line = FeedbackPath::lineInput ({ dry[0], dry[1] }, f, { v.feedback[0], v.feedback[1] }, boost,
                                            envelope, pingPong);

            for (size_t side = 0; side < 2; ++side)
                line[side] = bucketBrigadeStage.limitLine ((int) side, line[side], v.bbdLimiterGain, bucketBrigade);
        }

        // Freeze recirculates the spread pair without input or loss.
        FeedbackPath::freeze (line, envelope, { spreadAt[0][k], spreadAt[1][k] }, freeze);

        // Line input x side gain, soft clip, write.
        for (size_t side = 0; side < 2; ++side)
            line[side] = OutputStage::softClip (line[side] * gains[side]);

        delayLines.write (line[0], line[1]);

        // Output stage, output level and the stereo-linked limiter.
        OutputFrame frame;
        frame.dry = { dry[0], dry[1] };
        frame.wet = outputPairAt[k];
        frame.gateEnvelope = envelope;
        frame.sideGain = { gains[0], gains[1] };
        frame.signalAge = { ageAt[0][k], ageAt[1][k] };
        frame.gateLimit = { gateLimitAt[0][k], gateLimitAt[1][k] };
        frame.freeze = freeze;
        frame.toneGains[0] = toneGains[0];
        frame.toneGains[1] = toneGains[1];

        auto y = outputStage.process (frame, v, outputSettings);
        outputLimiter.process (y, v.limiterThreshold);
        channels[0][i] = y[0];
        channels[1][i] = y[1];

        delayLines.advanceWriteIndex();
    }

    displayFeed.pushRun (channels[0] + chunkStart, channels[1] + chunkStart, length);

    if (diffusionIdle)
        feedbackPath.feedDiffusers (diffusionInput[0], diffusionInput[1], length, current.diffusionGain);

    if (toneCount > 0)
        feedbackPath.feedFeedbackTone (toneInput[0], toneInput[1], toneCount, current.tone[0], current.tone[1]);

    if (pitchCount > 0)
        repeatPitchStage.feed (pitchInput[0], pitchInput[1], pitchCount);

    chunkStart = chunkEnd;
    }

    if (motionIdle)
        delayMotion.advanceIdlePhases (numSamples);
}
