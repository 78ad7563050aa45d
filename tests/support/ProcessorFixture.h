#pragma once

#include "processor/PluginProcessor.h"

#include <memory>

// The processor holds a few megabytes of display rings: tests keep it on the heap.
inline std::unique_ptr<TovraniAudioProcessor> makeProcessor()
{
    return std::make_unique<TovraniAudioProcessor>();
}

inline float plainValue (TovraniAudioProcessor& processor, const juce::String& id)
{
    return processor.apvts.getRawParameterValue (id)->load();
}
