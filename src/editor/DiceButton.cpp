/*
 * Draws the randomise button, whose icon is built once from SVG data in the constructor.
 * paintButton takes a face colour from the toggle state, lightens it on hover and darkens it while
 * pressed. It then draws either a glowing accent outline (toggled) or a plain outlined face. A
 * toggled button that is tall enough also gets an AUTO caption along its bottom, and the icon area
 * shrinks to make room for it.
 */
#include "editor/DiceButton.h"

#include "editor/AccentIcon.h"
#include "editor/style/CaldLookAndFeel.h"

namespace
{
const juce::Colour faceOff { 0xff1c1e24 };
const juce::Colour faceOn { CaldLookAndFeel::toggledFaceArgb };
const juce::Colour accent { CaldLookAndFeel::accentArgb };
const juce::Colour autoTextColour { 0xebffffff };
constexpr float cornerRadius = 4.0f;

// Insets a width-by-height box by inset on every side, clamping the size at zero so a tiny button
// gives an empty box. Inset 1 on 46 by 44 gives (1, 1, 44, 42).
juce::Rectangle<float> insetBox (float inset, float width, float height) noexcept
{
    return { inset, inset, juce::jmax (0.0f, width - 2.0f * inset), juce::jmax (0.0f, height - 2.0f * inset) };
}

void strokeRounded (juce::Graphics& g, juce::Rectangle<float> r, juce::Colour colour, float thickness)
{
    juce::Path p;
    p.addRoundedRectangle (r, cornerRadius);
    g.setColour (colour);
    g.strokePath (p, juce::PathStrokeType (thickness));
}
} // namespace

DiceButton::DiceButton (const void* svgData, int svgSize)
    : RightClickButton ("Randomise"),
      icon (createAccentIcon (svgData, svgSize))
{
}

void DiceButton::paintButton (juce::Graphics& g, bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown)
{
    const auto w = (float) getWidth();
    const auto h = (float) getHeight();
    const auto b = insetBox (1.0f, w, h);
    const auto toggled = getToggleState();

    auto face = toggled ? faceOn : faceOff;

    if (shouldDrawButtonAsHighlighted)
        face = face.brighter (0.08f);

    // When pressed under the mouse both apply: the face is brightened first, then darkened.
    if (shouldDrawButtonAsDown)
        face = face.darker (0.13f);

    if (toggled)
    {
        // The three strokes widen and fade outward, forming a glow whose inner side the face fill
        // then covers.
        strokeRounded (g, insetBox (2.5f, w, h), accent.withAlpha ((juce::uint8) 0x1a), 4.2f);
        strokeRounded (g, insetBox (2.0f, w, h), accent.withAlpha ((juce::uint8) 0x33), 2.8f);
        strokeRounded (g, insetBox (1.5f, w, h), accent.withAlpha ((juce::uint8) 0x4c), 1.4f);

        g.setColour (face);
        g.fillRoundedRectangle (insetBox (2.0f, w, h), cornerRadius);
        strokeRounded (g, b, accent, 1.6f);
    }
    else
    {
        g.setColour (face);
        g.fillRoundedRectangle (b, cornerRadius);
        strokeRounded (g, b, CaldLookAndFeel::iconButtonOutline (shouldDrawButtonAsHighlighted), 1.0f);
    }

    auto iconArea = b.reduced (b.getHeight() > 30.0f ? 8.0f : 5.0f);

    // The caption strip is at most 11 pixels tall; boxes under 26 pixels have no room for it.
    if (toggled && b.getHeight() >= 26.0f)
    {
        const auto stripHeight = juce::jmin (11.0f, b.getHeight());
        const juce::Rectangle<int> strip (1, juce::roundToInt (b.getBottom() - stripHeight),
                                          juce::roundToInt (b.getWidth()), juce::roundToInt (stripHeight));
        g.setColour (autoTextColour);
        g.setFont (juce::Font (8.5f, juce::Font::bold));
        g.drawText ("AUTO", strip, juce::Justification::centred, false);

        iconArea.removeFromBottom (6.0f);
    }

    if (icon != nullptr)
        icon->drawWithin (g, iconArea, juce::RectanglePlacement::centred,
                          (shouldDrawButtonAsHighlighted || toggled) ? 1.0f : 0.88f);
}
