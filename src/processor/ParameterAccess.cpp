/*
 * Builds parameter IDs, caches pointers to the processor's parameters and writes single parameter
 * values. Family IDs join a prefix, a one-based index and a suffix; cacheParameterPointers looks
 * every ID up once in the value-tree state so later reads need no string lookups, which only works
 * after the parameters exist. setParameterPlain is the single-value writer used by the transfer
 * code: it checks, converts and clamps the value and skips writes that would change nothing.
 * syncDivisionMilliseconds turns a sync division into milliseconds from the last published tempo.
 */
#include "processor/PluginProcessor.h"

// Entry i is the parameter ID of modulation target i; more IDs than numModulationTargets fail to
// compile, while fewer leave trailing null pointers.
const std::array<const char*, numModulationTargets> TovraniAudioProcessor::targetIDs {
    "delayL", "delayR", "feedbackL", "feedbackR", "toneL", "toneR", "mixL", "mixR",
    "delaySlew", "smoothing", "stereoSpread", "crossfeed", "smear", "bbdAge", "clockRate",
    "clockInstability", "bucketLoss", "noise", "saturation", "resonance", "repeatPitch",
    "pitchWindow", "pitchWindowMs", "spin", "wow", "flutter", "drift", "fadeIn", "fadeOut",
    "duck", "falloffCurve"
};

namespace
{
juce::String familyID (const char* prefix, int index, const juce::String& suffix)
{
    // The index is zero-based on input and one-based in the ID, e.g. lfoID (0, "Rate") gives
    // "lfo1Rate".
    return juce::String (prefix) + juce::String (index + 1) + suffix;
}
} // namespace

juce::String TovraniAudioProcessor::lfoID (int index, const juce::String& suffix)    { return familyID ("lfo", index, suffix); }
juce::String TovraniAudioProcessor::wanderID (int index, const juce::String& suffix) { return familyID ("wander", index, suffix); }
juce::String TovraniAudioProcessor::seqID (int index, const juce::String& suffix)    { return familyID ("seq", index, suffix); }
juce::String TovraniAudioProcessor::modID (int index, const juce::String& suffix)    { return familyID ("mod", index, suffix); }

juce::String TovraniAudioProcessor::sourceDisplayName (int source)
{
    // Clamps the source into the editable range and skips entry 0 of modSourceChoices, e.g. source
    // 0 reads entry 1 and any source past the end reads the last editable name.
    return modSourceChoices[(size_t) juce::jlimit (0, numEditableSources - 1, source) + 1];
}

double TovraniAudioProcessor::syncDivisionMilliseconds (int division) const
{
    const auto bpm = publishedBpm.load();
    // Tempos below 20 BPM fall back to 3000 ms per beat and tempos above 400 are capped, e.g. 120
    // BPM gives 500 ms per beat, multiplied by the clamped division's beat count.
    const auto msPerBeat = bpm < 20.0 ? 3000.0 : 60000.0 / juce::jmin (bpm, 400.0);
    return msPerBeat * syncDivisionBeats[(size_t) juce::jlimit (0, numSyncDivisions - 1, division)];
}

void TovraniAudioProcessor::cacheParameterPointers()
{
    // An ID with no parameter yields a null pointer, which is stored in the cache as it is.
    const auto value = [this] (const juce::String& id) { return apvts.getRawParameterValue (id); };

    auto& m = mainParams;
    m.timingMode = value ("timingMode");
    m.bypassL = value ("bypassL");
    m.bypassR = value ("bypassR");
    m.linkTime = value ("linkTime");
    m.linkFeedback = value ("linkFeedback");
    m.linkTone = value ("linkTone");
    m.linkMix = value ("linkMix");
    m.bucketBrigade = value ("bucketBrigade");
    m.freeze = value ("freeze");
    m.pingPong = value ("pingPong");
    m.bbdStages = value ("bbdStages");
    m.toneMode = value ("toneMode");
    m.pitchWindowMode = value ("pitchWindowMode");
    m.gateEnabled = value ("gateEnabled");
    m.gateMode = value ("gateMode");
    m.gateRepeats = value ("gateRepeats");
    m.gateTime = value ("gateTime");
    m.gateHold = value ("gateHold");
    m.gateRelease = value ("gateRelease");
    m.timeChangeMode = value ("timeChangeMode");
    m.inputLevel = value ("inputLevel");
    m.outputLevel = value ("outputLevel");
    m.limiterThreshold = value ("limiterThreshold");
    m.diffusion = value ("diffusion");
    m.bbdCompander = value ("bbdCompander");
    m.bbdLimiter = value ("bbdLimiter");
    // The sync divisions are cached as parameter objects, not raw values like the rest.
    m.syncDivL = apvts.getParameter ("syncDivL");
    m.syncDivR = apvts.getParameter ("syncDivR");

    for (int i = 0; i < numLfos; ++i)
    {
        const auto id = [i] (const char* suffix) { return lfoID (i, suffix); };
        auto& p = lfoParams[(size_t) i];
        p.wave = value (id ("Wave"));
        p.rate = value (id ("Rate"));
        p.sync = value (id ("Sync"));
        p.division = value (id ("Division"));
        p.playSync = value (id ("PlaySync"));
        p.phase = value (id ("Phase"));
        p.unipolar = value (id ("Unipolar"));
        p.retrigger = value (id ("Retrigger"));
        p.fade = value (id ("Fade"));
        p.offset = value (id ("Offset"));
        p.smoothRandom = value (id ("SmoothRandom"));
    }

    for (int i = 0; i < numWanders; ++i)
    {
        const auto id = [i] (const char* suffix) { return wanderID (i, suffix); };
        auto& p = wanderParams[(size_t) i];
        p.rate = value (id ("Rate"));
        p.sync = value (id ("Sync"));
        p.division = value (id ("Division"));
        p.feel = value (id ("Feel"));
        p.smooth = value (id ("Smooth"));
        p.range = value (id ("Range"));
        p.unipolar = value (id ("Unipolar"));
        p.retrigger = value (id ("Retrigger"));
        p.offset = value (id ("Offset"));
    }

    for (int i = 0; i < numSequencers; ++i)
    {
        // Takes a String rather than a C string because the step suffixes are built at run time.
        const auto id = [i] (const juce::String& suffix) { return seqID (i, suffix); };
        auto& p = seqParams[(size_t) i];
        p.division = value (id ("Division"));
        p.bipolar = value (id ("Bipolar"));
        p.retrigger = value (id ("Retrigger"));
        p.playSync = value (id ("PlaySync"));
        p.slew = value (id ("Slew"));
        p.autoRandom = value (id ("AutoRandom"));

        // Step IDs use the same zero-padded form as the transfer code, e.g. "seq1Step01".
        for (int k = 0; k < numSequencerSteps; ++k)
            p.steps[k] = value (id ("Step" + juce::String (k + 1).paddedLeft ('0', 2)));
    }

    for (int i = 0; i < numModLanes; ++i)
    {
        const auto id = [i] (const char* suffix) { return modID (i, suffix); };
        auto& p = modLaneParams[(size_t) i];
        p.enabled = value (id ("Enabled"));
        p.source = value (id ("Source"));
        p.destination = value (id ("Destination"));
        p.depth = value (id ("Depth"));
    }
}

void TovraniAudioProcessor::setParameterPlain (const juce::String& parameterID, float plainValue)
{
    // NaN or infinite input is dropped before conversion, and an unknown ID is ignored.
    if (! std::isfinite (plainValue))
        return;

    auto* parameter = apvts.getParameter (parameterID);

    if (parameter == nullptr)
        return;

    // Out-of-range plain values are clamped after normalising, e.g. any value beyond the range's
    // top writes 1.
    const auto normalised = juce::jlimit (0.0f, 1.0f, parameter->convertTo0to1 (plainValue));

    // Setting the value a parameter already holds must not open a gesture: it would
    // notify the host and land an empty step in the current undo transaction.
    if (std::abs (parameter->getValue() - normalised) <= 1.0e-7f)
        return;

    // One gesture per write, so the host sees it as a single complete edit.
    parameter->beginChangeGesture();
    parameter->setValueNotifyingHost (normalised);
    parameter->endChangeGesture();
}
