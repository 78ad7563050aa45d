/*
 * Reads an LFO's parameters into per-block settings and advances one LFO by a block. process picks
 * a phase, either from the host position when synced and following playback or from the LFO's own
 * running phase, shapes it into a waveform, applies the fade-in, offset and unipolar mapping, and
 * limits the result. The random shapes keep their points in LfoState; restart and beginNewCycle
 * redraw them from the passed generator, so the order of those calls in process fixes the random
 * sequence. Smooth random also keeps a one-pole output whose per-block coefficient is cached
 * through LastResult.
 */
#include "processor/engine/LfoSource.h"

#include "processor/ParameterTables.h"

LfoSettings LfoSettings::read (const LfoParamPointers& params) noexcept
{
    using namespace modulation;

    LfoSettings s;
    s.wave = loadInt (params.wave);
    s.rate = load (params.rate);
    s.sync = loadSwitch (params.sync);
    s.division = loadInt (params.division);
    s.playSync = loadSwitch (params.playSync);
    // Degrees to cycles: 90 becomes 0.25.
    s.phaseOffset = load (params.phase) / 360.0;
    s.unipolar = loadSwitch (params.unipolar);
    s.retrigger = loadSwitch (params.retrigger);
    s.fadeSeconds = load (params.fade);
    // Percent to a fraction: 50 becomes 0.5.
    s.offset = load (params.offset) / 100.0f;
    s.smoothRandom = load (params.smoothRandom) / 100.0f;
    return s;
}

namespace
{
float bipolarDraw (juce::Random& random) noexcept
{
    return 2.0f * random.nextFloat() - 1.0f;
}

// A reset starts the fade and the random shapes afresh: three draws, in this order.
void restart (LfoState& state, const LfoSettings& settings, juce::Random& random) noexcept
{
    // With no fade time the gain is full at once; otherwise it climbs from 0 in process.
    state.fadeProgress = settings.fadeSeconds <= 0.0 ? 1.0 : 0.0;
    state.sampleHold = bipolarDraw (random);
    state.smoothFrom = bipolarDraw (random);
    state.smoothTo = bipolarDraw (random);
    // The smoothed output jumps to the new start point instead of gliding from its old value.
    state.smoothOut = state.smoothFrom;
    // -1 lets the next host-following block adopt its cycle without a second set of draws.
    state.cycleIndex = -1;
}

void beginNewCycle (LfoState& state, juce::Random& random) noexcept
{
    state.sampleHold = bipolarDraw (random);
    // The old end point becomes the new start, so the smooth random path has no jump between
    // cycles.
    state.smoothFrom = state.smoothTo;
    state.smoothTo = bipolarDraw (random);
}

float waveform (LfoState& state, const LfoSettings& settings, double phi, const ModulationBlock& block) noexcept
{
    const auto p = (float) phi;

    // Any index without a case here falls through to the smooth random code below.
    switch (juce::jlimit (0, numLfoWaves - 1, settings.wave))
    {
        case lfoWaveSine:       return std::sin (juce::MathConstants<float>::twoPi * p);
        // p = 0 gives -1, p = 0.5 gives 1, p = 1 gives -1 again.
        case lfoWaveTriangle:   return 1.0f - 4.0f * std::abs (p - 0.5f);
        case lfoWaveSawUp:      return 2.0f * p - 1.0f;
        case lfoWaveSawDown:    return 1.0f - 2.0f * p;
        case lfoWaveSquare:     return p < 0.5f ? 1.0f : -1.0f;
        case lfoWaveSampleHold: return state.sampleHold;
        default: break;
    }

    // Smooth random: a half-cosine glide between this cycle's two random points, followed
    // by a one-pole whose time grows with the smoothing amount.
    const auto glide = (1.0f - std::cos (juce::MathConstants<float>::pi * p)) * 0.5f;
    // Moves from smoothFrom at p = 0 to smoothTo at p = 1.
    const auto m = state.smoothFrom + (state.smoothTo - state.smoothFrom) * glide;
    const auto s = juce::jlimit (0.0f, 1.0f, settings.smoothRandom);

    // s = 0.5 gives a time of 0.65 x 0.25 + 0.002 = 0.1645 s; at 512 samples and 48 kHz the
    // coefficient is 1 - exp(-512 / 7896), about 0.063, recomputed only when block size, time or
    // rate change.
    if (s > 0.0001f)
        state.smoothOut += state.smoothing.get (modulation::blockSmoothing, block.numSamples,
                                                 0.65 * (double) (s * s) + 0.002, block.sampleRate)
                           * (m - state.smoothOut);
    else
        state.smoothOut = m;

    return state.smoothOut;
}
} // namespace

float LfoSource::process (LfoState& state, const LfoSettings& settings, const ModulationBlock& block,
                          juce::Random& random) noexcept
{
    const auto beats = lfoDivisionBeats[(size_t) juce::jlimit (0, numLfoDivisions - 1, settings.division)];
    // Synced rate in Hz: 120 bpm and a one-beat division give 2 Hz.
    const auto rate = settings.sync ? (block.bpm / 60.0) / beats : settings.rate;
    const auto offset = settings.phaseOffset;
    const auto note = settings.retrigger && block.noteOn;
    // Needs sync, play sync, a playing host and a valid ppq; otherwise the LFO runs free on its
    // own phase.
    const auto followsHost = settings.sync && settings.playSync && block.isPlaying && block.ppqValid;

    double phi = 0.0;

    if (followsHost)
    {
        // Locking on, a note-on when retrigger is set, or a transport restart redraws the random
        // points and restarts the fade.
        if (note || block.restarted || ! state.locked)
        {
            state.locked = true;
            restart (state, settings, random);
        }

        // Cycles since the song start, limited to where the cycle count (floorToInt64) is
        // exact: an absurd host position would otherwise overflow to infinity and leave a
        // NaN phase behind, or put the waveform phase far outside 0..1.
        const auto c = juce::jlimit (-1.0e15, 1.0e15, block.ppqPosition / beats);
        // The offset shifts where cycles begin: ppq 5, beats 2, offset 0.25 give c = 2.5, n =
        // floor(2.75) = 2, phi = 0.75.
        const auto n = modulation::floorToInt64 (c + offset);

        if (n != state.cycleIndex)
        {
            // Skipped right after a restart, whose draws already belong to this cycle.
            if (state.cycleIndex >= 0)
                beginNewCycle (state, random);

            state.cycleIndex = n;
        }

        // Kept in step so that free running, once following stops, continues from the host's
        // phase.
        state.phase = c - std::floor (c);
        phi = (c + offset) - (double) n;
    }
    else
    {
        // Cleared so that the next host-following block locks again and restarts.
        state.locked = false;

        // Free running restarts on a retriggering note-on, or on a transport restart when play
        // sync is on.
        if ((settings.playSync && block.restarted) || note)
        {
            state.phase = 0.0;
            restart (state, settings, random);
        }

        const auto sum = offset + state.phase;
        phi = sum - std::floor (sum);
    }

    const auto value = waveform (state, settings, phi, block);

    auto gain = 1.0f;

    // A 1 s fade over 512-sample blocks at 48 kHz adds 0.0107 per block and reaches full gain
    // after 94 blocks.
    if (settings.fadeSeconds > 0.0 && state.fadeProgress < 1.0)
    {
        state.fadeProgress = std::min (1.0, state.fadeProgress
                                                + block.numSamples / (settings.fadeSeconds * block.sampleRate));
        gain = (float) state.fadeProgress;
    }

    if (! followsHost)
    {
        // Advances after the waveform, so each block outputs the phase it started at; 2 Hz over
        // 512 samples at 48 kHz adds 0.0213.
        state.phase += juce::jlimit (0.0001, 250.0, rate) * block.numSamples / block.sampleRate;

        if (state.phase >= 1.0)
        {
            // New random points drawn here first show in the next block's waveform.
            beginNewCycle (state, random);
            state.phase -= std::floor (state.phase);
        }
    }

    const auto shaped = settings.unipolar ? (value + 1.0f) * 0.5f : value;
    // The offset is added after the fade gain, so it is present even while the LFO fades in.
    return juce::jlimit (settings.unipolar ? 0.0f : -1.0f, 1.0f, settings.offset + gain * shaped);
}
