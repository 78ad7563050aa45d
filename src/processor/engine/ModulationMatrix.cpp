/*
 * Moves targets on the normalised scale by the enabled lanes, reading lane and link parameters and
 * the published source values on every call. readLane checks a lane and turns its 1-based source
 * and destination choices into 0-based indices; apply and fillIndicators both walk the lanes in
 * order through it and mirror each offset onto the linked left/right partner that
 * linkedCounterpart finds. apply limits a target after each lane, while fillIndicators sums raw
 * offsets and limits them only at the end.
 */
#include "processor/engine/ModulationMatrix.h"

#include "processor/engine/ModulationBlock.h"

ModulationMatrix::ModulationMatrix (const std::array<ModLaneParamPointers, numModLanes>& laneParams,
                                    const MainParamPointers& mainParams, const SourceValues& sourceValues) noexcept
    : lanes (laneParams), main (mainParams), sources (sourceValues)
{
}

bool ModulationMatrix::readLane (int lane, Lane& result) const noexcept
{
    const auto& p = lanes[(size_t) lane];

    // A disabled lane, or one without a destination parameter, adds nothing.
    if (! modulation::loadSwitch (p.enabled) || p.destination == nullptr)
        return false;

    const auto source = modulation::loadInt (p.source);
    // A destination choice of 0 gives -1 and, like a source choice of 0, is rejected below.
    const auto target = modulation::loadInt (p.destination) - 1;

    if (source < 1 || source > numModulationSources || target < 0 || target >= numModulationTargets)
        return false;

    result.source = source - 1;
    result.target = target;
    result.depth = modulation::load (p.depth);
    return true;
}

void ModulationMatrix::apply (TargetValues& values) const noexcept
{
    for (int lane = 0; lane < numModLanes; ++lane)
    {
        Lane l;

        if (! readLane (lane, l))
            continue;

        // Full depth moves a target by half its normalised range.
        const auto d = l.depth * 0.01f * sources[l.source].load() * 0.5f;
        // Depth 100 and source 0.8 give d = 100 x 0.01 x 0.8 x 0.5 = 0.4; a target at 0.7 ends at
        // 1.0, and the clipped 0.1 is not carried to later lanes.
        values[(size_t) l.target] = juce::jlimit (0.0f, 1.0f, values[(size_t) l.target] + d);

        // With the link on, the same offset moves the other side, limited on its own.
        const auto partner = linkedCounterpart (l.target);

        if (partner >= 0)
            values[(size_t) partner] = juce::jlimit (0.0f, 1.0f, values[(size_t) partner] + d);
    }
}

int ModulationMatrix::linkedCounterpart (int target) const noexcept
{
    const auto pair = [target] (ParamValue link, int left) -> int
    {
        if (! modulation::loadSwitch (link))
            return -1;

        // Called with the left member of the pair; the code takes the right member as the left
        // index plus one.
        return target == left ? left + 1 : left;
    };

    switch (target)
    {
        case targetDelayL:    case targetDelayR:    return pair (main.linkTime, targetDelayL);
        case targetFeedbackL: case targetFeedbackR: return pair (main.linkFeedback, targetFeedbackL);
        case targetToneL:     case targetToneR:     return pair (main.linkTone, targetToneL);
        case targetMixL:      case targetMixR:      return pair (main.linkMix, targetMixL);
        default:                                    return -1;
    }
}

void ModulationMatrix::fillIndicators (ModulationIndicatorSnapshot& snapshot) const noexcept
{
    snapshot.offsets.fill (0.0f);
    snapshot.assigned.fill (false);

    for (int lane = 0; lane < numModLanes; ++lane)
    {
        Lane l;

        if (! readLane (lane, l))
            continue;

        // The same offset as apply, but summed without limiting, so the indicator shows the total
        // drive even where apply clips.
        const auto off = l.depth * sources[l.source].load() * 0.01f * 0.5f;
        snapshot.assigned[(size_t) l.target] = true;
        snapshot.offsets[(size_t) l.target] += off;

        const auto partner = linkedCounterpart (l.target);

        // A partner equal to the target is skipped so the offset is not counted twice.
        if (partner >= 0 && partner != l.target)
        {
            snapshot.assigned[(size_t) partner] = true;
            snapshot.offsets[(size_t) partner] += off;
        }
    }

    // Limited only after every lane has added.
    for (auto& offset : snapshot.offsets)
        offset = juce::jlimit (-1.0f, 1.0f, offset);
}

int ModulationMatrix::syncDivisionFromNormalised (float normalised) noexcept
{
    // NaN or infinity counts as 0 before scaling.
    const auto scaled = juce::jlimit (0.0f, 1.0f, std::isfinite (normalised) ? normalised : 0.0f)
                        * (float) (numSyncDivisions - 1);
    const auto below = std::floor (scaled);
    const auto fraction = scaled - below;
    auto division = (int) below;

    // Ties go to the even division: 8.5 stays 8, 9.5 becomes 10.
    if (fraction > 0.5f || (fraction == 0.5f && (division % 2) != 0))
        ++division;

    return juce::jlimit (0, numSyncDivisions - 1, division);
}
