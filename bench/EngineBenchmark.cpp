// processBlock at 48 kHz, stereo, in blocks of 64 and 512 samples. Each case reports
// "frame_time" (time per stereo frame, shown in ns) and "realtime_share" (processing time per second
// of audio, 1 = the whole budget). No PauseTiming: every block is copied from a long
// pre-filled signal at a moving offset, and that copy is timed with it (inputCopyOnly
// shows its cost, a few hundredths of a nanosecond per frame).

#include "processor/PluginProcessor.h"
#include "support/EngineScenarios.h"

#include <benchmark/benchmark.h>

#include <functional>
#include <memory>

namespace
{
constexpr double sampleRate = 48000.0;
constexpr int sourceLength = 48000; // one second of input, read in turn

juce::AudioBuffer<float> makeSource()
{
    juce::AudioBuffer<float> source (2, sourceLength);
    juce::Random random (1);

    for (int ch = 0; ch < 2; ++ch)
        for (int i = 0; i < sourceLength; ++i)
            source.setSample (ch, i, 0.5f * (random.nextFloat() - 0.5f));

    return source;
}

// Copies the next block of the source into buffer; the offset wraps in whole blocks.
void nextInput (const juce::AudioBuffer<float>& source, juce::AudioBuffer<float>& buffer, int& offset)
{
    const auto blockSize = buffer.getNumSamples();

    if (offset + blockSize > sourceLength)
        offset = 0;

    for (int ch = 0; ch < 2; ++ch)
        buffer.copyFrom (ch, 0, source, ch, offset, blockSize);

    offset += blockSize;
}

void addCounters (benchmark::State& state, int blockSize)
{
    // Seconds per stereo frame; the console shows it with its unit, e.g. "38.2ns".
    state.counters["frame_time"] = benchmark::Counter (blockSize, benchmark::Counter::kIsIterationInvariantRate
                                                                      | benchmark::Counter::kInvert);
    state.counters["realtime_share"] = benchmark::Counter ((double) blockSize / sampleRate,
                                                           benchmark::Counter::kIsIterationInvariantRate
                                                               | benchmark::Counter::kInvert);
}

void runProcessBlock (benchmark::State& state, const std::function<void (TovraniAudioProcessor&)>& configure)
{
    const auto blockSize = (int) state.range (0);
    auto processor = std::make_unique<TovraniAudioProcessor>();
    configure (*processor);
    processor->prepareToPlay (sampleRate, blockSize);

    const auto source = makeSource();
    juce::AudioBuffer<float> buffer (2, blockSize);
    juce::MidiBuffer midi;
    int offset = 0;

    // Two seconds first, so every line, follower and tail is busy.
    for (int block = 0; block < (int) (2.0 * sampleRate) / blockSize; ++block)
    {
        nextInput (source, buffer, offset);
        processor->processBlock (buffer, midi);
    }

    for (auto _ : state)
    {
        nextInput (source, buffer, offset);
        processor->processBlock (buffer, midi);
        benchmark::DoNotOptimize (buffer.getReadPointer (0));
        benchmark::ClobberMemory();
    }

    addCounters (state, blockSize);
}

void inputCopyOnly (benchmark::State& state)
{
    const auto blockSize = (int) state.range (0);
    const auto source = makeSource();
    juce::AudioBuffer<float> buffer (2, blockSize);
    int offset = 0;

    for (auto _ : state)
    {
        nextInput (source, buffer, offset);
        benchmark::DoNotOptimize (buffer.getReadPointer (0));
        benchmark::ClobberMemory();
    }

    addCounters (state, blockSize);
}

void processBlockDefaults (benchmark::State& state)
{
    runProcessBlock (state, [] (TovraniAudioProcessor&) {});
}

void processBlockEverythingOn (benchmark::State& state)
{
    runProcessBlock (state, [] (TovraniAudioProcessor& processor) { switchEverythingOn (processor); });
}

// The pitch window's worst case: at a 0.05 ms delay the repeat count moves on every few
// samples, so the Random window recomputes its shift (fmod and sin) that often. Motion and
// the lanes on Delay L, Wow and Drift are off: they would move the read far from 0.05 ms.
void processBlockRandomPitchWindowShortDelay (benchmark::State& state)
{
    runProcessBlock (state, [] (TovraniAudioProcessor& processor)
    {
        switchEverythingOn (processor);
        const auto set = [&processor] (const juce::String& id, float plain) { processor.setParameterPlain (id, plain); };

        set ("bucketBrigade", 0.0f);
        set ("pitchWindowMode", (float) pitchWindowRandom);
        set ("delayL", 0.05f);
        set ("delayR", 0.05f);

        for (const auto* motion : { "spin", "wow", "flutter", "drift" })
            set (motion, 0.0f);

        for (const auto lane : { 0, 12, 13 })
            set (TovraniAudioProcessor::modID (lane, "Enabled"), 0.0f);
    });
}
} // namespace

BENCHMARK (processBlockDefaults)->Arg (64)->Arg (512)->Unit (benchmark::kMicrosecond);
BENCHMARK (processBlockEverythingOn)->Arg (64)->Arg (512)->Unit (benchmark::kMicrosecond);
BENCHMARK (processBlockRandomPitchWindowShortDelay)->Arg (512)->Unit (benchmark::kMicrosecond);
BENCHMARK (inputCopyOnly)->Arg (64)->Arg (512)->Unit (benchmark::kMicrosecond);

int main (int argc, char** argv)
{
    // The parameter tree and its timers expect JUCE's message machinery.
    const juce::ScopedJuceInitialiser_GUI juceInitialiser;

    benchmark::Initialize (&argc, argv);

    if (benchmark::ReportUnrecognizedArguments (argc, argv))
        return 1;

    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
