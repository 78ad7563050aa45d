#include "editor/delaylab/DelayDisplay.h"

#include "processor/PluginProcessor.h"

#include <algorithm>
#include <cmath>

namespace
{
constexpr int outputRingSize = TovraniAudioProcessor::outputRingSize;

bool isPopupClick (const juce::ModifierKeys& mods) noexcept
{
    // Control-click acts as a right click, as on the Mac.
    return mods.isRightButtonDown() || mods.isPopupMenu() || mods.isCtrlDown();
}
} // namespace

DelayDisplay::DelayDisplay (TovraniAudioProcessor& p) : audioProcessor (p)
{
    setOpaque (true);

    for (auto* buffers : { &traceEntries, &traceColumns })
        for (auto& b : *buffers)
            b.resize ((size_t) TovraniAudioProcessor::coarsePeakHistorySize);
}

DelayDisplay::~DelayDisplay() = default;

void DelayDisplay::mouseUp (const juce::MouseEvent& e)
{
    if (isPopupClick (e.mods))
    {
        if (onRightClick != nullptr)
            onRightClick();

        return;
    }

    setDisplayMode (static_cast<DisplayMode> (((int) displayMode + 1) % numModes));
}

void DelayDisplay::mouseWheelMove (const juce::MouseEvent&, const juce::MouseWheelDetails& wheel)
{
    if (wheel.deltaY < -0.001f)
        zoomIndex = std::max (0, zoomIndex - 1);
    else if (wheel.deltaY > 0.001f)
        zoomIndex = std::min (numZoomSteps - 1, zoomIndex + 1);

    repaint();
}

void DelayDisplay::setDisplayMode (DisplayMode mode)
{
    displayMode = mode;
    drawnParametersValid = false;
    repaint();
}

void DelayDisplay::resetView()
{
    displayMode = DisplayMode::literal;
    zoomIndex = defaultZoomIndex;
    drawnParametersValid = false;
    repaint();
}

int DelayDisplay::repeatCountForChannel (int, float feedback, double delayMs) const
{
    return echoRepeatCount (EchoModelValues::read (audioProcessor), feedback, delayMs);
}

double DelayDisplay::waveformWindowSeconds() const
{
    const auto secondsPerBeat = 60.0 / displayTempo (audioProcessor.publishedBpm.load (std::memory_order_relaxed));
    return bars[(size_t) std::clamp (zoomIndex, 0, numZoomSteps - 1)] * 4.0 * secondsPerBeat;
}

//==============================================================================
void DelayDisplay::tick()
{
    if (isShowing())
        tickAt (juce::Time::getMillisecondCounterHiRes());
}

bool DelayDisplay::tickAt (double nowMs)
{
    const auto dt = lastTickMs > 0.0 ? std::clamp ((nowMs - lastTickMs) / 1000.0, 0.0, 0.25) : 0.05;
    lastTickMs = nowMs;

    if (displayMode == DisplayMode::spectrum || displayMode == DisplayMode::spectrogram)
        analyseSpectrum();

    if (displayMode == DisplayMode::spectrogram && spectrogramImage.isValid())
        addSpectrogramColumn();

    if (displayMode == DisplayMode::echoOrbit)
    {
        const auto turns = orbitPhase + dt * displayTempo (audioProcessor.publishedBpm.load (std::memory_order_relaxed)) / 240.0;
        orbitPhase = turns - std::floor (turns);
    }

    if (displayMode == DisplayMode::literal)
    {
        // The modelled picture changes only with its inputs: redraw only then.
        const auto values = EchoModelValues::read (audioProcessor).toArray();

        if (drawnParametersValid && values == drawnParameters)
            return false;

        drawnParameters = values;
        drawnParametersValid = true;
    }

    repaint();
    return true;
}

void DelayDisplay::analyseSpectrum()
{
    constexpr auto count = SpectrumAnalyser::fftSize;
    const auto first = audioProcessor.outputRingWriteIndex.load (std::memory_order_relaxed) + outputRingSize - count;

    for (int ch = 0; ch < 2; ++ch)
        readRing (audioProcessor.outputRing[ch], outputRingSize, first, count, recentSamples[(size_t) ch].data());

    analyser.analyse (recentSamples[0].data(), recentSamples[1].data(),
                      audioProcessor.publishedSampleRate.load (std::memory_order_relaxed));
}

void DelayDisplay::addSpectrogramColumn()
{
    const auto w = spectrogramImage.getWidth(), h = spectrogramImage.getHeight();

    // Scroll left by two pixels; the newest column goes in at the right edge.
    spectrogramImage.moveImageSection (0, 0, 2, 0, w - 2, h);

    juce::Image::BitmapData pixels (spectrogramImage, w - 2, 0, 2, h, juce::Image::BitmapData::writeOnly);
    const auto& left = analyser.left();
    const auto& right = analyser.right();

    for (int r = 0; r < h; ++r)
    {
        const auto t = (double) r / (std::max (h, 2) - 1);
        const auto band = (size_t) std::clamp ((int) ((1.0 - t) * 255.0), 0, 255);
        const auto colour = spectrogramColour (std::max (left[band], right[band]));
        pixels.setPixelColour (0, r, colour);
        pixels.setPixelColour (1, r, colour);
    }
}

//==============================================================================
juce::Rectangle<float> DelayDisplay::plotArea() const noexcept
{
    return { 10.0f, 10.0f, (float) std::max (0, getWidth() - 20), (float) std::max (0, getHeight() - 20) };
}

void DelayDisplay::paint (juce::Graphics& g)
{
    const auto mode = displayMode;
    g.drawImageAt (backgroundFor (mode), 0, 0);

    const auto area = plotArea();

    switch (mode)
    {
        case DisplayMode::literal:     paintEchoCurves (g, area); break;
        case DisplayMode::hybrid:      paintEchoCurves (g, area); paintWaveformSpectrum (g, area, 0.42f); break;
        case DisplayMode::waveform:    paintWaveformSpectrum (g, area, 0.94f); break;
        case DisplayMode::spectrum:    paintSpectrum (g, area); break;
        case DisplayMode::vectorscope: paintVectorscope (g, area); break;
        case DisplayMode::spectrogram: paintSpectrogram (g, area); break;
        case DisplayMode::echoOrbit:   paintEchoOrbit (g, area); break;
    }
}

const juce::Image& DelayDisplay::backgroundFor (DisplayMode mode)
{
    // Modes without decorations of their own share one background.
    const auto decorated = mode == DisplayMode::spectrum || mode == DisplayMode::vectorscope
                           || mode == DisplayMode::echoOrbit;

    BackgroundKey key;
    key.width = getWidth();
    key.height = getHeight();
    key.mode = decorated ? mode : DisplayMode::literal;
    key.sampleRate = mode == DisplayMode::spectrum ? FrequencyAxis (audioProcessor.publishedSampleRate.load()).sampleRate
                                                   : 0.0;

    if (key == backgroundKey && background.isValid())
        return background;

    backgroundKey = key;

    if (key.width <= 0 || key.height <= 0)
    {
        background = {};
        return background;
    }

    background = juce::Image (juce::Image::RGB, key.width, key.height, false);
    juce::Graphics bg (background);
    paintFrame (bg);
    paintStaticDecorations (bg, key.mode);
    return background;
}

void DelayDisplay::paintFrame (juce::Graphics& g)
{
    const auto w = (float) getWidth(), h = (float) getHeight();

    juce::ColourGradient gradient (juce::Colour (0xff05141f), 0.0f, 0.0f, juce::Colour (0xff1c0822), w, h, false);
    gradient.addColour (0.48, juce::Colour (0xff080e1d));
    g.setGradientFill (gradient);
    g.fillRect (getLocalBounds());

    g.setColour (DisplayColours::border);
    g.drawRect (juce::Rectangle<float> (0.5f, 0.5f, std::max (0.0f, w - 1.0f), std::max (0.0f, h - 1.0f)), 1.0f);
}

void DelayDisplay::paintStaticDecorations (juce::Graphics& g, DisplayMode mode)
{
    const auto area = plotArea();

    if (mode == DisplayMode::spectrum)
        paintSpectrumGrid (g, area);
    else if (mode == DisplayMode::vectorscope)
        paintVectorscopeGuides (g, area);
    else if (mode == DisplayMode::echoOrbit)
        paintOrbitTicks (g, area);
}

void DelayDisplay::paintModeName (juce::Graphics& g, juce::Rectangle<float> area, const juce::String& text)
{
    const auto boxW = std::min (area.getWidth(), 220.0f), boxH = std::min (area.getHeight(), 16.0f);

    g.setFont (juce::Font (11.0f, juce::Font::bold));
    g.setColour (DisplayColours::caption);
    g.drawText (text, juce::Rectangle<float> (area.getRight() - boxW, area.getY(), boxW, boxH),
                juce::Justification::centredRight, true);
}
