// The delay display's modelled pictures: the echo arches of Literal and Hybrid and the
// Echo Orbit.

#include "editor/delaylab/DelayDisplay.h"

#include "processor/PluginProcessor.h"

#include <algorithm>
#include <cmath>

namespace
{
const juce::Colour centreLineColour { 0x215f697e };
const juce::Colour orbitTextColour { 0xb2a0aac0 };

// Formats a delay time to one decimal place, then two spaces and the side letter, so 375.04 ms on
// the left reads "375.0 ms  L".
juce::String delayText (double ms, const char* side)
{
    return juce::String (ms, 1) + " ms  " + side;
}
} // namespace

// The model is read from the processor on each paint, EchoGeometry turns the plot area into x
// bounds and a centre y, and computeEchoPicture turns both into the arches and crossfeed strokes
// drawn here; the centre line is drawn first so everything else lies over it.
void DelayDisplay::paintEchoCurves (juce::Graphics& g, juce::Rectangle<float> area)
{
    const auto model = EchoModelValues::read (audioProcessor);
    const auto geometry = EchoGeometry::forPlotArea (area);
    const auto picture = computeEchoPicture (model, geometry);
    const auto c = geometry.centreY;

    g.setColour (centreLineColour);
    g.drawLine (geometry.x0, c, geometry.x1, c, 0.8f);

    const juce::PathStrokeType plain (1.0f, juce::PathStrokeType::mitered, juce::PathStrokeType::butt);

    for (const auto& arch : picture.arches)
    {
        const auto span = arch.x - geometry.x0;
        juce::Path path;
        path.startNewSubPath (geometry.x0, c);
        // Each arch leaves the centre line at the plot's left edge and lands back on it at its
        // echo's x. The control points sit at 34% and 72% of the span, at 0.98 and 0.72 of the
        // amplitude, so the hump leans toward the start. A cubic stays inside its control points,
        // so the curve peaks below the amplitude (0.6375 of it at the halfway parameter).
        // arch.sign picks which side of the line it bulges to.
        path.cubicTo (geometry.x0 + 0.34f * span, c + arch.sign * 0.98f * arch.amplitude,
                      geometry.x0 + 0.72f * span, c + arch.sign * 0.72f * arch.amplitude, arch.x, c);

        // The template stroke is copied so each arch sets its own thickness without changing the
        // one the crossfeed strokes start from.
        auto stroke = plain;
        stroke.setStrokeThickness (arch.strokeWidth);
        // Channel 0 takes the left colour; any other channel value takes the right.
        g.setColour ((arch.channel == 0 ? DisplayColours::left : DisplayColours::right).withAlpha (arch.alpha));
        g.strokePath (path, stroke);

        g.setColour (juce::Colours::white.withAlpha (arch.dotAlpha));
        // A 4.6 px white dot centred on the arch's landing point marks where the echo meets the
        // centre line.
        g.fillEllipse (arch.x - 2.3f, c - 2.3f, 4.6f, 4.6f);
    }

    // Crossfeed strokes arrive fully computed, with their own end points, control points, width
    // and colour.
    for (const auto& s : picture.crossfeed)
    {
        juce::Path path;
        path.startNewSubPath (s.start);
        path.cubicTo (s.control1, s.control2, s.end);

        auto stroke = plain;
        stroke.setStrokeThickness (s.width);
        g.setColour (s.colour);
        g.strokePath (path, stroke);
    }

    // Fixed channel tags: L near the top-left corner and R 25 px above the bottom, both 5 px in
    // from the left edge.
    const auto x = (int) area.getX() + 5;
    g.setFont (juce::Font (16.0f, juce::Font::bold));
    g.setColour (juce::Colour (0xf224d6ff));
    g.drawText ("L", x, (int) area.getY() + 2, 30, 22, juce::Justification::centredLeft, true);
    g.setColour (juce::Colour (0xf2ef3eff));
    g.drawText ("R", x, (int) area.getBottom() - 25, 30, 22, juce::Justification::centredLeft, true);

    // When the model reports frozen, a right-aligned caption sits on the centre line, its 18 px
    // box centred on it.
    if (model.frozen())
    {
        g.setFont (juce::Font (10.0f, juce::Font::bold));
        g.setColour (juce::Colour (0xadffffff));
        g.drawText ("FROZEN LOOP", (int) area.getRight() - 100, (int) c - 9, 94, 18,
                    juce::Justification::centredRight, true);
    }
}

// Sixteen ticks stand outside the outer orbit ring, each starting 6 px beyond it. Every fourth one
// (k = 0, 4, 8, 12) is a beat tick that ends 16 px out instead of 10 px and is brighter, so the
// ticks read as four groups of four.
void DelayDisplay::paintOrbitTicks (juce::Graphics& g, juce::Rectangle<float> area)
{
    paintModeName (g, area, "ECHO ORBIT  1 BAR");

    const auto centre = area.getCentre();
    // Uses the same radius rule as paintEchoOrbit; the ticks rely on it to stay just outside the
    // outer ring.
    const auto outer = 0.44f * std::min (area.getWidth(), area.getHeight());

    for (int k = 0; k < 16; ++k)
    {
        const auto angle = juce::MathConstants<float>::twoPi * (float) k / 16.0f;
        const auto beat = k % 4 == 0;
        g.setColour (juce::Colour (beat ? 0x66a0aac0 : 0x2ea0aac0));
        g.drawLine ({ orbitPoint (centre, angle, outer + 6.0f), orbitPoint (centre, angle, outer + (beat ? 16.0f : 10.0f)) },
                    1.0f);
    }
}

void DelayDisplay::paintEchoOrbit (juce::Graphics& g, juce::Rectangle<float> area)
{
    const auto model = EchoModelValues::read (audioProcessor);
    const auto centre = area.getCentre();
    const auto outer = 0.44f * std::min (area.getWidth(), area.getHeight());
    // The outer radius is 0.44 of the smaller side, matching paintOrbitTicks, and the inner ring
    // sits at 68% of it. A 400 × 300 px area gives 132 px and about 89.8 px.
    const auto inner = 0.68f * outer;

    // The rings swell with the output level of each side.
    constexpr int activitySamples = 512;
    // The window is the last 512 samples ending at the write index. Adding the ring size keeps the
    // start from going negative when the write index is below 512.
    const auto first = audioProcessor.outputRingWriteIndex.load (std::memory_order_relaxed)
                       + TovraniAudioProcessor::outputRingSize - activitySamples;
    float activity[2];

    for (int ch = 0; ch < 2; ++ch)
    {
        // recentSamples is the same scratch buffer that paintVectorscope fills; here only the
        // first 512 entries per channel are used.
        auto* samples = recentSamples[(size_t) ch].data();
        readRing (audioProcessor.outputRing[ch], TovraniAudioProcessor::outputRingSize, first, activitySamples, samples);
        // The peak is used unscaled: silence gives 0 and a full-scale peak gives 1.
        activity[ch] = peakMagnitude (samples, activitySamples);
    }

    const juce::Colour ringColours[2] { DisplayColours::left, DisplayColours::right };
    // Ring 0 is the left side at the outer radius; ring 1 is the right side at the inner radius.
    const float radii[2] { outer, inner };

    for (int ring = 0; ring < 2; ++ring)
    {
        // As the peak goes from 0 to 1, activity lifts the alpha from 0.1 to 0.35 and the line
        // width from 1 to 6 px.
        g.setColour (ringColours[ring].withAlpha (0.1f + 0.25f * activity[ring]));
        g.drawEllipse (juce::Rectangle<float> (2.0f * radii[ring], 2.0f * radii[ring]).withCentre (centre),
                       1.0f + 5.0f * activity[ring]);
    }

    const auto bpm = audioProcessor.publishedBpm.load (std::memory_order_relaxed);

    // Each dot gets a faint halo three times its size at alpha 0.1 × level, then a solid core
    // whose alpha runs from 0.25 to 0.95 with level. The dot's ring index picks its side's colour.
    for (const auto& dot : computeOrbitDots (model, bpm, orbitPhase, centre, outer, inner))
    {
        const auto& colour = ringColours[dot.ring];
        g.setColour (colour.withAlpha (0.1f * dot.level));
        g.fillEllipse (juce::Rectangle<float> (3.0f * dot.size, 3.0f * dot.size).withCentre (dot.centre));
        g.setColour (colour.withAlpha (0.25f + 0.7f * dot.level));
        g.fillEllipse (juce::Rectangle<float> (dot.size, dot.size).withCentre (dot.centre));
    }

    g.setColour (juce::Colour (0xd9ffffff));
    // The NOW marker is a vertical line through the top of both rings, running from 6 px inside
    // the inner ring to 6 px beyond the outer ring.
    g.drawLine (centre.x, centre.y - inner + 6.0f, centre.x, centre.y - outer - 6.0f, 1.6f);

    const auto cx = (int) centre.x, cy = (int) centre.y;
    g.setFont (juce::Font (10.0f, juce::Font::bold));
    g.setColour (orbitTextColour);
    // NOW sits 30 px above the top of the outer ring, past the marker's end. The two delay
    // readouts straddle the centre, left 16 px above it and right 2 px below.
    g.drawText ("NOW", cx - 20, (int) (centre.y - outer) - 30, 40, 12, juce::Justification::centred, true);
    g.drawText (delayText (model.delayMs[0], "L"), cx - 80, cy - 16, 160, 14, juce::Justification::centred, true);
    g.drawText (delayText (model.delayMs[1], "R"), cx - 80, cy + 2, 160, 14, juce::Justification::centred, true);
}
