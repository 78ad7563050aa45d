/*
 * Draws a rounded icon button whose face brightens when highlighted and darkens when down, and
 * swaps to the alternate icon while the toggle state is on. The right-press hooks from
 * RightClickButton set and clear that state without notification, so the swap lasts exactly as
 * long as a taken right press.
 */
#include "editor/SvgActionButton.h"

#include "editor/AccentIcon.h"
#include "editor/style/CaldLookAndFeel.h"

namespace
{
const juce::Colour faceNormal { 0xff1c1e24 };
const juce::Colour faceHighlighted { 0xff2c2e34 };
constexpr float cornerRadius = 4.0f;
} // namespace

SvgActionButton::SvgActionButton (const juce::String& buttonName, const void* svgData, int svgSize)
    : RightClickButton (buttonName),
      icon (createAccentIcon (svgData, svgSize))
{
}

void SvgActionButton::setAlternateIcon (const void* svgData, int svgSize)
{
    alternateIcon = createAccentIcon (svgData, svgSize);
    repaint();
}

// The alternate icon shows from the right press until its release, wherever the pointer
// goes meanwhile.
void SvgActionButton::rightPressTaken()
{
    setToggleState (true, juce::dontSendNotification);
    repaint();
}

void SvgActionButton::rightPressReleased()
{
    setToggleState (false, juce::dontSendNotification);
    repaint();
}

void SvgActionButton::paintButton (juce::Graphics& g, bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown)
{
    const auto w = (float) getWidth();
    const auto h = (float) getHeight();
    // Inset one pixel so the 1 px outline stroke stays inside the bounds; jmax keeps a tiny button
    // from getting a negative size.
    const juce::Rectangle<float> b (1.0f, 1.0f, juce::jmax (0.0f, w - 2.0f), juce::jmax (0.0f, h - 2.0f));

    auto face = shouldDrawButtonAsHighlighted ? faceHighlighted : faceNormal;

    if (shouldDrawButtonAsDown)
        face = face.darker (0.13f);

    g.setColour (face);
    g.fillRoundedRectangle (b, cornerRadius);

    juce::Path outline;
    outline.addRoundedRectangle (b, cornerRadius);
    g.setColour (CaldLookAndFeel::iconButtonOutline (shouldDrawButtonAsHighlighted));
    g.strokePath (outline, juce::PathStrokeType (1.0f));

    // Without an alternate icon, the held state still shows the main icon.
    const auto* shown = (getToggleState() && alternateIcon != nullptr) ? alternateIcon.get() : icon.get();

    // The icon sits 8 px inside the bounds, at 0.88 opacity unless highlighted.
    if (shown != nullptr)
        shown->drawWithin (g, { 8.0f, 8.0f, juce::jmax (0.0f, w - 16.0f), juce::jmax (0.0f, h - 16.0f) },
                           juce::RectanglePlacement::centred, shouldDrawButtonAsHighlighted ? 1.0f : 0.88f);
}
