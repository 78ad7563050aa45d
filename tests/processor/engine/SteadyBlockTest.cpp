// Steady blocks are rendered stage by stage over runs of samples; every other block goes
// sample by sample. Both ways must give the same output, bit for bit, in every setting the
// steady loop takes, across changes that switch between the two, a panic (after which the
// lines read back partly cleared) and delays shorter than a run.

#include "OfflineRenderer.h"

#include <gtest/gtest.h>

#include <memory>

namespace
{
constexpr double rate = 48000.0;

struct Setting
{
    const char* name;
    juce::StringArray assignments;
};

juce::AudioBuffer<float> renderWith (const Setting& setting, bool steadyBlocks, int blockSize, const char* signal,
                                     double& steadyShare)
{
    auto processor = std::make_unique<TovraniAudioProcessor>();
    processor->steadyBlocksEnabled = steadyBlocks;

    offline::RenderOptions options;
    options.assignments = setting.assignments;
    juce::String error;
    EXPECT_TRUE (offline::configure (*processor, options, error)) << error;

    auto buffer = offline::makeTestSignal (signal, rate, 1.2, error);
    const auto part = buffer.getNumSamples() / 4;
    processor->prepareToPlay (rate, blockSize);

    offline::process (*processor, buffer, 0, part, blockSize);
    processor->setParameterPlain ("mixL", 0.8f); // a few blocks ramp, then all is steady again
    offline::process (*processor, buffer, part, part, blockSize);
    processor->panicRequested.store (true);      // fade out, clear, fade in
    offline::process (*processor, buffer, 2 * part, buffer.getNumSamples() - 2 * part, blockSize);

    const auto blocks = (buffer.getNumSamples() + blockSize - 1) / blockSize;
    steadyShare = (double) processor->steadyBlocksRendered / blocks;
    return buffer;
}
} // namespace

TEST (SteadyBlock, RendersExactlyAsTheSampleLoop)
{
    const Setting settings[] {
        { "defaults", {} },
        { "tone on the feedback", { "toneL=-0.5", "toneR=0.4", "resonance=0.6" } },
        { "tone on the output only", { "toneMode=2", "toneL=0.3", "toneR=-0.2" } },
        { "diffusion, smear and spread", { "diffusion=0.6", "smear=0.5", "stereoSpread=-0.4" } },
        { "crossfeed and ping-pong", { "crossfeed=0.4", "pingPong=1", "feedbackL=0.8" } },
        { "gate with fades, duck", { "gateEnabled=1", "gateRepeats=2", "fadeIn=20", "fadeOut=60", "duck=0.6" } },
        { "levels and limiter", { "inputLevel=9", "outputLevel=6", "limiterThreshold=-12", "feedbackR=0.95" } },
        { "bypassed side", { "bypassR=1", "mixR=0.9" } },
        { "delays shorter than a run", { "delayL=0.05", "delayR=1.3", "feedbackL=0.9", "feedbackR=0.9" } },
    };

    for (const auto& setting : settings)
    {
        for (const auto blockSize : { 512, 61 })
        {
            for (const auto* signal : { "bursts", "noise" })
            {
                SCOPED_TRACE (juce::String (setting.name) + ", blocks of " + juce::String (blockSize) + ", " + signal);
                double steadyShare = 0.0, noShare = 0.0;
                const auto steady = renderWith (setting, true, blockSize, signal, steadyShare);
                const auto sampled = renderWith (setting, false, blockSize, signal, noShare);

                // Most blocks are steady: the comparison is not an empty one.
                EXPECT_GT (steadyShare, 0.7);
                EXPECT_EQ (noShare, 0.0);

                for (int ch = 0; ch < 2; ++ch)
                {
                    int firstDifference = -1;

                    for (int i = 0; i < steady.getNumSamples() && firstDifference < 0; ++i)
                        if (! (steady.getSample (ch, i) == sampled.getSample (ch, i)))
                            firstDifference = i;

                    EXPECT_EQ (firstDifference, -1) << "channel " << ch;
                }
            }
        }
    }
}
