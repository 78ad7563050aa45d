/*
 * Tests drive DelayDisplay through a real processor: clicks cycle its modes or call onRightClick,
 * wheel moves step a zoom index that sets the waveform window from the tempo, and the gate
 * parameters change the repeat count. tickAt advances the orbit and reports whether a repaint is
 * needed. Further cases check that the spectrogram image follows the plot size, that every mode
 * paints at any size with broken samples, that twice the pixels give the same picture, that hybrid
 * arches follow the model and that a clipped repaint matches the full paint. Time is fed to tickAt
 * directly, so no test waits on a timer.
 */
#include "DisplayFixture.h"
#include "editor/ImageComparison.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace
{
// A one-click, undragged event at (20, 20) on the display, carrying the given buttons and keys.
juce::MouseEvent eventOn (DelayDisplay& display, juce::ModifierKeys mods)
{
    return { juce::Desktop::getInstance().getMainMouseSource(), { 20.0f, 20.0f }, mods, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f,
             &display, &display, juce::Time(), { 20.0f, 20.0f }, juce::Time(), 1, false };
}

void wheel (DelayDisplay& display, float deltaY)
{
    // Only the vertical delta is set; it is not reversed, smooth or inertial.
    display.mouseWheelMove (eventOn (display, {}), { 0.0f, deltaY, false, false, false });
}

void paintInto (DelayDisplay& display)
{
    // At least one pixel each way, so the 0 x 0 size in the paint test still gets a valid image to
    // paint into.
    juce::Image image (juce::Image::RGB, std::max (1, display.getWidth()), std::max (1, display.getHeight()), true);
    juce::Graphics g (image);
    display.paintEntireComponent (g, false);
}

struct DisplayTest : ::testing::Test
{
    std::unique_ptr<TovraniAudioProcessor> processor = makeDisplayProcessor();
    // Declared after processor, so the processor already exists when the display is built from it.
    DelayDisplay display { *processor };

    void set (const char* id, float value) { processor->setParameterPlain (id, value); }
};
} // namespace

TEST_F (DisplayTest, LeftClicksCycleTheSevenModesAndRightClicksCallTheOwner)
{
    auto rightClicks = 0;
    display.onRightClick = [&] { ++rightClicks; };

    const auto left = juce::ModifierKeys (juce::ModifierKeys::leftButtonModifier);
    display.mouseUp (eventOn (display, left));
    // The first left click moves from literal to hybrid; numModes clicks in all come back to
    // literal.
    EXPECT_EQ (display.getDisplayMode(), DisplayMode::hybrid);

    for (int i = 1; i < DelayDisplay::numModes; ++i)
        display.mouseUp (eventOn (display, left));
    EXPECT_EQ (display.getDisplayMode(), DisplayMode::literal);

    display.mouseUp (eventOn (display, left));
    // A right click and a control-left click each go to onRightClick, so the count reaches 2.
    for (int mods : { (int) juce::ModifierKeys::rightButtonModifier,
                      juce::ModifierKeys::leftButtonModifier | juce::ModifierKeys::ctrlModifier })
        display.mouseUp (eventOn (display, juce::ModifierKeys (mods)));

    EXPECT_EQ (rightClicks, 2);
    EXPECT_EQ (display.getDisplayMode(), DisplayMode::hybrid) << "a right or control click keeps the mode";

    display.onRightClick = nullptr;
    // With no callback set, a right click must still leave the mode alone.
    display.mouseUp (eventOn (display, juce::ModifierKeys (juce::ModifierKeys::rightButtonModifier)));
    EXPECT_EQ (display.getDisplayMode(), DisplayMode::hybrid);
}

TEST_F (DisplayTest, WheelZoomsWithinTheElevenWindows)
{
    EXPECT_EQ (display.getZoomIndex(), 4);
    // Each index doubles the window: index 0 is 1/16 bar (0.125 s) and index 10 is 64 bars, so the
    // 2 s at index 4 is 2.0 / 16 = 0.125 s at index 0.
    EXPECT_DOUBLE_EQ (display.waveformWindowSeconds(), 2.0);  // one bar at 120 BPM

    for (int i = 0; i < 8; ++i)
        wheel (display, -1.0f);
    EXPECT_EQ (display.getZoomIndex(), 0);
    EXPECT_DOUBLE_EQ (display.waveformWindowSeconds(), 0.125);

    for (int i = 0; i < 14; ++i)
        wheel (display, 0.5f);
    EXPECT_EQ (display.getZoomIndex(), 10);

    wheel (display, 0.001f);
    // If any nonzero delta counted, the downward one would step to 9, so deltas this small are
    // ignored.
    wheel (display, -0.001f);
    EXPECT_EQ (display.getZoomIndex(), 10);

    processor->publishedBpm.store (1000.0);  // limited to 400
    // 64 bars of 4 beats at 400 BPM is 38.4 s.
    EXPECT_DOUBLE_EQ (display.waveformWindowSeconds(), 64 * 4 * 60.0 / 400.0);

    display.setDisplayMode (DisplayMode::vectorscope);
    display.resetView();
    EXPECT_EQ (display.getZoomIndex(), 4);
    // resetView also puts the mode back to literal.
    EXPECT_EQ (display.getDisplayMode(), DisplayMode::literal);
}

TEST_F (DisplayTest, RepeatCountReadsTheGate)
{
    // With the gate off, these arguments give 7 repeats.
    EXPECT_EQ (display.repeatCountForChannel (0, 0.46f, 500.0), 7);

    set ("gateEnabled", 1.0f);
    set ("gateMode", 1.0f);
    set ("gateTime", 4000.0f);
    // With the gate on in mode 1, 4000 / 500 gives the 8 repeats.
    EXPECT_EQ (display.repeatCountForChannel (1, 0.46f, 500.0), 8);
    // A tiny third argument does not push the count past 32.
    EXPECT_EQ (display.repeatCountForChannel (1, 0.46f, 0.05), 32);
}

TEST_F (DisplayTest, OrbitTurnsOncePerBarWithABoundedTimeStep)
{
    display.setDisplayMode (DisplayMode::echoOrbit);

    display.tickAt (10000.0);  // the first tick steps 50 ms
    // At 120 BPM a bar is 2 s, so 50 ms turns the orbit by 0.025.
    EXPECT_NEAR (display.getOrbitPhase(), 0.05 * 120.0 / 240.0, 1.0e-12);

    display.tickAt (10100.0);
    // 100 ms later the phase is 0.025 + 0.05.
    EXPECT_NEAR (display.getOrbitPhase(), 0.075, 1.0e-12);

    display.tickAt (10100.0 + 5 * 60000.0);  // hidden for minutes: at most 250 ms
    // The step is cut to 250 ms, which adds 0.125 to reach 0.2.
    EXPECT_NEAR (display.getOrbitPhase(), 0.2, 1.0e-12);

    display.setDisplayMode (DisplayMode::waveform);
    display.tickAt (400000.0);
    EXPECT_NEAR (display.getOrbitPhase(), 0.2, 1.0e-12) << "the orbit stands still in other modes";
}

TEST_F (DisplayTest, LiteralRepaintsOnlyWhenItsModelChanges)
{
    auto now = 1000.0;
    const auto tick = [&] { return display.tickAt (now += 50.0); };

    // The first tick has no picture yet, so it reports a repaint; an unchanged second tick does
    // not.
    EXPECT_TRUE (tick());
    EXPECT_FALSE (tick());

    set ("mixL", 0.2f);
    EXPECT_FALSE (tick()) << "not a model value";

    set ("feedbackL", 0.7f);
    EXPECT_TRUE (tick());
    EXPECT_FALSE (tick());

    // At long gate times the gate's on/off must still count on its own.
    set ("gateTime", 30000.0f);
    EXPECT_TRUE (tick());
    set ("gateEnabled", 1.0f);
    EXPECT_TRUE (tick());
    set ("gateMode", 1.0f);
    EXPECT_TRUE (tick());

    processor->publishedDelayMs[1].store (250.0);
    // The published delay of channel 1 belongs to the model.
    EXPECT_TRUE (tick());

    display.setDisplayMode (DisplayMode::hybrid);
    EXPECT_TRUE (tick()) << "other modes repaint every tick";
    display.setDisplayMode (DisplayMode::literal);
    EXPECT_TRUE (tick()) << "a mode change makes the picture stale";
}

TEST_F (DisplayTest, SpectrogramImageFollowsThePlotSize)
{
    fillRingsWithNoise (*processor);
    display.setBounds (0, 0, 300, 200);
    display.setDisplayMode (DisplayMode::spectrogram);

    // The spectrogram image is made on the first paint, not on a tick.
    EXPECT_TRUE (display.tickAt (1000.0)) << "no image yet: only a repaint";
    EXPECT_FALSE (display.getSpectrogramImage().isValid());

    paintInto (display);
    // The plot is the bounds less 20 pixels each way: 300 x 200 gives 280 x 180.
    ASSERT_EQ (display.getSpectrogramImage().getBounds(), juce::Rectangle<int> (280, 180));

    const auto background = juce::Colour (0xff040610);
    display.tickAt (1050.0);
    const auto& image = display.getSpectrogramImage();
    // Each tick writes two new columns at the right edge, so 279 is filled while 277 is still
    // background.
    EXPECT_NE (image.getPixelAt (279, 90), background) << "the newest column is at the right edge";
    EXPECT_EQ (image.getPixelAt (277, 90), background);
    display.tickAt (1100.0);
    EXPECT_NE (display.getSpectrogramImage().getPixelAt (277, 90), background) << "scrolled left by two pixels";

    display.setBounds (0, 0, 301, 200);
    paintInto (display);
    // 301 wide gives 281 and starts with blank columns.
    EXPECT_EQ (display.getSpectrogramImage().getWidth(), 281);
    EXPECT_EQ (display.getSpectrogramImage().getPixelAt (279, 90), background) << "a new size starts a new history";

    display.setBounds (0, 0, 5, 5);
    paintInto (display);
    // The 5 x 5 bounds would leave a negative plot, so the image stays at its least size of 8 x 8.
    EXPECT_EQ (display.getSpectrogramImage().getBounds(), juce::Rectangle<int> (8, 8));
}

TEST_F (DisplayTest, EveryModePaintsAtAnySizeWithBrokenSamplesInTheRings)
{
    fillRingsWithNoise (*processor);
    // One NaN and one infinite sample, with a zero peak rate and a NaN sample rate below, put
    // every mode's input handling to the test.
    processor->outputRing[0][100].store (std::numeric_limits<float>::quiet_NaN());
    processor->outputRing[1][2000].store (std::numeric_limits<float>::infinity());
    processor->peakHistoryRate.store (0.0);
    processor->publishedSampleRate.store (std::numeric_limits<double>::quiet_NaN());
    set ("pingPong", 1.0f);
    set ("freeze", 1.0f);

    // The sizes include 0 x 0 and sizes smaller than the 20-pixel margin.
    for (auto size : { juce::Point<int> (0, 0), { 12, 8 }, { 40, 30 }, { 900, 600 } })
    {
        display.setBounds (0, 0, size.x, size.y);

        for (int mode = 0; mode < DelayDisplay::numModes; ++mode)
        {
            display.setDisplayMode (static_cast<DisplayMode> (mode));
            paintInto (display);
            display.tickAt (1000.0 + 50.0 * mode);
            paintInto (display);
        }
    }

    // The spectrum must stay finite even though NaN and infinity were in the ring.
    for (auto v : display.getSpectrum().left())
        EXPECT_TRUE (std::isfinite (v));
}

TEST_F (DisplayTest, HighDensityScreensGetTheSamePictureAtTwiceThePixels)
{
    fillRingsWithNoise (*processor);
    display.setBounds (0, 0, 300, 200);

    for (auto mode : { DisplayMode::waveform, DisplayMode::spectrum, DisplayMode::vectorscope })
    {
        display.setDisplayMode (mode);
        display.tickAt (1000.0);

        juce::Image single (juce::Image::RGB, 300, 200, true), twice (juce::Image::RGB, 600, 400, true);
        {
            juce::Graphics g (single);
            display.paint (g);
        }
        {
            juce::Graphics g (twice);
            g.addTransform (juce::AffineTransform::scale (2.0f));
            display.paint (g);
        }

        // Away from edges the two pictures agree pixel for pixel (one pixel there is four here).
        auto mismatches = 0;
        // Steps of 8 from 4 give 37 columns and 24 rows, the 888 samples.
        for (int y = 4; y < 196; y += 8)
            for (int x = 4; x < 296; x += 8)
            {
                const auto a = single.getPixelAt (x, y), b = twice.getPixelAt (2 * x, 2 * y);
                // A sample counts as a mismatch when the three channel differences add up to more
                // than 60.
                if (std::abs (a.getRed() - b.getRed()) + std::abs (a.getGreen() - b.getGreen())
                        + std::abs (a.getBlue() - b.getBlue()) > 60)
                    ++mismatches;
            }

        EXPECT_LT (mismatches, 60) << (int) mode;  // of 888 samples; edges of a noisy picture differ
    }
}

TEST_F (DisplayTest, HybridDrawsItsArchesAfreshWhenTheModelChanges)
{
    fillRingsWithNoise (*processor);
    display.setBounds (0, 0, 400, 300);
    display.setDisplayMode (DisplayMode::hybrid);

    const auto paintFull = [] (DelayDisplay& d)
    {
        juce::Image image (juce::Image::RGB, 400, 300, true);
        juce::Graphics g (image);
        d.paint (g);
        return image;
    };

    const auto before = paintFull (display);
    set ("feedbackL", 0.9f);
    set ("freeze", 1.0f);
    const auto after = paintFull (display);

    // A fresh display painted from the same model has no earlier drawing, so it shows what the
    // changed model alone draws.
    DelayDisplay fresh (*processor);
    fresh.setBounds (0, 0, 400, 300);
    fresh.setDisplayMode (DisplayMode::hybrid);

    EXPECT_NE (countDifferences (before, after), 0);
    EXPECT_EQ (countDifferences (after, paintFull (fresh)), 0) << "the arches of the old model stayed";
}

TEST_F (DisplayTest, ASmallRepaintDrawsWhatTheFullPaintDrawsThere)
{
    // A steady level, so the trace's edges are flat and both ways of filling agree.
    for (int ch = 0; ch < 2; ++ch)
        for (auto& entry : processor->peakHistory[ch])
            entry.store (0.5f);

    display.setBounds (0, 0, 400, 300);
    // The 60 x 200 patch spans x 150..210 and y 60..260.
    const juce::Rectangle<int> patch (150, 60, 60, 200);  // across the centre line and both traces

    for (auto mode : { DisplayMode::waveform, DisplayMode::hybrid, DisplayMode::spectrum })
    {
        display.setDisplayMode (mode);
        juce::Image full (juce::Image::RGB, 400, 300, true), part (juce::Image::RGB, 400, 300, true);
        {
            juce::Graphics g (full);
            display.paint (g);
        }
        {
            juce::Graphics g (part);
            g.reduceClipRegion (patch);
            display.paint (g);
        }

        auto largest = 0;
        for (int y = patch.getY(); y < patch.getBottom(); ++y)
            for (int x = patch.getX(); x < patch.getRight(); ++x)
            {
                const auto a = full.getPixelAt (x, y), b = part.getPixelAt (x, y);
                largest = std::max ({ largest, std::abs (a.getRed() - b.getRed()), std::abs (a.getGreen() - b.getGreen()),
                                      std::abs (a.getBlue() - b.getBlue()) });
            }

        // Up to 4 per channel is allowed for rounding where the clip cuts through anti-aliased
        // edges.
        EXPECT_LE (largest, 4) << (int) mode;
    }
}
