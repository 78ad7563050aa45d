#pragma once

#include "editor/delaylab/DelayDisplay.h"
#include "processor/PluginProcessor.h"

#include <cmath>
#include <functional>
#include <memory>

// Feeds for the delay display's tests, benchmark and the editor gallery.

// The processor holds a few megabytes of display rings: keep it on the heap.
inline std::unique_ptr<TovraniAudioProcessor> makeDisplayProcessor()
{
    return std::make_unique<TovraniAudioProcessor>();
}

// Runs the processor at 48 kHz over a click every 700 ms, a 220 Hz tone a little later on the
// right than on the left and quiet noise, calling
// between (if set) after every 50 ms of audio, as the display's timer would tick.
inline void runClicksAndNoise (TovraniAudioProcessor& processor, double seconds,
                               const std::function<void()>& between = {})
{
    constexpr double sampleRate = 48000.0;
    constexpr int block = 2400;  // 50 ms
    processor.setPlayConfigDetails (2, 2, sampleRate, block);
    processor.prepareToPlay (sampleRate, block);

    juce::AudioBuffer<float> buffer (2, block);
    juce::MidiBuffer midi;
    juce::Random random (7);
    const auto clickEvery = (int) (0.7 * sampleRate);
    const auto total = (int) (seconds * sampleRate);

    for (int start = 0; start < total; start += block)
    {
        for (int i = 0; i < block; ++i)
        {
            const auto n = start + i;
            const auto click = n % clickEvery < 24 ? 0.9f * (1.0f - (float) (n % clickEvery) / 24.0f) : 0.0f;
            const auto phase = juce::MathConstants<double>::twoPi * 220.0 * n / sampleRate;
            buffer.setSample (0, i, click + 0.2f * (float) std::sin (phase) + 0.02f * (random.nextFloat() - 0.5f));
            buffer.setSample (1, i, click * 0.7f + 0.2f * (float) std::sin (phase + 1.0) + 0.02f * (random.nextFloat() - 0.5f));
        }

        processor.processBlock (buffer, midi);

        if (between)
            between();
    }
}

// Every ring full of noise, at the given rates, without running the engine.
inline void fillRingsWithNoise (TovraniAudioProcessor& p, double sampleRate = 48000.0, double peakRate = 240.0)
{
    juce::Random random (11);
    p.publishedSampleRate.store (sampleRate);
    p.peakHistoryRate.store (peakRate);

    for (int ch = 0; ch < 2; ++ch)
    {
        for (auto& s : p.outputRing[ch])
            s.store (random.nextFloat() * 2.0f - 1.0f);
        for (auto& s : p.peakHistory[ch])
            s.store (random.nextFloat() * 1.2f);
        for (auto& s : p.coarsePeakHistory[ch])
            s.store (random.nextFloat() * 1.2f);
    }

    p.outputRingWriteIndex.store (1234);
    p.peakHistoryWriteIndex.store (100000);
    p.coarsePeakHistoryWriteIndex.store (20000);
}
