#include "editor/delaylab/ColumnFill.h"

#include <algorithm>
#include <cmath>

namespace
{
constexpr int blockWidth = 16;
constexpr int blockBytes = blockWidth * 3;

// Blends one premultiplied colour over a block of RGB pixels (the pattern holds the colour
// once per pixel, as the pixels lie in memory). The arithmetic stays in 16 bits so the
// compiler can vectorise the loop with plain SSE2.
void blendBlock (juce::uint8* bytes, int numBytes, const juce::uint8* pattern, juce::uint16 keep) noexcept
{
    for (int i = 0; i < numBytes; ++i)
    {
        const auto sum = (juce::uint16) (pattern[i] + (juce::uint16) ((juce::uint16) (bytes[i] * keep) >> 8));
        bytes[i] = (juce::uint8) std::min<juce::uint16> (255, sum);
    }
}
} // namespace

void ColumnFill::prepareRowColours (const juce::ColourGradient& gradient, int firstRow, int lastRow)
{
    if ((int) rowColours.size() < lastRow + 1)
    {
        rowColours.resize ((size_t) lastRow + 1);
        rowPatterns.resize ((size_t) (lastRow + 1) * blockBytes);
    }

    const auto y1 = gradient.point1.y, y2 = gradient.point2.y;
    const auto span = std::abs (y2 - y1) > 1.0e-6f ? y2 - y1 : 1.0e-6f;

    for (int r = firstRow; r <= lastRow; ++r)
    {
        const auto position = std::clamp (((float) r + 0.5f - y1) / span, 0.0f, 1.0f);
        const auto colour = gradient.getColourAtPosition (position).getPixelARGB();  // premultiplied
        rowColours[(size_t) r] = colour;

        auto* pattern = reinterpret_cast<juce::PixelRGB*> (rowPatterns.data() + (size_t) r * blockBytes);
        for (int i = 0; i < blockWidth; ++i)
            pattern[i].setARGB (0xff, colour.getRed(), colour.getGreen(), colour.getBlue());
    }
}

void ColumnFill::measureRuns (const juce::Point<float>* points, int numPoints, float baseline, int left, int columns)
{
    runLow.resize ((size_t) columns);
    runHigh.resize ((size_t) columns);

    const auto firstX = points[0].x, lastX = points[numPoints - 1].x;
    auto segment = 0;

    // The polyline's height at x, with segment at or before the one holding x. A vertical
    // step at x belongs to the column that starts there (atColumnEnd false) rather than to
    // the one that ends there.
    const auto heightAt = [&] (float x, bool atColumnEnd)
    {
        while (segment < numPoints - 2 && (atColumnEnd ? points[segment + 1].x < x : points[segment + 1].x <= x))
            ++segment;

        const auto& a = points[segment];
        const auto& b = points[segment + 1];
        const auto dx = b.x - a.x;
        const auto t = dx > 1.0e-6f ? std::clamp ((x - a.x) / dx, 0.0f, 1.0f) : 1.0f;
        return a.y + (b.y - a.y) * t;
    };

    const auto distance = [baseline] (float y) { return std::abs (y - baseline); };

    for (int c = 0; c < columns; ++c)
    {
        const auto px = (float) (left + c);
        const auto from = std::max (px, firstX), to = std::min (px + 1.0f, lastX);
        auto edge = heightAt (from, false);

        // Every vertex inside the column, then the polyline where the column ends.
        for (auto k = segment + 1; k < numPoints && points[k].x < to; ++k)
            if (distance (points[k].y) > distance (edge))
                edge = points[k].y;

        const auto atEnd = heightAt (to, true);
        if (distance (atEnd) > distance (edge))
            edge = atEnd;

        if (! std::isfinite (edge))
            edge = baseline;

        runLow[(size_t) c] = std::min (baseline, edge);
        runHigh[(size_t) c] = std::max (baseline, edge);
    }
}

void ColumnFill::fill (juce::Image& image, const juce::Point<float>* points, int numPoints, float baseline,
                       const juce::ColourGradient& gradient)
{
    if (numPoints < 2 || ! image.isValid() || image.getFormat() != juce::Image::RGB || ! std::isfinite (baseline))
        return;

    const auto height = image.getHeight();
    const auto left = std::max (0, (int) std::floor (points[0].x));
    const auto right = std::min (image.getWidth(), (int) std::ceil (points[numPoints - 1].x));

    if (right <= left)
        return;

    // Only the rows the polyline can reach need colours.
    auto reachLow = baseline, reachHigh = baseline;
    for (int i = 0; i < numPoints; ++i)
    {
        reachLow = std::min (reachLow, points[i].y);
        reachHigh = std::max (reachHigh, points[i].y);
    }

    const auto firstRow = std::clamp ((int) std::floor (reachLow), 0, height - 1);
    const auto lastRow = std::clamp ((int) std::ceil (reachHigh), 0, height - 1);
    prepareRowColours (gradient, firstRow, lastRow);

    const auto columns = right - left;
    measureRuns (points, numPoints, baseline, left, columns);

    // The pixels in blocks of columns, so the writes stay in a few cache lines.
    juce::Image::BitmapData pixels (image, juce::Image::BitmapData::readWrite);

    for (int block = 0; block < columns; block += blockWidth)
    {
        const auto blockEnd = std::min (block + blockWidth, columns);
        const auto [lowest, highestLow] = std::minmax_element (runLow.begin() + block, runLow.begin() + blockEnd);
        const auto [lowestHigh, highest] = std::minmax_element (runHigh.begin() + block, runHigh.begin() + blockEnd);
        const auto rowFrom = std::max (firstRow, (int) std::floor (*lowest));
        const auto rowTo = std::min (lastRow, (int) std::ceil (*highest) - 1);

        // Rows that every column of the block covers whole: one vectorised blend per row.
        const auto wholeFrom = std::max (rowFrom, (int) std::ceil (*highestLow));
        const auto wholeTo = std::min (rowTo, (int) std::floor (*lowestHigh) - 1);

        for (int r = wholeFrom; r <= wholeTo; ++r)
        {
            auto* line = reinterpret_cast<juce::PixelRGB*> (pixels.getLinePointer (r)) + left + block;
            blendBlock (reinterpret_cast<juce::uint8*> (line), (blockEnd - block) * 3,
                        rowPatterns.data() + (size_t) r * blockBytes,
                        (juce::uint16) (256 - rowColours[(size_t) r].getAlpha()));
        }

        // The rest of each column's run, above and below that band, pixel by pixel. Within
        // a block the columns share their cache lines.
        for (int c = block; c < blockEnd; ++c)
        {
            const auto low = runLow[(size_t) c], high = runHigh[(size_t) c];
            const auto from = std::max (firstRow, (int) std::floor (low));
            const auto to = std::min (lastRow, (int) std::ceil (high) - 1);
            auto* column = pixels.getPixelPointer (left + c, 0);

            const auto blendRows = [&] (int first, int last)
            {
                for (int r = first; r <= last; ++r)
                {
                    auto* pixel = reinterpret_cast<juce::PixelRGB*> (column + (size_t) r * (size_t) pixels.lineStride);
                    const auto coverage = std::min (high, (float) r + 1.0f) - std::max (low, (float) r);

                    if (coverage >= 0.999f)
                        pixel->blend (rowColours[(size_t) r]);
                    else if (coverage > 0.0f)
                        pixel->blend (rowColours[(size_t) r], (juce::uint32) (coverage * 256.0f));
                }
            };

            if (wholeTo < wholeFrom)
            {
                blendRows (from, to);
            }
            else
            {
                blendRows (from, std::min (to, wholeFrom - 1));
                blendRows (std::max (from, wholeTo + 1), to);
            }
        }
    }
}
