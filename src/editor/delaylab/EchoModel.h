#pragma once

#include <juce_graphics/juce_graphics.h>

#include <array>
#include <cmath>
#include <vector>

class TovraniAudioProcessor;

// The values the modelled picture of the repeats (the echo arches and the echo orbit) is
// computed from, read at paint time. Plain values, as the parameter tree holds them.
struct EchoModelValues
{
    double delayMs[2] { 500.0, 500.0 };
    float feedback[2] { 0.46f, 0.46f };
    float falloffCurve = 0.0f;
    float repeatPitch = 0.0f, pitchWindow = 12.0f;
    float spin = 0.0f, wow = 0.0f, flutter = 0.0f, drift = 0.0f;
    float stereoSpread = 0.0f, crossfeed = 0.0f, pingPong = 0.0f;
    float fadeIn = 0.0f, fadeOut = 0.0f, freeze = 0.0f;
    float bucketBrigade = 0.0f, bbdAge = 0.35f, bucketLoss = 0.1f;
    float gateEnabled = 0.0f, gateMode = 0.0f, gateTime = 4000.0f, gateRepeats = 8.0f;

    // The delay times published by the engine and the parameters through the tree; a
    // parameter that cannot be found keeps the default above.
    static EchoModelValues read (TovraniAudioProcessor& processor);

    // Every value in one array, so a picture can tell whether its inputs changed. The
    // gate's four values stay separate: packed into one float, the on/off bit is lost
    // at long gate times.
    static constexpr int numValues = 24;
    std::array<float, numValues> toArray() const noexcept;

    bool frozen() const noexcept { return freeze > 0.5f; }
    bool pingPongOn() const noexcept { return pingPong > 0.5f; }
};

// Repeats the model draws for one channel: by the gate when it limits the repeats,
// otherwise until the level falls to 0.006 of the first.
int echoRepeatCount (const EchoModelValues& model, float feedback, double delayMs) noexcept;

// Where the echo arches are drawn: the centre line at y = centreY from x0 to x1, with the
// given room above (left channel) and below (right channel).
struct EchoGeometry
{
    float x0 = 0.0f, x1 = 0.0f, centreY = 0.0f, roomAbove = 0.0f, roomBelow = 0.0f;

    // The layout in a display's plot area.
    static EchoGeometry forPlotArea (juce::Rectangle<float> area) noexcept;
};

// One repeat: an arch from (x0, centre) landing at (x, centre), bulging by amplitude on
// the channel's side (sign -1 above, +1 below).
struct EchoArch
{
    int channel = 0;
    double timeMs = 0.0;
    float x = 0.0f, amplitude = 0.0f, sign = -1.0f;
    float level = 0.0f, alpha = 0.0f, strokeWidth = 1.0f, dotAlpha = 0.0f;
};

// A crossfeed stroke: one cubic from start to end crossing the centre line.
struct CrossfeedStroke
{
    juce::Point<float> start, control1, control2, end;
    juce::Colour colour;
    float width = 1.0f;
};

struct EchoPicture
{
    std::vector<EchoArch> arches;             // drawing order
    std::vector<CrossfeedStroke> crossfeed;
};

EchoPicture computeEchoPicture (const EchoModelValues& model, const EchoGeometry& geometry);

// One dot of the echo orbit: ring 0 is the outer (left, cyan), 1 the inner (right, magenta).
struct OrbitDot
{
    int ring = 0;
    double timeMs = 0.0;
    float angle = 0.0f, level = 0.0f, size = 0.0f;
    juce::Point<float> centre;
};

// The repeats of up to two bars on a clock of one bar: angle 0 is twelve o'clock, angles
// grow clockwise, and the phase turns the clock so each dot reaches the top when its
// repeat is due within the bar.
std::vector<OrbitDot> computeOrbitDots (const EchoModelValues& model, double bpm, double orbitPhase,
                                        juce::Point<float> centre, float outerRadius, float innerRadius);

// A point at angle (radians, clockwise from twelve o'clock) and radius around the centre.
juce::Point<float> orbitPoint (juce::Point<float> centre, float angle, float radius) noexcept;

// The published tempo as the display uses it: limited to 20..400 BPM (120 if not a number).
inline double displayTempo (double bpm) noexcept
{
    return std::isfinite (bpm) ? juce::jlimit (20.0, 400.0, bpm) : 120.0;
}

namespace DisplayColours
{
const juce::Colour left { 0xff24d6ff }, right { 0xffef3eff };
const juce::Colour border { 0xff2d3f52 }, caption { 0x8ca0aac0 };
}
