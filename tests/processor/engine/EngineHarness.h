#pragma once

#include "support/ProcessorFixture.h"

#include <cmath>
#include <functional>
#include <optional>
#include <vector>

// A host transport under the test's control. Each field is reported only when set, so a
// test can leave out the tempo or the position as real hosts sometimes do.
class FakePlayHead : public juce::AudioPlayHead
{
public:
    juce::Optional<PositionInfo> getPosition() const override
    {
        if (! hasPosition)
            return {};

        PositionInfo info;
        info.setIsPlaying (playing);

        if (bpm.has_value())
            info.setBpm (*bpm);

        if (ppq.has_value())
            info.setPpqPosition (*ppq);

        return info;
    }

    // Moves the position on by one block, as a playing host would.
    void advance (int numSamples, double sampleRate)
    {
        if (playing && ppq.has_value() && bpm.has_value() && std::isfinite (*bpm))
            *ppq += (double) numSamples / sampleRate * *bpm / 60.0;
    }

    bool hasPosition = true;
    bool playing = false;
    std::optional<double> bpm;
    std::optional<double> ppq;
};

struct StereoSignal
{
    std::vector<float> channel[2];

    explicit StereoSignal (size_t length = 0) : channel { std::vector<float> (length), std::vector<float> (length) } {}

    size_t size() const { return channel[0].size(); }
};

// Drives one prepared processor block by block, the way the framework's audio player does.
class EngineHarness
{
public:
    explicit EngineHarness (double rate = 48000.0) : sampleRate (rate) {}

    TovraniAudioProcessor& operator*() { return *processor; }
    TovraniAudioProcessor* operator->() { return processor.get(); }

    void set (const juce::String& id, float plain) { processor->setParameterPlain (id, plain); }

    // Wet only, no feedback, Jump mode and both delays at the given time: the output is the
    // input delayed, so positions and gains can be read straight off it.
    void setPlainDelay (float milliseconds)
    {
        set ("mixL", 1.0f);
        set ("mixR", 1.0f);
        set ("feedbackL", 0.0f);
        set ("feedbackR", 0.0f);
        set ("delayL", milliseconds);
        set ("delayR", milliseconds);
    }

    void usePlayHead() { processor->setPlayHead (&playHead); }

    void prepare (int blockSize = 512) { processor->prepareToPlay (sampleRate, blockSize); }

    // Processes the input in blocks; beforeBlock runs ahead of each block with its start.
    StereoSignal process (const StereoSignal& input, int blockSize,
                          const std::function<void (size_t)>& beforeBlock = {})
    {
        StereoSignal output (input.size());
        juce::AudioBuffer<float> buffer (2, blockSize);

        for (size_t start = 0; start < input.size(); start += (size_t) blockSize)
        {
            const auto count = (int) std::min ((size_t) blockSize, input.size() - start);

            if (beforeBlock)
                beforeBlock (start);

            buffer.setSize (2, count, false, false, true);

            for (int ch = 0; ch < 2; ++ch)
                buffer.copyFrom (ch, 0, input.channel[ch].data() + start, count);

            processor->processBlock (buffer, midi);
            playHead.advance (count, sampleRate);

            for (int ch = 0; ch < 2; ++ch)
                std::copy_n (buffer.getReadPointer (ch), count, output.channel[ch].begin() + (std::ptrdiff_t) start);
        }

        return output;
    }

    StereoSignal silence (size_t length, int blockSize = 512) { return process (StereoSignal (length), blockSize); }

    double sampleRate;
    FakePlayHead playHead;
    juce::MidiBuffer midi;
    std::unique_ptr<TovraniAudioProcessor> processor = makeProcessor();
};

inline StereoSignal impulseAt (size_t length, size_t position, float height)
{
    StereoSignal signal (length);
    signal.channel[0][position] = height;
    signal.channel[1][position] = height;
    return signal;
}

inline float peakOf (const std::vector<float>& samples, size_t from, size_t to)
{
    float peak = 0.0f;

    for (auto i = from; i < std::min (to, samples.size()); ++i)
        peak = std::max (peak, std::abs (samples[i]));

    return peak;
}
