// Block settings of the bucket-brigade stage and the repeat pitch shift.

#include "processor/PluginProcessor.h"

// Runs once per block from processBlock after updateModulatedTargets, so it reads this block's
// modulated values. It also runs after updateStageSettings and before the ramps get their new
// targets.
void TovraniAudioProcessor::updateBucketBrigadeAndPitchSettings() noexcept
{
    const auto& m = modulatedTargets;
    const auto bucketBrigadeOn = readParameter (mainParams.bucketBrigade) > 0.5f;

    const BucketBrigadeParameters parameters { m[targetClockRate], m[targetBbdAge], m[targetSaturation],
                                               m[targetNoise], m[targetBucketLoss],
                                               readParameter (mainParams.bbdStages) };
    // The conversion function goes to the cache's bucketBrigade slot together with its inputs,
    // which are the parameters and the sample rate.
    bucketBrigadeStage.setConstants (blockValueCache.bucketBrigade.get (BucketBrigadeConstants::fromParameters,
                                                                         parameters, currentSampleRate));

    // Before this block's ramp advances: a switch that comes on from silence restarts the jitter.
    if (bucketBrigadeStage.beginBlock (bucketBrigadeOn, bucketBrigadeRamp.current))
        delayMotion.resetJitter();

    const auto repeatPitch = m[targetRepeatPitch];
    // The last field is true only with the bucket brigade on and a pitch at least 0.001 from zero.
    // A pitch of 0.0005 gives false even with the stage on. The window mode is truncated to an
    // int.
    repeatPitchSettings = { repeatPitch, m[targetPitchWindow], (int) readParameter (mainParams.pitchWindowMode),
                            m[targetPitchWindowMs], bucketBrigadeOn && std::abs (repeatPitch) >= 0.001f };
}

float TovraniAudioProcessor::constrainedRepeatShift (int channel, float repeatPitch, float window, int mode,
                                                     double delaySamples) noexcept
{
    // Only pitch, window and mode come from the caller, with the window milliseconds at 0 and the
    // flag false. The result also depends on the channel's current signal age.
    const RepeatPitchSettings settings { repeatPitch, window, mode, 0.0f, false };
    return repeatPitchStage.shiftFor (channel, settings, signalAge[(size_t) channel], delaySamples);
}
