// The editor's integer layout at the smallest, the default and the largest size, the
// FREE / SYNC rows, and when the cached background is redrawn.

#include "EditorFixture.h"
#include "editor/ImageComparison.h"

#include <functional>
#include <map>
#include <thread>
#include <vector>

namespace
{
using Editor = TovraniAudioProcessorEditor;
using R = juce::Rectangle<int>;

// Expected bounds at one editor size: the header buttons, the deep-edit panel, the slot width of
// the multiply buttons, the level knob's size and the four centre buttons' x positions with their
// shared y.
struct Expected
{
    int width, height;
    R mainButton, modulationButton, dice, undoRedo, help, load, save, init, deepEdit;
    int multiplySlot, levelW, levelH;
    int centreX[4], centreY;
};

// The smallest, default and largest sizes. The header buttons are 148 wide only at 1300, the
// multiply slots grow from 32 to 36, and the centre buttons stand 154 apart (146 wide plus an 8 px
// gap).
const Expected sizes[] {
    { 1300, 960, { 339, 14, 154, 44 }, { 503, 14, 154, 44 }, { 668, 14, 46, 44 }, { 718, 14, 46, 44 }, { 768, 14, 46, 44 },
      { 822, 14, 148, 44 }, { 978, 14, 148, 44 }, { 1134, 14, 148, 44 }, { 327, 82, 646, 829 }, 32, 121, 112,
      { 341, 495, 649, 813 }, 916 },
    { 1540, 1000, { 369, 14, 154, 44 }, { 533, 14, 154, 44 }, { 902, 14, 46, 44 }, { 952, 14, 46, 44 }, { 1002, 14, 46, 44 },
      { 1056, 14, 150, 44 }, { 1214, 14, 150, 44 }, { 1372, 14, 150, 44 }, { 357, 82, 826, 869 }, 36, 122, 112,
      { 461, 615, 769, 933 }, 956 },
    { 1800, 1200, { 369, 14, 154, 44 }, { 533, 14, 154, 44 }, { 1162, 14, 46, 44 }, { 1212, 14, 46, 44 }, { 1262, 14, 46, 44 },
      { 1316, 14, 150, 44 }, { 1474, 14, 150, 44 }, { 1632, 14, 150, 44 }, { 357, 82, 1086, 1069 }, 36, 122, 112,
      { 591, 745, 899, 1063 }, 1156 },
};

class EditorLayoutTest : public EditorFixture
{
};

TEST_F (EditorLayoutTest, BoundsFollowTheWorkedNumbersAtEachSize)
{
    for (const auto& x : sizes)
    {
        SCOPED_TRACE (std::to_string (x.width) + " x " + std::to_string (x.height));
        auto& e = openEditor (x.width, x.height);

        EXPECT_EQ (boundsText (e.mainPageButton.getBounds()), boundsText (x.mainButton));
        EXPECT_EQ (boundsText (e.modulationPageButton.getBounds()), boundsText (x.modulationButton));
        EXPECT_EQ (boundsText (e.diceButton->getBounds()), boundsText (x.dice));
        EXPECT_EQ (boundsText (e.undoRedoButton->getBounds()), boundsText (x.undoRedo));
        EXPECT_EQ (boundsText (e.helpButton.getBounds()), boundsText (x.help));
        EXPECT_EQ (boundsText (e.loadPresetButton.getBounds()), boundsText (x.load));
        EXPECT_EQ (boundsText (e.savePresetButton.getBounds()), boundsText (x.save));
        EXPECT_EQ (boundsText (e.initButton.getBounds()), boundsText (x.init));
        EXPECT_EQ (boundsText (e.deepEditPanel.getBounds()), boundsText (x.deepEdit));

        // The knob heights stay at 148 at every size.
        EXPECT_EQ (e.delayLSlider.getHeight(), 148);
        EXPECT_EQ (e.toneRSlider.getHeight(), 148);
        // Each multiply button is 4 px narrower than its slot, and the next button starts one slot
        // further on.
        EXPECT_EQ (e.halveLButton.getWidth(), x.multiplySlot - 4);
        EXPECT_EQ (e.doubleLButton.getX() - e.halveLButton.getX(), x.multiplySlot);
        EXPECT_EQ (e.inputLevelSlider.getWidth(), x.levelW);
        EXPECT_EQ (e.inputLevelSlider.getHeight(), x.levelH);
        EXPECT_EQ (e.outputLevelSlider.getBounds(), e.limiterThresholdSlider.getBounds());

        const juce::Component* centre[] { &e.bucketBrigadeButton, &e.freezeButton, &e.pingPongButton, &e.panicButton };
        for (int i = 0; i < 4; ++i)
        {
            EXPECT_EQ (centre[i]->getX(), x.centreX[i]);
            EXPECT_EQ (centre[i]->getY(), x.centreY);
            EXPECT_EQ (centre[i]->getWidth(), 146);
        }

        // The preset browser and the about panel cover the whole editor.
        EXPECT_EQ (boundsText (e.presetBrowser.getBounds()), boundsText ({ 0, 0, x.width, x.height }));
        EXPECT_EQ (boundsText (e.aboutPanel.getBounds()), boundsText ({ 0, 0, x.width, x.height }));
    }
}

TEST_F (EditorLayoutTest, SyncMovesTheLowerRowsUpThirtyPixels)
{
    auto& e = openEditor();

    const juce::Component* moved[] { &e.halveLButton, &e.quadrupleLButton, &e.halveRButton, &e.quadrupleRButton,
                                     &e.linkTimeButton, &e.linkFeedbackButton, &e.linkToneButton, &e.linkMixButton,
                                     &e.inputLabel, &e.inputLevelSlider, &e.outputLabel, &e.outputLevelSlider };
    const juce::Component* kept[] { &e.delayLSlider, &e.syncDivRSlider, &e.feedbackLSlider, &e.mixRSlider,
                                    &e.noteLabelL, &e.noteLabelR, &e.timingModeBox, &e.panicButton };

    std::vector<R> movedBefore, keptBefore;
    for (auto* c : moved) movedBefore.push_back (c->getBounds());
    for (auto* c : kept) keptBefore.push_back (c->getBounds());

    // Switches to SYNC through the combo box, as a user would.
    e.timingModeBox.setSelectedItemIndex (1, juce::sendNotificationSync);
    ASSERT_EQ (plain ("timingMode"), 1.0f);

    // Every control in the lower rows moves up exactly 30 px, while the knob row, its readouts,
    // the mode box and the panic button stay put.
    for (size_t i = 0; i < std::size (moved); ++i)
        EXPECT_EQ (boundsText (moved[i]->getBounds()), boundsText (movedBefore[i].translated (0, -30))) << i;
    for (size_t i = 0; i < std::size (kept); ++i)
        EXPECT_EQ (boundsText (kept[i]->getBounds()), boundsText (keptBefore[i])) << i;

    // SYNC hides the millisecond knobs and NOTE readouts and shows the division knobs.
    EXPECT_FALSE (e.delayLSlider.isVisible());
    EXPECT_FALSE (e.noteLabelR.isVisible());
    EXPECT_TRUE (e.syncDivLSlider.isVisible());
    EXPECT_TRUE (e.syncDivRSlider.isVisible());
}

TEST_F (EditorLayoutTest, BackgroundIsRedrawnOnlyWhenSizePageOrBandChange)
{
    auto& e = openEditor();
    juce::Image target (juce::Image::ARGB, 1800, 1200, true);

    // Returns the cache's pixel data pointer: the same pointer means no new image was made.
    const auto paintOnce = [&]
    {
        juce::Graphics g (target);
        e.paint (g);
        return e.backgroundCache.getPixelData();
    };

    const auto* first = paintOnce();
    EXPECT_EQ (paintOnce(), first) << "a second paint reuses the cache";

    e.showModulationPage();
    const auto* modulation = paintOnce();
    EXPECT_NE (modulation, first);
    // The cache records that it was drawn for the modulation page.
    EXPECT_EQ (e.backgroundCachePage, true);

    e.showMainPage();
    const auto* main = paintOnce();
    EXPECT_NE (main, modulation);

    // A new size forces a new cache.
    e.setSize (1600, 1000);
    EXPECT_NE (paintOnce(), main);
}
} // namespace

namespace
{
// The main page's content drawn layer by layer through a Graphics context: the artwork at
// half opacity, the diagonal shade and the band's two tints.
juce::Image layeredContent (TovraniAudioProcessorEditor& e)
{
    // The content starts below the 76 px header. s scales the artwork so that its 1493 source
    // pixels span screen x a to b. srcX places source x 277 at screen x a, and both values are
    // clamped to keep the source rectangle inside the image.
    const int W = e.getWidth(), H = e.getHeight(), cH = H - 76;
    const auto m = TovraniAudioProcessorEditor::columnMetrics (W);
    const float a = (float) m.colW / 2.0f + 6.0f, b = (float) (m.cw + 6) - (float) m.colW / 2.0f;
    const float s = 1493.0f / (b - a);
    const auto& art = e.chevronImage;
    const int srcW = juce::jmin (art.getWidth(), juce::roundToInt ((float) W * s));
    const int srcX = juce::jlimit (0, art.getWidth() - srcW, juce::roundToInt (277.0f - a * s));

    juce::Image image (juce::Image::RGB, W, H, true);
    juce::Graphics g (image);
    g.fillAll (juce::Colour (0xff050913));
    {
        juce::Graphics::ScopedSaveState state (g);
        g.setOpacity (0.5f);
        g.setImageResamplingQuality (juce::Graphics::lowResamplingQuality);
        // Drawn at half opacity, from source row 118 down to the artwork's bottom.
        g.drawImage (art, 0, 76, W, cH, srcX, 118, srcW, art.getHeight() - 118);
    }
    g.setGradientFill (juce::ColourGradient (juce::Colour (0xb8231c3e), 0.0f, 76.0f, juce::Colour (0xd6050a14), (float) W, (float) H, false));
    g.fillRect (0, 76, W, cH);

    const int bY = e.bandY;
    // The blue tint fills from y 76 to bY + 35. Its middle stop sits at (bY - 111) / (bY - 41) of
    // that height, which is y = bY - 35.
    juce::ColourGradient blue (juce::Colour (0x162896e6), 0.0f, 76.0f, juce::Colour (0x002896e6), 0.0f, (float) (bY + 35), false);
    blue.addColour ((double) (bY - 111) / (double) (bY - 41), juce::Colour (0x0f2896e6));
    g.setGradientFill (blue);
    g.fillRect (0, 76, W, bY - 41);

    const int lowerH = H - bY + 35;
    juce::ColourGradient pink (juce::Colour (0x00eb4696), 0.0f, (float) (bY - 35), juce::Colour (0x16eb4696), 0.0f, (float) H, false);
    // The pink tint fills from bY - 35 to H. Its middle stop at 70 / lowerH lies at y = bY + 35,
    // mirroring the blue one.
    pink.addColour (70.0 / lowerH, juce::Colour (0x0feb4696));
    g.setGradientFill (pink);
    g.fillRect (0, bY - 35, W, lowerH);
    return image;
}

TEST_F (EditorLayoutTest, OnePassContentMatchesTheLayersDrawnOneByOne)
{
    for (const auto& size : { std::pair { 1300, 960 }, std::pair { 1800, 1200 } })
    {
        auto& e = openEditor (size.first, size.second);
        ASSERT_TRUE (e.chevronImage.isValid());

        juce::Image painted (juce::Image::RGB, e.getWidth(), e.getHeight(), true);
        {
            juce::Graphics g (painted);
            e.paint (g);
        }
        const auto expected = layeredContent (e);
        const auto& cached = e.backgroundCache; // the background without the captions
        ASSERT_EQ (cached.getWidth(), e.getWidth());

        // JUCE blends each layer in 8 bits with truncation, so its picture is a few
        // levels darker throughout; what must agree is everything apart from that bias
        // (the artwork's place and scale, the shade's direction, the band).
        std::vector<int> differences;
        // Samples every third pixel in each direction, below the header only.
        for (int y = 76; y < e.getHeight(); y += 3)
        {
            for (int x = 0; x < e.getWidth(); x += 3)
            {
                const auto p = cached.getPixelAt (x, y), q = expected.getPixelAt (x, y);
                differences.push_back (p.getRed() - q.getRed());
                differences.push_back (p.getGreen() - q.getGreen());
                differences.push_back (p.getBlue() - q.getBlue());
            }
        }

        // bias is the mean signed difference. spread is the mean distance from that mean, so a
        // uniform darkening passes while a misplaced or rescaled layer raises the spread.
        double bias = 0.0;
        for (auto d : differences)
            bias += d;
        bias /= (double) differences.size();

        double spread = 0.0;
        for (auto d : differences)
            spread += std::abs (d - bias);
        spread /= (double) differences.size();

        EXPECT_LT (std::abs (bias), 5.0) << size.first;
        EXPECT_LT (spread, 1.0) << size.first;
    }
}
} // namespace

namespace
{
juce::Image paintWhole (TovraniAudioProcessorEditor& e)
{
    juce::Image image (juce::Image::RGB, e.getWidth(), e.getHeight(), true);
    juce::Graphics g (image);
    e.paintEntireComponent (g, true);
    return image;
}
} // namespace

// The modulation page caches the editor's background and its own see-through look as one
// opaque picture: it must look as the two painted one over the other, and follow a new
// background (here a new size) without being told.
TEST_F (EditorLayoutTest, ModulationPageStandsOnTheEditorsBackground)
{
    auto& e = openEditor (1540, 1000);
    e.showModulationPage();
    EXPECT_TRUE (e.modulationPanel.isOpaque());
    // The first paint builds the page's cache at 1540 x 1000.
    paintWhole (e);

    e.setSize (1800, 1200);
    const auto followed = paintWhole (e);
    // Clearing both caches forces fresh ones, which must match exactly what the resized editor
    // painted without being told.
    e.backgroundCache = {};
    e.modulationPanel.invalidateBackgroundCache();
    EXPECT_EQ (largestDifference (followed, paintWhole (e)), 0);

    // The same page see-through, blended over the editor's own paint.
    e.modulationPanel.backdrop = nullptr;
    e.modulationPanel.setOpaque (false);
    e.modulationPanel.invalidateBackgroundCache();
    EXPECT_LE (largestDifference (followed, paintWhole (e)), 2) << "up to the rounding of one blend";
}

// However the timing mode changes, the main page ends up laid out for it: the rows stand
// where a fresh layout puts them, and no NOTE readout lies over a /2 X2 X3 X4 button.
TEST_F (EditorLayoutTest, RowsFollowTheTimingModeFromEverySource)
{
    const auto stateWithMode = [] (float mode)
    {
        auto source = makeProcessor();
        source->setParameterPlain ("timingMode", mode);
        juce::MemoryBlock block;
        source->getStateInformation (block);
        return block;
    };
    // State blocks from separate processors in SYNC and in FREE, for the restore cases.
    const auto syncState = stateWithMode (1.0f), freeState = stateWithMode (0.0f);

    using Action = std::function<void (Editor&, TovraniAudioProcessor&)>;
    const Action toSyncByBox = [] (Editor& e, TovraniAudioProcessor&) { e.timingModeBox.setSelectedItemIndex (1, juce::sendNotificationSync); };
    const Action init = [] (Editor& e, TovraniAudioProcessor&) { e.initButton.onClick(); };
    const Action undo = [] (Editor& e, TovraniAudioProcessor&) { e.undoRedoButton->onClick(); };
    const Action redo = [] (Editor& e, TovraniAudioProcessor&) { e.undoRedoButton->onRightClick(); };
    const auto restore = [] (const juce::MemoryBlock& block)
    {
        // The lambda keeps a reference to the block passed in, which is syncState or freeState,
        // alive for the whole test.
        return Action ([&block] (Editor&, TovraniAudioProcessor& p) { p.setStateInformation (block.getData(), (int) block.getSize()); });
    };
    const auto hostSets = [] (float mode)
    {
        return Action ([mode] (Editor&, TovraniAudioProcessor& p) { p.setParameterPlain ("timingMode", mode); });
    };
    // A change from another thread reaches the editor later, so that case has atOnce false and
    // pumps messages for 150.
    const Action hostSetsSyncFromAnotherThread = [] (Editor&, TovraniAudioProcessor& p)
    {
        std::thread host ([&p] { p.setParameterPlain ("timingMode", 1.0f); });
        host.join();
    };
    const Action showModulationPage = [] (Editor& e, TovraniAudioProcessor&) { e.showModulationPage(); };
    const Action hostSetsSyncThenMain = [] (Editor& e, TovraniAudioProcessor& p)
    {
        p.setParameterPlain ("timingMode", 1.0f);
        e.showMainPage();
    };

    struct Case
    {
        const char* what;
        std::vector<Action> before;
        Action change;
        bool sync;
        bool atOnce; // else within a timer tick or two
    };

    const Case cases[] {
        { "INIT from SYNC", { toSyncByBox }, init, false, true },
        { "undo of INIT", { toSyncByBox, init }, undo, true, true },
        { "redo of INIT", { toSyncByBox, init, undo }, redo, false, true },
        { "SYNC restored while FREE shows", {}, restore (syncState), true, true },
        { "FREE restored while SYNC shows", { toSyncByBox }, restore (freeState), false, true },
        { "host sets SYNC", {}, hostSets (1.0f), true, true },
        { "host sets FREE", { toSyncByBox }, hostSets (0.0f), false, true },
        { "host sets SYNC from its own thread", {}, hostSetsSyncFromAnotherThread, true, false },
        { "SYNC set on the modulation page, then MAIN", { showModulationPage }, hostSetsSyncThenMain, true, true },
    };

    juce::Image canvas (juce::Image::ARGB, 1540, 1000, true);
    const auto backgroundGenerationAfterPaint = [&canvas] (Editor& e)
    {
        juce::Graphics g (canvas);
        e.paint (g);
        return e.backgroundGeneration;
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        // A new processor and editor for each case. The editor is reset at the end of the loop,
        // before the processor it refers to is replaced.
        processor = makeProcessor();
        auto& e = openEditor();

        for (const auto& step : c.before)
        {
            step (e, *processor);
            processor->apvts.copyState();
        }

        // The background generation after a paint, so the later check can tell whether the mode
        // change caused a redraw.
        const auto generation = backgroundGenerationAfterPaint (e);
        const auto pageBefore = e.modulationPageShown;
        c.change (e, *processor);

        if (! c.atOnce)
            pumpMessagesBriefly (150);

        ASSERT_EQ (plain ("timingMode") >= 0.5f, c.sync);

        for (auto* free : std::initializer_list<juce::Component*> { &e.delayLSlider, &e.delayRSlider, &e.noteLabelL, &e.noteLabelR })
            EXPECT_EQ (free->isVisible(), ! c.sync);

        EXPECT_EQ (e.syncDivLSlider.isVisible(), c.sync);
        EXPECT_EQ (e.syncDivRSlider.isVisible(), c.sync);

        // No visible NOTE readout may overlap a visible multiply button.
        for (auto* note : { &e.noteLabelL, &e.noteLabelR })
            for (auto* button : { &e.halveLButton, &e.doubleLButton, &e.tripleLButton, &e.quadrupleLButton,
                                  &e.halveRButton, &e.doubleRButton, &e.tripleRButton, &e.quadrupleRButton })
                EXPECT_FALSE (note->isVisible() && button->isVisible() && note->getBounds().intersects (button->getBounds()))
                    << note->getText() << " over " << button->getButtonText();

        std::map<juce::Component*, R> laidOut;
        for (auto* child : e.getChildren())
            laidOut[child] = child->getBounds();

        // Runs a fresh layout. Every child must end where the mode change had already left it.
        e.resized();

        for (auto* child : e.getChildren())
            EXPECT_EQ (boundsText (child->getBounds()), boundsText (laidOut[child])) << child->getName();

        // Only when the page did not change, since switching pages redraws the background anyway.
        if (e.modulationPageShown == pageBefore)
        {
            EXPECT_EQ (backgroundGenerationAfterPaint (e), generation) << "the mode is no input of the background";
        }

        editor.reset();
    }
}
