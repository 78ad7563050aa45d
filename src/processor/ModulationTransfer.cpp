/*
 * Copies or swaps the settings of one editable modulation source onto another as one named undo
 * step. Source numbers fall into three kinds (LFO, wander, sequencer), split at sourceWander1 and
 * sourceSeq1, and each kind builds its parameter IDs from its own ID helper and suffix list.
 * Between sources of the same kind every transferable parameter moves by normalised value. Across
 * kinds only timing moves: it is gathered into SourceTiming in shared terms, and divisions are
 * matched by their length in beats in each kind's table.
 */
#include "processor/PluginProcessor.h"

#include <optional>

namespace
{
enum class SourceKind { lfo, wander, seq };

SourceKind kindOf (int source) noexcept
{
    // Relies on LFOs coming first, then wanders, then sequencers; anything at or above sourceSeq1
    // counts as a sequencer.
    return source < sourceWander1 ? SourceKind::lfo : source < sourceSeq1 ? SourceKind::wander : SourceKind::seq;
}

int indexInKind (int source) noexcept
{
    switch (kindOf (source))
    {
        case SourceKind::lfo:    return source - sourceLfo1;
        case SourceKind::wander: return source - sourceWander1;
        case SourceKind::seq:    return source - sourceSeq1;
    }

    return 0;
}

juce::String sourceParameterID (int source, const juce::String& suffix)
{
    const auto index = indexInKind (source);

    switch (kindOf (source))
    {
        case SourceKind::lfo:    return TovraniAudioProcessor::lfoID (index, suffix);
        case SourceKind::wander: return TovraniAudioProcessor::wanderID (index, suffix);
        case SourceKind::seq:    return TovraniAudioProcessor::seqID (index, suffix);
    }

    return {};
}

// Every parameter of a kind that a same-kind copy or swap carries over. A sequencer's
// AutoRandom switch stays with its sequencer.
juce::StringArray transferableSuffixes (SourceKind kind)
{
    juce::StringArray suffixes;

    switch (kind)
    {
        case SourceKind::lfo:
            for (const auto* suffix : lfoParamSuffixes)
                suffixes.add (suffix);
            break;

        case SourceKind::wander:
            for (const auto* suffix : wanderParamSuffixes)
                suffixes.add (suffix);
            break;

        case SourceKind::seq:
            for (const auto* suffix : seqParamSuffixes)
                suffixes.add (suffix);

            // Step suffixes are zero-padded to two digits, e.g. step 3 gives "Step03", the same
            // form cacheParameterPointers reads.
            for (int step = 1; step <= numSequencerSteps; ++step)
                suffixes.add ("Step" + juce::String (step).paddedLeft ('0', 2));
            break;
    }

    return suffixes;
}

// Wraps a single write in a gesture, so the host sees it as one complete user edit.
void setNormalisedWithGesture (juce::RangedAudioParameter& parameter, float normalised)
{
    parameter.beginChangeGesture();
    parameter.setValueNotifyingHost (normalised);
    parameter.endChangeGesture();
}

// The timing of a source in the terms all three kinds share; an item the kind lacks is empty.
struct SourceTiming
{
    float sync = 0.0f;
    std::optional<float> rate;
    // Length of one division in beats, the measure used to match divisions across the kinds'
    // different tables.
    double beats = 0.0;
    // 1 means unipolar; sequencers store the opposite sense as Bipolar.
    float unipolar = 0.0f;
    float retrigger = 0.0f;
    std::optional<float> playSync;
    std::optional<float> offset;
};

template <size_t size>
double beatsOfDivision (const std::array<double, size>& table, float division)
{
    // Rounds the stored division to the nearest index and clamps it into the table, e.g. 2.6 reads
    // entry 3, and a value past the end reads the last entry.
    return table[(size_t) juce::jlimit (0, (int) size - 1, juce::roundToInt (division))];
}

// The first entry of a table whose length matches, or -1.
template <size_t size>
int divisionWithBeats (const std::array<double, size>& table, double beats)
{
    // A tiny tolerance absorbs rounding in the double beat lengths; when no entry matches, the
    // caller leaves the target's division as it was.
    for (size_t i = 0; i < size; ++i)
        if (std::abs (table[i] - beats) < 1.0e-9)
            return (int) i;

    return -1;
}
} // namespace

void TovraniAudioProcessor::transferModulationSource (int from, int to, bool swap)
{
    // An out-of-range or identical pair returns before any transaction opens, so nothing lands in
    // the undo history.
    if (from < 0 || from >= numEditableSources || to < 0 || to >= numEditableSources || from == to)
        return;

    // Changes still waiting in the tree belong to the step before this one.
    apvts.copyState();

    const auto fromName = sourceDisplayName (from);
    const auto toName = sourceDisplayName (to);
    const auto fromKind = kindOf (from);
    const auto toKind = kindOf (to);

    if (fromKind == toKind)
    {
        undoManager.beginNewTransaction (swap ? "Swap " + fromName + " and " + toName
                                              : "Copy " + fromName + " to " + toName);

        for (const auto& suffix : transferableSuffixes (fromKind))
        {
            auto* source = apvts.getParameter (sourceParameterID (from, suffix));
            auto* target = apvts.getParameter (sourceParameterID (to, suffix));

            if (source == nullptr || target == nullptr)
                continue;

            // Both values are read before either write, so a swap exchanges them instead of
            // copying a onto both.
            const auto a = source->getValue();
            const auto b = target->getValue();
            setNormalisedWithGesture (*target, a);

            if (swap)
                setNormalisedWithGesture (*source, b);
        }

        // Flushes the new values into the tree while this transaction is current, so they are part
        // of this step.
        apvts.copyState();
        return;
    }

    undoManager.beginNewTransaction ("Copy " + fromName + " timing to " + toName);

    // Reads plain values; a parameter this kind lacks reads as 0.
    const auto plain = [this, from] (const char* suffix)
    {
        const auto* value = apvts.getRawParameterValue (sourceParameterID (from, suffix));
        return value != nullptr ? value->load() : 0.0f;
    };

    SourceTiming timing;

    if (fromKind == SourceKind::seq)
    {
        // A sequencer always runs in time with the host, and has no rate or offset.
        timing.sync = 1.0f;
        timing.beats = beatsOfDivision (seqStepBeats, plain ("Division"));
        // Sequencer polarity is stored as Bipolar, so it is inverted: Bipolar above 0.5 gives
        // unipolar 0.
        timing.unipolar = plain ("Bipolar") > 0.5f ? 0.0f : 1.0f;
        timing.playSync = plain ("PlaySync");
    }
    else
    {
        timing.sync = plain ("Sync");
        timing.rate = plain ("Rate");
        // LFOs and wanders keep divisions in different tables, so each is turned into beats
        // through its own.
        timing.beats = fromKind == SourceKind::lfo ? beatsOfDivision (lfoDivisionBeats, plain ("Division"))
                                                   : beatsOfDivision (wanderPeriodBeats, plain ("Division"));
        timing.unipolar = plain ("Unipolar");
        timing.offset = plain ("Offset");

        // Among the free-running kinds only LFOs have PlaySync, so a wander leaves playSync empty.
        if (fromKind == SourceKind::lfo)
            timing.playSync = plain ("PlaySync");
    }

    timing.retrigger = plain ("Retrigger");

    const auto set = [this, to] (const char* suffix, float value)
    {
        setParameterPlain (sourceParameterID (to, suffix), value);
    };

    if (toKind == SourceKind::seq)
    {
        // A sequencer has no free rate, so a free-running source leaves its division alone; a
        // synced source sets the sequencer division whose step length equals the source's beats,
        // when one exists.
        if (timing.sync >= 0.5f)
            if (const auto division = divisionWithBeats (seqStepBeats, timing.beats); division >= 0)
                set ("Division", (float) division);

        set ("Bipolar", timing.unipolar >= 0.5f ? 0.0f : 1.0f);
        set ("Retrigger", timing.retrigger);

        if (timing.playSync)
            set ("PlaySync", *timing.playSync);
    }
    else
    {
        // Sync is written as it stands, so a sequencer source (sync 1) switches the target to host
        // sync.
        set ("Sync", timing.sync);

        // Rate and offset are only written when the source has them; from a sequencer the target
        // keeps its own.
        if (timing.rate)
            set ("Rate", *timing.rate);

        // The division is matched even when sync is off, so the target keeps the source's synced
        // length for when sync is switched on.
        const auto division = toKind == SourceKind::lfo ? divisionWithBeats (lfoDivisionBeats, timing.beats)
                                                        : divisionWithBeats (wanderPeriodBeats, timing.beats);
        if (division >= 0)
            set ("Division", (float) division);

        set ("Unipolar", timing.unipolar);
        set ("Retrigger", timing.retrigger);

        if (toKind == SourceKind::lfo && timing.playSync)
            set ("PlaySync", *timing.playSync);

        if (timing.offset)
            set ("Offset", *timing.offset);
    }

    apvts.copyState();
}
