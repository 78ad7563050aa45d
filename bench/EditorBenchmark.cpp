// Full repaints of the editor at its largest size into an image (software renderer), on
// the main page and on the modulation page, with the cached background reused (warm) and
// redrawn for every frame (cold). Goals: warm under 4 ms, cold under 25 ms. The editor's
// own drawing is measured apart from the pages' too.

#include "editor/PluginEditor.h"
#include "processor/PluginProcessor.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>

namespace
{
struct EditorAtLargestSize
{
    explicit EditorAtLargestSize (bool modulationPage)
    {
        editor.setSize (1800, 1200);

        if (modulationPage)
            editor.showModulationPage();
    }

    void paintFrame (bool cold, bool withChildren = true)
    {
        if (cold)
        {
            editor.backgroundCache = {};
            editor.modulationPanel.invalidateBackgroundCache();
        }

        juce::Graphics g (target);

        if (withChildren)
            editor.paintEntireComponent (g, true);
        else
            editor.paint (g);
    }

    std::unique_ptr<TovraniAudioProcessor> processor = std::make_unique<TovraniAudioProcessor>();
    TovraniAudioProcessorEditor editor { *processor };
    // An opaque editor in its window paints into an RGB back buffer on Linux.
    juce::Image target { juce::Image::RGB, 1800, 1200, true };
};

void fullRepaint (benchmark::State& state, bool modulationPage, bool cold)
{
    EditorAtLargestSize fixture (modulationPage);
    fixture.paintFrame (false);

    for (auto _ : state)
    {
        fixture.paintFrame (cold);
        benchmark::DoNotOptimize (fixture.target.getPixelData());
    }
}

// The editor's own drawing only (background and captions), without the pages on it.
void editorPaintOnly (benchmark::State& state, bool modulationPage, bool cold)
{
    EditorAtLargestSize fixture (modulationPage);
    fixture.paintFrame (false, false);

    for (auto _ : state)
    {
        fixture.paintFrame (cold, false);
        benchmark::DoNotOptimize (fixture.target.getPixelData());
    }
}

BENCHMARK_CAPTURE (fullRepaint, main_warm, false, false)->Unit (benchmark::kMillisecond);
BENCHMARK_CAPTURE (fullRepaint, main_cold, false, true)->Unit (benchmark::kMillisecond);
BENCHMARK_CAPTURE (fullRepaint, modulation_warm, true, false)->Unit (benchmark::kMillisecond);
BENCHMARK_CAPTURE (fullRepaint, modulation_cold, true, true)->Unit (benchmark::kMillisecond);
BENCHMARK_CAPTURE (editorPaintOnly, main_warm, false, false)->Unit (benchmark::kMillisecond);
BENCHMARK_CAPTURE (editorPaintOnly, main_cold, false, true)->Unit (benchmark::kMillisecond);
BENCHMARK_CAPTURE (editorPaintOnly, modulation_cold, true, true)->Unit (benchmark::kMillisecond);
} // namespace

int main (int argc, char** argv)
{
    // The editor stores its size in the user's settings: keep the benchmark out of them.
    char home[] = "/tmp/tovrani-editor-bench-XXXXXX";
    if (mkdtemp (home) != nullptr)
    {
        setenv ("HOME", home, 1);
        setenv ("XDG_CONFIG_HOME", (std::string (home) + "/.config").c_str(), 1);
    }

    juce::ScopedJuceInitialiser_GUI juceRuntime;
    benchmark::Initialize (&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    juce::File (home).deleteRecursively();
    return 0;
}
