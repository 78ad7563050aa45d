// This program replaces the global allocation functions with counting ones, so it runs
// apart from the other engine tests. Only allocations made on the test's own thread while
// processBlock runs are counted.

#include "EngineHarness.h"
#include "support/EngineScenarios.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <new>

namespace
{
// The flag is thread_local, so allocations made by other threads never count. Only the test thread
// turns it on, inside CountingScope.
thread_local bool countingAllocations = false;
// The counter is atomic because the replaced operators can run on any thread. Relaxed order is
// enough since the count is read only after counting ends.
std::atomic<int> allocationsWhileCounting { 0 };

void* allocate (std::size_t size)
{
    if (countingAllocations)
        allocationsWhileCounting.fetch_add (1, std::memory_order_relaxed);

    // malloc (0) may return null, so a zero-byte request asks for one byte. This gives operator
    // new a distinct non-null pointer.
    if (auto* memory = std::malloc (size == 0 ? 1 : size))
        return memory;

    // A throwing operator new must report failure with std::bad_alloc rather than return null.
    throw std::bad_alloc();
}

void* allocateAligned (std::size_t size, std::align_val_t alignment)
{
    if (countingAllocations)
        allocationsWhileCounting.fetch_add (1, std::memory_order_relaxed);

    // std::aligned_alloc needs a size that is a whole multiple of the alignment, so the size is
    // rounded up. For example, 100 bytes at alignment 64 become 128. A zero size asks for one
    // alignment unit.
    const auto align = std::max ((std::size_t) alignment, sizeof (void*));
    const auto rounded = (size + align - 1) / align * align;

    if (auto* memory = std::aligned_alloc (align, rounded == 0 ? align : rounded))
        return memory;

    throw std::bad_alloc();
}

// The nothrow forms return null on failure instead of letting bad_alloc escape.
void* allocateOrNull (std::size_t size) noexcept
{
    try
    {
        return allocate (size);
    }
    catch (const std::bad_alloc&)
    {
        return nullptr;
    }
}

struct CountingScope
{
    // The flag is cleared in the destructor, so counting stops at the end of the scope even when
    // the body throws.
    CountingScope() { countingAllocations = true; }
    ~CountingScope() { countingAllocations = false; }
};
} // namespace

void* operator new (std::size_t size) { return allocate (size); }
void* operator new[] (std::size_t size) { return allocate (size); }
void* operator new (std::size_t size, const std::nothrow_t&) noexcept { return allocateOrNull (size); }
void* operator new[] (std::size_t size, const std::nothrow_t&) noexcept { return allocateOrNull (size); }
void* operator new (std::size_t size, std::align_val_t alignment) { return allocateAligned (size, alignment); }
void* operator new[] (std::size_t size, std::align_val_t alignment) { return allocateAligned (size, alignment); }
// Memory from both std::malloc and std::aligned_alloc is released with std::free, so every delete
// form can use it.
void operator delete (void* memory) noexcept { std::free (memory); }
void operator delete[] (void* memory) noexcept { std::free (memory); }
void operator delete (void* memory, std::align_val_t) noexcept { std::free (memory); }
void operator delete[] (void* memory, std::align_val_t) noexcept { std::free (memory); }
// The sized forms are replaced even where this file is compiled without sized deallocation:
// libraries built with it (GoogleTest) call them, and they must free what malloc gave.
#if ! __cpp_sized_deallocation
// <new> declares them only with sized deallocation on.
void operator delete (void* memory, std::size_t) noexcept;
void operator delete[] (void* memory, std::size_t) noexcept;
void operator delete (void* memory, std::size_t, std::align_val_t) noexcept;
void operator delete[] (void* memory, std::size_t, std::align_val_t) noexcept;
#endif
// The sized forms ignore the size and free the pointer like the unsized ones.
void operator delete (void* memory, std::size_t) noexcept { std::free (memory); }
void operator delete[] (void* memory, std::size_t) noexcept { std::free (memory); }
void operator delete (void* memory, std::size_t, std::align_val_t) noexcept { std::free (memory); }
void operator delete[] (void* memory, std::size_t, std::align_val_t) noexcept { std::free (memory); }

// This confirms the replacement operators are in use: a heap vector of 16 floats needs at least
// two allocations, one for the vector object and one for its storage.
TEST (EngineAllocation, TheCounterSeesAllocations)
{
    allocationsWhileCounting = 0;
    {
        const CountingScope counting;
        const auto* probe = new std::vector<float> (16);
        delete probe;
    }
    EXPECT_GE (allocationsWhileCounting.load(), 2);
}

TEST (EngineAllocation, ProcessBlockAllocatesNothingWithEverythingSwitchedOn)
{
    EngineHarness engine;
    engine.usePlayHead();
    engine.playHead.bpm = 128.0;
    engine.playHead.ppq = 0.0;
    engine.playHead.playing = true;
    // With every feature switched on and sync timing over a playing host at 128 BPM, the most code
    // paths run inside the counted calls.
    switchEverythingOn (*engine);
    engine.set ("timingMode", 1.0f);
    engine.prepare (512);

    juce::Random random (5);
    juce::MidiBuffer midi;
    // The same MIDI buffer goes in with every block: a controller, a note, channel pressure and a
    // 300-byte SysEx message. MIDI handling is counted as well.
    midi.addEvent (juce::MidiMessage::controllerEvent (1, 1, 90), 0);
    midi.addEvent (juce::MidiMessage::noteOn (1, 60, (juce::uint8) 100), 3);
    midi.addEvent (juce::MidiMessage::channelPressureChange (1, 40), 7);
    const juce::uint8 sysex[300] {};
    midi.addEvent (juce::MidiMessage::createSysExMessage (sysex, (int) sizeof (sysex)), 9);

    // Buffers of every size are made before counting starts; the host owns them.
    const int blockSizes[] { 512, 1, 7, 256, 2048, 64 };
    // Constructing an AudioBuffer allocates, so all 300 buffers exist before counting begins.
    std::vector<juce::AudioBuffer<float>> buffers;

    // The six sizes cycle across blocks, including single-sample blocks and 2048-sample blocks
    // larger than the 512 the engine was prepared for.
    for (int block = 0; block < 300; ++block)
        buffers.emplace_back (2, blockSizes[block % 6]);

    allocationsWhileCounting = 0;

    for (int block = 0; block < (int) buffers.size(); ++block)
    {
        auto& buffer = buffers[(size_t) block];

        for (int ch = 0; ch < 2; ++ch)
            for (int i = 0; i < buffer.getNumSamples(); ++i)
                buffer.setSample (ch, i, block < 40 ? random.nextFloat() - 0.5f : 0.0f);

        // Every request and a tempo change reach the engine over the run.
        if (block == 50)
            engine->panicRequested.store (true);
        if (block == 80)
            engine->stateRestored.store (true);
        if (block == 100)
            engine->delayClearRequested.store (true);
        if (block == 120)
        {
            engine->tailKilled[1].store (true);
            engine->tailClearRequested[1].store (true);
        }
        if (block == 150)
            engine.set ("timeChangeMode", (float) timeChangeFade);
        if (block == 170)
            engine.set ("freeze", 1.0f);
        if (block == 200)
            engine.playHead.playing = false;
        if (block == 230)
        {
            engine.playHead.bpm = 90.0;
            engine.playHead.playing = true;
        }

        {
            // Only the processBlock call is counted. Filling buffers, setting parameters and
            // advancing the play head happen outside it.
            const CountingScope counting;
            engine->processBlock (buffer, midi);
        }

        engine.playHead.advance (buffer.getNumSamples(), engine.sampleRate);
    }

    // A single allocation on the test thread during any of the 300 processBlock calls fails this
    // test.
    EXPECT_EQ (allocationsWhileCounting.load(), 0);
}
