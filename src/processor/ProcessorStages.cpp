// Preparation, panic reset and block settings of the feedback path, the gate and the
// output stage.

#include "processor/PluginProcessor.h"

// Prepares the feedback path, gate, output stage and limiter for a new sample rate; the output
// stage also takes the current fade-in target.
void TovraniAudioProcessor::prepareStages (double sampleRate)
{
    feedbackPath.prepare (sampleRate);
    repeatGate.prepare();
    outputStage.prepare (sampleRate, modulatedTargets[targetFadeIn]);
    // The limiter threshold is read in decibels and turned into a linear gain; anything at or
    // below -100 dB becomes zero gain.
    outputLimiter.prepare (sampleRate, juce::Decibels::decibelsToGain (readParameter (mainParams.limiterThreshold), -100.0f));
}

// Clears the feedback path, the output tone filters and the limiter after a panic; the gate is
// left as it is.
void TovraniAudioProcessor::resetStagesAfterPanic() noexcept
{
    feedbackPath.reset();
    outputStage.clearToneStates();
    outputLimiter.reset();
}

void TovraniAudioProcessor::updateStageSettings() noexcept
{
    // The gate is read unmodulated; duck and the fades are modulation targets.
    const auto gate = blockValueCache.gate.get (GateSettings::fromParameters,
                                                readParameter (mainParams.gateEnabled) > 0.5f,
                                                (int) readParameter (mainParams.gateMode),
                                                readParameter (mainParams.gateRepeats),
                                                readParameter (mainParams.gateTime),
                                                readParameter (mainParams.gateHold),
                                                readParameter (mainParams.gateRelease),
                                                currentSampleRate);

    // Combines the gate settings with the modulated duck, fade-in and fade-out values and the
    // sample rate.
    outputSettings = OutputSettings::fromParameters (gate, modulatedTargets[targetDuck], modulatedTargets[targetFadeIn],
                                                     modulatedTargets[targetFadeOut], currentSampleRate);

    // Each side's bypass counts as on when its parameter reads above 0.5.
    outputStage.setBypassTargets (readParameter (mainParams.bypassL) > 0.5f, readParameter (mainParams.bypassR) > 0.5f);
}
