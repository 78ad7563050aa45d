#pragma once

#include "editor/delaylab/ColumnFill.h"
#include "editor/delaylab/EchoModel.h"
#include "editor/delaylab/SignalAnalysis.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <array>
#include <functional>
#include <vector>

class TovraniAudioProcessor;

// The delay display's seven modes, in click order.
enum class DisplayMode
{
    literal, hybrid, waveform, spectrum, vectorscope, spectrogram, echoOrbit
};

// The picture at the back of the Delay Lab: the modelled repeats (Literal, and Hybrid with
// the measured output over them), the measured output (Waveform, Spectrum, Vectorscope),
// a scrolling Spectrogram and the Echo Orbit. A left click cycles the modes, the wheel
// zooms the history window, a right or control click goes to the owner. It only reads
// the processor: the display rings and published values, and parameters through the tree.
class DelayDisplay : public juce::Component, public juce::SettableTooltipClient
{
public:
    static constexpr int numModes = 7;
    static constexpr int defaultZoomIndex = 4;
    static constexpr int numZoomSteps = 11;

    // Window lengths in 4/4 bars for each zoom index.
    static constexpr std::array<double, numZoomSteps> bars { 1.0 / 16, 1.0 / 8, 1.0 / 4, 1.0 / 2, 1, 2, 4, 8,
                                                             16, 32, 64 };

    explicit DelayDisplay (TovraniAudioProcessor& processor);
    ~DelayDisplay() override;

    // A right or control click; the mode stays as it is.
    std::function<void()> onRightClick;

    void mouseUp (const juce::MouseEvent&) override;
    void mouseWheelMove (const juce::MouseEvent&, const juce::MouseWheelDetails&) override;
    void paint (juce::Graphics&) override;

    // Called by the Delay Lab's timer every 50 ms; does nothing while not showing.
    void tick();

    // One tick at the given reading of the millisecond clock, showing or not. Returns
    // whether it asked for a repaint.
    bool tickAt (double nowMs);

    // Literal mode at the default zoom, drawn afresh.
    void resetView();

    // Repeats the model draws for one channel (the same rule for both channels).
    int repeatCountForChannel (int channel, float feedback, double delayMs) const;

    // Length of the measured-history window at the published tempo and the current zoom.
    double waveformWindowSeconds() const;

    DisplayMode getDisplayMode() const noexcept { return displayMode; }
    void setDisplayMode (DisplayMode mode);
    int getZoomIndex() const noexcept { return zoomIndex; }
    double getOrbitPhase() const noexcept { return orbitPhase; }
    const SpectrumAnalyser& getSpectrum() const noexcept { return analyser; }
    const juce::Image& getSpectrogramImage() const noexcept { return spectrogramImage; }

    // Pieces of the picture (the plot area is the bounds inset by 10 px).
    void paintModeName (juce::Graphics&, juce::Rectangle<float> area, const juce::String& text);
    void paintEchoCurves (juce::Graphics&, juce::Rectangle<float> area);
    void paintWaveformSpectrum (juce::Graphics&, juce::Rectangle<float> area, float opacity);

private:
    juce::Rectangle<float> plotArea() const noexcept;
    void analyseSpectrum();
    void addSpectrogramColumn();

    // The frame and what a mode draws that changes only with the size or sample rate,
    // kept as an image at the screen's pixel scale.
    const juce::Image& backgroundFor (DisplayMode mode, float scale);
    void drawCached (juce::Graphics&, const juce::Image&) const;
    void paintFrame (juce::Graphics&);  // the border; the backdrop's gradient is filled before

    // The modes with large filled shapes draw on a copy of the background, where the shapes
    // are filled column by column (see fillShape).
    void paintOnCanvas (juce::Graphics&, const juce::Image& frame, DisplayMode mode, float scale);

    // Hybrid's background with the echo arches over it: they change only with the model's
    // inputs, so they are drawn again only then, not with every new trace.
    const juce::Image& hybridFrameFor (const juce::Image& frame, float scale);

    // Fills the shape between the polyline and the baseline (logical coordinates) with the
    // vertical gradient: column by column on the canvas while it is set, else as a path.
    void fillShape (juce::Graphics&, const std::vector<juce::Point<float>>& polyline, float baseline,
                    const juce::ColourGradient& gradient);
    void paintStaticDecorations (juce::Graphics&, DisplayMode mode);

    void paintSpectrum (juce::Graphics&, juce::Rectangle<float> area);
    void paintSpectrumGrid (juce::Graphics&, juce::Rectangle<float> area);
    void paintVectorscope (juce::Graphics&, juce::Rectangle<float> area);
    void paintVectorscopeGuides (juce::Graphics&, juce::Rectangle<float> area);
    void paintSpectrogram (juce::Graphics&, juce::Rectangle<float> area);
    void paintEchoOrbit (juce::Graphics&, juce::Rectangle<float> area);
    void paintOrbitTicks (juce::Graphics&, juce::Rectangle<float> area);

    std::array<float, EchoModelValues::numValues> drawnParameters {};
    bool drawnParametersValid = false;
    SpectrumAnalyser analyser;
    juce::Image spectrogramImage;
    double orbitPhase = 0.0;
    double lastTickMs = 0.0;
    TovraniAudioProcessor& audioProcessor;
    DisplayMode displayMode = DisplayMode::literal;
    int zoomIndex = defaultZoomIndex;

    // Scratch buffers sized once, so neither tick nor paint allocates for the signal data.
    std::array<std::array<float, SpectrumAnalyser::fftSize>, 2> recentSamples {};
    std::array<std::vector<float>, 2> traceEntries, traceColumns;

    struct BackgroundKey
    {
        int width = -1, height = -1;
        DisplayMode mode = DisplayMode::literal;
        double sampleRate = 0.0;
        float scale = 1.0f;

        bool operator== (const BackgroundKey& o) const noexcept
        {
            return width == o.width && height == o.height && mode == o.mode && sampleRate == o.sampleRate
                   && scale == o.scale;
        }
    };

    BackgroundKey backgroundKey;
    juce::Image background, canvas;
    juce::Image hybridFrame, hybridFrameBase;
    std::array<float, EchoModelValues::numValues> hybridFrameValues {};
    juce::Image* columnCanvas = nullptr;
    float canvasScale = 1.0f;
    ColumnFill columnFill;
    std::vector<juce::Point<float>> shapePoints, canvasPoints;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (DelayDisplay)
};
