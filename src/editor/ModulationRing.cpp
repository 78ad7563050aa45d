/*
 * Stores a knob's modulation assignment and offset as component properties and repaints only when
 * the assignment flips or the offset moves by more than 0.002.
 */
#include "editor/ModulationRing.h"

#include <cmath>

bool updateModulationRing (juce::Slider& slider, bool assigned, float offset)
{
    // A smaller drift is invisible on the ring and would only cost repaints.
    constexpr float repaintStep = 0.002f;

    auto& properties = slider.getProperties();
    const bool storedAssigned = (bool) properties.getWithDefault ("caldModAssigned", false);
    const auto storedDelta = (float) (double) properties.getWithDefault ("caldModDelta", 0.0);

    // Example: a stored 0.1000 and a new 0.1015 differ by 0.0015, so nothing is written or
    // repainted.
    if (assigned == storedAssigned && std::abs (offset - storedDelta) <= repaintStep)
        return false;

    properties.set ("caldModAssigned", assigned);
    properties.set ("caldModDelta", (double) offset);
    slider.repaint();
    return true;
}
