// processBlock at 48 kHz, 512 samples, stereo. Besides the time per block, each case
// reports "realtime_share": processing time per second of audio (1 = the whole budget).

#include "processor/PluginProcessor.h"
#include "support/EngineScenarios.h"

#include <benchmark/benchmark.h>

#include <functional>
#include <memory>

namespace
{
constexpr double sampleRate = 48000.0;
constexpr int blockSize = 512;

void runProcessBlock (benchmark::State& state, const std::function<void (TovraniAudioProcessor&)>& configure)
{
    auto processor = std::make_unique<TovraniAudioProcessor>();
    configure (*processor);
    processor->prepareToPlay (sampleRate, blockSize);

    juce::AudioBuffer<float> input (2, blockSize);
    juce::AudioBuffer<float> buffer (2, blockSize);
    juce::MidiBuffer midi;
    juce::Random random (1);

    for (int ch = 0; ch < 2; ++ch)
        for (int i = 0; i < blockSize; ++i)
            input.setSample (ch, i, 0.5f * (random.nextFloat() - 0.5f));

    // Two seconds first, so every line, follower and tail is busy.
    for (int block = 0; block < (int) (2.0 * sampleRate) / blockSize; ++block)
    {
        buffer.makeCopyOf (input, true);
        processor->processBlock (buffer, midi);
    }

    for (auto _ : state)
    {
        state.PauseTiming();
        buffer.makeCopyOf (input, true);
        state.ResumeTiming();

        processor->processBlock (buffer, midi);
        benchmark::DoNotOptimize (buffer.getReadPointer (0));
        benchmark::ClobberMemory();
    }

    state.counters["realtime_share"] = benchmark::Counter ((double) blockSize / sampleRate,
                                                           benchmark::Counter::kIsIterationInvariantRate
                                                               | benchmark::Counter::kInvert);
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

BENCHMARK (processBlockDefaults)->Unit (benchmark::kMicrosecond);
BENCHMARK (processBlockEverythingOn)->Unit (benchmark::kMicrosecond);
BENCHMARK (processBlockRandomPitchWindowShortDelay)->Unit (benchmark::kMicrosecond);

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
