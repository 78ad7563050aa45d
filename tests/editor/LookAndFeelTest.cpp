/*
 * Renders CaldLookAndFeel's drawing methods into small images and checks single pixels and font
 * sizes against expected values. renderKnob gives a throwaway Slider the cald properties that the
 * look-and-feel reads, then draws a 100 by 100 rotary knob. Fixed sample points then pick pixels
 * covered by the halo, value arc, pointer, modulation ring, modulation arc and end dot. Expected
 * colours come from over, which blends a colour at some alpha onto black, and are compared with
 * isNear tolerances. Further tests cover text button, combo box and menu fonts, the wave-shape
 * icons in combo boxes and menu items, and the panic button outline.
 */
#include <gtest/gtest.h>

#include "editor/PluginEditor.h"
#include "editor/WidgetTestSupport.h"

#include <limits>
#include <optional>
#include <set>

namespace
{
using CaldLookAndFeel = TovraniAudioProcessorEditor::CaldLookAndFeel;

// Every knob spans 1.2π to 2.8π, 1.6π of travel, so value 0.5 lands at 2π, straight up.
constexpr float startAngle = juce::MathConstants<float>::pi * 1.2f;
constexpr float endAngle = juce::MathConstants<float>::pi * 2.8f;

// A 100 x 100 knob: diameter 76, centre (50, 45.2). Sample points, each a pixel that one
// stroke covers fully:
const juce::Point<int> haloPixel { 50, 85 };     // innermost halo ring, below the knob
const juce::Point<int> arcPixel { 9, 45 };       // value arc at 9 o'clock (value 0.5)
const juce::Point<int> pointerPixel { 49, 30 };  // pointer, straight up (value 0.5)
const juce::Point<int> modRingPixel { 50, 87 };  // thin modulation ring, below the knob
const juce::Point<int> modArcRight { 77, 7 };    // modulation arc between 12 and 2 o'clock
const juce::Point<int> modArcLeft { 22, 7 };     // modulation arc between 10 and 12 o'clock
const juce::Point<int> endDotPixel { 76, 81 };   // modulation dot at the end angle
const juce::Point<int> pastEndPixel { 63, 87 };  // beyond the end angle, in the gap

const juce::Colour black { 0xff000000 };

// The colour of argb drawn at the given alpha over the black background; over (0xff24d6ff, 0.85f),
// for example, is the expected plain value arc.
juce::Colour over (juce::uint32 argb, float alpha)
{
    return black.overlaidWith (juce::Colour (argb).withAlpha (alpha));
}

// An unset optional leaves its property off the slider, and the other two fields feed the property
// flag and the drawn position.
struct KnobState
{
    std::optional<double> glowInMs;     // caldGlowUntil relative to now
    std::optional<double> modDelta;     // caldModDelta; also sets caldModAssigned
    bool inverted = false;
    float sliderPos = 0.5f;
};

juce::Image renderKnob (CaldLookAndFeel& lf, const KnobState& state)
{
    juce::Slider slider;
    auto& properties = slider.getProperties();

    // The glow end is stored as an absolute millisecond counter, so the offset is added to now; a
    // negative offset is already in the past.
    if (state.glowInMs)
        properties.set ("caldGlowUntil", juce::Time::getMillisecondCounterHiRes() + *state.glowInMs);

    // The delta is always set together with caldModAssigned, so a case has either both or neither.
    if (state.modDelta)
    {
        properties.set ("caldModAssigned", true);
        properties.set ("caldModDelta", *state.modDelta);
    }

    if (state.inverted)
        properties.set ("caldInvertChannelColours", true);

    return renderImage (100, 100, [&] (juce::Graphics& g)
    {
        // The position comes from sliderPos and the fixed angles; the slider carries the
        // properties.
        lf.drawRotarySlider (g, 0, 0, 100, 100, state.sliderPos, startAngle, endAngle, slider);
    });
}

// Below 6 in every channel counts as background, which leaves a little room for antialiasing.
bool isDark (juce::Colour c)
{
    return c.getRed() < 6 && c.getGreen() < 6 && c.getBlue() < 6;
}

TEST (LookAndFeelTest, KnobGlowFadesWithTheStoredTime)
{
    CaldLookAndFeel lf;

    struct Case
    {
        const char* name;
        std::optional<double> glowInMs;
        juce::Colour halo, pointer;
    };

    // The halo alpha runs from 0 (no glow or expired) through 0.14 to 0.28 for a fresh glow, and
    // the pointer lightens from (241, 94, 255) to (244, 130, 255) as it goes.
    const Case cases[] {
        { "no property", std::nullopt, black, juce::Colour (241, 94, 255) },
        { "expired", -100.0, black, juce::Colour (241, 94, 255) },
        { "half faded", 225.0, over (0xff24d6ff, 0.14f), juce::Colour (243, 114, 255) },
        { "fresh", 100000.0, over (0xff24d6ff, 0.28f), juce::Colour (244, 130, 255) },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        const auto image = renderKnob (lf, { c.glowInMs, std::nullopt, false, 0.5f });
        const auto halo = image.getPixelAt (haloPixel.x, haloPixel.y);
        const auto pointer = image.getPixelAt (pointerPixel.x, pointerPixel.y);
        // The halo gets a tolerance of 6, looser than the one used for the pointer.
        EXPECT_TRUE (isNear (halo, c.halo, 6)) << describe (halo);
        EXPECT_TRUE (isNear (pointer, c.pointer)) << describe (pointer);
    }

    // Without glow the value arc is the plain one at alpha 0.85.
    const auto arc = renderKnob (lf, {}).getPixelAt (arcPixel.x, arcPixel.y);
    EXPECT_TRUE (isNear (arc, over (0xff24d6ff, 0.85f))) << describe (arc);
}

TEST (LookAndFeelTest, RightChannelKnobSwapsArcAndPointerColours)
{
    CaldLookAndFeel lf;
    // With caldInvertChannelColours the arc takes the accent colour at the plain arc's 0.85 alpha,
    // and the pointer a light blue.
    const auto image = renderKnob (lf, { std::nullopt, std::nullopt, true, 0.5f });
    const auto arc = image.getPixelAt (arcPixel.x, arcPixel.y);
    const auto pointer = image.getPixelAt (pointerPixel.x, pointerPixel.y);
    EXPECT_TRUE (isNear (arc, over (0xffef3eff, 0.85f))) << describe (arc);
    EXPECT_TRUE (isNear (pointer, juce::Colour (72, 220, 255))) << describe (pointer);
}

TEST (LookAndFeelTest, ModulationRingAndArcFollowTheClampedOffset)
{
    CaldLookAndFeel lf;

    struct Case
    {
        const char* name;
        std::optional<double> modDelta;
        float sliderPos;
        bool ring, arcRight, arcLeft, endDot;
    };

    // Offsets of 5 and 1e300 are cut off at the end angle, which is where the end dot appears. At
    // sliderPos 1.0 an upward 0.3 has no room left, so only the ring shows, and NaN also draws the
    // ring alone. In every case pastEndPixel stays dark.
    const Case cases[] {
        { "not assigned", std::nullopt, 0.5f, false, false, false, false },
        { "no offset: ring only", 0.0, 0.5f, true, false, false, false },
        { "offset up", 0.25, 0.5f, true, true, false, false },
        { "offset down", -0.25, 0.5f, true, false, true, false },
        { "past the end: stops at the end angle", 5.0, 0.5f, true, true, false, true },
        { "huge offset", 1.0e300, 0.5f, true, true, false, true },
        { "clamped away at the top", 0.3, 1.0f, true, false, false, false },
        { "not a number", std::numeric_limits<double>::quiet_NaN(), 0.5f, true, false, false, false },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        const auto image = renderKnob (lf, { std::nullopt, c.modDelta, false, c.sliderPos });
        const auto at = [&] (juce::Point<int> p) { return image.getPixelAt (p.x, p.y); };

        // A sample counts as drawn when it is not dark, so each bool in the case says whether that
        // stroke reaches its pixel.
        EXPECT_EQ (! isDark (at (modRingPixel)), c.ring) << describe (at (modRingPixel));
        EXPECT_EQ (! isDark (at (modArcRight)), c.arcRight) << describe (at (modArcRight));
        EXPECT_EQ (! isDark (at (modArcLeft)), c.arcLeft) << describe (at (modArcLeft));
        EXPECT_EQ (! isDark (at (endDotPixel)), c.endDot) << describe (at (endDotPixel));
        EXPECT_TRUE (isDark (at (pastEndPixel))) << describe (at (pastEndPixel));
    }

    // The dot is the light modulation colour: the arc colour brightened and mixed toward white.
    const auto dot = renderKnob (lf, { std::nullopt, 5.0, false, 0.5f }).getPixelAt (endDotPixel.x, endDotPixel.y);
    EXPECT_TRUE (isNear (dot, juce::Colour (150, 233, 254), 8)) << describe (dot);
}

// A real slider with the look-and-feel attached paints through the component. No caldGlowUntil is
// ever set, yet the halo must appear while the button is down and vanish on release.
TEST (LookAndFeelTest, KnobHeldDownGlowsFullyWithoutAStoredTime)
{
    CaldLookAndFeel lf;
    juce::Slider slider (juce::Slider::RotaryHorizontalVerticalDrag, juce::Slider::NoTextBox);
    slider.setLookAndFeel (&lf);
    slider.setRange (0.0, 1.0);
    slider.setValue (0.5);

    {
        MouseHarness mouse (slider, 100, 100);
        const auto haloAlpha = [&] { return slider.createComponentSnapshot (slider.getLocalBounds())
                                                  .getPixelAt (haloPixel.x, haloPixel.y).getAlpha(); };

        EXPECT_EQ (haloAlpha(), 0);
        mouse.press (mouse.centre(), leftButton);
        // 0.28 × 255 = 71.4, so 71, with 4 levels of slack.
        EXPECT_NEAR (haloAlpha(), 71, 4);  // alpha 0.28 at full glow
        mouse.release (mouse.centre());
        EXPECT_EQ (haloAlpha(), 0);
    }

    slider.setLookAndFeel (nullptr);
}

TEST (LookAndFeelTest, TextButtonFonts)
{
    CaldLookAndFeel lf;

    struct Case
    {
        bool help, header;
        int buttonHeight;
        float height;
        bool bold;
    };

    // Plain buttons use 0.4 of the button height clamped to 13..18: 20 gives 8, raised to 13; 40
    // gives 16; 60 gives 24, cut to 18. Help buttons use bold 25 and section headers bold 17, and
    // the header wins when both flags are set.
    const Case cases[] {
        { false, false, 20, 13.0f, false },   // 0.4 x 20 = 8, raised to 13
        { false, false, 40, 16.0f, false },
        { false, false, 60, 18.0f, false },   // 24, limited to 18
        { true, false, 20, 25.0f, true },
        { false, true, 60, 17.0f, true },
        { true, true, 20, 17.0f, true },      // the section header wins
    };

    for (const auto& c : cases)
    {
        juce::TextButton button;
        button.getProperties().set ("caldHelpButton", c.help);
        button.getProperties().set ("caldModSectionHeader", c.header);
        const auto font = lf.getTextButtonFont (button, c.buttonHeight);
        EXPECT_FLOAT_EQ (font.getHeight(), c.height) << c.buttonHeight;
        EXPECT_EQ (font.isBold(), c.bold) << c.buttonHeight;
    }

    juce::ComboBox box;
    EXPECT_FLOAT_EQ (lf.getComboBoxFont (box).getHeight(), 13.0f);
    EXPECT_FLOAT_EQ (lf.getPopupMenuFont().getHeight(), 13.0f);
}

TEST (LookAndFeelTest, ComboTextLeavesRoomForTheWaveIcon)
{
    CaldLookAndFeel lf;

    // Only the exact name WaveShapeSelector moves the label; an empty or lower-case name keeps the
    // plain bounds.
    for (const auto* name : { "WaveShapeSelector", "", "waveshapeselector" })
    {
        juce::ComboBox box (name);
        box.setLookAndFeel (&lf);
        box.setBounds (0, 0, 200, 24);

        const juce::Label* label = nullptr;
        for (auto* child : box.getChildren())
            if (auto* l = dynamic_cast<juce::Label*> (child))
                label = l;

        ASSERT_NE (label, nullptr);
        // In a 200 by 24 box both labels end at x 178; the shape selector's starts at 38 instead
        // of 2, which leaves 36 px more on the left for the icon.
        const auto expected = juce::String (name) == "WaveShapeSelector" ? juce::Rectangle<int> (38, 1, 140, 22)
                                                                         : juce::Rectangle<int> (2, 1, 176, 22);
        EXPECT_EQ (label->getBounds(), expected) << name;
        EXPECT_FLOAT_EQ (label->getFont().getHeight(), 13.0f);
        EXPECT_EQ (label->getJustificationType(), juce::Justification::centredLeft);
        // Detached inside the loop, since each box is destroyed at the end of its pass.
        box.setLookAndFeel (nullptr);
    }
}

// The strongly cyan pixels inside a column: the drawn wave icon, if any.
std::set<std::pair<int, int>> cyanPixels (const juce::Image& image, int columnWidth)
{
    // Coordinates are kept rather than a count, so two icons can be compared by shape as well as
    // by presence.
    std::set<std::pair<int, int>> result;

    for (int y = 0; y < image.getHeight(); ++y)
        for (int x = 0; x < columnWidth; ++x)
        {
            const auto c = image.getPixelAt (x, y);
            if (c.getRed() < 100 && c.getGreen() > 120 && c.getBlue() > 150)
                result.insert ({ x, y });
        }

    return result;
}

TEST (LookAndFeelTest, MenuItemsGetAWaveIconOnlyForExactShapeNames)
{
    CaldLookAndFeel lf;

    // Draws one 200 by 24 menu item and looks for an icon in its first 42 columns.
    const auto iconOf = [&] (const char* text, bool highlighted)
    {
        const auto image = renderImage (200, 24, [&] (juce::Graphics& g)
        {
            lf.drawPopupMenuItem (g, { 0, 0, 200, 24 }, false, true, highlighted, false, false,
                                  text, {}, nullptr, nullptr);
        });
        return cyanPixels (image, 42);
    };

    for (const auto* shape : { "Sine", "Triangle", "Saw Up", "Saw Down", "Square", "S&H", "Smooth Random" })
    {
        EXPECT_FALSE (iconOf (shape, false).empty()) << shape;
        EXPECT_FALSE (iconOf (shape, true).empty()) << shape;
    }

    // Different case, a trailing space, another word or empty text give no icon: only exact names
    // match.
    for (const auto* other : { "square", "Sine ", "FREE", "" })
        EXPECT_TRUE (iconOf (other, false).empty()) << other;

    // Different pixel sets show that the icon depends on the shape name.
    EXPECT_NE (iconOf ("Square", false), iconOf ("Sine", false));
}

TEST (LookAndFeelTest, ShapeSelectorShowsTheSmoothRandomIconForUnknownText)
{
    CaldLookAndFeel lf;

    // Draws a 160 by 24 combo box and looks for an icon in its first 40 columns.
    const auto iconOf = [&] (const char* boxName, const char* text)
    {
        juce::ComboBox box (boxName);
        box.setText (text, juce::dontSendNotification);
        const auto image = renderImage (160, 24, [&] (juce::Graphics& g)
        {
            lf.drawComboBox (g, 160, 24, false, 0, 0, 0, 0, box);
        });
        return cyanPixels (image, 40);
    };

    const auto smoothRandom = iconOf ("WaveShapeSelector", "Smooth Random");
    EXPECT_FALSE (smoothRandom.empty());
    // In a box named WaveShapeSelector, empty or unknown text falls back to the Smooth Random
    // icon; the box named ShapeBox draws none even for a known shape.
    EXPECT_EQ (iconOf ("WaveShapeSelector", ""), smoothRandom);
    EXPECT_EQ (iconOf ("WaveShapeSelector", "Wobble"), smoothRandom);
    EXPECT_NE (iconOf ("WaveShapeSelector", "Square"), smoothRandom);
    EXPECT_TRUE (iconOf ("ShapeBox", "Square").empty());
}

TEST (LookAndFeelTest, PanicButtonKeepsItsFaceButDrawsARedOutline)
{
    CaldLookAndFeel lf;

    struct Case
    {
        const char* name;
        bool panic, toggled;
        juce::Colour interior;
        bool redOutline;
    };

    // The panic flag gives each toggle state its own interior colour, and only the panic cases get
    // a red outline.
    const Case cases[] {
        { "plain", false, false, juce::Colour (0xff191a1f), false },
        { "toggled", false, true, juce::Colour (0xff422569), false },
        { "panic", true, false, juce::Colour (48, 33, 37), true },
        { "panic, toggled", true, true, juce::Colour (85, 43, 104), true },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        juce::TextButton button ("PANIC");
        button.setBounds (0, 0, 80, 30);
        button.setToggleState (c.toggled, juce::dontSendNotification);
        button.getProperties().set ("caldPanic", c.panic);

        const auto image = renderImage (80, 30, [&] (juce::Graphics& g)
        {
            lf.drawButtonBackground (g, button, juce::Colours::green, false, false);
        });

        // (40, 15) is the centre of the 80 by 30 button; (40, 0) lies on the top edge, where the
        // outline is drawn.
        const auto interior = image.getPixelAt (40, 15);
        const auto edge = image.getPixelAt (40, 0);
        EXPECT_TRUE (isNear (interior, c.interior)) << describe (interior);

        const auto isRed = edge.getRed() > 190 && edge.getGreen() < 130 && edge.getBlue() < 130;
        EXPECT_EQ (isRed, c.redOutline) << describe (edge);
    }
}
} // namespace
