/*
 * Tests check ColumnFill and fillDiagonalGradient against the renderer's own output. For
 * ColumnFill, a stepped polyline that starts and ends on a baseline is filled once by juce::Path
 * through pathFilled and once by ColumnFill on identical dark images; the two must agree within a
 * small per-channel tolerance. Further cases check that shapes off the image, NaN or a single
 * point leave the image untouched, and that deep shapes are clipped. fillDiagonalGradient must
 * match a gradient rectangle drawn through a scale transform exactly, and must decline an upright
 * gradient.
 */
#include "editor/delaylab/ColumnFill.h"
#include "editor/ImageComparison.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{
juce::Image darkImage()
{
    // An opaque single colour, so any pixel nothing was drawn on compares equal to that colour.
    juce::Image image (juce::Image::RGB, 64, 48, false);
    image.clear (image.getBounds(), juce::Colour (0xff102030));
    return image;
}

// The closed polyline filled by the path renderer, as the reference.
juce::Image pathFilled (const std::vector<juce::Point<float>>& points, const juce::ColourGradient& gradient)
{
    auto image = darkImage();
    juce::Path path;
    // points.front() needs at least one point; every caller here passes many.
    path.startNewSubPath (points.front());

    for (size_t i = 1; i < points.size(); ++i)
        path.lineTo (points[i]);

    // Every test polyline starts and ends on the baseline, so the closing edge runs along the
    // baseline and the path encloses the same area as a fill down to it.
    path.closeSubPath();
    juce::Graphics g (image);
    g.setGradientFill (gradient);
    g.fillPath (path);
    return image;
}

} // namespace

TEST (ColumnFill, MatchesAPathFillOfTheSameSteps)
{
    // Steps on pixel boundaries at fractional heights, above and below the baseline: the
    // column fill must give what the path renderer gives, partial end rows included.
    const float baseline = 24.5f;

    // With -1 the steps rise above the baseline (smaller y); with +1 they hang below it.
    for (const float direction : { -1.0f, 1.0f })
    {
        std::vector<juce::Point<float>> points { { 4.0f, baseline } };
        // The tops land inside pixel rows, for example 24.5 - 3.25 = 21.25, and the zero height
        // gives a step lying on the baseline.
        const float heights[] { 3.25f, 17.6f, 0.0f, 21.9f, 9.5f, 12.0f };

        // Step i covers x from 4 + 8i to 12 + 8i, so step 1 spans 12..20 and step 2, of height 0,
        // spans 20..28.
        for (int i = 0; i < 6; ++i)
        {
            const auto y = baseline + direction * heights[i];
            points.push_back ({ 4.0f + 8.0f * (float) i, y });
            points.push_back ({ 12.0f + 8.0f * (float) i, y });
        }

        points.push_back ({ 52.0f, baseline });

        // The gradient runs straight along y from the baseline to 22 pixels away on the steps'
        // side, past the tallest step of 21.9.
        const juce::ColourGradient gradient (juce::Colour (0xee24d6ff), 0.0f, baseline, juce::Colour (0x1124d6ff), 0.0f,
                                             baseline + direction * 22.0f, false);

        const auto expected = pathFilled (points, gradient);

        auto filled = darkImage();
        ColumnFill().fill (filled, points.data(), (int) points.size(), baseline, gradient);

        EXPECT_LE (largestDifference (filled, expected), 6) << direction;
        // Column 14 lies in step 1, which is 17.6 tall, so a point 10 pixels from the baseline is
        // inside the fill.
        EXPECT_NE (filled.getPixelAt (14, (int) (baseline + direction * 10.0f)), juce::Colour (0xff102030));
        // Column 24 lies in step 2, whose height is 0.
        EXPECT_EQ (filled.getPixelAt (24, (int) (baseline + direction * 3.0f)), juce::Colour (0xff102030))
            << "a column at the baseline stays empty";
    }
}

TEST (ColumnFill, NoisyOneColumnStepsMatchAPathFill)
{
    // A step at every column at a random fractional height, as a noisy trace is, starting
    // and ending inside blocks of columns: each column must get exactly its own run.
    const float baseline = 24.5f;
    // A fixed seed makes the noisy trace, and any failure, repeat from run to run.
    juce::Random random (7);

    for (const float direction : { -1.0f, 1.0f })
    {
        std::vector<juce::Point<float>> points { { 3.0f, baseline } };

        // Each one-pixel step is two points at the same height, so every column from 3 to 57 gets
        // its own flat top.
        for (int x = 3; x < 58; ++x)
        {
            const auto y = baseline + direction * 22.0f * random.nextFloat();
            points.push_back ({ (float) x, y });
            points.push_back ({ (float) x + 1.0f, y });
        }

        points.push_back ({ 58.0f, baseline });

        const juce::ColourGradient gradient (juce::Colour (0xcc24d6ff), 0.0f, baseline, juce::Colour (0x22ef3eff),
                                             0.0f, baseline + direction * 22.0f, false);

        const auto expected = pathFilled (points, gradient);

        auto filled = darkImage();
        ColumnFill().fill (filled, points.data(), (int) points.size(), baseline, gradient);

        EXPECT_LE (largestDifference (filled, expected), 6) << direction;
    }
}

TEST (ColumnFill, IgnoresShapesOutsideTheImageAndBrokenInput)
{
    auto image = darkImage();
    const auto untouched = image.createCopy();
    const juce::ColourGradient gradient (juce::Colours::white, 0.0f, 0.0f, juce::Colours::white, 0.0f, 10.0f, false);
    ColumnFill fill;

    // Both points are left of x = 0, so no column of the image is reached.
    const juce::Point<float> outside[] { { -40.0f, 10.0f }, { -20.0f, 30.0f } };
    fill.fill (image, outside, 2, 10.0f, gradient);

    const juce::Point<float> broken[] { { 0.0f, std::numeric_limits<float>::quiet_NaN() }, { 30.0f, 500.0f } };
    // A count of 1, and then a NaN baseline, must each leave the image unchanged.
    fill.fill (image, broken, 1, 10.0f, gradient);
    fill.fill (image, broken, 2, std::numeric_limits<float>::quiet_NaN(), gradient);
    EXPECT_EQ (largestDifference (image, untouched), 0);

    fill.fill (image, broken, 2, 10.0f, gradient);  // a polyline of no height draws nothing
    EXPECT_EQ (largestDifference (image, untouched), 0);

    const juce::Point<float> deep[] { { 0.0f, 10.0f }, { 30.0f, 500.0f } };
    fill.fill (image, deep, 2, 10.0f, gradient);  // reaches past the bottom: clipped
    // At x = 20 the edge from (0, 10) to (30, 500) is near y = 337, far below the last row 47, so
    // the whole column down to the bottom is filled; the white-to-white gradient makes the pixel
    // exactly white.
    EXPECT_EQ (image.getPixelAt (20, 47), juce::Colours::white);
}

TEST (ColumnFill, DiagonalGradientIsTheRenderersAtEveryPixelScale)
{
    // The gradient runs from (0, 0) to (90, 50), so it is diagonal, and it has a middle stop at
    // 0.48.
    juce::ColourGradient gradient (juce::Colour (0xff05141f), 0.0f, 0.0f, juce::Colour (0xff1c0822), 90.0f, 50.0f, false);
    gradient.addColour (0.48, juce::Colour (0xff80e01d));

    // 1.5 maps logical pixels onto fractional device pixels: 90 x 50 becomes 135 x 75.
    for (const float scale : { 1.0f, 2.0f, 1.5f })
    {
        const auto w = juce::roundToInt (90.0f * scale), h = juce::roundToInt (50.0f * scale);
        juce::Image expected (juce::Image::RGB, w, h, true), filled (juce::Image::RGB, w, h, true);
        {
            juce::Graphics g (expected);
            // The reference draws the 90 x 50 rectangle in logical units through the transform, so
            // with a tolerance of 0 the scale argument must reproduce the renderer's mapping pixel
            // for pixel.
            g.addTransform (juce::AffineTransform::scale (scale));
            g.setGradientFill (gradient);
            g.fillRect (0, 0, 90, 50);
        }

        ASSERT_TRUE (fillDiagonalGradient (filled, gradient, scale));
        EXPECT_EQ (largestDifference (filled, expected), 0) << scale;
    }

    juce::Image image (juce::Image::RGB, 8, 8, true);
    // Both ends share x = 0, so the gradient is vertical and the call returns false without
    // drawing.
    EXPECT_FALSE (fillDiagonalGradient (image, { juce::Colours::red, 0, 0, juce::Colours::blue, 0, 8, false }, 1.0f))
        << "an upright gradient is left to the renderer";
}
