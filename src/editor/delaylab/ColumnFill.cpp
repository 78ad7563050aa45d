#include "editor/delaylab/ColumnFill.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#if defined(__SSE2__)
 #include <emmintrin.h>
#endif

namespace
{
constexpr int blockWidth = 16;
constexpr int blockBytes = blockWidth * 3;

// Blends one premultiplied colour over a block of RGB pixels: out = colour + in * keep / 256,
// at most 255, in the bytes whose mask is 0xff. The pattern holds the colour's bytes once
// per pixel, as the pixels lie in memory, widened to 16 bits as the arithmetic is.
void blendBytes (juce::uint8* bytes, int numBytes, const juce::uint16* pattern, juce::uint16 keep,
                 const juce::uint8* mask) noexcept
{
    for (int i = 0; i < numBytes; ++i)
    {
        const auto sum = (juce::uint16) (pattern[i] + (juce::uint16) ((juce::uint16) (bytes[i] * keep) >> 8));
        const auto blended = (juce::uint8) std::min<juce::uint16> (255, sum);
        bytes[i] = (juce::uint8) ((blended & mask[i]) | (bytes[i] & (juce::uint8) ~mask[i]));
    }
}

// A whole block of the above: three 16-byte vectors with SSE2, where the pack's unsigned
// saturation does the clamp and the mask a branch-free select.
void blendBlock (juce::uint8* bytes, const juce::uint16* pattern, juce::uint16 keep, const juce::uint8* mask) noexcept
{
#if defined(__SSE2__)
    const auto k = _mm_set1_epi16 ((short) keep);
    const auto zero = _mm_setzero_si128();

    for (int j = 0; j < blockBytes; j += 16)
    {
        const auto in = _mm_loadu_si128 (reinterpret_cast<const __m128i*> (bytes + j));
        const auto m = _mm_loadu_si128 (reinterpret_cast<const __m128i*> (mask + j));
        const auto low = _mm_add_epi16 (_mm_srli_epi16 (_mm_mullo_epi16 (_mm_unpacklo_epi8 (in, zero), k), 8),
                                        _mm_loadu_si128 (reinterpret_cast<const __m128i*> (pattern + j)));
        const auto high = _mm_add_epi16 (_mm_srli_epi16 (_mm_mullo_epi16 (_mm_unpackhi_epi8 (in, zero), k), 8),
                                         _mm_loadu_si128 (reinterpret_cast<const __m128i*> (pattern + j + 8)));
        const auto blended = _mm_packus_epi16 (low, high);
        _mm_storeu_si128 (reinterpret_cast<__m128i*> (bytes + j),
                          _mm_or_si128 (_mm_and_si128 (m, blended), _mm_andnot_si128 (m, in)));
    }
#else
    blendBytes (bytes, blockBytes, pattern, keep, mask);
#endif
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

        juce::PixelRGB pixel;
        pixel.setARGB (0xff, colour.getRed(), colour.getGreen(), colour.getBlue());
        const auto* pixelBytes = reinterpret_cast<const juce::uint8*> (&pixel);
        auto* pattern = rowPatterns.data() + (size_t) r * blockBytes;

        for (int i = 0; i < blockBytes; ++i)
            pattern[i] = pixelBytes[i % 3];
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

    juce::Image::BitmapData pixels (image, juce::Image::BitmapData::readWrite);
    blendFullRows (pixels, left, columns, firstRow, lastRow);
    blendEdgeRows (pixels, left, columns, firstRow, lastRow);
}

// The rows each column covers whole, row by row: a column joins the row mask where its
// whole rows start and leaves it after they end, so each row is one pass of blends over
// the blocks that hold a covered column, the same colour across the row.
void ColumnFill::blendFullRows (juce::Image::BitmapData& pixels, int left, int columns, int firstRow, int lastRow)
{
    // Each column's whole rows start and end as events, put in row order by counting.
    const auto numRows = lastRow - firstRow + 2;
    rowEventStarts.assign ((size_t) numRows + 1, 0);
    auto numEvents = 0;

    const auto wholeRows = [&] (int c)
    {
        return std::pair { std::max (firstRow, (int) std::ceil (runLow[(size_t) c])),
                           std::min (lastRow, (int) std::floor (runHigh[(size_t) c]) - 1) };
    };

    for (int c = 0; c < columns; ++c)
    {
        if (const auto [from, to] = wholeRows (c); from <= to)
        {
            ++rowEventStarts[(size_t) (from - firstRow + 1)];
            ++rowEventStarts[(size_t) (to + 1 - firstRow + 1)];
            numEvents += 2;
        }
    }

    if (numEvents == 0)
        return;

    for (size_t i = 1; i < rowEventStarts.size(); ++i)
        rowEventStarts[i] += rowEventStarts[i - 1];

    events.resize ((size_t) numEvents);
    auto& placed = rowEventSlots;
    placed = rowEventStarts;

    for (int c = 0; c < columns; ++c)
    {
        if (const auto [from, to] = wholeRows (c); from <= to)
        {
            events[(size_t) placed[(size_t) (from - firstRow)]++] = { from, c, true };
            events[(size_t) placed[(size_t) (to + 1 - firstRow)]++] = { to + 1, c, false };
        }
    }

    const auto numBlocks = (columns + blockWidth - 1) / blockWidth;
    rowMask.assign ((size_t) numBlocks * blockBytes, 0);
    blockCoverage.assign ((size_t) numBlocks, 0);
    auto next = events.begin();

    for (auto r = next->row; r <= lastRow && next != events.end(); ++r)
    {
        for (; next != events.end() && next->row == r; ++next)
        {
            std::fill_n (rowMask.data() + (size_t) next->column * 3, 3, (juce::uint8) (next->starts ? 0xff : 0));
            blockCoverage[(size_t) (next->column / blockWidth)] += next->starts ? 1 : -1;
        }

        auto* line = pixels.getLinePointer (r) + (size_t) left * 3;
        const auto* pattern = rowPatterns.data() + (size_t) r * blockBytes;
        const auto keep = (juce::uint16) (256 - rowColours[(size_t) r].getAlpha());

        for (int b = 0; b < numBlocks; ++b)
        {
            if (blockCoverage[(size_t) b] == 0)
                continue;

            const auto offset = (size_t) b * blockBytes;
            const auto width = std::min (blockWidth, columns - b * blockWidth);

            if (width == blockWidth)
                blendBlock (line + offset, pattern, keep, rowMask.data() + offset);
            else
                blendBytes (line + offset, width * 3, pattern, keep, rowMask.data() + offset);
        }
    }
}

// The rows at the two ends of each column's run, covered in proportion.
void ColumnFill::blendEdgeRows (juce::Image::BitmapData& pixels, int left, int columns, int firstRow, int lastRow)
{
    const auto stride = (size_t) pixels.lineStride;

    for (int c = 0; c < columns; ++c)
    {
        const auto low = runLow[(size_t) c], high = runHigh[(size_t) c];
        const auto from = std::max (firstRow, (int) std::floor (low));
        const auto to = std::min (lastRow, (int) std::ceil (high) - 1);
        const auto wholeFrom = std::max (firstRow, (int) std::ceil (low));
        const auto wholeTo = std::min (lastRow, (int) std::floor (high) - 1);
        auto* column = pixels.getPixelPointer (left + c, 0);

        const auto blendRows = [&] (int first, int last)
        {
            for (int r = first; r <= last; ++r)
            {
                auto* pixel = reinterpret_cast<juce::PixelRGB*> (column + (size_t) r * stride);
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
            blendRows (from, wholeFrom - 1);
            blendRows (wholeTo + 1, to);
        }
    }
}

// Fills a whole RGB image with an opaque slanted linear gradient given in logical pixels,
// straight into its pixels but with the software renderer's own steps (its colour table,
// its half-pixel offset and its fixed-point positions), so the picture is the one a path
// fill gives at a fraction of the cost. Returns false, drawing nothing, for a gradient
// that is level or upright, which the caller fills as usual.
bool fillDiagonalGradient (juce::Image& image, juce::ColourGradient gradient, float scale)
{
    if (image.getFormat() != juce::Image::RGB || ! gradient.isOpaque())
        return false;

    auto transform = juce::AffineTransform::scale (scale).translated (-0.5f, -0.5f);

    if (transform.isOnlyTranslation())
    {
        gradient.point1.applyTransform (transform);
        gradient.point2.applyTransform (transform);
        transform = {};
    }

    juce::HeapBlock<juce::PixelARGB> table;
    const auto numEntries = gradient.createLookupTable (transform, table) - 1;
    auto p1 = gradient.point1, p2 = gradient.point2;

    if (! transform.isIdentity())
    {
        auto p3 = juce::Line<float> (p2, p1).getPointAlongLine (0.0f, 100.0f);
        p1.applyTransform (transform);
        p2.applyTransform (transform);
        p3.applyTransform (transform);
        p2 = juce::Line<float> (p2, p3).findNearestPointTo (p1);
    }

    if (std::abs (p1.x - p2.x) < 0.001f || std::abs (p1.y - p2.y) < 0.001f || numEntries < 1)
        return false;

    constexpr int scaleBits = 12;
    auto slope = (p2.y - p1.y) / (double) (p1.x - p2.x);
    const auto yTerm = p1.y - p1.x / slope;
    const auto step = juce::roundToInt ((double) ((std::int64_t) numEntries << scaleBits)
                                        / (yTerm * slope - (p2.y * slope - p2.x)));
    slope *= step;

    std::vector<juce::PixelRGB> colours ((size_t) numEntries + 1);

    for (int i = 0; i <= numEntries; ++i)
        colours[(size_t) i].set (table[i]);

    juce::Image::BitmapData pixels (image, juce::Image::BitmapData::writeOnly);

    const auto width = image.getWidth(), height = image.getHeight();

    for (int y = 0; y < height; ++y)
    {
        auto position = -juce::roundToInt ((y - yTerm) * slope);  // x * step - start, stepped along the row
        auto* line = reinterpret_cast<juce::PixelRGB*> (pixels.getLinePointer (y));

        for (int x = 0; x < width; ++x, position += step)
            line[x] = colours[(size_t) juce::jlimit (0, numEntries, position >> scaleBits)];
    }

    return true;
}
