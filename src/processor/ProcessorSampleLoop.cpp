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

    const auto inverseCount = 1.0f / (float) numSamples;

    for (int i = 0; i < numSamples; ++i)
    {
        // 1. Ramped block values and toggle ramps.
        const auto t = (float) (i + 1) * inverseCount;
        const auto v = BlockValues::interpolate (previous, blockValues, t);
        [[maybe_unused]] const auto gate = transportGate.advance();
        const auto freeze = freezeRamp.advance();
        const auto pingPong = pingPongRamp.advance();
        const auto bucketBrigade = bucketBrigadeRamp.advance();
        [[maybe_unused]] const auto repeatPitch = repeatPitchRamp.advance();
        [[maybe_unused]] const auto octave = octaveRamp.advance();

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

        // 5-8. Smear, spread, diffusion, bucket brigade, feedback path, gate, freeze.
        // Placeholder until the feedback-path stages join: plain routed feedback.
        float line[2];
        float output[2] { wet[0], wet[1] };
        {
            const auto fedLeft = wet[0] + (wet[1] - wet[0]) * v.crossfeed;
            const auto fedRight = wet[1] + (wet[0] - wet[1]) * v.crossfeed;
            const float routed[2] { fedLeft + (fedRight - fedLeft) * pingPong,
                                    fedRight + (fedLeft - fedRight) * pingPong };
            const float in[2] { dry[0] + ((dry[0] + dry[1]) * 0.5f - dry[0]) * pingPong, (1.0f - pingPong) * dry[1] };

            for (int side = 0; side < 2; ++side)
            {
                line[side] = in[side] + routed[side] * v.feedback[side];

                if (freeze > 0.0f)
                    line[side] += freeze * (wet[side] - line[side]);
            }
        }

        // 9. Line input x side gain, soft clip, write.
        for (int side = 0; side < 2; ++side)
        {
            auto value = line[side] * sideGain[side];

            if (std::abs (value) > 1.0f)
                value = std::copysign (std::tanh (std::abs (value) - 1.0f) + 1.0f, value);

            line[side] = value;
        }

        delayLines.write (line[0], line[1]);

        // 10. Output stage. Placeholder mix law until the output stage joins.
        float y[2];
        for (int side = 0; side < 2; ++side)
        {
            const auto m = std::clamp (v.mix[side] * sideGain[side], 0.0f, 1.0f);
            y[side] = (dry[side] * std::min (2.0f * (1.0f - m), 1.0f) + output[side] * std::min (2.0f * m, 1.0f))
                      * v.outputGain;
            channels[side][i] = y[side];
        }

        // 11. Display feed, then the write index and motion phases move on.
        displayFeed.push (y[0], y[1]);
        delayLines.advanceWriteIndex();
        delayMotion.advancePhases();
    }
}
