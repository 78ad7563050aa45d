/*
 * Checks the dice and undo/redo icon buttons built from embedded SVG resources. The tests cover
 * which clicks reach onClick and which reach onRightClick, the redo look while the right button is
 * held, the painting when icon data cannot be read, and that icons are recoloured to the accent
 * only. They also check how the dice face's caption and icon inset depend on its height. makeDice
 * and makeUndoRedo build the buttons from BinaryData and countClicks wires counters to them. The
 * painting tests render snapshots and sort pixels by colour thresholds or compare whole pictures
 * with countDifferences.
 */
#include <gtest/gtest.h>

#include "editor/AccentIcon.h"
#include "editor/ImageComparison.h"
#include "editor/PluginEditor.h"
#include "editor/WidgetTestSupport.h"

#include <BinaryData.h>

#include <memory>

namespace
{
using DiceButton = TovraniAudioProcessorEditor::DiceButton;
using SvgActionButton = TovraniAudioProcessorEditor::SvgActionButton;

struct ClickCounts
{
    int click = 0, rightClick = 0;
};

// Templated so the same wiring serves both button types. The lambdas keep a reference to counts,
// so counts must outlive every click, and without withRightCallback onRightClick is left unset.
template <typename ButtonType>
void countClicks (ButtonType& button, ClickCounts& counts, bool withRightCallback)
{
    button.onClick = [&counts] { ++counts.click; };

    if (withRightCallback)
        button.onRightClick = [&counts] { ++counts.rightClick; };
}

std::unique_ptr<DiceButton> makeDice()
{
    return std::make_unique<DiceButton> (BinaryData::dice_svg, BinaryData::dice_svgSize);
}

std::unique_ptr<SvgActionButton> makeUndoRedo()
{
    // The left-pointing undo art is the main icon, and the right-pointing art is the alternate
    // that the redo look shows.
    auto button = std::make_unique<SvgActionButton> ("UndoRedo", BinaryData::undo_left_svg, BinaryData::undo_left_svgSize);
    button->setAlternateIcon (BinaryData::undo_right_svg, BinaryData::undo_right_svgSize);
    return button;
}

TEST (IconButtonTest, RightClicksNeverClickAndControlClicksDo)
{
    struct Case
    {
        const char* name;
        juce::ModifierKeys mods;
        bool withRightCallback;
        int clicks, rightClicks;
    };

    // Expected counts leave out the extra left click every button gets afterwards. Control with
    // the left button is a plain click here, unlike on the slider, where it acts as a right click.
    const Case cases[] {
        { "left click", leftButton, true, 1, 0 },
        { "control click with the left button is plain", controlLeftButton, true, 1, 0 },
        { "right click", rightButton, true, 0, 1 },
        { "right click without a callback", rightButton, false, 0, 0 },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);

        ClickCounts diceCounts, undoCounts;
        auto dice = makeDice();
        auto undoRedo = makeUndoRedo();
        countClicks (*dice, diceCounts, c.withRightCallback);
        countClicks (*undoRedo, undoCounts, c.withRightCallback);

        // Both buttons go through the same steps via their juce::Button base, each with its own 40
        // by 40 harness.
        for (auto* button : { (juce::Button*) dice.get(), (juce::Button*) undoRedo.get() })
        {
            MouseHarness mouse (*button, 40, 40);
            mouse.click (c.mods);
            // A later left click still works: nothing is left half pressed.
            mouse.click (leftButton, 500);
        }

        for (const auto* counts : { &diceCounts, &undoCounts })
        {
            // The + 1 is the trailing left click 500 ms later, which must land whatever the first
            // press was.
            EXPECT_EQ (counts->click, c.clicks + 1);
            EXPECT_EQ (counts->rightClick, c.rightClicks);
        }
    }
}

TEST (IconButtonTest, UndoRedoShowsTheRedoIconOnlyWhileTheRightButtonIsHeld)
{
    auto button = makeUndoRedo();
    button->onRightClick = [] {};
    MouseHarness mouse (*button, 40, 40);

    // countDifferences gives 0 only for identical pixels. So the held picture must differ from the
    // rest picture, and the release must restore the rest picture exactly.
    const auto snapshot = [&] { return button->createComponentSnapshot (button->getLocalBounds()); };

    const auto before = snapshot();
    EXPECT_FALSE (button->getToggleState());

    mouse.press (mouse.centre(), rightButton);
    EXPECT_TRUE (button->getToggleState());
    const auto held = snapshot();
    EXPECT_NE (countDifferences (before, held), 0);

    // Leaving the button while holding keeps the redo look until the release.
    mouse.move ({ 200.0f, 200.0f }, rightButton);
    EXPECT_TRUE (button->getToggleState());
    mouse.move (mouse.centre(), rightButton);
    // Back over the button with the button still held: identical to the held snapshot.
    EXPECT_EQ (countDifferences (held, snapshot()), 0);

    mouse.release (mouse.centre());
    EXPECT_FALSE (button->getToggleState());
    EXPECT_EQ (countDifferences (before, snapshot()), 0);

    // A left press is the undo click: no redo look.
    mouse.press (mouse.centre(), leftButton);
    EXPECT_FALSE (button->getToggleState());
    mouse.release (mouse.centre());
}

TEST (IconButtonTest, UnreadableIconDataPaintsTheFaceOnly)
{
    // A cut-off SVG text, an empty main icon and a short non-SVG byte string as the alternate; the
    // buttons must still build and paint.
    const char garbage[] = "<svg this is not";

    // sizeof counts the terminating null, so 17 bytes are passed.
    DiceButton dice (garbage, (int) sizeof (garbage));
    SvgActionButton undoRedo ("UndoRedo", nullptr, 0);
    undoRedo.setAlternateIcon ("\x89PNG", 4);

    for (auto* button : { (juce::Button*) &dice, (juce::Button*) &undoRedo })
    {
        button->setBounds (0, 0, 40, 40);
        // Toggled on, so the toggled face is painted; the check reads pixel (20, 20), the centre
        // of the 40 px button.
        button->setToggleState (true, juce::dontSendNotification);
        const auto image = button->createComponentSnapshot (button->getLocalBounds());

        // Face in the middle, where an icon would be.
        EXPECT_LT (image.getPixelAt (20, 20).getGreen(), 60) << button->getName();
    }
}

TEST (IconButtonTest, EmbeddedIconsAreDrawnInTheAccentOnly)
{
    struct Resource
    {
        const char* name;
        const char* data;
        int size;
    };

    const Resource resources[] {
        { "dice", BinaryData::dice_svg, BinaryData::dice_svgSize },
        { "undo", BinaryData::undo_left_svg, BinaryData::undo_left_svgSize },
        { "redo", BinaryData::undo_right_svg, BinaryData::undo_right_svgSize },
    };

    for (const auto& r : resources)
    {
        // createAccentIcon is checked for null with ASSERT so that drawWithin is never reached
        // through a null pointer.
        const auto icon = createAccentIcon (r.data, r.size);
        ASSERT_NE (icon, nullptr) << r.name;

        // On white, so that the artwork's own black or dark blue would show.
        juce::Image image (juce::Image::RGB, 48, 48, true);
        {
            juce::Graphics g (image);
            g.fillAll (juce::Colours::white);
            icon->drawWithin (g, { 0.0f, 0.0f, 48.0f, 48.0f }, juce::RectanglePlacement::centred, 1.0f);
        }

        int accentPixels = 0, otherPixels = 0;

        for (int y = 0; y < 48; ++y)
            for (int x = 0; x < 48; ++x)
            {
                const auto c = image.getPixelAt (x, y);

                // The accent match allows 2 levels per channel. Any other pixel counts unless its
                // green is at least 200, or it has red over 230 and blue over 250. For example,
                // white (255, 255, 255) is ignored, while a black pixel (0, 0, 0) would count as
                // other.
                if (isNear (c, juce::Colour (0xffef3eff), 2))
                    ++accentPixels;
                else if (c.getGreen() < 200 && ! (c.getRed() > 230 && c.getBlue() > 250))
                    ++otherPixels;  // neither white, accent, nor an edge between the two
            }

        // More than 40 accent pixels in 48 by 48 shows the icon was drawn; zero others shows no
        // colour of the original artwork survived.
        EXPECT_GT (accentPixels, 40) << r.name;
        EXPECT_EQ (otherPixels, 0) << r.name;
    }
}

// Pixels of the white "AUTO" caption, and the height of the magenta icon inside the face.
struct DiceLook
{
    int whitePixels = 0;
    int iconHeight = 0;
};

// Renders a dice button 44 px wide at the given height and scans inside a 4 px margin. Pixels
// bright in every channel count as caption white, and pixels high in red and blue but low in green
// mark the icon's top and bottom rows.
DiceLook lookOf (int height, bool toggled)
{
    auto dice = makeDice();
    dice->setBounds (0, 0, 44, height);
    dice->setToggleState (toggled, juce::dontSendNotification);
    const auto image = renderImage (44, height, [&] (juce::Graphics& g) { dice->paintEntireComponent (g, false); });

    DiceLook look;
    // top starts at height and bottom at -1, so with no icon pixel bottom stays below top and
    // iconHeight is 0.
    int top = height, bottom = -1;

    // Inside the outline (and its glow) only.
    for (int y = 4; y < height - 4; ++y)
        for (int x = 4; x < 40; ++x)
        {
            const auto c = image.getPixelAt (x, y);

            if (c.getRed() > 180 && c.getGreen() > 180 && c.getBlue() > 180)
                ++look.whitePixels;

            if (c.getRed() > 150 && c.getGreen() < 110 && c.getBlue() > 150)
            {
                top = juce::jmin (top, y);
                bottom = juce::jmax (bottom, y);
            }
        }

    // For example, icon rows 10 to 21 give a height of 12.
    look.iconHeight = bottom >= top ? bottom - top + 1 : 0;
    return look;
}

TEST (IconButtonTest, DiceAutoCaptionAndIconInsetFollowTheButtonHeight)
{
    // By these comments the face is the button height minus 2: 28 gives 26, the smallest face with
    // the caption, and 27 gives 25, too small.
    EXPECT_GT (lookOf (28, true).whitePixels, 0);   // face height 26: room for "AUTO"
    EXPECT_EQ (lookOf (27, true).whitePixels, 0);
    EXPECT_EQ (lookOf (40, false).whitePixels, 0);  // only the toggled look says "AUTO"

    // Face height 30 keeps the small 5 px inset; 31 switches to 8 px, so the icon shrinks.
    const auto inset5 = lookOf (32, false).iconHeight;
    const auto inset8 = lookOf (33, false).iconHeight;
    EXPECT_GT (inset5, 0);
    // The larger inset leaves less room for the icon; the test asks for at least 3 px less height.
    EXPECT_GE (inset5 - inset8, 3) << inset5 << " vs " << inset8;
}
} // namespace
