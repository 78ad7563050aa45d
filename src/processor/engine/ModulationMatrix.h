#pragma once

#include <juce_core/juce_core.h>

#include "processor/ParameterPointers.h"
#include "processor/ParameterTables.h"

#include <array>

// What the editor draws around a modulated control: the summed normalised offset per
// target (limited to -1..1) and whether any enabled lane drives it, directly or through its
// linked partner. Indexed by ModulationTarget.
struct ModulationIndicatorSnapshot
{
    std::array<float, numModulationTargets> offsets {};
    std::array<bool, numModulationTargets> assigned {};
};

// The sixteen lanes that move the 31 targets on the normalised scale. It holds no state of
// its own: every call reads the lane and link parameters and the published source values.
class ModulationMatrix
{
public:
    using SourceValues = std::atomic<float>[numModulationSources];
    using TargetValues = std::array<float, numModulationTargets>;

    ModulationMatrix (const std::array<ModLaneParamPointers, numModLanes>& laneParams,
                      const MainParamPointers& mainParams, const SourceValues& sourceValues) noexcept;

    // Adds the offset of every enabled lane, in lane order, to its target and to the
    // target's linked partner, limiting each result to 0..1 before the next lane adds.
    void apply (TargetValues& values) const noexcept;

    // The other side of a left/right pair whose link switch is on, else -1.
    int linkedCounterpart (int target) const noexcept;

    // Fills the snapshot from the current lanes and source values.
    void fillIndicators (ModulationIndicatorSnapshot& snapshot) const noexcept;

    // The sync division a modulated normalised value selects: clamp(v, 0, 1) x 17 rounded to
    // the nearest division, halves to the even one.
    static int syncDivisionFromNormalised (float normalised) noexcept;

private:
    struct Lane
    {
        int source = 0; // ModulationSource
        int target = 0; // ModulationTarget
        float depth = 0.0f;
    };

    bool readLane (int lane, Lane& result) const noexcept;

    const std::array<ModLaneParamPointers, numModLanes>& lanes;
    const MainParamPointers& main;
    const SourceValues& sources;

    JUCE_DECLARE_NON_COPYABLE (ModulationMatrix)
};
