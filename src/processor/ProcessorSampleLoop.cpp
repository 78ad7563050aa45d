// The engine's per-sample loop: every stage in its fixed order, with the block values
// ramped linearly from the previous block's.

#include "processor/PluginProcessor.h"

#include <cmath>

void TovraniAudioProcessor::renderSamples (juce::AudioBuffer<float>& buffer, int numSamples,
                                           const BlockValues& previous) noexcept
{
    auto* left = buffer.getWritePointer (0);
    auto* right = buffer.getWritePointer (1);
    float* channels[2] { left, right };

    float sideGainTarget[2] {};
    for (int side = 0; side < 2; ++side)
        sideGainTarget[side] = (stopClearPending || panicClearPending || tailKilled[side].load()) ? 0.0f : 1.0f;

    const auto count = (float) numSamples;

    for (int i = 0; i < numSamples; ++i)
    {
        // 1. Ramped block values and toggle ramps.
        // A division, not a reciprocal: t is exactly 1 on the last sample.
        const auto t = (float) (i + 1) / count;
        const auto v = BlockValues::interpolate (previous, blockValues, t);
        [[maybe_unused]] const auto gate = transportGate.advance();
        const auto freeze = freezeRamp.advance();
        const auto pingPong = pingPongRamp.advance();
        const auto bucketBrigade = bucketBrigadeRamp.advance();
        const auto repeatPitch = repeatPitchRamp.advance();
        const auto octave = octaveRamp.advance();

        // 2. Side gains, at most 5 ms from 0 to 1.
        for (int side = 0; side < 2; ++side)
        {
            auto& gain = sideGain[side];
            gain = gain < sideGainTarget[side] ? std::min (gain + sideGainStep, sideGainTarget[side])
                                               : std::max (gain - sideGainStep, sideGainTarget[side]);
        }

        // 3. Motion offsets and the dry input.
        double offsets[2];
        delayMotion.process (bucketBrigade, bbdNoiseRandom, offsets);
        const float dry[2] { channels[0][i] * v.inputGain, channels[1][i] * v.inputGain };

        // 4. Read both lines.
        double delayRead[2];
        float wet[2];
        for (int side = 0; side < 2; ++side)
            wet[side] = delayLines.read (side, offsets[side], delayRead[side]) * sideGain[side];

        // 5. Smear, stereo spread and diffusion.
        const auto smearActive = previous.smearAmount > 0.0f || blockValues.smearAmount > 0.0f;
        const auto spread = feedbackPath.smearAndSpread ({ wet[0], wet[1] }, smearActive, v.smearCoefficient,
                                                         v.smearAmount, v.width);
        const auto diffused = feedbackPath.diffuse (spread, v.diffusionGain, v.diffusionAmount);

        // 6. Bucket brigade: the output-path pair, the feedback pair and the low parts for the
        //    routing (while its ramp is 0 it passes the pair and eases the level compensation).
        StereoSample outputPair, feedbackPair;
        bucketBrigadeStage.process (diffused, bucketBrigade, v.compander, bbdNoiseRandom, outputPair, feedbackPair);
        const auto lowParts = bucketBrigadeStage.lowParts();

        // 7. Feedback path, gate and line input, skipped once the loop is fully frozen.
        const std::array<double, 2> gateLimit { outputSettings.gate.limit (delayRead[0]),
                                                outputSettings.gate.limit (delayRead[1]) };
        StereoSample line {};
        StereoSample envelope { repeatGate.gateEnvelope[0], repeatGate.gateEnvelope[1] };

        if (freeze < 1.0f)
        {
            auto f = FeedbackPath::route (feedbackPair, lowParts, bucketBrigade, v.crossfeed, pingPong);
            feedbackPath.applyFeedbackTone (f, v.tone[0], v.tone[1], v.feedbackToneWeight);

            // Repeat pitch; the shifters are fed every sample, also while the ramp is 0.
            repeatPitchStage.process (f, repeatPitch, octave, repeatPitchSettings, signalAge,
                                      { delayRead[0], delayRead[1] });

            StereoSample boost;

            for (size_t side = 0; side < 2; ++side)
            {
                auto& dc = bucketBrigadeStage.getState ((int) side);
                f[side] = feedbackPath.blockDc (f[side], dc.dcInput, dc.dcOutput, bucketBrigade);
                boost[side] = FeedbackPath::feedbackBoost (v.feedback[side], gate, bucketBrigade);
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

        auto y = outputStage.process (frame, v, outputSettings);
        outputLimiter.process (y, v.limiterThreshold);
        channels[0][i] = y[0];
        channels[1][i] = y[1];

        // 11. Display feed, then the write index and motion phases move on.
        displayFeed.push (y[0], y[1]);
        delayLines.advanceWriteIndex();
        delayMotion.advancePhases();
    }
}
