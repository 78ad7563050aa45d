// The editor's layout and its painting: integer bounds for every control, and a cached
// background (logo, header line, chevron artwork, tints) under the column captions.

#include "editor/PluginEditor.h"

#include "processor/PluginProcessor.h"

#include <cmath>

namespace
{
// Truncation of a 32-bit float product, as the layout's proportions are written.
int truncatedProduct (int value, float factor) noexcept
{
    // The cast truncates toward zero: 1000 times 0.245 gives 245, and 999 gives 244 (from
    // 244.755).
    return (int) ((float) value * factor);
}

constexpr juce::uint32 backgroundArgb = 0xff050913;
constexpr juce::uint32 captionArgb = 0xe6dad8e4;
constexpr int headerHeight = 76;
} // namespace

// logoW is 24.5% of the width, at most 325. cw is the width less 12, never negative. colW is 24.5%
// of cw, held between 245 and 345. For width 1200: logoW 294, cw 1188, colW 291.
TovraniAudioProcessorEditor::ColumnMetrics TovraniAudioProcessorEditor::columnMetrics (int width) noexcept
{
    ColumnMetrics m {};
    m.logoW = juce::jmin (truncatedProduct (width, 0.245f), 325);
    m.cw = juce::jmax (width - 12, 0);
    m.colW = juce::jlimit (245, 345, truncatedProduct (m.cw, 0.245f));
    return m;
}

// Lays out the shared header first. It then either gives the modulation page everything below the
// header and returns, or builds the main page's three columns. Both paths resize the overlays last
// and save the size once construction is complete.
void TovraniAudioProcessorEditor::resized()
{
    const int W = getWidth(), H = getHeight();
    const auto [logoW, cw, colW] = columnMetrics (W);

    // Header, on both pages.
    logoHitArea.setBounds (0, 0, logoW, headerHeight);
    mainPageButton.setBounds (colW + 24, 14, 154, 44);
    modulationPageButton.setBounds (colW + 188, 14, 154, 44);

    // The header's right group starts no further left than x0, 8 pixels past the second page
    // button. Preset buttons are 88 wide when under 452 pixels remain; otherwise they are a third
    // of what is left after 188 fixed pixels, at most 150. hx right-aligns the group. For W 1200
    // and colW 291: rest 557, presetW 123, hx 643.
    const int x0 = colW + 352;
    const int rest = W - x0;
    const int presetW = rest < 452 ? 88 : juce::jmin ((rest - 188) / 3, 150);
    int hx = juce::jmax (x0, W - 3 * presetW - 188);

    // Each optional button that is present takes a 46-wide slot and moves everything after it 50
    // pixels to the right.
    if (diceButton != nullptr)
    {
        diceButton->setBounds (hx, 14, 46, 44);
        hx += 50;
    }

    if (undoRedoButton != nullptr)
    {
        undoRedoButton->setBounds (hx, 14, 46, 44);
        hx += 50;
    }

    helpButton.setBounds (hx, 14, 46, 44);
    // The preset buttons follow help with 8-pixel gaps: 46 plus 8 gives the 54 offset.
    loadPresetButton.setBounds (hx + 54, 14, presetW, 44);
    savePresetButton.setBounds (hx + 62 + presetW, 14, presetW, 44);
    initButton.setBounds (hx + 70 + 2 * presetW, 14, presetW, 44);

    // Both overlays always cover the whole editor. Visible ones are raised above the controls just
    // placed. The about panel is raised last, so it ends on top and takes keyboard focus.
    const auto placeOverlays = [this, W, H]
    {
        presetBrowser.setBounds (0, 0, W, H);
        aboutPanel.setBounds (0, 0, W, H);

        if (presetBrowser.isVisible())
            presetBrowser.toFront (false);

        if (aboutPanel.isVisible())
            aboutPanel.toFront (true);
    };

    if (modulationPageShown)
    {
        modulationPanel.setBounds (11, 87, juce::jmax (W - 22, 0), juce::jmax (H - 98, 0));
        placeOverlays();

        if (constructionComplete)
            persistEditorSize();

        return;
    }

    // Main page: three columns around the Delay Lab.
    const int leftW = juce::jmin (cw, colW);
    const int rightW = juce::jmin (cw - leftW, colW);
    const int midX = leftW + 12;
    const int midW = juce::jmax (cw - leftW - rightW - 12, 0);
    const int midH = juce::jmax (juce::jmax (H - headerHeight, 12) - 12 - 43, 0);

    // Placed before the columns, because they centre on the delay display inside this panel and
    // read its position after the panel's own layout.
    deepEditPanel.setBounds (midX, 82, midW, midH);

    const auto& display = deepEditPanel.delayDisplay;
    const int displayCentreY = deepEditPanel.getY() + display.getY() + display.getHeight() / 2;

    const int halfL = leftW / 2;
    const int colA = juce::jmax (halfL, 8);
    const int colB = juce::jmax (leftW - halfL, 8);
    // With under 600 pixels of content the knobs are 118; otherwise they are a fifth of H - 96, at
    // most 146, plus 2. H 800 gives 704 / 5 = 140, so 142.
    const int knobSize = H - headerHeight < 600 ? 118 : juce::jmin (juce::jmax (H - 96, 0) / 5, 146) + 2;

    timingModeBox.setBounds (24, displayCentreY - knobSize - 117, colA - 36, 32);

    const bool sync = timingModeIsSync();
    laidOutTimingContext = sync ? 1 : 0;

    // Left-channel knobs end 65 above the display's centre and right-channel knobs start 36 below
    // it. A channel's delay and sync-division knobs share bounds, so whichever is shown sits in
    // the same place.
    const int yL = displayCentreY - 65 - knobSize;
    const int yR = displayCentreY + 36;
    delayLSlider.setBounds (20, yL, colA - 28, knobSize);
    syncDivLSlider.setBounds (20, yL, colA - 28, knobSize);
    delayRSlider.setBounds (20, yR, colA - 28, knobSize);
    syncDivRSlider.setBounds (20, yR, colA - 28, knobSize);

    const int kw = colA - 28;
    // Splits kw into four slots of kw / 4 starting at x 22. Each button is 4 pixels narrower than
    // its slot, and a slot under 5 pixels gives a zero-width button. With kw 117: slots of 29,
    // buttons 25 wide at x 22, 51, 80 and 109.
    const auto placeMultiplyRow = [kw] (std::initializer_list<juce::Component*> row, int y)
    {
        const int q = kw / 4;
        int x = 22;
        int left = kw;

        for (auto* button : row)
        {
            const int slot = juce::jmin (left, q);
            button->setBounds (x, y, slot < 5 ? 0 : slot - 4, 25);
            x += q;
            left -= q;
        }
    };

    // The NOTE readouts are placed only in free time; in sync mode the multiply rows move up 30
    // pixels into their space.
    if (! sync)
        noteLabelL.setBounds (17, displayCentreY - 66, colA - 22, 20);

    placeMultiplyRow ({ &halveLButton, &doubleLButton, &tripleLButton, &quadrupleLButton },
                      sync ? displayCentreY - 64 : displayCentreY - 34);

    if (! sync)
        noteLabelR.setBounds (17, yR + knobSize - 1, colA - 22, 20);

    placeMultiplyRow ({ &halveRButton, &doubleRButton, &tripleRButton, &quadrupleRButton },
                      sync ? yR + knobSize + 1 : yR + knobSize + 31);

    // The bottom of the right-channel stack: the knob's bottom, plus the 30-pixel readout row in
    // free time. The link buttons sit 43 pixels below it.
    const int lowerEdge = displayCentreY + knobSize + (sync ? 36 : 66);
    const int linkY = lowerEdge + 43;

    linkTimeButton.setBounds (24, linkY, colA - 36, 31);
    feedbackLSlider.setBounds (halfL + 20, yL, colB - 28, knobSize);
    feedbackRSlider.setBounds (halfL + 20, yR, colB - 28, knobSize);
    linkFeedbackButton.setBounds (halfL + 24, linkY, colB - 36, 31);

    // The right column starts 6 pixels inside cw - rightW, and its mix half loses 8 pixels: rightW
    // 291 gives 145 for tone and 138 for mix.
    const int rightX = cw - rightW + 6;
    const int halfR = rightW / 2;
    const int toneCol = juce::jmax (halfR, 8);
    const int mixCol = juce::jmax (rightW - halfR - 8, 0);

    toneLSlider.setBounds (rightX + 14, yL, toneCol - 28, knobSize);
    toneRSlider.setBounds (rightX + 14, yR, toneCol - 28, knobSize);
    linkToneButton.setBounds (rightX + 18, linkY, toneCol - 36, 31);
    mixLSlider.setBounds (rightX + halfR + 14, yL, mixCol - 20, knobSize);
    mixRSlider.setBounds (rightX + halfR + 14, yR, mixCol - 20, knobSize);
    linkMixButton.setBounds (rightX + halfR + 18, linkY, mixCol - 28, 31);

    // Level sliders are centred on the middle of the left column and of the right column, each at
    // most 122 wide. colW 291 gives third 97, levelH 105, lw 113.
    const int third = colW / 3;
    const int levelH = juce::jmin (third, 104) + 8;
    const int lw = juce::jmin (third, 106) + 16;
    const int inputX = halfL + 6 - lw / 2;
    const int outputX = rightX + halfR - lw / 2;
    inputLabel.setBounds (inputX, lowerEdge + 94, lw, 18);
    inputLevelSlider.setBounds (inputX, lowerEdge + 110, lw, levelH);
    outputLabel.setBounds (outputX, lowerEdge + 94, lw, 18);
    outputLevelSlider.setBounds (outputX, lowerEdge + 110, lw, levelH);
    limiterThresholdSlider.setBounds (outputX, lowerEdge + 110, lw, levelH);

    updateOutputControlMode();

    // Four buttons of up to 146 pixels, centred in the middle column with gaps of 8, 8 and then 18
    // before panic. The row sits 5 pixels under the deep edit panel, which ends at 82 + midH.
    const int bw = juce::jmin ((midW - 40) / 4, 146);
    const int bx = midX + midW / 2 - (4 * bw + 34) / 2;
    const int by = midH + 87;
    bucketBrigadeButton.setBounds (bx, by, bw, 32);
    freezeButton.setBounds (bx + bw + 8, by, bw, 32);
    pingPongButton.setBounds (bx + 2 * bw + 16, by, bw, 32);
    panicButton.setBounds (bx + 3 * bw + 34, by, bw, 32);

    // The band's height for the background tints; a change makes backgroundPicture rebuild its
    // cache.
    bandY = displayCentreY + 14;

    updateTimingContext();
    placeOverlays();

    if (constructionComplete)
        persistEditorSize();

    repaint();
}

//==============================================================================
void TovraniAudioProcessorEditor::paint (juce::Graphics& g)
{
    // The background is cached at physical resolution, at least 1:1, and drawn back scaled by 1 /
    // scale so it stays sharp; at scale 1 it is copied directly.
    const float scale = juce::jmax (1.0f, g.getInternalContext().getPhysicalPixelScaleFactor());
    const auto& picture = backgroundPicture (scale);

    if (! g.getClipBounds().isEmpty())
    {
        if (scale == 1.0f)
            g.drawImageAt (picture, 0, 0);
        else
            g.drawImageTransformed (picture, juce::AffineTransform::scale (1.0f / scale));
    }

    // Captions follow the knobs' live positions and visibility, so they are drawn each time rather
    // than cached.
    if (! modulationPageShown)
        drawCaptions (g);
}

// Reuses the cached image while its pixel size, page, scale and bandY all match what it was built
// with. Any difference redraws it and bumps backgroundGeneration. Sizes are at least 1 pixel.
const juce::Image& TovraniAudioProcessorEditor::backgroundPicture (float scale)
{
    const int pxW = juce::jmax (juce::roundToInt ((float) getWidth() * scale), 1);
    const int pxH = juce::jmax (juce::roundToInt ((float) getHeight() * scale), 1);

    const bool cacheValid = backgroundCache.isValid() && backgroundCache.getWidth() == pxW
                            && backgroundCache.getHeight() == pxH && backgroundCachePage == modulationPageShown
                            && backgroundCacheScale == scale && backgroundCacheBandY == bandY;

    if (! cacheValid)
    {
        backgroundCacheBandY = bandY;
        // Opaque: blitting it back is a plain copy, with no blending per pixel.
        backgroundCache = juce::Image (juce::Image::RGB, pxW, pxH, false);
        juce::Graphics cacheGraphics (backgroundCache);
        cacheGraphics.addTransform (juce::AffineTransform::scale (scale));
        drawBackground (cacheGraphics);

        if (! modulationPageShown && chevronImage.isValid())
            paintChevronContent (backgroundCache, scale);

        backgroundCachePage = modulationPageShown;
        backgroundCacheScale = scale;
        ++backgroundGeneration;
    }

    return backgroundCache;
}

void TovraniAudioProcessorEditor::drawBackground (juce::Graphics& g)
{
    const int W = getWidth(), H = getHeight();
    const auto [logoW, cw, colW] = columnMetrics (W);

    g.fillAll (juce::Colour (backgroundArgb));

    if (logoImage.isValid())
    {
        const int iw = logoImage.getWidth(), ih = logoImage.getHeight();
        // The crop starts at fixed fractions of the image, and its height is a fixed fraction
        // clamped to what lies below sy. Its width keeps the crop's aspect when drawn logoW by 82,
        // clamped to what lies right of sx. A rounded size of 0 or less becomes 1.
        const int sx = juce::roundToInt (iw * 0.01953125);
        const int sy = juce::roundToInt (ih * 0.13953488372093023);
        const int nearestH = juce::roundToInt (ih * 0.5790697674418605);
        const int sh = nearestH > 0 ? juce::jmin (ih - sy, nearestH) : 1;
        const int nearestW = juce::roundToInt ((double) sh * logoW / 82.0);
        const int sw = nearestW > 0 ? juce::jmin (iw - sx, nearestW) : 1;

        // Drawn from y -7 to 75, so it ends on the header's separator row.
        g.drawImage (logoImage, 0, -7, logoW, 82, sx, sy, sw, sh);

        // The artwork continues to the right of the crop and fades into the header.
        const double k = (double) logoW / sw;
        const int rem = juce::jmax (0, iw - (sx + sw));
        const int ext = juce::roundToInt (rem * k);
        const int extW = juce::jmin (ext, 245);

        if (ext > 0)
        {
            g.drawImage (logoImage, logoW, -7, extW, 82,
                         sx + sw, sy, juce::jmin (juce::roundToInt (extW / k), rem), sh);
            // A gradient from the background colour at zero alpha to the opaque background covers
            // the extension from logoW + fade to logoW + extW.
            const int fade = juce::jmin (extW / 2, 62);
            g.setGradientFill (juce::ColourGradient (juce::Colour (0x00050913), (float) (logoW + fade), 0.0f,
                                                     juce::Colour (backgroundArgb), (float) (logoW + extW), 0.0f, false));
            g.fillRect (logoW + fade, 0, juce::jmax (extW - fade, 0), 82);
        }
    }

    if (W > 0)
    {
        g.setColour (juce::Colour (0xff30323a));
        g.fillRect (0, 75, W, 1);
    }

    const int cH = juce::jmax (H - headerHeight, 0);
    const auto content = juce::Rectangle<int> (0, headerHeight, W, cH);
    const float top = (float) headerHeight, bottom = (float) (headerHeight + cH);

    // On the main page the chevron artwork fills the content area; paint adds it to the
    // cache in one pass after this drawing (paintChevronContent).
    if (! modulationPageShown && chevronImage.isValid())
        return;

    // On the modulation page, or without the chevron image, a diagonal gradient fills the content
    // area instead.
    g.setGradientFill (juce::ColourGradient (juce::Colour (0xff231c3e), 0.0f, top,
                                             juce::Colour (0xff050a14), (float) W, bottom, false));
    g.fillRect (content);
}

//==============================================================================
namespace
{
// A colour with channels on 0 to 255 and alpha on 0 to 1, all as floats so that blends keep their
// fractions; towards interpolates each one linearly.
struct Rgba
{
    float r, g, b, a;

    static Rgba of (juce::uint32 argb) noexcept
    {
        const juce::Colour c (argb);
        return { (float) c.getRed(), (float) c.getGreen(), (float) c.getBlue(), c.getFloatAlpha() };
    }

    Rgba towards (const Rgba& other, float t) const noexcept
    {
        return { r + (other.r - r) * t, g + (other.g - g) * t, b + (other.b - b) * t, a + (other.a - a) * t };
    }
};

// A colour of a three-stop gradient: first at 0, middle at m, last at 1.
Rgba threeStop (const Rgba& first, const Rgba& middle, float m, const Rgba& last, float t) noexcept
{
    // m at 0 or 1 would divide by zero, so those cases return middle. With m 0.5 and t 0.25 the
    // result lies halfway from first to middle.
    t = juce::jlimit (0.0f, 1.0f, t);

    if (t <= m)
        return m > 0.0f ? first.towards (middle, t / m) : middle;

    return m < 1.0f ? middle.towards (last, (t - m) / (1.0f - m)) : middle;
}
} // namespace

// The main page's content area: the chevron artwork at half opacity over the background,
// under the diagonal shade and the band's blue and pink tints. Drawing these one after
// another through a Graphics context costs a pass (and a resampling) per layer over two
// million pixels at the largest size; here every pixel is computed once. The artwork's
// lines are soft and a few pixels wide, so nearest-pixel sampling keeps them whole.
void TovraniAudioProcessorEditor::paintChevronContent (juce::Image& target, float scale)
{
    const int W = getWidth(), H = getHeight();
    const auto [logoW, cw, colW] = columnMetrics (W);
    juce::ignoreUnused (logoW);
    const int cH = juce::jmax (H - headerHeight, 0);

    if (W <= 0 || cH <= 0)
        return;

    // The source columns: image column 277 on the left column's centre, 1770 on the
    // right column's centre.
    const int cwi = chevronImage.getWidth(), chi = chevronImage.getHeight();
    // s is source pixels per editor pixel, set so the 1493 columns between 277 and 1770 span the
    // two column centres. W 1200 and colW 291 give centres 151.5 and 1048.5, s about 1.664 and
    // srcX 25. Clamping srcX can shift that alignment.
    const float leftCentre = (float) colW / 2.0f + 6.0f;
    const float rightCentre = (float) (cw + 6) - (float) colW / 2.0f;
    const float s = 1493.0f / juce::jmax (rightCentre - leftCentre, 1.0f);
    const int nearestW = juce::roundToInt ((float) W * s);
    const int srcW = nearestW > 0 ? juce::jmin (cwi, nearestW) : 1;
    const int srcX = juce::jlimit (0, juce::jmax (cwi - srcW, 0), juce::roundToInt (277.0f - leftCentre * s));
    const int srcY = 118;
    const int srcH = juce::jmax (chi, 119) - srcY;

    const int pxW = target.getWidth(), pxH = target.getHeight();
    const int firstRow = juce::jlimit (0, pxH, juce::roundToInt ((float) headerHeight * scale));

    // Per column: the source column and the column's share of the diagonal shade.
    const float shadeLength2 = (float) W * (float) W + (float) cH * (float) cH;
    std::vector<int> sourceColumn ((size_t) pxW);
    std::vector<float> shadeColumn ((size_t) pxW);

    for (int px = 0; px < pxW; ++px)
    {
        const float ex = ((float) px + 0.5f) / scale;
        sourceColumn[(size_t) px] = juce::jlimit (0, cwi - 1, srcX + (int) (ex / (float) W * (float) srcW));
        shadeColumn[(size_t) px] = ex * (float) W / shadeLength2;
    }

    const auto background = Rgba::of (backgroundArgb);
    const auto shadeFrom = Rgba::of (0xb8231c3e), shadeTo = Rgba::of (0xd6050a14);

    // The diagonal shade along its length: what it keeps of the half-bright artwork
    // (half of 1 - alpha) and what it adds (colour times alpha).
    struct ShadeLayer
    {
        float keep, r, g, b;
    };

    // The table has 1025 entries, so t times 1024 stays in range for every t from 0 to 1. keep
    // includes the 0.5 of the half-bright artwork.
    constexpr int shadeSteps = 1024;
    std::vector<ShadeLayer> shadeLayer ((size_t) shadeSteps + 1);
    for (int i = 0; i <= shadeSteps; ++i)
    {
        const auto c = shadeFrom.towards (shadeTo, (float) i / (float) shadeSteps);
        shadeLayer[(size_t) i] = { 0.5f * (1.0f - c.a), c.r * c.a, c.g * c.a, c.b * c.a };
    }

    const int bY = bandY;
    // Tints are drawn only when bandY is 77 or more, below the header's rows.
    const bool band = bY >= 77;
    const float blueEnd = (float) (bY + 35), pinkStart = (float) (bY - 35), bottom = (float) (headerHeight + cH);
    // Blue runs from the header to bY + 35, with its middle stop at bY - 35. Pink starts at bY -
    // 35, with its middle stop 70 pixels later at bY + 35. bY - 41 is at least 36 here, so nothing
    // divides by zero.
    const float blueMiddle = juce::jlimit (0.0f, 1.0f, (float) (bY - 111) / (float) (bY - 41));
    const float pinkLength = bottom - pinkStart;
    const float pinkMiddle = juce::jlimit (0.0f, 1.0f, 70.0f / pinkLength);
    const Rgba none { 0.0f, 0.0f, 0.0f, 0.0f };

    jassert (target.getFormat() == juce::Image::RGB);
    const auto rgbArt = chevronImage.getFormat() == juce::Image::RGB ? chevronImage
                                                                     : chevronImage.convertedToFormat (juce::Image::RGB);
    const juce::Image::BitmapData pixels (target, juce::Image::BitmapData::writeOnly);
    const juce::Image::BitmapData art (rgbArt, juce::Image::BitmapData::readOnly);

    for (int py = firstRow; py < pxH; ++py)
    {
        const float ey = ((float) py + 0.5f) / scale;
        const int sy = juce::jlimit (0, chi - 1, srcY + (int) ((ey - (float) headerHeight) / (float) cH * (float) srcH));

        // The band's tints are vertical gradients: one colour per row.
        Rgba blue = none, pink = none;
        if (band && ey < blueEnd)
            blue = threeStop (Rgba::of (0x162896e6), Rgba::of (0x0f2896e6), blueMiddle, Rgba::of (0x002896e6),
                              (ey - (float) headerHeight) / (float) (bY - 41));
        if (band && ey >= pinkStart && pinkLength > 0.0f)
            pink = threeStop (Rgba::of (0x00eb4696), Rgba::of (0x0feb4696), pinkMiddle, Rgba::of (0x16eb4696),
                              (ey - pinkStart) / pinkLength);

        const float shadeRow = (ey - (float) headerHeight) * (float) cH / shadeLength2;
        const auto* artRow = art.getLinePointer (sy);
        auto* out = pixels.getLinePointer (py);

        // Over the half-bright artwork x, the three layers give
        //   ((x (1 - sa) + S sa) (1 - ba) + B ba) (1 - pa) + P pa,
        // so a pixel is x times (1 - sa) m plus a rest, with m = (1 - ba) (1 - pa) and
        // the band's part B ba (1 - pa) + P pa the same along the row.
        const float m = (1.0f - blue.a) * (1.0f - pink.a);
        const float restR = blue.r * blue.a * (1.0f - pink.a) + pink.r * pink.a;
        const float restG = blue.g * blue.a * (1.0f - pink.a) + pink.g * pink.a;
        const float restB = blue.b * blue.a * (1.0f - pink.a) + pink.b * pink.a;

        for (int px = 0; px < pxW; ++px)
        {
            const auto& source = *reinterpret_cast<const juce::PixelRGB*> (artRow + sourceColumn[(size_t) px] * art.pixelStride);
            const float t = juce::jlimit (0.0f, 1.0f, shadeColumn[(size_t) px] + shadeRow);
            // t is clamped to 0..1, so the truncated index stays within 0..1024.
            const auto& layer = shadeLayer[(size_t) (t * (float) shadeSteps)];
            const float keep = layer.keep * m;

            // Source plus background, times the 0.5 in keep, is the artwork at half opacity over
            // the background.
            const float r = ((float) source.getRed() + background.r) * keep + layer.r * m + restR;
            const float g = ((float) source.getGreen() + background.g) * keep + layer.g * m + restG;
            const float b = ((float) source.getBlue() + background.b) * keep + layer.b * m + restB;

            reinterpret_cast<juce::PixelRGB*> (out + px * pixels.pixelStride)
                ->setARGB (0xff, (juce::uint8) (r + 0.5f), (juce::uint8) (g + 0.5f), (juce::uint8) (b + 0.5f));
        }
    }
}

// Column headings sit 78 pixels above the left feedback knob's top, taken as at least 178 so they
// never rise above y 100. The right pair starts at cw - leftW + 6, and each heading is hl wide.
void TovraniAudioProcessorEditor::drawCaptions (juce::Graphics& g)
{
    const auto [logoW, cw, colW] = columnMetrics (getWidth());
    juce::ignoreUnused (logoW);
    const int leftW = juce::jmin (cw, colW);
    const int hl = leftW / 2;
    const int ty = juce::jmax (feedbackLSlider.getY(), 178) - 78;

    g.setColour (juce::Colour (captionArgb));
    g.setFont (juce::Font (18.0f, juce::Font::bold));
    g.drawText ("TIMING", 6, ty, hl, 20, juce::Justification::centred, true);
    g.drawText ("FEEDBACK", hl + 6, ty, hl, 20, juce::Justification::centred, true);
    g.drawText ("TONE", cw - leftW + 6, ty, hl, 20, juce::Justification::centred, true);
    g.drawText ("DRY/WET", cw - leftW + 6 + hl, ty, hl, 20, juce::Justification::centred, true);

    g.setFont (juce::Font (14.5f, juce::Font::bold));
    const auto caption = [&g] (const juce::Component& knob, const char* text)
    {
        if (knob.isVisible())
            g.drawText (text, knob.getX(), knob.getY() - 17, knob.getWidth(), 15, juce::Justification::centred, true);
    };

    for (auto* knob : { &timingKnob (0), static_cast<juce::Slider*> (&feedbackLSlider), static_cast<juce::Slider*> (&toneLSlider),
                        static_cast<juce::Slider*> (&mixLSlider) })
        caption (*knob, "LEFT");

    for (auto* knob : { &timingKnob (1), static_cast<juce::Slider*> (&feedbackRSlider), static_cast<juce::Slider*> (&toneRSlider),
                        static_cast<juce::Slider*> (&mixRSlider) })
        caption (*knob, "RIGHT");
}
