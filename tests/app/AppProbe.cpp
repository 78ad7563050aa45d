// Helper of the app tests: edits and reads the standalone wrapper's settings file the way the
// wrapper does, writes the click that the audio test plays, and checks what the app played
// back against the engine itself.
//
//   tovrani_app_probe set <settings file> <key> <value>     (value may be XML)
//   tovrani_app_probe remove <settings file> <key>
//   tovrani_app_probe seed-state <settings file> <parameter id> <value>
//        saved plugin state holding only that parameter (the others load their defaults)
//   tovrani_app_probe state-value <settings file> <parameter id>
//        prints "<number of parameters> <value>" of the saved plugin state
//   tovrani_app_probe click <wav file>
//   tovrani_app_probe check-echoes <recorded wav file>
//        channels: app output L, R, player output L, R. Exit 0 when the echoes match,
//        1 when they do not, 3 when the recording holds no click (the caller may retry).
#include "processor/PluginProcessor.h"

#include <juce_audio_formats/juce_audio_formats.h>

#include <cmath>
#include <cstdio>
#include <memory>
#include <vector>

namespace
{
constexpr double sampleRate = 48000.0;
constexpr int blockSize = 512;
constexpr float clickHeight = 0.5f;
constexpr int leadingSilence = 96000; // time to connect the player before the click sounds

std::unique_ptr<juce::PropertiesFile> openSettings (const juce::String& path)
{
    return std::make_unique<juce::PropertiesFile> (juce::File (path), juce::PropertiesFile::Options());
}

juce::MemoryBlock stateBlock (const juce::String& id, const juce::String& value)
{
    juce::XmlElement root ("PARAMETERS");
    auto* param = root.createNewChildElement ("PARAM");
    param->setAttribute ("id", id);
    param->setAttribute ("value", value);
    juce::MemoryBlock block;
    juce::AudioProcessor::copyXmlToBinary (root, block);
    return block;
}

int printStateValue (juce::PropertiesFile& settings, const juce::String& id)
{
    juce::MemoryBlock block;

    if (! block.fromBase64Encoding (settings.getValue ("filterState")))
        return 1;

    const auto xml = juce::AudioProcessor::getXmlFromBinary (block.getData(), (int) block.getSize());

    if (xml == nullptr)
        return 1;

    juce::String value ("none");

    for (const auto* param : xml->getChildWithTagNameIterator ("PARAM"))
        if (param->getStringAttribute ("id") == id)
            value = param->getStringAttribute ("value");

    std::printf ("%d %s\n", xml->getNumChildElements(), value.toRawUTF8());
    return 0;
}

int writeClick (const juce::String& path)
{
    juce::AudioBuffer<float> click (2, leadingSilence + 72000); // the echoes fall within the file
    click.clear();
    click.setSample (0, leadingSilence, clickHeight);
    click.setSample (1, leadingSilence, clickHeight);

    juce::File file (path);
    file.deleteFile();
    auto stream = file.createOutputStream();
    juce::WavAudioFormat wav;
    std::unique_ptr<juce::AudioFormatWriter> writer (stream == nullptr ? nullptr
        : wav.createWriterFor (stream.get(), sampleRate, 2, 32, {}, 0));

    if (writer == nullptr)
        return 1;

    stream.release(); // the writer owns it now
    return writer->writeFromAudioSampleBuffer (click, 0, click.getNumSamples()) ? 0 : 1;
}

struct Echo
{
    double centre = 0.0; // samples after the dry click, weighted by magnitude
    double energy = 0.0;
};

Echo measureEcho (const float* samples, int length, int dryIndex, double expectedDelay)
{
    Echo echo;
    double weight = 0.0;
    const auto first = dryIndex + (int) expectedDelay - 48;

    for (int i = std::max (first, 0); i < std::min (first + 97, length); ++i)
    {
        const auto magnitude = std::abs ((double) samples[i]);
        echo.centre += (i - dryIndex) * magnitude;
        weight += magnitude;
        echo.energy += magnitude * magnitude;
    }

    echo.centre = weight > 0.0 ? echo.centre / weight : 0.0;
    return echo;
}

int firstAbove (const float* samples, int from, int to, float threshold)
{
    for (int i = std::max (from, 0); i < to; ++i)
        if (std::abs (samples[i]) > threshold)
            return i;

    return -1;
}

int checkEchoes (const juce::String& path)
{
    juce::WavAudioFormat wav;
    std::unique_ptr<juce::AudioFormatReader> reader (wav.createReaderFor (juce::File (path).createInputStream().release(), true));

    if (reader == nullptr || reader->numChannels < 4)
    {
        std::printf ("cannot read a 4-channel recording from %s\n", path.toRawUTF8());
        return 1;
    }

    const auto length = (int) reader->lengthInSamples;
    juce::AudioBuffer<float> recorded (4, length);
    reader->read (&recorded, 0, length, 0, true, true);

    const auto playerClick = firstAbove (recorded.getReadPointer (2), 0, length, 0.5f * clickHeight);

    if (playerClick < 0)
    {
        std::printf ("the recording holds no click from the player\n");
        return 3;
    }

    // The engine itself, as the app runs it (default state, 48 kHz, blocks of 512), fed
    // with what the player really sent: its resampler rounds the click off a little.
    auto processor = std::make_unique<TovraniAudioProcessor>();
    processor->prepareToPlay (sampleRate, blockSize);
    juce::AudioBuffer<float> engine (2, length);
    engine.copyFrom (0, 0, recorded, 2, 0, length);
    engine.copyFrom (1, 0, recorded, 3, 0, length);
    juce::MidiBuffer midi;

    for (int start = 0; start < length; start += blockSize)
    {
        juce::AudioBuffer<float> block (engine.getArrayOfWritePointers(), 2, start, std::min (blockSize, length - start));
        processor->processBlock (block, midi);
    }

    const double expectedDelay[2] { processor->publishedDelayMs[0].load() * 0.001 * sampleRate,
                                    processor->publishedDelayMs[1].load() * 0.001 * sampleRate };
    bool ok = true;

    for (int side = 0; side < 2; ++side)
    {
        const auto* app = recorded.getReadPointer (side);
        const auto* reference = engine.getReadPointer (side);
        const auto appDry = firstAbove (app, playerClick - 2 * blockSize, std::min (length, playerClick + 4 * blockSize),
                                        0.5f * clickHeight);
        const auto engineDry = firstAbove (reference, 0, length, 0.5f * clickHeight);
        const auto end = appDry + (int) expectedDelay[side] + 64;

        if (appDry < 0 || engineDry < 0 || std::max (end, engineDry + (int) expectedDelay[side] + 64) >= length)
        {
            std::printf ("side %d: no dry click, or the recording ends before its echo\n", side);
            ok = false;
            continue;
        }

        const auto appEcho = measureEcho (app, length, appDry, expectedDelay[side]);
        const auto engineEcho = measureEcho (reference, length, engineDry, expectedDelay[side]);
        const auto levelDifference = 10.0 * std::log10 (appEcho.energy / std::max (engineEcho.energy, 1.0e-30));
        const auto dryDifference = 20.0 * std::log10 (std::abs (app[appDry]) / std::abs (reference[engineDry]));

        // From the dry click to the end of the echo the app plays what the engine plays.
        auto largestDifference = 0.0f;

        for (int i = -64; i < end - appDry; ++i)
            largestDifference = std::max (largestDifference, std::abs (app[appDry + i] - reference[engineDry + i]));

        std::printf ("side %d: dry %+.2f dB against the engine, %d samples after the player; echo at %.3f ms "
                     "(engine %.3f ms, delay time %.3f ms), level %+.2f dB against the engine; largest difference %.2g\n",
                     side, dryDifference, appDry - playerClick, appEcho.centre * 1000.0 / sampleRate,
                     engineEcho.centre * 1000.0 / sampleRate, expectedDelay[side] * 1000.0 / sampleRate,
                     levelDifference, (double) largestDifference);

        // The echo sits at the delay time the engine reports (interpolated taps included).
        const auto offBy = std::abs (appEcho.centre - expectedDelay[side]);

        ok = ok && offBy <= 1.0 && std::abs (appEcho.centre - engineEcho.centre) <= 0.25 && std::abs (levelDifference) <= 0.5
             && std::abs (dryDifference) <= 0.1 && largestDifference < 0.01f;
    }

    return ok ? 0 : 1;
}
} // namespace

int main (int argc, char** argv)
{
    const juce::ScopedJuceInitialiser_GUI juceInitialiser;
    const juce::StringArray args (argv + 1, argc - 1);
    const auto command = args[0];

    if (command == "set" && args.size() == 4)
    {
        auto settings = openSettings (args[1]);
        settings->setValue (args[2], args[3]);
        return settings->save() ? 0 : 1;
    }

    if (command == "remove" && args.size() == 3)
    {
        auto settings = openSettings (args[1]);
        settings->removeValue (args[2]);
        return settings->save() ? 0 : 1;
    }

    if (command == "seed-state" && args.size() == 4)
    {
        auto settings = openSettings (args[1]);
        settings->setValue ("filterState", stateBlock (args[2], args[3]).toBase64Encoding());
        return settings->save() ? 0 : 1;
    }

    if (command == "state-value" && args.size() == 3)
        return printStateValue (*openSettings (args[1]), args[2]);

    if (command == "click" && args.size() == 2)
        return writeClick (args[1]);

    if (command == "check-echoes" && args.size() == 2)
        return checkEchoes (args[1]);

    std::fprintf (stderr, "usage: see the top of AppProbe.cpp\n");
    return 2;
}
