// The delay display's measured pictures: the output-history trace (Waveform, and Hybrid's
// upper layer), the Spectrum, the Vectorscope and the Spectrogram.

#include "editor/delaylab/DelayDisplay.h"

#include "processor/PluginProcessor.h"

#include <algorithm>
#include <cmath>

namespace
{
const juce::Colour axisLabelColour { 0x73a0aac0 };
const juce::Colour guideColour { 0x385f697e };
const juce::Colour faintGuideColour { 0x1f5f697e };
const juce::Colour spectrogramBackground { 0xff040610 };

// The number of most recent output samples plotted per vectorscope paint, read for each channel
// from the processor's output ring.
constexpr int vectorscopeSamples = 1536;
// Vertical spectrum grid lines; any above the axis's top frequency at the current sample rate are
// skipped.
constexpr double gridFrequencies[] { 50, 100, 200, 500, 1000, 2000, 5000, 10000 };

juce::String frequencyLabel (double f)
{
    // Values from 1000 up show as truncated whole kilohertz with a k, so 1000 gives "1k" and 10000
    // gives "10k". Lower values are truncated to whole hertz, so 50 gives "50".
    return f >= 1000.0 ? juce::String ((int) (f / 1000.0)) + "k" : juce::String ((int) f);
}

// Each of red, green and blue moved toward white, as the trace's core highlight.
juce::Colour brightened (juce::Colour c, float amount)
{
    // Each channel's distance to 255 is divided by 1 + amount. With amount 0.35, a channel of 36
    // becomes 255 − 219 / 1.35 ≈ 92.8, truncated to 92. Alpha is kept.
    const auto lift = [amount] (juce::uint8 v) { return (juce::uint8) (255.0f - (255.0f - v) / (1.0f + amount)); };
    return juce::Colour (lift (c.getRed()), lift (c.getGreen()), lift (c.getBlue()), c.getAlpha());
}

// The outline of a trace: from the centre line through the column values and back.
void traceOutline (std::vector<juce::Point<float>>& points, const float* columns, int numColumns, float x0, float x1,
                   float centre, float reach)
{
    // The point list is reused: it is cleared, then starts and ends on the centre line at x0 and
    // x1 so the filled shape closes along that line. Columns are spread evenly; x0 = 4, x1 = 404
    // and 101 columns give a 4 px step. The max against 1 stops a single column from dividing by
    // zero. Values are clamped to 0..1, so no point lies farther from the centre than reach, and
    // reach's sign picks up or down.
    points.clear();
    points.emplace_back (x0, centre);
    const auto step = (x1 - x0) / (float) std::max (numColumns - 1, 1);

    for (int i = 0; i < numColumns; ++i)
        points.emplace_back (x0 + step * (float) i, centre + std::clamp (columns[i], 0.0f, 1.0f) * reach);

    points.emplace_back (x1, centre);
}

// The band levels as points across the plot, band centres at (j + 0.5) / 256 of the width.
void bandPoints (std::vector<juce::Point<float>>& points, const std::array<float, SpectrumAnalyser::numBands>& bands,
                 juce::Rectangle<float> area)
{
    points.clear();

    // A band level of 0 lands on the bottom edge and 1 on the top edge; levels are not clamped
    // here.
    for (size_t j = 0; j < bands.size(); ++j)
        points.emplace_back (area.getX() + ((float) j + 0.5f) / (float) bands.size() * area.getWidth(),
                             area.getBottom() - bands[j] * area.getHeight());
}

juce::Path bandLine (const std::vector<juce::Point<float>>& points)
{
    juce::Path path;
    path.preallocateSpace (3 * (int) points.size() + 8);
    // front() needs a non-empty list, which bandPoints gives whenever there is at least one band.
    path.startNewSubPath (points.front());

    for (size_t j = 1; j < points.size(); ++j)
        path.lineTo (points[j]);

    return path;
}
} // namespace

//==============================================================================
void DelayDisplay::paintWaveformSpectrum (juce::Graphics& g, juce::Rectangle<float> area, float opacity)
{
    // The trace runs 4 px in from each side, and columns is the count that traceColumnCount gives
    // for that span.
    const auto x0 = area.getX() + 4.0f, x1 = area.getRight() - 4.0f;
    const auto columns = traceColumnCount (x0, x1);
    // The centre is floored and moved half a pixel so the thin centre line falls on a pixel
    // centre. An area at y = 10 with height 101 gives floor(60.5) + 0.5 = 60.5.
    const auto m = std::floor (area.getY() + area.getHeight() / 2.0f) + 0.5f;
    const auto a = 0.46f * area.getHeight();

    // chooseTraceSource uses the view window, the history rate and the column count to pick the
    // fine or coarse peak history and how many entries to read. The ring size and write index
    // below must come from the same history as the ring that is read.
    const auto source = chooseTraceSource (waveformWindowSeconds(),
                                           audioProcessor.peakHistoryRate.load (std::memory_order_relaxed), columns);
    const auto ringSize = source.coarse ? TovraniAudioProcessor::coarsePeakHistorySize
                                        : TovraniAudioProcessor::peakHistorySize;
    const auto writeIndex = (source.coarse ? audioProcessor.coarsePeakHistoryWriteIndex
                                           : audioProcessor.peakHistoryWriteIndex).load (std::memory_order_relaxed);

    for (int ch = 0; ch < 2; ++ch)
    {
        const auto* ring = source.coarse ? audioProcessor.coarsePeakHistory[ch] : audioProcessor.peakHistory[ch];
        auto* entries = traceEntries[(size_t) ch].data();
        auto* values = traceColumns[(size_t) ch].data();
        // Reads the last source.entries entries ending at the write index; adding the ring size
        // keeps the start non-negative. reduceTrace then condenses those entries into one value
        // per column.
        readRing (ring, ringSize, writeIndex - source.entries + ringSize, source.entries, entries);
        reduceTrace (entries, source.entries, values, columns);

        const auto colour = ch == 0 ? DisplayColours::left : DisplayColours::right;
        // Left grows upward (negative y) and right grows downward.
        const auto sign = ch == 0 ? -1.0f : 1.0f;

        // A vertical gradient runs from 0.92 at the centre line to transparent at distance a, with
        // stops easing it down from 0.82 at 12% to 0.045 at 88%. Every alpha is scaled by opacity.
        juce::ColourGradient outer (colour.withAlpha (0.92f * opacity), x0, m, colour.withAlpha (0.0f), x0, m + sign * a, false);
        for (auto [at, alpha] : { std::pair { 0.12, 0.82f }, { 0.28, 0.62f }, { 0.5, 0.34f }, { 0.72, 0.14f }, { 0.88, 0.045f } })
            outer.addColour (at, colour.withAlpha (alpha * opacity));

        // Full-scale columns reach 0.94 a, just short of where the gradient becomes transparent.
        traceOutline (shapePoints, values, columns, x0, x1, m, sign * a * 0.94f);
        fillShape (g, shapePoints, m, outer);

        // A narrower core over the body runs from white at the centre, through a brightened tint
        // at 35%, to nothing by 0.42 a. It is filled with a reach of 0.36 a, so loud passages show
        // a light spine.
        juce::ColourGradient core (juce::Colours::white.withAlpha (0.28f * opacity), x0, m,
                                   colour.withAlpha (0.0f), x0, m + sign * 0.42f * a, false);
        core.addColour (0.35, brightened (colour, 0.35f).withAlpha (0.19f * opacity));
        core.addColour (0.75, colour.withAlpha (0.045f * opacity));

        // traceOutline clears shapePoints first, so the outer outline does not carry into the core
        // shape.
        traceOutline (shapePoints, values, columns, x0, x1, m, sign * a * 0.36f);
        fillShape (g, shapePoints, m, core);
    }

    // Drawn after both channels so the faint centre line lies on top of their fills.
    g.setColour (juce::Colour (0xffa0aac0).withAlpha (0.12f * opacity));
    g.drawLine (area.getX() + 4.0f, m, area.getRight() - 4.0f, m, 0.65f);
}

//==============================================================================
void DelayDisplay::paintSpectrumGrid (juce::Graphics& g, juce::Rectangle<float> area)
{
    // Vertical lines mark the grid frequencies, with labels along the bottom, and four faint
    // horizontal lines mark 20% steps of height.
    paintModeName (g, area, "SPECTRUM  L / R");

    // The axis depends on the published sample rate, so the lines move when the rate changes;
    // proportionOf gives each frequency's position as a fraction of the width.
    const FrequencyAxis axis (audioProcessor.publishedSampleRate.load (std::memory_order_relaxed));
    const auto bottom = (int) area.getBottom();
    g.setFont (juce::Font (10.0f));

    for (auto f : gridFrequencies)
    {
        if (f > axis.top)
            continue;  // beyond the axis at low sample rates

        // Truncating to whole pixels keeps each 1 px line sharp.
        const auto xi = (int) (area.getX() + area.getWidth() * (float) axis.proportionOf (f));

        // With zero height, only the labels are drawn.
        if (area.getHeight() > 0.0f)
        {
            g.setColour (juce::Colour (0x295f697e));
            g.fillRect (juce::Rectangle<float> ((float) xi, area.getY(), 1.0f, area.getHeight()));
        }

        g.setColour (axisLabelColour);
        g.drawText (frequencyLabel (f), xi + 3, bottom - 14, 40, 12, juce::Justification::centredLeft, true);
    }

    g.setColour (faintGuideColour);
    for (auto q : { 0.8f, 0.6f, 0.4f, 0.2f })
        g.fillRect (juce::Rectangle<float> (area.getX(), (float) (int) (area.getBottom() - q * area.getHeight()),
                                            area.getWidth(), 1.0f));
}

void DelayDisplay::paintSpectrum (juce::Graphics& g, juce::Rectangle<float> area)
{
    // The left spectrum is filled first. The bottom corners are added before and after the band
    // points so the polygon closes along the bottom edge, under a gradient from strong at the top
    // to almost clear at the bottom. Left, right and peak are then stroked as open lines; each
    // stroke rebuilds shapePoints, which drops the corners.
    bandPoints (shapePoints, analyser.left(), area);
    shapePoints.insert (shapePoints.begin(), area.getBottomLeft());
    shapePoints.push_back (area.getBottomRight());
    fillShape (g, shapePoints, area.getBottom(),
               juce::ColourGradient (juce::Colour (0x8c24d6ff), area.getX(), area.getY(),
                                     juce::Colour (0x0524d6ff), area.getX(), area.getBottom(), false));

    const auto stroke = [&] (const std::array<float, SpectrumAnalyser::numBands>& bands, juce::uint32 colour, float width)
    {
        bandPoints (shapePoints, bands, area);
        g.setColour (juce::Colour (colour));
        g.strokePath (bandLine (shapePoints), juce::PathStrokeType (width));
    };

    stroke (analyser.left(), 0xe624d6ff, 1.3f);
    stroke (analyser.right(), 0xd9ef3eff, 1.3f);
    stroke (analyser.peak(), 0x59ffffff, 0.7f);
}

//==============================================================================
void DelayDisplay::paintVectorscopeGuides (juce::Graphics& g, juce::Rectangle<float> area)
{
    // These guides share paintVectorscope's radius and centre: a circle, mid on the vertical axis,
    // side on the horizontal axis, and diagonals whose half-length of 0.707 r puts their ends on
    // the circle.
    paintModeName (g, area, "VECTORSCOPE  M / S");

    const auto r = 0.46f * std::min (area.getWidth(), area.getHeight());
    const auto cx = area.getCentreX(), cy = area.getCentreY();
    const auto d = 0.707f * r;

    g.setColour (guideColour);
    g.drawEllipse (cx - r, cy - r, 2.0f * r, 2.0f * r, 1.0f);
    g.drawLine (cx, cy - r, cx, cy + r, 0.8f);
    g.drawLine (cx - r, cy, cx + r, cy, 0.8f);

    g.setColour (faintGuideColour);
    g.drawLine (cx - d, cy - d, cx + d, cy + d, 0.8f);
    g.drawLine (cx + d, cy - d, cx - d, cy + d, 0.8f);

    const auto labelY = (int) (cy - 0.74f * r) - 14;
    g.setFont (juce::Font (11.0f, juce::Font::bold));
    g.setColour (juce::Colour (0xcc24d6ff));
    // A signal only on the left has side = −mid, so its dots run up and to the left at 45°, where
    // the L tag sits; a right-only signal runs up and to the right.
    g.drawText ("L", (int) (cx - 0.74f * r) - 14, labelY, 14, 14, juce::Justification::centred, true);
    g.setColour (juce::Colour (0xccef3eff));
    g.drawText ("R", (int) (cx + 0.74f * r), labelY, 14, 14, juce::Justification::centred, true);
}

void DelayDisplay::paintVectorscope (juce::Graphics& g, juce::Rectangle<float> area)
{
    const auto r = 0.46f * std::min (area.getWidth(), area.getHeight());
    const auto cx = area.getCentreX(), cy = area.getCentreY();
    // Both channels are read from the same start, so left[i] and right[i] form one stereo frame;
    // adding the ring size keeps the start non-negative.
    const auto first = audioProcessor.outputRingWriteIndex.load (std::memory_order_relaxed)
                       + TovraniAudioProcessor::outputRingSize - vectorscopeSamples;

    auto* left = recentSamples[0].data();
    auto* right = recentSamples[1].data();
    readRing (audioProcessor.outputRing[0], TovraniAudioProcessor::outputRingSize, first, vectorscopeSamples, left);
    readRing (audioProcessor.outputRing[1], TovraniAudioProcessor::outputRingSize, first, vectorscopeSamples, right);

    // Oldest first, so the newest dots lie on top; a mono signal stands upright.
    for (int i = 0; i < vectorscopeSamples; ++i)
    {
        // Mid and side use the 0.7071 scale, so L = R = 0.5 gives mid 0.707 and side 0, a dot
        // straight above the centre at 0.707 r. Clamping to ±1.2 keeps hot samples within 1.2 r.
        const auto mid = std::clamp ((left[i] + right[i]) * 0.7071f, -1.2f, 1.2f);
        const auto side = std::clamp ((right[i] - left[i]) * 0.7071f, -1.2f, 1.2f);
        // Side 0 gives an even blend; side −0.25 or less gives the pure left colour, and 0.25 or
        // more gives the pure right colour.
        const auto colour = DisplayColours::left.interpolatedWith (DisplayColours::right, std::clamp (2.0f * side + 0.5f, 0.0f, 1.0f));
        // Alpha rises from 0.08 for the oldest sample to just under 0.63 for the newest.
        g.setColour (colour.withAlpha (0.08f + 0.55f * (float) i / vectorscopeSamples));
        // Mid is subtracted because screen y grows downward.
        g.fillRect (cx + side * r - 0.8f, cy - mid * r - 0.8f, 1.6f, 1.6f);
    }

    // The bar track is 220 px wide around the centre. The fill runs from the centre toward the
    // correlation's sign at 110 px per unit, plus 1 px so zero still shows. For c = −0.5 it starts
    // 55 px left of centre and is 56 px wide.
    const auto c = channelCorrelation (left, right, vectorscopeSamples);
    const auto barY = area.getBottom() - 12.0f;

    g.setColour (juce::Colour (0xff1e2432));
    g.fillRoundedRectangle (cx - 110.0f, barY, 220.0f, 6.0f, 3.0f);
    g.setColour (juce::Colour (c >= 0.0f ? 0xe624d6ff : 0xe6ef3eff));
    g.fillRoundedRectangle (std::min (cx, cx + 110.0f * c), barY, std::abs (110.0f * c) + 1.0f, 6.0f, 3.0f);

    g.setFont (juce::Font (10.0f));
    g.setColour (juce::Colour (0x99a0aac0));
    g.drawText ("-1", juce::roundToInt (cx - 132.0f), juce::roundToInt (barY), 20, 6, juce::Justification::centredRight, true);
    g.drawText ("+1", juce::roundToInt (cx + 112.0f), juce::roundToInt (barY), 20, 6, juce::Justification::centredLeft, true);
}

//==============================================================================
void DelayDisplay::paintSpectrogram (juce::Graphics& g, juce::Rectangle<float> area)
{
    // The image is never smaller than 8 × 8 px.
    const auto w = std::max (8, juce::roundToInt (area.getWidth()));
    const auto h = std::max (8, juce::roundToInt (area.getHeight()));

    // A new size starts a new history.
    if (! spectrogramImage.isValid() || spectrogramImage.getWidth() != w || spectrogramImage.getHeight() != h)
    {
        // A size change replaces the image with one cleared to the background colour, discarding
        // the history it held.
        spectrogramImage = juce::Image (juce::Image::RGB, w, h, false);
        spectrogramImage.clear (spectrogramImage.getBounds(), spectrogramBackground);
    }

    // The image is drawn as stored at the area's whole-pixel origin, and the labels and mode name
    // go on top of it.
    g.drawImageAt (spectrogramImage, (int) area.getX(), (int) area.getY());

    const FrequencyAxis axis (audioProcessor.publishedSampleRate.load (std::memory_order_relaxed));
    g.setFont (juce::Font (10.0f));
    g.setColour (axisLabelColour);

    // Frequency runs up the height here. Each label is centred 6 px about its frequency's height,
    // and any label above the axis top is skipped.
    for (auto f : { 100.0, 1000.0, 10000.0 })
        if (f <= axis.top)
            g.drawText (frequencyLabel (f), (int) area.getX() + 4,
                        (int) (area.getBottom() - area.getHeight() * (float) axis.proportionOf (f)) - 6, 40, 12,
                        juce::Justification::centredLeft, true);

    paintModeName (g, area, "SPECTROGRAM");
}
