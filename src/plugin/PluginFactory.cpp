#include "processor/PluginProcessor.h"

// The one entry point through which the framework's wrappers create the plugin.
juce::AudioProcessor* JUCE_CALLTYPE createPluginFilter()
{
    return new TovraniAudioProcessor();
}
