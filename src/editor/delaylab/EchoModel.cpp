/*
 * Turns one snapshot of the delay settings into drawing data for two displays.
 * EchoModelValues::read gathers the published delay times and the parameter values.
 * computeEchoPicture works out each channel's repeat count with echoRepeatCount, builds one
 * ModelShape from the snapshot and lays the repeats out as arches along an EchoGeometry,
 * alternating the channels in ping-pong mode, then adds the crossfeed strokes. computeOrbitDots
 * places the same repeats on a clock of one bar. The functions only read their inputs and return
 * fresh values, so one snapshot always gives the same picture.
 */
#include "editor/delaylab/EchoModel.h"

#include "processor/PluginProcessor.h"

#include <algorithm>
#include <cmath>

namespace
{
// Reads the parameter's current value with a relaxed atomic load. An id the tree does not know
// returns fallback, and read passes the field's default as that fallback.
float parameterOr (TovraniAudioProcessor& processor, const char* id, float fallback)
{
    if (auto* value = processor.apvts.getRawParameterValue (id))
        return value->load (std::memory_order_relaxed);

    return fallback;
}

template <typename T>
T clampTo (T value, T low, T high) noexcept
{
    return std::min (std::max (value, low), high);
}

// The falloff exponent: the curve setting bends the level toward louder (negative) or
// quieter (positive) repeats.
double falloffExponent (float curve) noexcept
{
    // Maps the curve, clamped to -1..1, to an exponent from 2 down to 0.5. Curve 0 gives 1, which
    // leaves shapedLevel's input unbent.
    return std::pow (2.0, -(double) clampTo (curve, -1.0f, 1.0f));
}

// What one repeat of a channel needs beyond its own number.
struct ChannelDraw
{
    int channel;
    float sign;
    // Pixels free on this channel's side of the centre line; every arch height is a fraction of
    // it.
    float room;
};

// Holds the constants every arch shares, derived once per picture, so the arch loops do no
// parameter work.
struct ModelShape
{
    double k, motion, widthScale, age, loss;
    float repeatPitch, pitchWindow, fadeIn, fadeOut;
    bool frozen, bbd;

    // age and loss are zeroed and bbd is false unless bucketBrigade is above 0.5, so a
    // switched-off bucket brigade adds nothing to the levels.
    explicit ModelShape (const EchoModelValues& m)
        : k (falloffExponent (m.falloffCurve)),
          motion (0.35 * m.spin + 0.55 * m.wow + 0.25 * m.flutter + 0.45 * m.drift),
          widthScale (clampTo (1.0 + 0.32 * m.stereoSpread, 0.55, 1.45)),
          age (m.bucketBrigade > 0.5f ? m.bbdAge : 0.0f),
          loss (m.bucketBrigade > 0.5f ? m.bucketLoss : 0.0f),
          repeatPitch (m.repeatPitch), pitchWindow (m.pitchWindow),
          fadeIn (m.fadeIn), fadeOut (m.fadeOut),
          frozen (m.frozen()), bbd (m.bucketBrigade > 0.5f)
    {
    }

    // One arch: repeat n of count at time t, landing at x, with its modelled level before
    // the fades (baseLevel) and the end of the sequence for the fade-out.
    EchoArch arch (const ChannelDraw& side, int n, int count, double t, float x, double baseLevel,
                   double endTime) const noexcept
    {
        // Pitch accumulates per repeat and is limited to ±pitchWindow. For example, repeatPitch 3
        // at n 5 gives 15, which the default window cuts to 12.
        const auto shift = clampTo ((double) repeatPitch * n, -(double) pitchWindow, (double) pitchWindow);
        // Bends the arch height by 2^(shift/48). A shift of 12 gives 2^0.25, about 1.19, inside
        // the 0.65..1.55 clamp.
        const auto wf = clampTo (std::pow (2.0, shift / 48.0), 0.65, 1.55);
        // The height fraction rises linearly from 0.18 toward 1 at the last repeat and is scaled
        // by wf. On top of that comes a per-repeat wobble of up to 0.12 × motion from sin(1.73 n).
        // For example, n 4 of 8 with no pitch or motion gives 0.18 + 0.41 = 0.59.
        const auto hn = clampTo (std::sin (1.73 * n) * motion * 0.12 + (0.18 + 0.82 * n / count) * wf, 0.08, 0.98);
        const auto amp = std::min (hn * side.room * widthScale, side.room * widthScale);

        auto level = baseLevel;

        // Fade-in ramps the level from 0 at t 0 to full at t = fadeIn, in the same units as t.
        if (fadeIn > 0.0f)
            level *= clampTo (t / fadeIn, 0.0, 1.0);

        // Fade-out covers the last fadeOut before endTime and reaches 0 at endTime.
        if (fadeOut > 0.0f && t > endTime - fadeOut)
            level *= clampTo ((endTime - t) / fadeOut, 0.0, 1.0);

        // Bucket-brigade loss compounds with n. With age 0.35 and loss 0.1 the base factor is
        // 0.867, and repeat 10 keeps 0.867^1.4, about 0.82.
        if (bbd)
            level *= std::pow (clampTo (1.0 - 0.3 * age - 0.28 * loss, 0.35, 1.0), 0.14 * n);

        EchoArch a;
        a.channel = side.channel;
        a.timeMs = t;
        a.x = x;
        a.amplitude = (float) amp;
        a.sign = side.sign;
        a.level = (float) level;
        // Alpha, stroke width and dot alpha all follow the faded level, so faded repeats also draw
        // thinner. Frozen repeats draw at a fixed width of 2.
        a.alpha = (float) clampTo (level, 0.045, 0.98);
        a.strokeWidth = frozen ? 2.0f : 1.2f + 1.35f * a.alpha;
        a.dotAlpha = clampTo (a.alpha, 0.12f, 0.9f);
        return a;
    }

    // Applies the falloff exponent k, then a 0.36 power that lifts quiet repeats so they stay
    // visible.
    double shapedLevel (double a) const noexcept { return std::pow (std::pow (a, k), 0.36); }
};

// Maps t linearly onto x0..x1, with timeSpan landing at x1; any later time sticks to x1.
float xForTime (const EchoGeometry& g, double t, double timeSpan) noexcept
{
    return g.x0 + (float) clampTo (t / timeSpan, 0.0, 1.0) * (g.x1 - g.x0);
}

void addStraightArches (EchoPicture& picture, const EchoModelValues& m, const EchoGeometry& g,
                        const ModelShape& shape, const int (&counts)[2])
{
    // Both channels share one time scale, set by whichever channel's last repeat comes later. The
    // 1 ms floor keeps the division finite when both delays are zero.
    const auto timeSpan = std::max ({ counts[0] * m.delayMs[0], counts[1] * m.delayMs[1], 1.0 });

    for (int ch = 0; ch < 2; ++ch)
    {
        const ChannelDraw side { ch, ch == 0 ? -1.0f : 1.0f, ch == 0 ? g.roomAbove : g.roomBelow };
        const auto d = m.delayMs[ch];
        const auto count = counts[ch];
        // Sets the per-repeat decay of the drawn level. Feedback 0.46 gives 0.18 + 0.82 × 0.678 ≈
        // 0.736; the square root keeps low feedback visible.
        const auto r = clampTo (0.18 + 0.82 * std::sqrt (clampTo ((double) m.feedback[ch], 0.0, 1.0)), 0.08, 0.985);

        for (int n = 1; n <= count; ++n)
        {
            const auto t = n * d;
            // Frozen repeats all draw at full level. Otherwise repeat n gets r^n, e.g. 0.736 at n
            // 1, which shapedLevel with curve 0 turns into 0.896, and the next line into a level
            // of about 0.89.
            const auto a = shape.frozen ? 1.0 : clampTo (std::pow (r, (double) n), 0.0, 1.0);
            const auto level = 0.1 + 0.88 * shape.shapedLevel (a);
            // endTime is this channel's own last repeat time, so each channel's fade-out ends on
            // its own last arch.
            picture.arches.push_back (shape.arch (side, n, count, t, xForTime (g, t, timeSpan), level, count * d));
        }
    }
}

void addPingPongArches (EchoPicture& picture, const EchoModelValues& m, const EchoGeometry& g,
                        const ModelShape& shape, const int (&counts)[2])
{
    // Repeats alternate left, right, left… starting on the left. Their number is the two channels'
    // counts added together, at most 32.
    const auto total = std::min (counts[0] + counts[1], 32);
    // Feedback is limited below 1 so the running gain can only shrink.
    const double feedback[2] { clampTo ((double) m.feedback[0], 0.0, 0.995),
                               clampTo ((double) m.feedback[1], 0.0, 0.995) };

    auto totalTime = 0.0;
    // The sum of the alternating delays fixes the time scale and the fade-out end before any arch
    // is placed.
    for (int j = 0; j < total; ++j)
        totalTime += m.delayMs[j % 2];

    const auto timeSpan = std::max (totalTime, 1.0);
    auto gain = 1.0, t = 0.0;

    for (int j = 0; j < total; ++j)
    {
        const auto ch = j % 2;
        const ChannelDraw side { ch, ch == 0 ? -1.0f : 1.0f, ch == 0 ? g.roomAbove : g.roomBelow };

        // The first repeat is at full gain; each later one multiplies in the feedback of the
        // channel it lands on. For example, delays 300/500 with feedback 0.5 each give gains 1,
        // 0.5 and 0.25 at 300, 800 and 1100 ms.
        if (j > 0)
            gain *= feedback[ch];

        t += m.delayMs[ch];
        const auto a = shape.frozen ? 1.0 : clampTo (gain, 0.0, 1.0);
        // Ping-pong levels run 0.12..0.98, where straight repeats run 0.1..0.98.
        const auto level = 0.12 + 0.86 * shape.shapedLevel (a);
        picture.arches.push_back (shape.arch (side, j + 1, total, t, xForTime (g, t, timeSpan), level, totalTime));
    }
}

void addCrossfeedStrokes (EchoPicture& picture, const EchoModelValues& m, const EchoGeometry& g,
                          const int (&counts)[2])
{
    const auto cf = m.crossfeed;

    // Draws nothing when crossfeed is at most 0.01 or not a number, or when ping-pong is on.
    if (! (cf > 0.01f) || m.pingPongOn())
        return;

    // Draws 2 to 6 evenly spaced strokes: as many as the shorter channel's repeats, within that
    // range.
    const auto strokes = clampTo (std::min (counts[0], counts[1]), 2, 6);
    const auto c = g.centreY;
    const auto left = g.x0 + 18.0f, right = g.x1 - 18.0f;

    for (int i = 1; i <= strokes; ++i)
    {
        // Strokes sit at i/(strokes + 1) of the span, inset 18 px at each end; three strokes land
        // at 0.25, 0.5 and 0.75. Later strokes grow taller and take more of the right channel's
        // colour.
        const auto t = (float) i / (float) (strokes + 1);
        const auto x = left + t * (right - left);
        const auto a = std::min (g.roomAbove, g.roomBelow) * (0.12f + 0.2f * t);

        CrossfeedStroke s;
        // Each stroke runs from upper left to lower right, with its control points pulled toward
        // the centre to bend it across the centre line.
        s.start = { x - 10.0f, c - a };
        s.control1 = { x + 8.0f, c - 0.4f * a };
        s.control2 = { x - 8.0f, c + 0.4f * a };
        s.end = { x + 10.0f, c + a };
        s.colour = DisplayColours::left.interpolatedWith (DisplayColours::right, t)
                       .withAlpha (clampTo (0.04f + 0.14f * cf, 0.0f, 1.0f));
        s.width = 0.8f + 0.55f * cf;
        picture.crossfeed.push_back (s);
    }
}
} // namespace

EchoModelValues EchoModelValues::read (TovraniAudioProcessor& processor)
{
    // Starts from the header's defaults, which become the fallbacks for parameters the tree lacks.
    EchoModelValues m;
    // Delay times come from the processor's published atomics rather than the parameter tree.
    m.delayMs[0] = processor.publishedDelayMs[0].load (std::memory_order_relaxed);
    m.delayMs[1] = processor.publishedDelayMs[1].load (std::memory_order_relaxed);

    struct Source
    {
        const char* id;
        float* value;
    };

    // Each entry ties a parameter id to the field it fills; a field not listed here keeps its
    // default.
    const Source sources[] {
        { "feedbackL", &m.feedback[0] },  { "feedbackR", &m.feedback[1] },   { "falloffCurve", &m.falloffCurve },
        { "repeatPitch", &m.repeatPitch }, { "pitchWindow", &m.pitchWindow }, { "spin", &m.spin },
        { "wow", &m.wow },                 { "flutter", &m.flutter },         { "drift", &m.drift },
        { "stereoSpread", &m.stereoSpread }, { "crossfeed", &m.crossfeed },   { "pingPong", &m.pingPong },
        { "fadeIn", &m.fadeIn },           { "fadeOut", &m.fadeOut },         { "freeze", &m.freeze },
        { "bucketBrigade", &m.bucketBrigade }, { "bbdAge", &m.bbdAge },       { "bucketLoss", &m.bucketLoss },
        { "gateEnabled", &m.gateEnabled }, { "gateMode", &m.gateMode },       { "gateTime", &m.gateTime },
        { "gateRepeats", &m.gateRepeats },
    };

    for (const auto& s : sources)
        *s.value = parameterOr (processor, s.id, *s.value);

    return m;
}

std::array<float, EchoModelValues::numValues> EchoModelValues::toArray() const noexcept
{
    // The order only has to match between two arrays from this function; the gate's four values
    // come last, each as its own float.
    return { (float) delayMs[0], (float) delayMs[1], feedback[0], feedback[1], falloffCurve,
             repeatPitch, pitchWindow, spin, wow, flutter, drift, stereoSpread, crossfeed, pingPong,
             fadeIn, fadeOut, freeze, bucketBrigade, bbdAge, bucketLoss,
             gateTime, gateRepeats, gateMode, gateEnabled };
}

int echoRepeatCount (const EchoModelValues& model, float feedback, double delayMs) noexcept
{
    // With the gate on, the gate alone decides the count, whatever the feedback.
    if (model.gateEnabled > 0.5f)
    {
        // Mode 0 takes gateRepeats as the count. Any other mode counts the repeats that fit in
        // gateTime: 4000 ms over a 500 ms delay gives 8, and 4100 gives 9.
        const auto countsTime = (int) model.gateMode != 0;
        const auto n = countsTime ? std::ceil ((double) model.gateTime / std::max (delayMs, 1.0))
                                  : std::round ((double) model.gateRepeats);
        // Compared as a double first: a huge quotient must not overflow the int.
        return (int) clampTo (std::isfinite (n) ? n : 32.0, 1.0, 32.0);
    }

    // Feedback at most 0.005, or not a number, draws only the first repeat.
    if (! (feedback > 0.005f))
        return 1;

    if (feedback < 0.02f)
        return 2;

    // Counts repeats until the level would fall under 0.006. Feedback 0.46 gives ceil(5.12 /
    // 0.777) = 7. Feedback is capped at 0.99 so the logarithm stays negative; that cap gives about
    // 509, which the 24 limit cuts.
    const auto n = std::ceil (std::log (0.006) / std::log (std::min ((double) feedback, 0.99)));
    return (int) clampTo (n, 2.0, 24.0);
}

EchoGeometry EchoGeometry::forPlotArea (juce::Rectangle<float> area) noexcept
{
    EchoGeometry g;
    // For example, an area at y 10 and 101 px high puts the centre at 60.5, leaving 42.5 px of
    // room on each side after the 8 px margins.
    g.centreY = std::floor (area.getY() + area.getHeight() / 2.0f) + 0.5f;  // on a pixel centre
    // x0 sits 3 px in from the left and x1 6 px in from the right.
    g.x0 = area.getX() + 3.0f;
    g.x1 = area.getRight() - 6.0f;
    g.roomAbove = g.centreY - area.getY() - 8.0f;
    g.roomBelow = area.getBottom() - g.centreY - 8.0f;
    return g;
}

EchoPicture computeEchoPicture (const EchoModelValues& m, const EchoGeometry& g)
{
    // Each channel gets its own count from its own feedback and delay; the gate, when on, applies
    // to both.
    const int counts[2] { echoRepeatCount (m, m.feedback[0], m.delayMs[0]),
                          echoRepeatCount (m, m.feedback[1], m.delayMs[1]) };
    const ModelShape shape (m);

    EchoPicture picture;
    // 64 covers the most arches either layout makes: 24 + 24 straight, or 32 in ping-pong.
    picture.arches.reserve (64);

    if (m.pingPongOn())
        addPingPongArches (picture, m, g, shape, counts);
    else
        addStraightArches (picture, m, g, shape, counts);

    // Added after the arches in every mode; the function itself returns at once when ping-pong is
    // on.
    addCrossfeedStrokes (picture, m, g, counts);
    return picture;
}

juce::Point<float> orbitPoint (juce::Point<float> centre, float angle, float radius) noexcept
{
    // Sine for x and minus cosine for y put angle 0 straight up and turn clockwise on a y-down
    // screen, so angle π/2 lands one radius to the right of centre.
    return { centre.x + radius * std::sin (angle), centre.y - radius * std::cos (angle) };
}

std::vector<OrbitDot> computeOrbitDots (const EchoModelValues& m, double bpm, double orbitPhase,
                                        juce::Point<float> centre, float outerRadius, float innerRadius)
{
    // One bar of four beats: 120 BPM gives 2000 ms.
    const auto barMs = 240000.0 / displayTempo (bpm);
    const auto pingPong = m.pingPongOn();
    const double fbL = clampTo ((double) m.feedback[0], 0.0, 0.995);
    const double fbR = clampTo ((double) m.feedback[1], 0.0, 0.995);

    std::vector<OrbitDot> dots;
    dots.reserve (48);

    for (int ring = 0; ring < 2; ++ring)
    {
        // In ping-pong, each ring steps by the round trip of both delays and decays by one
        // feedback squared per step. Otherwise ring 0 follows the left delay and feedback, and
        // ring 1 the right.
        const auto step = pingPong ? m.delayMs[0] + m.delayMs[1] : m.delayMs[ring];
        const auto decay = pingPong ? (ring == 0 ? fbR * fbR : fbL * fbL) : (ring == 0 ? fbL : fbR);
        const auto radius = ring == 0 ? outerRadius : innerRadius;
        auto product = 1.0;

        // product is multiplied after each dot, so dot 1 shows level 1 and dot n shows
        // decay^(n-1); each ring has at most 24 dots.
        for (int n = 1; n <= 24; ++n, product *= decay)
        {
            const auto t = n * step;
            const auto level = m.frozen() ? 1.0 : product;

            // A ring stops once its repeats pass two bars or fade below 0.02. Frozen repeats stop
            // only on time or the 24 limit.
            if (t > 2.0 * barMs || level < 0.02)
                break;

            OrbitDot dot;
            dot.ring = ring;
            dot.timeMs = t;
            dot.level = (float) level;
            // The angle is t/barMs revolutions minus the phase. A 500 ms repeat at 120 BPM is a
            // quarter turn: three o'clock at phase 0, reaching the top at phase 0.25.
            dot.angle = (float) (juce::MathConstants<double>::twoPi * (t / barMs - orbitPhase));
            // Dot size runs from 3 to 12 with the level.
            dot.size = 3.0f + 9.0f * dot.level;
            dot.centre = orbitPoint (centre, dot.angle, radius);
            dots.push_back (dot);
        }
    }

    return dots;
}
