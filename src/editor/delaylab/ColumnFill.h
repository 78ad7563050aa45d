#pragma once

#include <juce_graphics/juce_graphics.h>

#include <vector>

// Fills the area between a polyline and a horizontal baseline with a vertical gradient,
// straight into an RGB image. The display's traces and spectrum are such shapes; a noisy
// trace crosses every scanline hundreds of times, which makes a general path fill slow,
// while here each pixel column is one run from the baseline to the polyline's far point.
class ColumnFill
{
public:
    // points: the polyline in image pixels, x increasing. The shape runs from the baseline
    // to the point of the polyline farthest from it within each pixel column; the rows at
    // its two ends are covered in proportion. The gradient is vertical (its two points share
    // an x) and given in image pixels too.
    void fill (juce::Image& image, const juce::Point<float>* points, int numPoints, float baseline,
               const juce::ColourGradient& gradient);

private:
    void prepareRowColours (const juce::ColourGradient& gradient, int firstRow, int lastRow);
    void measureRuns (const juce::Point<float>* points, int numPoints, float baseline, int left, int columns);
    void blendFullRows (juce::Image::BitmapData&, int left, int columns, int firstRow, int lastRow);
    void blendEdgeRows (juce::Image::BitmapData&, int left, int columns, int firstRow, int lastRow);

    struct Event
    {
        int row, column;
        bool starts;
    };

    std::vector<juce::PixelARGB> rowColours;
    std::vector<juce::uint16> rowPatterns;
    std::vector<float> runLow, runHigh;
    std::vector<Event> events;
    std::vector<juce::uint8> rowMask;
    std::vector<int> blockCoverage, rowEventStarts, rowEventSlots;
};

// Fills a whole RGB image with an opaque slanted linear gradient given in logical pixels,
// drawn at the given pixel scale, as the software renderer's gradient fill of the image's
// bounds would. Returns false, drawing nothing, for a level or upright gradient.
bool fillDiagonalGradient (juce::Image& image, juce::ColourGradient gradient, float scale);
