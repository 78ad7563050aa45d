#pragma once

#include "processor/PluginProcessor.h"

#include <ostream>

// The offline renderer: runs the engine over a WAV file or a generated test signal and
// writes the result as a WAV file, optionally timing processBlock alone. The command-line
// program and the golden-render test share it.
namespace offline
{
struct RenderOptions
{
    juce::File input;              // a WAV file, or none for a generated signal
    juce::String signal = "bursts"; // impulse, sine, noise or bursts
    double seconds = 4.0;          // length of a generated signal
    juce::File output;             // the rendered WAV file (32-bit float)
    juce::File state;              // a saved state block, loaded before the assignments
    juce::String scenario;         // "defaults" or "everything-on", before the assignments
    juce::StringArray assignments; // id=value, plain parameter values
    int blockSize = 512;
    double sampleRate = 0.0;       // 0: the input file's rate, or 48 kHz for a signal
    bool time = false;             // print ns per stereo frame of processBlock alone
};

// Reads the command line (without the program name). False with a message on error.
bool parseArguments (const juce::StringArray& arguments, RenderOptions& options, juce::String& error);

// A deterministic stereo test signal; empty with a message for an unknown name.
juce::AudioBuffer<float> makeTestSignal (const juce::String& name, double sampleRate, double seconds,
                                         juce::String& error);

// State block, scenario, then the id=value assignments (checked against each parameter's
// range). False with a message on the first thing that cannot be applied.
bool configure (TovraniAudioProcessor& processor, const RenderOptions& options, juce::String& error);

// Processes count samples from start in place, in blocks, without preparing. Returns the
// time spent inside processBlock in nanoseconds.
double process (TovraniAudioProcessor& processor, juce::AudioBuffer<float>& buffer, int start, int count, int blockSize);

// Prepares the processor and processes the buffer in place, block by block. Returns the
// time spent inside processBlock in nanoseconds.
double render (TovraniAudioProcessor& processor, juce::AudioBuffer<float>& buffer, double sampleRate, int blockSize);

// The whole program: 0 on success, 1 on a usage error, 2 on a file error.
int run (const juce::StringArray& arguments, std::ostream& out, std::ostream& err);

extern const char* const usage;
} // namespace offline
