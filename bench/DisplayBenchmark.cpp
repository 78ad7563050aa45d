// Paint of the delay display at 1800 x 1200 with every ring full of noise, software
// renderer into an opaque image as a window's back buffer. Goal: the worst mode under
// 8 ms a paint, so the display at 20 Hz stays under a fifth of one core.

#include "DisplayFixture.h"

#include "editor/PluginEditor.h"

#include <benchmark/benchmark.h>

#include <memory>

namespace
{
constexpr int width = 1800, height = 1200;

struct Bench
{
    juce::ScopedJuceInitialiser_GUI juce;
    std::unique_ptr<TovraniAudioProcessor> processor = makeDisplayProcessor();
    DelayDisplay display { *processor };
    juce::Image target { juce::Image::RGB, width, height, true };

    explicit Bench (DisplayMode mode)
    {
        fillRingsWithNoise (*processor);
        processor->setParameterPlain ("crossfeed", 0.4f);
        display.setBounds (0, 0, width, height);
        display.setDisplayMode (mode);
        paint();

        // The spectrum and spectrogram get their bands and columns from ticks.
        for (int i = 0; i < 40; ++i)
            display.tickAt (1000.0 + 50.0 * i);
    }

    void paint()
    {
        juce::Graphics g (target);
        display.paintEntireComponent (g, false);
    }
};

void paintMode (benchmark::State& state)
{
    Bench bench (static_cast<DisplayMode> (state.range (0)));

    for (auto _ : state)
        bench.paint();
}

// The history trace over 64 bars at 20 BPM: the coarse ring and the longest reduction.
void paintCoarseZoom (benchmark::State& state)
{
    Bench bench (DisplayMode::waveform);
    bench.processor->publishedBpm.store (20.0);
    const juce::MouseWheelDetails wheelUp { 0.0f, 1.0f, false, false, false };

    for (int i = 0; i < DelayDisplay::numZoomSteps; ++i)
        bench.display.mouseWheelMove ({ juce::Desktop::getInstance().getMainMouseSource(), {}, {}, 0.0f, 0.0f, 0.0f,
                                        0.0f, 0.0f, &bench.display, &bench.display, juce::Time(), {}, juce::Time(), 1,
                                        false },
                                      wheelUp);

    for (auto _ : state)
        bench.paint();
}

// A resize in Spectrogram mode: the paint that makes the new image, then scrolling paints.
void paintSpectrogramAfterResize (benchmark::State& state)
{
    Bench bench (DisplayMode::spectrogram);
    auto flip = false;

    for (auto _ : state)
    {
        flip = ! flip;
        bench.display.setBounds (0, 0, width - (flip ? 1 : 0), height);
        bench.paint();
        bench.display.tickAt (juce::Time::getMillisecondCounterHiRes());
    }
}

// A Delay Lab page of knobs over the display in Hybrid mode, the panel as large as the
// largest editor makes it, as the editor paints it.
void paintDelayLabPageOverDisplay (benchmark::State& state)
{
    juce::ScopedJuceInitialiser_GUI juce;
    auto processor = makeDisplayProcessor();
    fillRingsWithNoise (*processor);
    CaldLookAndFeel lookAndFeel;
    DeepEditPanel panel (*processor, lookAndFeel);
    panel.setLookAndFeel (&lookAndFeel);
    panel.setBounds (0, 0, 1086, 1069);
    panel.showPage (DelayLabPage::character);
    panel.delayDisplay.setDisplayMode (DisplayMode::hybrid);
    juce::Image target (juce::Image::RGB, panel.getWidth(), panel.getHeight(), true);

    for (auto _ : state)
    {
        juce::Graphics g (target);
        panel.paintEntireComponent (g, false);
    }

    panel.setLookAndFeel (nullptr);
}

// One tick of the spectrum analysis (two 2048-point transforms and the band search).
void spectrumTick (benchmark::State& state)
{
    Bench bench (DisplayMode::spectrum);
    auto now = 5000.0;

    for (auto _ : state)
        bench.display.tickAt (now += 50.0);
}
} // namespace

BENCHMARK (paintMode)->DenseRange (0, DelayDisplay::numModes - 1)->ArgName ("mode")->Unit (benchmark::kMillisecond);
BENCHMARK (paintCoarseZoom)->Unit (benchmark::kMillisecond);
BENCHMARK (paintSpectrogramAfterResize)->Unit (benchmark::kMillisecond);
BENCHMARK (paintDelayLabPageOverDisplay)->Unit (benchmark::kMillisecond);
BENCHMARK (spectrumTick)->Unit (benchmark::kMicrosecond);
BENCHMARK_MAIN();
