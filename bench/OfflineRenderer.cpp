/*
 * Runs the processor offline over a whole signal. run turns the arguments into RenderOptions,
 * takes audio from a WAV file (its own rate) or from a generated test signal, and sets up a fresh
 * processor: saved state first, then the scenario, then each id=value in the order given. render
 * then processes the buffer in place in blocks, timing only processBlock, and writeWav stores the
 * result. Each step reports failure through a shared error string. run's exit code is 0 on
 * success, 2 for file reads and writes, and 1 for other errors.
 */
#include "OfflineRenderer.h"

#include "support/EngineScenarios.h"

#include <juce_audio_formats/juce_audio_formats.h>

#include <charconv>
#include <chrono>
#include <cmath>
#include <filesystem>
#include <memory>

namespace offline
{
// Goes to err when there are no arguments and to out for --help. It is also appended after each
// argument error.
const char* const usage =
    "usage: tovrani_render [options] [id=value ...]\n"
    "  --in FILE.wav        input file (mono is used on both sides)\n"
    "  --signal NAME        generated input instead: impulse, sine, noise or bursts (default)\n"
    "  --seconds S          length of a generated signal (default 4)\n"
    "  --out FILE.wav       output file, 32-bit float stereo (never the input)\n"
    "  --state FILE         a saved state block, applied before the id=value settings\n"
    "  --scenario NAME      defaults or everything-on, applied before the id=value settings\n"
    "  --block N            block size (default 512)\n"
    "  --rate HZ            sample rate of a generated signal (default 48000)\n"
    "  --time               print the time of processBlock alone in ns per stereo frame\n"
    "  id=value             a parameter's plain value (choices by index, switches 0 or 1)\n";

namespace
{
// Succeeds only if the whole trimmed text is one finite number. "0.5x" fails because the parse
// stops before the end, and "inf" parses but fails the isfinite test.
bool parseNumber (const juce::String& text, double& value)
{
    const auto utf8 = text.trim().toStdString();

    if (utf8.empty())
        return false;

    // std::from_chars rejects a leading '+', so it is skipped and "+0.5" reads as 0.5.
    const auto* first = utf8.data() + (utf8.front() == '+' ? 1 : 0);
    const auto* last = utf8.data() + utf8.size();
    const auto result = std::from_chars (first, last, value);
    return result.ec == std::errc() && result.ptr == last && std::isfinite (value);
}

// An unset File never matches, so an output with no --in or --state passes. When
// std::filesystem::equivalent fails, for example because the output does not exist yet, the error
// is ignored and the result falls back to comparing link targets.
bool sameFile (const juce::File& a, const juce::File& b)
{
    if (a == juce::File() || b == juce::File())
        return false;

    std::error_code ignored;
    const auto equivalent = std::filesystem::equivalent (a.getFullPathName().toStdString(),
                                                         b.getFullPathName().toStdString(), ignored);
    return equivalent || a.getLinkedTarget() == b.getLinkedTarget();
}

// On failure it returns an empty buffer and sets error, and the caller tests for zero samples.
// Lengths above int's maximum are refused because AudioBuffer counts samples in int. The negated
// test on sampleRate also refuses NaN.
juce::AudioBuffer<float> readWav (const juce::File& file, double& sampleRate, juce::String& error)
{
    juce::WavAudioFormat format;
    auto stream = file.existsAsFile() ? file.createInputStream() : nullptr;

    if (stream == nullptr)
    {
        error = "cannot read " + file.getFullPathName();
        return {};
    }

    // The reader takes the stream, and with true it deletes the stream if opening fails, so the
    // stream is released first.
    std::unique_ptr<juce::AudioFormatReader> reader (format.createReaderFor (stream.release(), true));

    if (reader == nullptr || reader->numChannels < 1 || reader->lengthInSamples <= 0
        || reader->lengthInSamples > std::numeric_limits<int>::max() || ! (reader->sampleRate > 0.0))
    {
        error = file.getFullPathName() + " is not a readable WAV file with audio in it";
        return {};
    }

    const auto length = (int) reader->lengthInSamples;
    juce::AudioBuffer<float> buffer (2, length);
    // Only the reader's first two channels are read. A mono file fills channel 0 only, and the
    // next line copies it to the right.
    reader->read (&buffer, 0, length, 0, true, reader->numChannels > 1);

    if (reader->numChannels == 1)
        buffer.copyFrom (1, 0, buffer, 0, 0, length);

    sampleRate = reader->sampleRate;
    return buffer;
}

// Writes over an existing file: the position is reset and the file truncated, so a longer old file
// leaves no trailing bytes.
bool writeWav (const juce::File& file, const juce::AudioBuffer<float>& buffer, double sampleRate, juce::String& error)
{
    auto stream = std::make_unique<juce::FileOutputStream> (file);

    if (! stream->openedOk() || ! stream->setPosition (0) || stream->truncate().failed())
    {
        error = "cannot write " + file.getFullPathName();
        return false;
    }

    juce::WavAudioFormat format;
    std::unique_ptr<juce::AudioFormatWriter> writer (format.createWriterFor (stream.get(), sampleRate, 2, 32, {}, 0));

    if (writer == nullptr)
    {
        error = "cannot write " + file.getFullPathName();
        return false;
    }

    // Released only after the writer exists. If createWriterFor fails, the unique_ptr still owns
    // the stream and deletes it.
    stream.release(); // the writer owns it now

    if (! writer->writeFromAudioSampleBuffer (buffer, 0, buffer.getNumSamples()))
    {
        error = "writing " + file.getFullPathName() + " failed";
        return false;
    }

    return true;
}

// The text is split at the first '=', so "delayL=0.05" gives id "delayL" and text "0.05". The
// range is checked in plain units before setParameterPlain.
bool applyAssignment (TovraniAudioProcessor& processor, const juce::String& assignment, juce::String& error)
{
    const auto id = assignment.upToFirstOccurrenceOf ("=", false, false).trim();
    const auto text = assignment.fromFirstOccurrenceOf ("=", false, false);
    auto* parameter = processor.apvts.getParameter (id);

    if (parameter == nullptr)
    {
        error = "unknown parameter id \"" + id + "\"";
        return false;
    }

    double value = 0.0;

    if (! parseNumber (text, value))
    {
        error = "\"" + text + "\" is not a number (" + id + ")";
        return false;
    }

    const auto& range = parameter->getNormalisableRange();

    // Compared as the float the parameter stores, so that a range end typed as printed
    // ("delayL=0.05") is accepted.
    const auto plain = (float) value;

    if (! (plain >= range.start && plain <= range.end))
    {
        error = "value " + text + " is out of range for " + id + " (" + juce::String (range.start) + " .. "
                + juce::String (range.end) + ")";
        return false;
    }

    processor.setParameterPlain (id, plain);
    return true;
}
} // namespace

// Makes one pass. Every "--" option except --time takes the next argument as its value, even one
// that begins with "--". A repeated option keeps its last value, and assignments build up in
// order. After the loop it checks the options against each other. A positive sampleRate counts as
// --rate having been given.
bool parseArguments (const juce::StringArray& arguments, RenderOptions& options, juce::String& error)
{
    for (int i = 0; i < arguments.size(); ++i)
    {
        const auto& argument = arguments[i];
        const auto needsValue = argument.startsWith ("--") && argument != "--time";

        if (needsValue && i + 1 >= arguments.size())
        {
            error = argument + " needs a value";
            return false;
        }

        const auto value = needsValue ? arguments[i + 1] : juce::String();
        double number = 0.0;

        if (argument == "--time")
            options.time = true;
        else if (argument == "--in")
            options.input = juce::File::getCurrentWorkingDirectory().getChildFile (value);
        else if (argument == "--out")
            options.output = juce::File::getCurrentWorkingDirectory().getChildFile (value);
        else if (argument == "--state")
            options.state = juce::File::getCurrentWorkingDirectory().getChildFile (value);
        else if (argument == "--signal")
            options.signal = value;
        else if (argument == "--scenario")
            options.scenario = value;
        else if (argument == "--seconds")
        {
            if (! parseNumber (value, number) || number <= 0.0 || number > 3600.0)
            {
                error = "--seconds needs a length above 0 and at most 3600";
                return false;
            }

            options.seconds = number;
        }
        else if (argument == "--block")
        {
            // Must be whole: "64" and "64.0" pass, "64.5" fails.
            if (! parseNumber (value, number) || number < 1.0 || number > 65536.0 || number != std::floor (number))
            {
                error = "--block needs a whole number from 1 to 65536";
                return false;
            }

            options.blockSize = (int) number;
        }
        else if (argument == "--rate")
        {
            if (! parseNumber (value, number) || number < 8000.0 || number > 768000.0)
            {
                error = "--rate needs a sample rate from 8000 to 768000";
                return false;
            }

            options.sampleRate = number;
        }
        else if (argument.containsChar ('=') && ! argument.startsWith ("-"))
        {
            options.assignments.add (argument);
            continue;
        }
        else
        {
            error = "unknown argument \"" + argument + "\"";
            return false;
        }

        // Steps past the value this option used.
        if (needsValue)
            ++i;
    }

    if (options.output == juce::File() && ! options.time)
    {
        error = "nothing to do: give --out FILE.wav, --time or both";
        return false;
    }

    if (sameFile (options.output, options.input) || sameFile (options.output, options.state))
    {
        error = "the output " + options.output.getFullPathName() + " is an input file; it is never written over";
        return false;
    }

    if (options.output != juce::File() && options.output.isDirectory())
    {
        error = options.output.getFullPathName() + " is a folder";
        return false;
    }

    if (options.input != juce::File() && options.sampleRate > 0.0)
    {
        error = "--rate applies to a generated signal only; a file plays at its own rate";
        return false;
    }

    return true;
}

// Returns at least one frame: 4 s at 48000 Hz gives 192000 frames, and a tiny length gives 1. The
// buffer is cleared first, so an impulse is one 0.5 sample followed by silence.
juce::AudioBuffer<float> makeTestSignal (const juce::String& name, double sampleRate, double seconds, juce::String& error)
{
    const auto length = std::max (1, (int) std::lround (seconds * sampleRate));
    juce::AudioBuffer<float> buffer (2, length);
    buffer.clear();
    auto* left = buffer.getWritePointer (0);
    auto* right = buffer.getWritePointer (1);

    // A fixed linear congruential generator, so the signal is the same on every build.
    juce::uint32 seed = 12345;
    const auto noise = [&seed]
    {
        seed = seed * 1664525u + 1013904223u;
        // seed >> 8 keeps 24 bits, in [0, 16777216). Scaling by 1/8388608 gives [0, 2), and
        // subtracting 1 gives [-1, 1). Left and right take alternate draws, so they differ.
        return (float) (seed >> 8) * (1.0f / 8388608.0f) - 1.0f;
    };

    const auto twoPi = juce::MathConstants<double>::twoPi;

    if (name == "impulse")
    {
        left[0] = right[0] = 0.5f;
    }
    else if (name == "sine")
    {
        for (int i = 0; i < length; ++i)
            left[i] = right[i] = 0.25f * (float) std::sin (twoPi * 440.0 * i / sampleRate);
    }
    else if (name == "noise")
    {
        for (int i = 0; i < length; ++i)
        {
            left[i] = 0.25f * noise();
            right[i] = 0.25f * noise();
        }
    }
    else if (name == "bursts")
    {
        // A 60 ms decaying burst (tone and noise) every 0.75 s: left, right, then both,
        // so onsets, gates, ducking and the stereo paths all get work.
        const auto period = (int) (0.75 * sampleRate);
        const auto burst = (int) (0.06 * sampleRate);

        // At 48000 Hz, period is 36000 samples and burst is 2880. Burst 0 is left only, 1 right
        // only, 2 both, and the pattern repeats. Frequency rises by quarter octaves and repeats
        // every five bursts: index 4 gives 220 × 2 = 440 Hz. A burst cut by the end of the buffer
        // is truncated.
        for (int start = 0, index = 0; start < length; start += period, ++index)
        {
            const auto frequency = 220.0 * std::pow (2.0, (index % 5) / 4.0);

            for (int i = 0; i < burst && start + i < length; ++i)
            {
                const auto envelope = (float) std::exp (-6.0 * i / burst);
                // The envelope falls to exp(-6), about 0.0025, at the end of each burst.
                const auto sample = envelope * (0.35f * (float) std::sin (twoPi * frequency * i / sampleRate) + 0.1f * noise());

                if (index % 3 != 1)
                    left[start + i] = sample;
                if (index % 3 != 0)
                    right[start + i] = sample;
            }
        }
    }
    else
    {
        error = "unknown signal \"" + name + "\" (impulse, sine, noise or bursts)";
        return {};
    }

    return buffer;
}

// Applies settings in a fixed order, so a later one overrides an earlier one: state, then
// scenario, then assignments. The first failing assignment stops the rest.
bool configure (TovraniAudioProcessor& processor, const RenderOptions& options, juce::String& error)
{
    if (options.state != juce::File())
    {
        juce::MemoryBlock block;

        if (! options.state.existsAsFile() || ! options.state.loadFileAsData (block))
        {
            error = "cannot read " + options.state.getFullPathName();
            return false;
        }

        // Cleared first, so a block counts as accepted only if setStateInformation sets the flag
        // during this call.
        processor.stateRestored.store (false);
        processor.setStateInformation (block.getData(), (int) block.getSize());

        if (! processor.stateRestored.load())
        {
            error = options.state.getFullPathName() + " is not a state block of this plugin";
            return false;
        }
    }

    // An empty scenario or "defaults" leaves the processor as constructed, or as the state left
    // it.
    if (options.scenario == "everything-on")
        switchEverythingOn (processor);
    else if (options.scenario.isNotEmpty() && options.scenario != "defaults")
    {
        error = "unknown scenario \"" + options.scenario + "\" (defaults or everything-on)";
        return false;
    }

    for (const auto& assignment : options.assignments)
        if (! applyAssignment (processor, assignment, error))
            return false;

    return true;
}

// Processes the buffer in place. Each block wraps channel pointers at the current position, with
// no copy. The last block may be shorter: 1000 samples in blocks of 512 run as 512 then 488. Only
// the time inside processBlock is summed, in nanoseconds.
double process (TovraniAudioProcessor& processor, juce::AudioBuffer<float>& buffer, int start, int count, int blockSize)
{
    juce::MidiBuffer midi;
    double nanoseconds = 0.0;
    const auto end = std::min (buffer.getNumSamples(), start + count);

    for (auto position = start; position < end; position += blockSize)
    {
        const auto length = std::min (blockSize, end - position);
        float* channels[2] { buffer.getWritePointer (0) + position, buffer.getWritePointer (1) + position };
        juce::AudioBuffer<float> block (channels, 2, length);

        const auto before = std::chrono::steady_clock::now();
        processor.processBlock (block, midi);
        const auto after = std::chrono::steady_clock::now();
        nanoseconds += (double) std::chrono::duration_cast<std::chrono::nanoseconds> (after - before).count();
    }

    return nanoseconds;
}

double render (TovraniAudioProcessor& processor, juce::AudioBuffer<float>& buffer, double sampleRate, int blockSize)
{
    // Prepared with blockSize as the largest block, and process never passes a longer one.
    processor.prepareToPlay (sampleRate, blockSize);
    return process (processor, buffer, 0, buffer.getNumSamples(), blockSize);
}

int run (const juce::StringArray& arguments, std::ostream& out, std::ostream& err)
{
    RenderOptions options;
    juce::String error;

    // No arguments prints usage to err and exits 1. --help anywhere prints it to out and exits 0,
    // ignoring the other arguments.
    if (arguments.isEmpty() || arguments.contains ("--help"))
    {
        (arguments.isEmpty() ? err : out) << usage;
        return arguments.isEmpty() ? 1 : 0;
    }

    if (! parseArguments (arguments, options, error))
    {
        err << "tovrani_render: " << error << "\n" << usage;
        return 1;
    }

    // For a file, readWav replaces this with the file's own rate.
    auto sampleRate = options.sampleRate > 0.0 ? options.sampleRate : 48000.0;
    juce::AudioBuffer<float> buffer;

    if (options.input != juce::File())
        buffer = readWav (options.input, sampleRate, error);
    else
        buffer = makeTestSignal (options.signal, sampleRate, options.seconds, error);

    // An empty buffer means readWav or makeTestSignal failed, since a generated signal always has
    // at least one frame.
    if (buffer.getNumSamples() == 0)
    {
        err << "tovrani_render: " << error << "\n";
        return options.input != juce::File() ? 2 : 1;
    }

    auto processor = std::make_unique<TovraniAudioProcessor>();

    if (! configure (*processor, options, error))
    {
        err << "tovrani_render: " << error << "\n";
        // The "cannot read" prefix marks an unreadable state file (exit 2). A foreign block, an
        // unknown scenario or a bad assignment exits 1.
        return error.startsWith ("cannot read") ? 2 : 1;
    }

    const auto nanoseconds = render (*processor, buffer, sampleRate, options.blockSize);

    // Total nanoseconds over frames: 7.68e6 ns over 192000 frames prints 40.00.
    if (options.time)
        out << "processBlock: " << juce::String (nanoseconds / buffer.getNumSamples(), 2) << " ns per stereo frame ("
            << buffer.getNumSamples() << " frames at " << sampleRate << " Hz, blocks of " << options.blockSize << ")\n";

    // Written after render returns, so file output is outside the timing, and the buffer now holds
    // the processed audio.
    if (options.output != juce::File() && ! writeWav (options.output, buffer, sampleRate, error))
    {
        err << "tovrani_render: " << error << "\n";
        return 2;
    }

    return 0;
}
} // namespace offline
