/*
 * Produces one sequencer output per block. When play sync is on and the host is playing with a
 * valid position, the step comes from the host position. Otherwise the state's phase advances by
 * the block's length at the tempo-synced step rate. The step's value comes from its parameter or
 * from the shared AutoRandom pattern, and the output slews toward it.
 */
#include "processor/engine/StepSequencer.h"

namespace
{
double stepBeats (int stepRate) noexcept
{
    return seqStepBeats[(size_t) juce::jlimit (0, numSeqStepRates - 1, stepRate)];
}
} // namespace

int StepSequencer::stepAtPosition (double ppqPosition, int stepRate) noexcept
{
    // floorToInt64 rounds a negative position down, but % can still leave a negative remainder for
    // the next line to wrap. If a step lasts 0.25 beats, ppq -0.25 gives -1, which becomes step
    // 15.
    const auto step = modulation::floorToInt64 (ppqPosition / stepBeats (stepRate)) % numSequencerSteps;
    return (int) (step < 0 ? step + numSequencerSteps : step);
}

float StepSequencer::process (SequencerState& state, const SequencerSettings& settings, const SeqParamPointers& params,
                              const ModulationBlock& block, Pattern& autoRandomPattern, juce::Random& random) noexcept
{
    if (settings.retrigger && block.noteOn)
        state.phase = 0.0;

    const auto beats = stepBeats (settings.stepRate);
    int step = 0;

    if (settings.playSync && block.ppqValid && block.isPlaying)
    {
        step = stepAtPosition (block.ppqPosition, settings.stepRate);
        // Writing the step into phase lets the free-running path carry on from the last synced
        // step once the host stops.
        state.phase = step;
    }
    else
    {
        // At 120 bpm and 0.25 beats per step this is 8 steps per second, so 512 samples at 48 kHz
        // add about 0.085 of a step.
        const auto stepsPerSecond = (float) (block.bpm / 60.0 / beats);
        state.phase += (double) ((float) block.numSamples * stepsPerSecond) / block.sampleRate;
        state.phase = std::fmod (state.phase, (double) numSequencerSteps);

        if (state.phase < 0.0)
            state.phase += numSequencerSteps;

        if (! (state.phase < numSequencerSteps)) // a tiny negative phase rounds up to 16
            state.phase = 0.0;

        step = juce::jlimit (0, numSequencerSteps - 1, (int) std::floor (state.phase));
    }

    float value = 0.0f;

    if (modulation::loadSwitch (params.autoRandom))
    {
        // A wrap or a jump back starts a new pattern; the first pass after a reset plays
        // the pattern left from before.
        if (step < state.lastStep)
            for (auto& stepValue : autoRandomPattern)
                stepValue.store (random.nextFloat(), std::memory_order_relaxed);

        value = autoRandomPattern[step].load (std::memory_order_relaxed);
    }
    else
    {
        value = modulation::load (params.steps[step]);
    }

    state.lastStep = step;

    if (settings.bipolar)
        value = 2.0f * value - 1.0f;

    const auto s = (double) juce::jlimit (0.0f, 1.0f, settings.slew);
    // The argument to blockSmoothing runs from 0.0002 at slew 0 to 0.3502 at slew 1.
    state.output += state.smoothing.get (modulation::blockSmoothing, block.numSamples, 0.35 * s * s + 0.0002, block.sampleRate)
                    * (value - state.output);

    return juce::jlimit (-1.0f, 1.0f, state.output);
}
