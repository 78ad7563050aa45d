/*
 * Keeps the running state of the LFOs, wanders and sequencers and, once per block, advances them
 * and publishes each result into the shared sourceValues array together with the MIDI values and
 * the input envelope. prepare sets the sample rate and resets; processBlock first fills the member
 * block from the transport and the note-on flag, since renderSequencer takes tempo, note-on and
 * restart from it. LFOs and wanders share modulationRandom and run in a fixed loop order, which
 * decides which draws each source receives; sequencers draw from sequencerRandom.
 */
#include "processor/engine/ModulationSources.h"

#include "processor/engine/RunPeak.h"

ModulationSources::ModulationSources (const std::array<LfoParamPointers, numLfos>& lfoParamsToUse,
                                      const std::array<WanderParamPointers, numWanders>& wanderParamsToUse,
                                      const std::array<SeqParamPointers, numSequencers>& seqParamsToUse,
                                      juce::Random& modulationRandomToUse, juce::Random& sequencerRandomToUse,
                                      SourceValues& sourceValuesToUse, AutoRandomSteps& autoRandomStepsToUse) noexcept
    : lfoParams (lfoParamsToUse),
      wanderParams (wanderParamsToUse),
      seqParams (seqParamsToUse),
      modulationRandom (modulationRandomToUse),
      sequencerRandom (sequencerRandomToUse),
      sourceValues (sourceValuesToUse),
      autoRandomSteps (autoRandomStepsToUse)
{
}

void ModulationSources::prepare (double newSampleRate) noexcept
{
    // A zero or negative rate falls back to 44100.
    sampleRate = newSampleRate > 0.0 ? newSampleRate : 44100.0;
    reset();
}

void ModulationSources::reset() noexcept
{
    for (auto& state : lfoStates)
        LfoSource::reset (state);

    for (auto& state : wanderStates)
        WanderSource::reset (state);

    for (auto& state : sequencerStates)
        StepSequencer::reset (state);

    // Published values are zeroed as well, so readers do not see the last block's modulation after
    // a reset.
    for (auto& value : sourceValues)
        value.store (0.0f);
}

void ModulationSources::updateInputEnvelope (ExternalSourceState& external, const juce::AudioBuffer<float>& input,
                                             int numSamples) noexcept
{
    float peak = 0.0f;
    // Never reads past the buffer when numSamples is larger than it.
    const auto length = juce::jmin (numSamples, input.getNumSamples());

    // At most channels 0 and 1; runPeak carries the running peak from one channel to the next.
    for (int channel = 0; channel < juce::jmin (2, input.getNumChannels()); ++channel)
    {
        peak = runPeak (peak, input.getReadPointer (channel), length);
    }

    // Rise 0.45, fall 0.08 per block: from 0, blocks peaking at 1 take the envelope to 0.45, then
    // 0.6975.
    const auto speed = peak > external.inputEnvelope ? 0.45f : 0.08f;
    // Peaks above full scale count as 1.
    external.inputEnvelope += (juce::jmin (peak, 1.0f) - external.inputEnvelope) * speed;
}

void ModulationSources::processBlock (const juce::AudioBuffer<float>& input, const HostTransport& transport,
                                      ExternalSourceState& external, int numSamples) noexcept
{
    // First, so the input envelope published at the end belongs to this block.
    updateInputEnvelope (external, input, numSamples);

    block.sampleRate = sampleRate;
    block.bpm = transport.bpm;
    block.numSamples = numSamples;
    block.noteOn = external.noteOnThisBlock;
    block.restarted = transport.restarted;
    block.isPlaying = transport.isPlaying;
    block.ppqValid = transport.ppqValid;
    block.ppqPosition = transport.ppqPosition;

    // Settings are read afresh each block, so parameter changes take effect at block boundaries.
    for (size_t i = 0; i < (size_t) numLfos; ++i)
        sourceValues[sourceLfo1 + i].store (LfoSource::process (lfoStates[i], LfoSettings::read (lfoParams[i]),
                                                                block, modulationRandom));

    // Wanders draw after every LFO has drawn from the same generator.
    for (size_t i = 0; i < (size_t) numWanders; ++i)
        sourceValues[sourceWander1 + i].store (WanderSource::process (wanderStates[i],
                                                                      WanderSettings::read (wanderParams[i]),
                                                                      block, modulationRandom));

    for (int k = 0; k < numSequencers; ++k)
    {
        using namespace modulation;
        const auto& p = seqParams[(size_t) k];
        // Slew arrives in percent and is passed as 0..1; position and play state come straight
        // from the transport.
        sourceValues[sourceSeq1 + k].store (renderSequencer (k, loadInt (p.division), loadSwitch (p.bipolar),
                                                             loadSwitch (p.retrigger), loadSwitch (p.playSync),
                                                             load (p.slew) / 100.0f, numSamples,
                                                             transport.ppqPosition, transport.ppqValid,
                                                             transport.isPlaying));
    }

    // MIDI values as readMidi left them, held until the next matching message.
    sourceValues[sourceModWheel].store (external.modWheel);
    sourceValues[sourceVelocity].store (external.velocity);
    sourceValues[sourceAftertouch].store (external.aftertouch);
    sourceValues[sourceInputEnv].store (external.inputEnvelope);
}

float ModulationSources::renderSequencer (int index, int stepRate, bool bipolar, bool retrigger, bool playSync,
                                          float slew, int numSamples, double ppqPosition, bool ppqValid,
                                          bool isPlaying) noexcept
{
    // Any other index returns 0 without touching sequencer state.
    if (index < 0 || index >= numSequencers)
        return 0.0f;

    // Tempo, note-on and restart come from the member block; the arguments replace its rate,
    // length and position fields.
    auto sequencerBlock = block;
    sequencerBlock.sampleRate = sampleRate;
    sequencerBlock.numSamples = numSamples;
    sequencerBlock.ppqPosition = ppqPosition;
    sequencerBlock.ppqValid = ppqValid;
    sequencerBlock.isPlaying = isPlaying;

    // The sequencer also gets its live step parameters, its auto-random step row and
    // sequencerRandom.
    return StepSequencer::process (sequencerStates[(size_t) index],
                                   { stepRate, bipolar, retrigger, playSync, slew },
                                   seqParams[(size_t) index], sequencerBlock, autoRandomSteps[index],
                                   sequencerRandom);
}
