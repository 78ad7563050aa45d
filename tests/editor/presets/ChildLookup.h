#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

// The first direct child of a type (and matching a test, if given), or nullptr.
template <typename ComponentType>
ComponentType* findChild (juce::Component& parent, const std::function<bool (ComponentType&)>& matches = {})
{
    for (auto* child : parent.getChildren())
        if (auto* c = dynamic_cast<ComponentType*> (child); c != nullptr && (! matches || matches (*c)))
            return c;

    return nullptr;
}
