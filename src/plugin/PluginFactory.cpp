#include "plugin/QuitSignals.h"
#include "processor/PluginProcessor.h"

// The one entry point through which the framework's wrappers create the plugin.
juce::AudioProcessor* JUCE_CALLTYPE createPluginFilter()
{
    // The standalone wrapper creates the plugin on its message thread as the app starts.
    watchQuitSignals();
    return new TovraniAudioProcessor();
}
