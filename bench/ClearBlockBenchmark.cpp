// The cost of the one block that runs a clear of the delay memory, next to a steady block
// of the same size, at 192 kHz with blocks of 32 and 64 samples (and 96 kHz / 48 kHz for
// comparison). Each iteration times one block with a steady clock, so the blocks that fade
// the sides out and back in around a panic stay outside the figures.
// "deadline_share" is the block's time over its real-time deadline (block / rate).

#include "processor/PluginProcessor.h"
#include "support/EngineScenarios.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>

namespace
{
enum class Block { steady, panicClear, tailClear, initClear };

// The parameter tree and its timers expect JUCE's message machinery.
const juce::ScopedJuceInitialiser_GUI& juceInitialiser()
{
    static const juce::ScopedJuceInitialiser_GUI initialiser;
    return initialiser;
}

struct Rig
{
    Rig (double rate, int size, bool everythingOn) : sampleRate (rate), blockSize (size)
    {
        if (everythingOn)
            switchEverythingOn (processor);

        processor.prepareToPlay (sampleRate, blockSize);

        juce::Random random (1);

        for (int ch = 0; ch < 2; ++ch)
            for (int i = 0; i < blockSize; ++i)
                input.setSample (ch, i, 0.5f * (random.nextFloat() - 0.5f));

        // Half a second first, so the lines, followers and tails are busy.
        runBlocks ((int) (0.5 * sampleRate) / blockSize);
    }

    void runBlock()
    {
        buffer.makeCopyOf (input, true);
        processor.processBlock (buffer, midi);
    }

    void runBlocks (int count)
    {
        for (int b = 0; b < count; ++b)
            runBlock();
    }

    // Blocks until the side gains are 0: the clear runs at the start of the next block.
    void fadeOut (bool bothSides)
    {
        runBlock();

        while (processor.sideGain[0] > 0.0f || (bothSides && processor.sideGain[1] > 0.0f))
            runBlock();
    }

    // Seconds of one block of the given kind; the blocks around it are not timed.
    double timeOne (Block kind)
    {
        const auto fadeBlocks = (int) (0.005 * sampleRate) / blockSize + 2;

        switch (kind)
        {
            case Block::steady:
                break;
            case Block::panicClear:
                processor.panicRequested.store (true);
                fadeOut (true);
                break;
            case Block::tailClear:
                processor.tailKilled[0].store (true);
                fadeOut (false);
                processor.tailClearRequested[0].store (true);
                break;
            case Block::initClear:
                processor.delayClearRequested.store (true);
                break;
        }

        buffer.makeCopyOf (input, true);
        const auto start = std::chrono::steady_clock::now();
        processor.processBlock (buffer, midi);
        const auto stop = std::chrono::steady_clock::now();
        benchmark::DoNotOptimize (buffer.getReadPointer (0));
        benchmark::ClobberMemory();

        if (kind == Block::tailClear)
            processor.tailKilled[0].store (false);

        if (kind != Block::steady)
            runBlocks (fadeBlocks); // back to full level before the next iteration

        return std::chrono::duration<double> (stop - start).count();
    }

    const juce::ScopedJuceInitialiser_GUI& messageMachinery = juceInitialiser();
    double sampleRate;
    int blockSize;
    TovraniAudioProcessor processor;
    juce::AudioBuffer<float> input { 2, blockSize };
    juce::AudioBuffer<float> buffer { 2, blockSize };
    juce::MidiBuffer midi;
};

void clearBlock (benchmark::State& state, Block kind, bool everythingOn)
{
    Rig rig ((double) state.range (0), (int) state.range (1), everythingOn);
    double total = 0.0;

    for (auto _ : state)
    {
        const auto seconds = rig.timeOne (kind);
        total += seconds;
        state.SetIterationTime (seconds);
    }

    const auto deadline = rig.blockSize / rig.sampleRate;
    state.counters["deadline_us"] = deadline * 1.0e6;
    state.counters["deadline_share"] = state.iterations() > 0 ? total / (double) state.iterations() / deadline : 0.0;
}

void applyRates (benchmark::internal::Benchmark* b)
{
    b->Args ({ 192000, 32 })->Args ({ 192000, 64 })->Args ({ 96000, 64 })->Args ({ 48000, 512 });
    b->UseManualTime()->Unit (benchmark::kMicrosecond);
}
} // namespace

BENCHMARK_CAPTURE (clearBlock, steadyDefaults, Block::steady, false)->Apply (applyRates);
BENCHMARK_CAPTURE (clearBlock, panicClearDefaults, Block::panicClear, false)->Apply (applyRates);
BENCHMARK_CAPTURE (clearBlock, steadyEverythingOn, Block::steady, true)->Apply (applyRates);
BENCHMARK_CAPTURE (clearBlock, panicClearEverythingOn, Block::panicClear, true)->Apply (applyRates);
BENCHMARK_CAPTURE (clearBlock, tailClearEverythingOn, Block::tailClear, true)->Apply (applyRates);
BENCHMARK_CAPTURE (clearBlock, initClearEverythingOn, Block::initClear, true)->Apply (applyRates);

BENCHMARK_MAIN();
