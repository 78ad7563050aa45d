/*
 * Turns the processor's published state into the Delay Lab's picture and reacts to the mouse. The
 * owner's timer calls tick, which reads the output ring, advances the orbit phase and decides
 * whether a repaint is needed. paint takes a background image cached per size, mode group, sample
 * rate and pixel scale. The hybrid, waveform and spectrum modes paint onto a copy of that image,
 * and the other modes paint straight over it. fillShape checks columnCanvas, which is set only
 * while paintOnCanvas runs, to pick column filling over path filling.
 */
#include "editor/delaylab/DelayDisplay.h"

#include "editor/PopupPress.h"
#include "processor/PluginProcessor.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace
{
constexpr int outputRingSize = TovraniAudioProcessor::outputRingSize;

// Copies an image's pixels into another RGB image of the same size.
void copyPixels (const juce::Image& source, juce::Image& destination)
{
    const juce::Image::BitmapData from (source, juce::Image::BitmapData::readOnly);
    juce::Image::BitmapData to (destination, juce::Image::BitmapData::writeOnly);

    // Each row copies width × pixel-stride bytes of the source, so the destination needs the same
    // width and pixel format and at least as many rows.
    for (int y = 0; y < source.getHeight(); ++y)
        std::memcpy (to.getLinePointer (y), from.getLinePointer (y), (size_t) (source.getWidth() * from.pixelStride));
}

// The display's backdrop: dark teal at the top left through navy to dark plum.
juce::ColourGradient frameGradient (float w, float h)
{
    // The gradient is linear from the top-left corner to (w, h), so the 0.48 stop falls near the
    // middle of the diagonal.
    juce::ColourGradient gradient (juce::Colour (0xff05141f), 0.0f, 0.0f, juce::Colour (0xff1c0822), w, h, false);
    gradient.addColour (0.48, juce::Colour (0xff080e1d));
    return gradient;
}

} // namespace

DelayDisplay::DelayDisplay (TovraniAudioProcessor& p) : audioProcessor (p)
{
    // paint covers the whole bounds with the cached background, so nothing behind the display has
    // to be painted.
    setOpaque (true);

    // Each of the two channels of both trace buffers gets one entry per slot of the processor's
    // coarse peak history.
    for (auto* buffers : { &traceEntries, &traceColumns })
        for (auto& b : *buffers)
            b.resize ((size_t) TovraniAudioProcessor::coarsePeakHistorySize);

    shapePoints.reserve (2100);
    canvasPoints.reserve (2100);
}

DelayDisplay::~DelayDisplay() = default;

void DelayDisplay::mouseUp (const juce::MouseEvent& e)
{
    // A popup press is handed to the owner and returns early, so it never cycles the mode.
    if (isPopupPress (e))
    {
        if (onRightClick != nullptr)
            onRightClick();

        return;
    }

    // Modes advance in enum order and wrap: echoOrbit (6) becomes (6 + 1) % 7 = 0, literal.
    setDisplayMode (static_cast<DisplayMode> (((int) displayMode + 1) % numModes));
}

void DelayDisplay::mouseWheelMove (const juce::MouseEvent&, const juce::MouseWheelDetails& wheel)
{
    // The ±0.001 dead zone ignores tiny wheel deltas. Scrolling down shortens the window and up
    // lengthens it, clamped to indices 0..10. From the default index 4 (1 bar), one step down
    // gives index 3 (1/2 bar).
    if (wheel.deltaY < -0.001f)
        zoomIndex = std::max (0, zoomIndex - 1);
    else if (wheel.deltaY > 0.001f)
        zoomIndex = std::min (numZoomSteps - 1, zoomIndex + 1);

    repaint();
}

void DelayDisplay::setDisplayMode (DisplayMode mode)
{
    displayMode = mode;
    // Clearing the flag makes the next literal tick redraw even if the model inputs are unchanged.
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
    // The channel is ignored; only feedback, delay and the model values read from the processor
    // matter.
    return echoRepeatCount (EchoModelValues::read (audioProcessor), feedback, delayMs);
}

double DelayDisplay::waveformWindowSeconds() const
{
    const auto secondsPerBeat = 60.0 / displayTempo (audioProcessor.publishedBpm.load (std::memory_order_relaxed));
    // The window is bars × 4 beats × seconds per beat. If displayTempo yields 120, a beat is 0.5
    // s, and the default zoom (1 bar) gives 1 × 4 × 0.5 = 2 s.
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
    // The first tick assumes one 50 ms period. Later steps are clamped to 0..0.25 s, so a stall or
    // a clock step backwards cannot jump the orbit.
    const auto dt = lastTickMs > 0.0 ? std::clamp ((nowMs - lastTickMs) / 1000.0, 0.0, 0.25) : 0.05;
    lastTickMs = nowMs;

    // The spectrogram needs the same fresh spectrum as the spectrum view.
    if (displayMode == DisplayMode::spectrum || displayMode == DisplayMode::spectrogram)
        analyseSpectrum();

    // No column is added until spectrogramImage has been given a size.
    if (displayMode == DisplayMode::spectrogram && spectrogramImage.isValid())
        addSpectrogramColumn();

    if (displayMode == DisplayMode::echoOrbit)
    {
        // 240 is 60 s × 4 beats, so the orbit makes one turn per 4/4 bar. At 120 BPM, a 50 ms step
        // adds 0.05 × 120 / 240 = 0.025 turns, and subtracting the floor keeps the phase in [0,
        // 1).
        const auto turns = orbitPhase + dt * displayTempo (audioProcessor.publishedBpm.load (std::memory_order_relaxed)) / 240.0;
        orbitPhase = turns - std::floor (turns);
    }

    if (displayMode == DisplayMode::literal)
    {
        // The modelled picture changes only with its inputs: redraw only then.
        const auto values = EchoModelValues::read (audioProcessor).toArray();

        // Only literal mode can skip a repaint; every other mode repaints on each tick.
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
    // Adding outputRingSize keeps the start index non-negative when the write index is below
    // fftSize; the window ends just before the newest write.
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

    // Only the rightmost two-pixel strip is written; the rest is the scrolled history.
    juce::Image::BitmapData pixels (spectrogramImage, w - 2, 0, 2, h, juce::Image::BitmapData::writeOnly);
    const auto& left = analyser.left();
    const auto& right = analyser.right();

    for (int r = 0; r < h; ++r)
    {
        // The top row maps to band 255 and the bottom to band 0, so high frequencies sit on top.
        // With h = 101, row 50 gives t = 0.5 and band 127. max(h, 2) avoids dividing by zero for a
        // one-row image. Both analyser arrays must hold at least 256 bands.
        const auto t = (double) r / (std::max (h, 2) - 1);
        const auto band = (size_t) std::clamp ((int) ((1.0 - t) * 255.0), 0, 255);
        // The louder of the two channels sets each pixel's colour.
        const auto colour = spectrogramColour (std::max (left[band], right[band]));
        pixels.setPixelColour (0, r, colour);
        pixels.setPixelColour (1, r, colour);
    }
}

//==============================================================================
juce::Rectangle<float> DelayDisplay::plotArea() const noexcept
{
    // The width and height clamp at zero, so a component under 20 px gets an empty, not negative,
    // area.
    return { 10.0f, 10.0f, (float) std::max (0, getWidth() - 20), (float) std::max (0, getHeight() - 20) };
}

void DelayDisplay::paint (juce::Graphics& g)
{
    const auto mode = displayMode;
    const auto physicalScale = (float) g.getInternalContext().getPhysicalPixelScaleFactor();
    // A non-finite scale falls back to 1, and others are clamped to 0.25–8 so the background image
    // stays a sane size.
    const auto scale = std::isfinite (physicalScale) ? std::clamp (physicalScale, 0.25f, 8.0f) : 1.0f;
    const auto& frame = backgroundFor (mode, scale);

    if (! frame.isValid())
        return;

    // A small repaint (a control over the display) is cheaper as plain paths, clipped.
    const auto clip = g.getClipBounds();
    // The clip counts as small when its area is under a quarter of the component's. At 400×200, a
    // 100×100 clip gives 10000 × 4 = 40000 < 80000, so it paints as clipped paths.
    const auto smallRepaint = clip.getWidth() * clip.getHeight() * 4 < getWidth() * getHeight();

    if ((mode == DisplayMode::hybrid || mode == DisplayMode::waveform || mode == DisplayMode::spectrum)
        && ! smallRepaint)
    {
        paintOnCanvas (g, frame, mode, scale);
        return;
    }

    // Modes not sent to the canvas draw their moving parts directly over the cached background.
    drawCached (g, frame);
    const auto area = plotArea();

    if (mode == DisplayMode::literal || mode == DisplayMode::hybrid)
        paintEchoCurves (g, area);

    // Hybrid draws the trace at 0.42 opacity so the echo curves stay readable beneath it.
    if (mode == DisplayMode::hybrid || mode == DisplayMode::waveform)
        paintWaveformSpectrum (g, area, mode == DisplayMode::hybrid ? 0.42f : 0.94f);
    else if (mode == DisplayMode::spectrum)
        paintSpectrum (g, area);
    else if (mode == DisplayMode::vectorscope)
        paintVectorscope (g, area);
    else if (mode == DisplayMode::spectrogram)
        paintSpectrogram (g, area);
    else if (mode == DisplayMode::echoOrbit)
        paintEchoOrbit (g, area);
}

void DelayDisplay::paintOnCanvas (juce::Graphics& g, const juce::Image& frame, DisplayMode mode, float scale)
{
    // The canvas is reallocated only on a size change. Copying the frame in on every paint erases
    // the previous frame's shapes.
    if (canvas.getBounds() != frame.getBounds())
        canvas = juce::Image (juce::Image::RGB, frame.getWidth(), frame.getHeight(), false);

    copyPixels (mode == DisplayMode::hybrid ? hybridFrameFor (frame, scale) : frame, canvas);

    {
        juce::Graphics canvasGraphics (canvas);
        canvasGraphics.addTransform (juce::AffineTransform::scale (scale));
        // columnCanvas is set only inside this scope, so fillShape writes pixels directly. The
        // scope also ends canvasGraphics before the canvas is drawn to g.
        columnCanvas = &canvas;
        canvasScale = scale;
        const auto area = plotArea();

        if (mode == DisplayMode::spectrum)
            paintSpectrum (canvasGraphics, area);
        else
            paintWaveformSpectrum (canvasGraphics, area, mode == DisplayMode::hybrid ? 0.42f : 0.94f);

        columnCanvas = nullptr;
    }

    drawCached (g, canvas);
}

const juce::Image& DelayDisplay::hybridFrameFor (const juce::Image& frame, float scale)
{
    const auto values = EchoModelValues::read (audioProcessor).toArray();

    // Image equality means the same shared pixel data, so a rebuilt background or new model values
    // both force a redraw of the arches.
    if (hybridFrame.isValid() && hybridFrameBase == frame && values == hybridFrameValues)
        return hybridFrame;

    if (hybridFrame.getBounds() != frame.getBounds())
        hybridFrame = juce::Image (juce::Image::RGB, frame.getWidth(), frame.getHeight(), false);

    copyPixels (frame, hybridFrame);
    hybridFrameBase = frame;
    hybridFrameValues = values;

    juce::Graphics g (hybridFrame);
    g.addTransform (juce::AffineTransform::scale (scale));
    paintEchoCurves (g, plotArea());
    return hybridFrame;
}

void DelayDisplay::fillShape (juce::Graphics& g, const std::vector<juce::Point<float>>& polyline, float baseline,
                              const juce::ColourGradient& gradient)
{
    if (polyline.empty())
        return;

    if (columnCanvas != nullptr)
    {
        // columnFill writes pixels and ignores the Graphics transform, so the points, baseline and
        // gradient ends are scaled to physical pixels by hand.
        const auto toPixels = juce::AffineTransform::scale (canvasScale);
        canvasPoints.resize (polyline.size());
        std::transform (polyline.begin(), polyline.end(), canvasPoints.begin(),
                        [&] (juce::Point<float> p) { return p.transformedBy (toPixels); });

        auto scaled = gradient;
        scaled.point1 = gradient.point1.transformedBy (toPixels);
        scaled.point2 = gradient.point2.transformedBy (toPixels);
        columnFill.fill (*columnCanvas, canvasPoints.data(), (int) canvasPoints.size(), baseline * canvasScale, scaled);
        return;
    }

    juce::Path path;
    path.preallocateSpace (3 * (int) polyline.size() + 8);

    path.startNewSubPath (polyline.front());

    for (size_t i = 1; i < polyline.size(); ++i)
        path.lineTo (polyline[i]);

    // Closing the subpath joins the last point back to the first to bound the filled region.
    path.closeSubPath();
    g.setGradientFill (gradient);
    g.fillPath (path);
}

void DelayDisplay::drawCached (juce::Graphics& g, const juce::Image& image) const
{
    // A cached image at scale 1 is blitted one to one; a high-DPI image is drawn into the logical
    // bounds and so lands at its native resolution.
    if (image.getWidth() == getWidth() && image.getHeight() == getHeight())
        g.drawImageAt (image, 0, 0);
    else
        g.drawImage (image, getLocalBounds().toFloat());
}

const juce::Image& DelayDisplay::backgroundFor (DisplayMode mode, float scale)
{
    // Modes without decorations of their own share one background.
    const auto decorated = mode == DisplayMode::spectrum || mode == DisplayMode::vectorscope
                           || mode == DisplayMode::echoOrbit;

    BackgroundKey key;
    key.width = getWidth();
    key.height = getHeight();
    key.mode = decorated ? mode : DisplayMode::literal;
    // Only the spectrum grid depends on the sample rate, so other modes key on 0 and are not
    // rebuilt when it changes.
    key.sampleRate = mode == DisplayMode::spectrum ? FrequencyAxis (audioProcessor.publishedSampleRate.load()).sampleRate
                                                   : 0.0;
    key.scale = scale;

    if (key == backgroundKey && background.isValid())
        return background;

    backgroundKey = key;

    // A zero-sized component gets an empty image, which makes paint return at once.
    if (key.width <= 0 || key.height <= 0)
    {
        background = {};
        return background;
    }

    // The image is allocated in physical pixels, at least 1×1, with a transform that lets drawing
    // use logical coordinates: 400×200 at scale 2 gives 800×400.
    background = juce::Image (juce::Image::RGB, std::max (1, juce::roundToInt ((float) key.width * scale)),
                              std::max (1, juce::roundToInt ((float) key.height * scale)), false);
    juce::Graphics bg (background);
    bg.addTransform (juce::AffineTransform::scale (scale));

    // When fillDiagonalGradient reports false, the same gradient is filled through Graphics
    // instead.
    if (! fillDiagonalGradient (background, frameGradient ((float) key.width, (float) key.height), scale))
    {
        bg.setGradientFill (frameGradient ((float) key.width, (float) key.height));
        bg.fillRect (getLocalBounds());
    }

    paintFrame (bg);
    paintStaticDecorations (bg, key.mode);
    return background;
}

void DelayDisplay::paintFrame (juce::Graphics& g)
{
    const auto w = (float) getWidth(), h = (float) getHeight();
    g.setColour (DisplayColours::border);
    // The half-pixel inset centres the 1 px line on the outermost pixels instead of straddling
    // two.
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
    // The label box is at most 220×16 at the area's top right. Text that does not fit is shortened
    // with an ellipsis.
    const auto boxW = std::min (area.getWidth(), 220.0f), boxH = std::min (area.getHeight(), 16.0f);

    g.setFont (juce::Font (11.0f, juce::Font::bold));
    g.setColour (DisplayColours::caption);
    g.drawText (text, juce::Rectangle<float> (area.getRight() - boxW, area.getY(), boxW, boxH),
                juce::Justification::centredRight, true);
}
