// Feeds arbitrary bytes to the processor's state reader: whatever a host or a preset file
// hands over must be either restored or ignored, never crash or leave non-finite values.
#include "processor/PluginProcessor.h"

#include <cmath>
#include <cstdint>
#include <cstdlib>

namespace
{
struct FuzzContext
{
    juce::ScopedJuceInitialiser_GUI juce;
    TovraniAudioProcessor processor;
};

FuzzContext& context()
{
    static auto* instance = new FuzzContext();
    return *instance;
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput (const std::uint8_t* data, std::size_t size);

extern "C" int LLVMFuzzerTestOneInput (const std::uint8_t* data, std::size_t size)
{
    auto& processor = context().processor;
    processor.setStateInformation (data, (int) size);

    for (auto* parameter : processor.getParameters())
        if (! std::isfinite (parameter->getValue()))
            std::abort();

    juce::MemoryBlock saved;
    processor.getStateInformation (saved);
    return 0;
}
