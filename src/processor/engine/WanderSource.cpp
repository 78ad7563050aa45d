/*
 * read turns the percent parameters into fractions once per block. process takes the step rate,
 * either free or from tempo and division, and counts the block off a countdown. Each step that
 * falls due moves the target by up to 1.5 times feel, clamped to -1..1. The value glides toward
 * the target, and is then shaped, scaled by range and offset.
 */
#include "processor/engine/WanderSource.h"

#include "processor/ParameterTables.h"

WanderSettings WanderSettings::read (const WanderParamPointers& params) noexcept
{
    using namespace modulation;

    WanderSettings s;
    s.rate = load (params.rate);
    s.sync = loadSwitch (params.sync);
    s.division = loadInt (params.division);
    s.feel = load (params.feel) / 100.0f;
    s.smooth = load (params.smooth) / 100.0f;
    s.range = load (params.range) / 100.0f;
    s.unipolar = loadSwitch (params.unipolar);
    s.retrigger = loadSwitch (params.retrigger);
    s.offset = load (params.offset) / 100.0f;
    return s;
}

float WanderSource::process (WanderState& state, const WanderSettings& settings, const ModulationBlock& block,
                             juce::Random& random) noexcept
{
    const auto rate = settings.sync
                          ? (block.bpm / 60.0) / wanderPeriodBeats[(size_t) juce::jlimit (0, numWanderPeriods - 1,
                                                                                          settings.division)]
                          : settings.rate;

    // Reset comes before the countdown, so a fresh countdown of 0 goes negative and the first step
    // is taken in this same block.
    if (settings.retrigger && (block.restarted || block.noteOn))
        state = WanderState {};

    // The rate limit keeps every step at least sampleRate / 250 samples apart, so a long
    // block takes a bounded number of steps.
    const auto stepLength = block.sampleRate / juce::jlimit (0.00005, 250.0, rate);
    const auto stepSize = 1.5f * juce::jlimit (0.0f, 1.0f, settings.feel);

    // Steps due inside the block all land at its end. The countdown carries the remainder into the
    // next block.
    state.countdown -= block.numSamples;

    while (state.countdown <= 0.0)
    {
        const auto u = random.nextFloat();
        state.target = juce::jlimit (-1.0f, 1.0f, state.target + stepSize * (2.0f * u - 1.0f));
        state.countdown += stepLength;
    }

    const auto s = (double) juce::jlimit (0.0f, 1.0f, settings.smooth);
    state.value += state.smoothing.get (modulation::blockSmoothing, block.numSamples, 2.5 * s * s + 0.001, block.sampleRate)
                   * (state.target - state.value);

    const auto shaped = settings.unipolar ? (state.value + 1.0f) * 0.5f : state.value;
    // Offset is added after range, and the clamp keeps the sum within the output range.
    return juce::jlimit (settings.unipolar ? 0.0f : -1.0f, 1.0f,
                         shaped * juce::jlimit (0.0f, 1.0f, settings.range) + settings.offset);
}
