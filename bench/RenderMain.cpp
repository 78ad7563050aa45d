// tovrani_render: the engine over a WAV file or a generated signal, offline.

#include "OfflineRenderer.h"

#include <iostream>

int main (int argc, char** argv)
{
    // The parameter tree and its timers expect JUCE's message machinery.
    const juce::ScopedJuceInitialiser_GUI juceInitialiser;

    juce::StringArray arguments;

    for (int i = 1; i < argc; ++i)
        arguments.add (juce::String::fromUTF8 (argv[i]));

    return offline::run (arguments, std::cout, std::cerr);
}
