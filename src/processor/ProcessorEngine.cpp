// The delay engine's entry points: preparation, the block frame around the per-sample
// loop, and the block-rate values the loop ramps.

#include "processor/PluginProcessor.h"

#include <cmath>

namespace
{
// Used by the tan corner warp in the tone gains and the one-pole exponent in the smear
// coefficient.
constexpr double pi = 3.141592653589793;

// Anything at or below -100 dB is exact silence; above that the gain is 10^(dB/20), so -6 dB gives
// about 0.501.
float decibelsToGain (float decibels) noexcept
{
    return decibels <= -100.0f ? 0.0f : std::pow (10.0f, decibels * 0.05f);
}

// A negative tone lowers the low-pass corner from 18 kHz, and a positive tone raises the high-pass
// corner from 18 Hz. At t = -1 the low corner is 18000 * 0.01222 = 220 Hz, and at t = 1 the high
// corner is 18 * 288.9 = 5200 Hz.
ToneCoefficients toneCoefficients (float tone, float resonance, double sampleRate) noexcept
{
    const auto t = std::clamp (tone, -1.0f, 1.0f);
    // The rate is floored at 8000 so the warp argument stays bounded for tiny or bad rates.
    const auto s = std::max (sampleRate, 8000.0);
    const auto lowCorner = t < 0.0f ? 18000.0 * std::pow (0.012222222222222223, (double) -t) : 18000.0;
    const auto highCorner = t > 0.0f ? 18.0 * std::pow (288.8888888888889, (double) t) : 18.0;
    // Gives tan(pi * fc / fs), with fc capped at 0.45 fs; any corner below 5 Hz is treated as 5
    // Hz.
    const auto gain = [s] (double corner)
    {
        return (float) (corner < 5.0 ? std::tan (5.0 * pi / s) : std::tan (pi * std::min (corner, 0.45 * s) / s));
    };

    const auto r = std::clamp (resonance, 0.0f, 1.0f);
    // Resonance is squared onto q from 0.5 to 8; r = 0.5 gives q = 2.375. Compensation only
    // reduces level once q exceeds 1.
    const auto q = 0.5f + 7.5f * r * r;

    ToneCoefficients c;
    c.lowPassG = gain (lowCorner);
    c.highPassG = gain (highCorner);
    // Blend reaches full strength at |t| >= 0.015; t = 0.0075 gives 0.5. Exactly 0 gives no blend,
    // which the idle-tone test in the sample loop relies on.
    c.blend = t == 0.0f ? 0.0f : std::copysign (std::min (1.0f, std::abs (t) / 0.015f), t);
    c.damping = 1.0f / q;
    c.compensation = 1.0f / std::sqrt (std::max (q, 1.0f));
    return c;
}
} // namespace

// The block size is ignored. A rate that is zero, negative, NaN or infinite returns at once and
// leaves the previous preparation in place.
void TovraniAudioProcessor::prepareToPlay (double sampleRate, int)
{
    if (! (sampleRate > 0.0) || ! std::isfinite (sampleRate))
        return;

    currentSampleRate = sampleRate;
    publishedSampleRate.store (sampleRate);

    // Ramp length is floor(seconds * rate), so 0.012 s at 48 kHz is 576 steps.
    const auto rampSteps = [sampleRate] (double seconds) { return (int) std::floor (seconds * sampleRate); };
    const auto switchOn = [this] (ParamValue parameter) { return readParameter (parameter) > 0.5f; };

    // Delay times before any modulation: the positions start on them, unlimited.
    for (size_t t = 0; t < targetParameters.size(); ++t)
        modulatedTargets[t] = targetParameters[t] != nullptr
                                  ? targetParameters[t]->convertFrom0to1 (targetParameters[t]->getValue())
                                  : 0.0f;

    // These are the plain millisecond values; sync mode replaces them just below with the division
    // lengths.
    double initialMs[2] { modulatedTargets[targetDelayL], modulatedTargets[targetDelayR] };

    if ((int) readParameter (mainParams.timingMode) != 0)
    {
        const auto divisionIndex = [] (juce::RangedAudioParameter* p)
        {
            // Rounds the choice parameter's plain value to a division index; a missing parameter
            // gives division 0.
            return p != nullptr ? (int) std::lround (p->convertFrom0to1 (p->getValue())) : 0;
        };
        initialMs[0] = syncDivisionMilliseconds (divisionIndex (mainParams.syncDivL));
        initialMs[1] = syncDivisionMilliseconds (divisionIndex (mainParams.syncDivR));
    }

    // Positions start on the initial times in samples: 250 ms at 48 kHz is 0.25 * 48000 = 12000.
    delayLines.prepare (sampleRate, initialMs[0] * 0.001 * sampleRate, initialMs[1] * 0.001 * sampleRate);

    for (int side = 0; side < 2; ++side)
    {
        delayTimeMs[side] = initialMs[side];
        publishedDelayMs[side].store (initialMs[side], std::memory_order_relaxed);
    }

    delayMotion.prepare (sampleRate, { modulatedTargets[targetSpin], modulatedTargets[targetWow],
                                       modulatedTargets[targetFlutter], modulatedTargets[targetDrift],
                                       modulatedTargets[targetClockInstability] });

    // Toggles fade over 12 ms, the octave over 30 ms and the transport gate over 150 ms. The jumps
    // below set each ramp to its switch's present state, so playback does not begin with a fade.
    for (auto* ramp : { &freezeRamp, &pingPongRamp, &bucketBrigadeRamp, &repeatPitchRamp })
        ramp->steps = rampSteps (0.012);

    octaveRamp.steps = rampSteps (0.03);
    transportGate.steps = rampSteps (0.15);

    freezeRamp.jump (switchOn (mainParams.freeze) ? 1.0f : 0.0f);
    pingPongRamp.jump (switchOn (mainParams.pingPong) ? 1.0f : 0.0f);
    bucketBrigadeRamp.jump (switchOn (mainParams.bucketBrigade) ? 1.0f : 0.0f);
    // This uses the same 0.001 threshold as processBlock, so the ramp's first target matches where
    // it started.
    repeatPitchRamp.jump (std::abs (modulatedTargets[targetRepeatPitch]) >= 0.001f ? 1.0f : 0.0f);
    octaveRamp.jump (0.0f);
    transportGate.jump (1.0f);

    // A side gain takes 5 ms from 0 to 1: 240 samples at 48 kHz, a step of 1/240. The max keeps
    // the step at most 1.
    sideGainStep = (float) (1.0 / std::max (0.005 * sampleRate, 1.0));
    sideGain[0] = sideGain[1] = 1.0f;
    // With this false, the first processBlock passes its own values as the previous ones, so
    // nothing ramps from stale values.
    blockValuesValid = false;
    stopClearPending = false;
    panicClearPending = false;

    // Pending clears, panics, kills and mutes are dropped so a re-prepared engine starts audible.
    panicRequested.exchange (false);
    for (int side = 0; side < 2; ++side)
    {
        tailKilled[side].store (false);
        tailClearRequested[side].store (false);
    }
    inputMuted.store (false);
    outputMuted.store (false);

    hostTransport.resetPlayback();
    externalSources.inputEnvelope = 0.0f;
    externalSources.noteOnThisBlock = false;

    displayFeed.prepare (sampleRate);
    modulationSources.prepare (sampleRate);

    // Every stage sizes its memory and starts from rest.
    prepareStages (sampleRate);
    bucketBrigadeStage.prepare (sampleRate);
    repeatPitchStage.prepare (sampleRate);
}

// Called when a clear is requested, and after a stop or panic once both side gains have reached 0.
void TovraniAudioProcessor::clearDelayBuffers() noexcept
{
    delayLines.clear();
    repeatPitchStage.clear();
}

// processBlock calls this only after clearDelayBuffers, with both sides already silent.
void TovraniAudioProcessor::resetAfterPanic() noexcept
{
    delayMotion.resetJitter();
    resetStagesAfterPanic();
    bucketBrigadeStage.reset();
    repeatPitchStage.resetFilters();
}

// For each target the plain value is turned into a normalised one, the matrix offsets are applied
// to it, and the result is turned back into a plain value.
void TovraniAudioProcessor::updateModulatedTargets() noexcept
{
    // The one path from parameter to plain block value for every modulation target:
    // normalised value, matrix offsets, then the parameter's own range.
    std::array<float, numModulationTargets> values {};

    for (size_t t = 0; t < values.size(); ++t)
    {
        if (targetRawValues[t] != nullptr)
        {
            // A float parameter's normalised value (getValue) is a pure function of its plain value.
            const auto plain = targetRawValues[t]->load (std::memory_order_relaxed);

            // The negated equality also forces a recompute when either value is NaN, since NaN
            // never compares equal.
            if (! (plain == normalisedFrom[t]))
                normalisedValue[t] = targetParameters[t]->convertTo0to1 (plain);

            normalisedFrom[t] = plain;
            values[t] = normalisedValue[t];
        }
        else
        {
            // Targets without a raw value pointer read getValue every block; a target without a
            // parameter reads 0.
            values[t] = targetParameters[t] != nullptr ? targetParameters[t]->getValue() : 0.0f;
        }
    }

    const auto sync = (int) readParameter (mainParams.timingMode) != 0;

    // The matrix offsets then move through the division list rather than through milliseconds.
    if (sync)
    {
        // The Delay L/R lanes step through the divisions instead of the milliseconds.
        values[targetDelayL] = mainParams.syncDivL != nullptr ? mainParams.syncDivL->getValue() : 0.0f;
        values[targetDelayR] = mainParams.syncDivR != nullptr ? mainParams.syncDivR->getValue() : 0.0f;
    }

    applyModulationMatrix (values);

    // The conversion is a pure function of the normalised value, and most targets hold still
    // from block to block: an unchanged value keeps its last plain value.
    for (size_t t = 0; t < values.size(); ++t)
    {
        // A target without a parameter always yields 0.
        if (targetParameters[t] == nullptr)
            convertedPlain[t] = 0.0f;
        else if (! (values[t] == convertedNormalised[t]))
            convertedPlain[t] = targetParameters[t]->convertFrom0to1 (values[t]);

        convertedNormalised[t] = values[t];
        modulatedTargets[t] = convertedPlain[t];
    }

    // Indices 0 and 1 serve directly as the Delay L/R lanes, and the offset normalised value is
    // mapped back to a division and its length in milliseconds.
    if (sync)
    {
        for (int side = 0; side < 2; ++side)
        {
            const auto division = ModulationMatrix::syncDivisionFromNormalised (values[(size_t) side]);
            modulatedTargets[(size_t) side] = (float) syncDivisionMilliseconds (division);
        }
    }
}

// The shortest allowed delay depends on the bucket-brigade switch and its stage count. The targets
// published to the editor are the limited ones.
void TovraniAudioProcessor::updateDelayTimes() noexcept
{
    const auto bucketBrigade = readParameter (mainParams.bucketBrigade) > 0.5f;
    const auto minimum = DelayLines::minimumDelaySamples (bucketBrigade, (int) readParameter (mainParams.bbdStages),
                                                          currentSampleRate);
    double targets[2] {};

    for (int side = 0; side < 2; ++side)
    {
        // The published time is the one the engine really uses, after its limits.
        targets[side] = delayLines.targetDelaySamples (modulatedTargets[(size_t) side], minimum);
        // Samples to milliseconds: 24000 samples at 48 kHz is 500 ms.
        delayTimeMs[side] = targets[side] * 1000.0 / currentSampleRate;
        publishedDelayMs[side].store (delayTimeMs[side], std::memory_order_relaxed);
    }

    const auto slew = modulatedTargets[targetDelaySlew];
    const auto smooth = modulatedTargets[targetSmoothing];
    // Glide time is 0.002 s plus 0.35 * slew² and 0.15 * smooth². Slew 1 with smoothing 0 gives
    // 0.352 s.
    delayLines.setGlideSeconds (0.35 * slew * slew + 0.002 + 0.15 * smooth * smooth);
    // The exchange passes true once after a state restore and clears the flag, so only the next
    // block sees it.
    delayLines.setTargets (targets, (int) readParameter (mainParams.timeChangeMode), stateRestored.exchange (false));
}

// Levels, feedback, tone and the smear coefficient go through cache slots with their inputs. The
// level slots run from 0 to 3: input, output, limiter threshold and line limiter.
void TovraniAudioProcessor::computeBlockValues (BlockValues& v) noexcept
{
    const auto& m = modulatedTargets;
    auto& cache = blockValueCache;
    const auto toneMode = (int) readParameter (mainParams.toneMode);
    const auto gain = [&cache] (int slot, float decibels) { return cache.levelGain[slot].get (decibelsToGain, decibels); };

    // A mute forces 0 whatever the level.
    v.inputGain = inputMuted.load() ? 0.0f : gain (0, readParameter (mainParams.inputLevel));
    v.outputGain = outputMuted.load() ? 0.0f : gain (1, readParameter (mainParams.outputLevel));
    v.limiterThreshold = gain (2, readParameter (mainParams.limiterThreshold));
    // Each weight is 0 or 1; both are 1 in the Both mode.
    v.outputToneWeight = (toneMode == toneModeWetOutput || toneMode == toneModeBoth) ? 1.0f : 0.0f;
    v.feedbackToneWeight = (toneMode == toneModeFeedback || toneMode == toneModeBoth) ? 1.0f : 0.0f;

    // The falloff curve bends the feedback amount: positive raises it, negative lowers it.
    const auto bentFeedback = [] (float feedback, float falloff)
    {
        // The exponent is 2^-falloff. With falloff 1 it is 0.5, so feedback 0.64 becomes 0.8; with
        // falloff -1 it is 2, giving 0.41. Feedback is capped at 0.995.
        const auto exponent = std::exp2 (-std::clamp (falloff, -1.0f, 1.0f));
        return std::pow (std::clamp (feedback, 0.0f, 0.995f), exponent);
    };

    for (size_t side = 0; side < 2; ++side)
    {
        // The side is added to the L target, so each R target must follow its L target.
        v.mix[side] = m[targetMixL + side];
        v.feedback[side] = cache.feedback[side].get (bentFeedback, m[targetFeedbackL + side], m[targetFalloffCurve]);
        v.tone[side] = cache.tone[side].get (toneCoefficients, m[targetToneL + side], m[targetResonance], currentSampleRate);
    }

    v.crossfeed = m[targetCrossfeed];
    // A spread of -1 to 1 becomes a width of 0 to 2, with spread 0 leaving the width at 1.
    v.width = std::clamp (m[targetStereoSpread] + 1.0f, 0.0f, 2.0f);

    const auto smear = m[targetSmear];
    const auto smearCoefficient = [] (float amount, double sampleRate)
    {
        const auto r = std::max (sampleRate, 1000.0);
        // An amount from 0 to 1 lowers the corner from 18 kHz to 900 Hz, and a negative amount
        // stays at 18 kHz. The coefficient is exp(-2 pi fc / fs), with fc kept between 5 Hz and
        // 0.45 fs.
        const auto corner = amount < 0.0f ? 18000.0 : 18000.0 - 17100.0 * std::min ((double) amount, 1.0);
        return (float) std::exp (-2.0 * pi * (corner < 5.0 ? 5.0 : std::min (0.45 * r, corner)) / r);
    };
    // Amounts up to 0.001 count as off, though the coefficient is still computed.
    v.smearAmount = smear > 0.001f ? smear : 0.0f;
    v.smearCoefficient = cache.smearCoefficient.get (smearCoefficient, smear, currentSampleRate);

    v.diffusionAmount = std::clamp (readParameter (mainParams.diffusion), 0.0f, 1.0f);
    // Diffusion 0 to 1 maps the allpass gain from 0.45 to 0.70.
    v.diffusionGain = 0.45f + 0.25f * v.diffusionAmount;

    // Unlike the other levels, a missing line-limiter setting falls back to a safe -6 dB
    // rather than to a limiter that never acts.
    v.bbdLimiterGain = gain (3, mainParams.bbdLimiter != nullptr ? std::min (readParameter (mainParams.bbdLimiter), -0.3f)
                                                                 : -6.0f);
    // The user's line-limiter value is capped at -0.3 dB.
    v.compander = std::clamp (readParameter (mainParams.bbdCompander), 0.0f, 1.0f);
}

// Per block, input samples are sanitised first, then requests, MIDI, transport and modulation are
// taken. Clears run next, then block values and ramp targets are set, and finally the samples are
// rendered.
void TovraniAudioProcessor::processBlock (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi)
{
    const juce::ScopedNoDenormals noDenormals;
    const auto numSamples = buffer.getNumSamples();

    // With fewer than two channels, unprepared lines or an empty block, the buffer passes through
    // untouched.
    if (buffer.getNumChannels() < 2 || ! delayLines.isPrepared() || numSamples <= 0)
        return;

    // A non-finite host sample enters the engine as silence, and a finite one is kept within
    // +-65536 (96 dB above full scale): far beyond any real signal, yet small enough that no
    // gain or sum inside the loop can overflow to infinity (and from there to NaN).
    constexpr float maximumInput = 65536.0f;

    for (int channel = 0; channel < 2; ++channel)
    {
        auto* samples = buffer.getWritePointer (channel);

        // Counted first without a store, so the common case runs as one vector loop.
        int outside = 0;

        // NaN fails the comparison and counts as outside, so it reaches the repair loop.
        for (int i = 0; i < numSamples; ++i)
            outside += std::abs (samples[i]) <= maximumInput ? 0 : 1;

        if (outside == 0)
            continue;

        for (int i = 0; i < numSamples; ++i)
            if (! (std::abs (samples[i]) <= maximumInput))
                samples[i] = std::isfinite (samples[i]) ? std::copysign (maximumInput, samples[i]) : 0.0f;
    }

    // The exchange takes each request once, even if several arrive between blocks.
    if (delayClearRequested.exchange (false))
        clearDelayBuffers();

    externalSources.readMidi (midi);

    // The tempo is only published when the update reports a change.
    if (hostTransport.update (getPlayHead(), numSamples, currentSampleRate))
        publishedBpm.store (hostTransport.bpm);

    // The input envelope reads the host input before any gain.
    modulationSources.processBlock (buffer, hostTransport, externalSources, numSamples);
    updateModulatedTargets();

    // A stop edge with a valid position arms a clear. It waits until renderSamples has faded both
    // sides to 0, which takes a later block.
    if (hostTransport.positionValid && ! hostTransport.isPlaying && hostTransport.wasPlaying)
        stopClearPending = true;

    // A transport restart revives tails killed on either side.
    if (hostTransport.restarted)
        for (auto& flag : tailKilled)
            flag.store (false);

    // This reads the gains as the previous block left them.
    const auto bothSidesSilent = sideGain[0] <= 0.0f && sideGain[1] <= 0.0f;

    if (stopClearPending && bothSidesSilent)
    {
        clearDelayBuffers();
        stopClearPending = false;
    }

    if (panicRequested.exchange (false))
        panicClearPending = true;

    // A panic waits for silence the same way as a stop, then also resets the stages.
    if (panicClearPending && bothSidesSilent)
    {
        clearDelayBuffers();
        resetAfterPanic();
        panicClearPending = false;
    }

    for (int side = 0; side < 2; ++side)
    {
        // A side's tail clear waits for that side's gain to reach 0; the request stays set until
        // it does.
        if (sideGain[side] <= 0.0f && tailClearRequested[side].exchange (false))
        {
            delayLines.clearSide (side);
            repeatPitchStage.clearSide (side);
        }
    }

    // This must follow updateModulatedTargets, since every step from here reads modulatedTargets.
    updateDelayTimes();

    BlockValues current;
    computeBlockValues (current);
    updateStageSettings();
    updateBucketBrigadeAndPitchSettings();

    const auto switchOn = [this] (ParamValue parameter) { return readParameter (parameter) > 0.5f; };
    const auto repeatPitchOn = std::abs (modulatedTargets[targetRepeatPitch]) >= 0.001f;
    freezeRamp.setTarget (switchOn (mainParams.freeze) ? 1.0f : 0.0f);
    pingPongRamp.setTarget (switchOn (mainParams.pingPong) ? 1.0f : 0.0f);
    bucketBrigadeRamp.setTarget (switchOn (mainParams.bucketBrigade) ? 1.0f : 0.0f);
    repeatPitchRamp.setTarget (repeatPitchOn ? 1.0f : 0.0f);
    // The octave ramp only rises when the bucket brigade and repeat pitch are both on.
    octaveRamp.setTarget (switchOn (mainParams.bucketBrigade) && repeatPitchOn ? 1.0f : 0.0f);
    // Without valid position information, the gate stays open.
    transportGate.setTarget (hostTransport.positionValid && ! hostTransport.isPlaying ? 0.0f : 1.0f);

    delayMotion.setTargets ({ modulatedTargets[targetSpin], modulatedTargets[targetWow], modulatedTargets[targetFlutter],
                              modulatedTargets[targetDrift], modulatedTargets[targetClockInstability] });

    // renderSamples ramps from the previous block's values to these; the first block after prepare
    // ramps from itself, so nothing moves.
    const auto previous = blockValuesValid ? blockValues : current;
    blockValues = current;
    blockValuesValid = true;

    renderSamples (buffer, numSamples, previous);
}
