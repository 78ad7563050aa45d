/*
 * A LookAndFeel_V4 subclass that restyles text buttons, combo boxes, popup menu items, rotary
 * sliders and slider text boxes. Each component steers the drawing through flags in its properties
 * (caldPanic, caldModSectionHeader, caldHelpButton, caldInvertChannelColours, caldModAssigned with
 * caldModDelta, caldGlowUntil, caldCompactValueBox); the wave-shape selector is recognised by its
 * component name. The file-local helpers share one geometry: angles are measured clockwise from
 * twelve o'clock, and outlines use half-pixel insets stroked through paths. drawMiniWaveIcon, a
 * free function, draws a small shape picture by name. It is used both inside the wave-shape combo
 * box and in popup menu items whose text is one of the LFO wave names.
 */
#include "editor/style/CaldLookAndFeel.h"

#include "processor/ParameterTables.h"

#include <cmath>

namespace
{
// These colours are built once at static initialisation; cyan and accent take the class's public
// ARGB constants.
const juce::Colour cyan { CaldLookAndFeel::cyanArgb };
const juce::Colour accent { CaldLookAndFeel::accentArgb };
const juce::Colour knobBodyTop { 0xff46474e };
const juce::Colour knobBodyBottom { 0xff121319 };
const juce::Colour knobRim { 0xff484a52 };
const juce::Colour buttonFaceOff { 0xff191a1f };
const juce::Colour buttonFaceOn { CaldLookAndFeel::toggledFaceArgb };
const juce::Colour buttonOutlineOff { 0xff4b4d53 };
// A toggled-on button's outline is the accent colour at alpha e6.
const juce::Colour buttonOutlineOn { accent.withAlpha ((juce::uint8) 0xe6) };
const juce::Colour panicRed { 0xffff5c5c };
const juce::Colour comboArrow { 0xffaaa6bc };
const juce::Colour comboWaveIcon { 0xe024d6ff };
const juce::Colour menuWaveIconActive { 0xeb24d6ff };
const juce::Colour menuWaveIconInactive { 0x6b24d6ff };

juce::Point<float> pointOnCircle (juce::Point<float> centre, float radius, float angle) noexcept
{
    // Angle 0 points straight up and positive angles turn clockwise, the same convention that
    // addCentredArc uses. So a point from this helper lies on an arc drawn with the same angles.
    return { centre.x + radius * std::sin (angle), centre.y - radius * std::cos (angle) };
}

juce::Rectangle<float> halfPixelInset (int width, int height) noexcept
{
    // The 0.5 offset puts 1-pixel strokes on pixel centres, and the size shrinks by one so the
    // stroke stays inside the bounds. A width of 0 or 1 gives zero width.
    return { 0.5f, 0.5f, (float) juce::jmax (0, width - 1), (float) juce::jmax (0, height - 1) };
}

void strokeRectangle (juce::Graphics& g, juce::Rectangle<float> r, float thickness)
{
    juce::Path p;
    p.addRectangle (r);
    // The stroke is centred on the rectangle's edge, so a thickness of 1.4 reaches 0.7 pixels to
    // either side.
    g.strokePath (p, juce::PathStrokeType (thickness));
}

void strokeArc (juce::Graphics& g, juce::Point<float> centre, float radius, float fromAngle, float toAngle,
                juce::Colour colour, float thickness)
{
    juce::Path arc;
    arc.addCentredArc (centre.x, centre.y, radius, radius, 0.0f, fromAngle, toAngle, true);
    g.setColour (colour);
    g.strokePath (arc, juce::PathStrokeType (thickness));
}

void strokeLine (juce::Graphics& g, juce::Point<float> from, juce::Point<float> to, juce::Colour colour, float thickness)
{
    juce::Path line;
    line.startNewSubPath (from);
    line.lineTo (to);
    g.setColour (colour);
    g.strokePath (line, juce::PathStrokeType (thickness));
}

const juce::StringArray& waveNames()
{
    // The list is built once, on the first call, from lfoWaveChoices. Popup menu drawing then
    // looks up item text in it.
    static const juce::StringArray names = []
    {
        juce::StringArray result;

        for (const auto* name : lfoWaveChoices)
            result.add (name);

        return result;
    }();

    return names;
}

bool isWaveShapeSelector (const juce::Component& c)
{
    // The selector is recognised only by its component name matching the class constant.
    return c.getName() == CaldLookAndFeel::waveShapeSelectorName;
}

// 1 while the mouse is held on the knob, else the rest of the click glow, fading linearly.
float glowAmount (const juce::Slider& slider)
{
    if (slider.isMouseButtonDown())
        return 1.0f;

    // The property holds a millisecond-counter time. A slider without it reads 0, which leaves
    // remaining negative, so there is no glow.
    const auto glowUntil = (double) slider.getProperties()["caldGlowUntil"];
    const auto remaining = glowUntil - juce::Time::getMillisecondCounterHiRes();

    // With half the fade time left the glow is 0.5. jmin caps it at 1 when caldGlowUntil lies more
    // than one full fade ahead.
    if (remaining > 0.0)
        return (float) juce::jmin (1.0, remaining / CaldLookAndFeel::glowFadeMilliseconds);

    return 0.0f;
}
} // namespace

//==============================================================================
CaldLookAndFeel::CaldLookAndFeel()
{
    // Defaults only. The drawing below reads the combo box and popup menu colours through
    // findColour, so a component that sets its own colours overrides them.
    setColour (juce::Slider::textBoxTextColourId, juce::Colour (0xffdad8e4));
    setColour (juce::Slider::textBoxBackgroundColourId, juce::Colour (0xff23252b));
    setColour (juce::Slider::textBoxOutlineColourId, juce::Colour (0xff5c5e68));
    setColour (juce::Slider::thumbColourId, accent);
    setColour (juce::ComboBox::backgroundColourId, juce::Colour (0xff1a1b22));
    setColour (juce::ComboBox::outlineColourId, juce::Colour (0xff494b54));
    setColour (juce::ComboBox::textColourId, juce::Colour (0xffdad8e4));
    setColour (juce::PopupMenu::backgroundColourId, juce::Colour (0xff11141e));
    setColour (juce::PopupMenu::textColourId, juce::Colour (0xffdad8e4));
    setColour (juce::PopupMenu::highlightedBackgroundColourId, juce::Colour (0xff45276e));
    setColour (juce::TextButton::textColourOffId, juce::Colour (0xffdad8e4));
    setColour (juce::TextButton::textColourOnId, juce::Colour (0xffffffff));
    setColour (juce::ToggleButton::textColourId, juce::Colour (0xffdad8e4));
}

//==============================================================================
void CaldLookAndFeel::drawButtonBackground (juce::Graphics& g, juce::Button& button, const juce::Colour&,
                                            bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown)
{
    const auto r = halfPixelInset (button.getWidth(), button.getHeight());

    auto face = button.getToggleState() ? buttonFaceOn : buttonFaceOff;

    // A face that is both hovered and pressed is first brightened, then darkened.
    if (shouldDrawButtonAsHighlighted)
        face = face.brighter (0.16f);

    if (shouldDrawButtonAsDown)
        face = face.darker (0.18f);

    g.setColour (face);
    g.fillRect (r);

    // A panic button gets a translucent red wash over its face, stronger when hovered and
    // strongest when pressed. It also gets a red frame in place of the toggle outline; the return
    // skips that outline.
    if ((bool) button.getProperties()["caldPanic"])
    {
        const juce::uint8 fillAlpha = shouldDrawButtonAsDown ? 0x4c : (shouldDrawButtonAsHighlighted ? 0x2e : 0x1a);
        g.setColour (panicRed.withAlpha (fillAlpha));
        g.fillRect (r);

        g.setColour (panicRed.withAlpha (shouldDrawButtonAsHighlighted ? 1.0f : 0.8f));
        strokeRectangle (g, r, 1.4f);
        return;
    }

    // A toggled-on button gets a thicker accent outline, and an off button a 1-pixel grey one.
    if (button.getToggleState())
    {
        g.setColour (buttonOutlineOn);
        strokeRectangle (g, r, 1.4f);
    }
    else
    {
        g.setColour (buttonOutlineOff);
        strokeRectangle (g, r, 1.0f);
    }
}

juce::Font CaldLookAndFeel::getTextButtonFont (juce::TextButton& button, int buttonHeight)
{
    // The flags are checked in order, so a button marked both as a section header and as a help
    // button gets the header font.
    if ((bool) button.getProperties()["caldModSectionHeader"])
        return juce::Font (17.0f, juce::Font::bold);

    if ((bool) button.getProperties()["caldHelpButton"])
        return juce::Font (25.0f, juce::Font::bold);

    // Scales with height: 30 pixels gives 12, raised to 13; 40 gives 16; anything above 45 is held
    // at 18.
    return juce::Font (juce::jlimit (13.0f, 18.0f, 0.4f * (float) buttonHeight));
}

//==============================================================================
void CaldLookAndFeel::drawPopupMenuItem (juce::Graphics& g, const juce::Rectangle<int>& area,
                                         bool isSeparator, bool isActive, bool isHighlighted, bool isTicked,
                                         bool hasSubMenu, const juce::String& text, const juce::String& shortcutKeyText,
                                         const juce::Drawable* icon, const juce::Colour* textColour)
{
    // Only items whose text exactly matches a wave name get an icon. Separators and every other
    // item are drawn by LookAndFeel_V4.
    if (isSeparator || ! waveNames().contains (text))
    {
        juce::LookAndFeel_V4::drawPopupMenuItem (g, area, isSeparator, isActive, isHighlighted, isTicked, hasSubMenu,
                                                 text, shortcutKeyText, icon, textColour);
        return;
    }

    g.setColour (findColour (isHighlighted ? juce::PopupMenu::highlightedBackgroundColourId
                                           : juce::PopupMenu::backgroundColourId));
    g.fillRect (area);

    // The icon column is 42 pixels, or the whole item if it is narrower. The icon sits inset 5
    // pixels from each side of the column and 2 from the top and bottom.
    const auto iconColumn = juce::jmin (area.getWidth(), 42);
    const juce::Rectangle<float> iconArea ((float) area.getX() + 5.0f, (float) area.getY() + 2.0f,
                                           (float) juce::jmax (0, iconColumn - 10),
                                           (float) juce::jmax (0, area.getHeight() - 4));
    drawMiniWaveIcon (g, iconArea, text, isActive ? menuWaveIconActive : menuWaveIconInactive);

    // A text colour passed in by the caller takes precedence over the menu's text colour.
    const auto baseTextColour = textColour != nullptr ? *textColour : findColour (juce::PopupMenu::textColourId);
    g.setColour (baseTextColour.withAlpha (isActive ? 1.0f : 0.45f));
    g.setFont (getPopupMenuFont());
    g.drawText (text,
                juce::Rectangle<int> (area.getX() + iconColumn + 4, area.getY(),
                                      juce::jmax (0, area.getWidth() - iconColumn - 8), area.getHeight()),
                juce::Justification::centredLeft, true);

    // The ticked item is marked with a 5-pixel accent dot, 14 pixels in from the right edge,
    // instead of a tick.
    if (isTicked)
    {
        g.setColour (accent);
        g.fillEllipse ((float) area.getRight() - 14.0f, area.toFloat().getCentreY() - 2.5f, 5.0f, 5.0f);
    }
}

juce::Font CaldLookAndFeel::getPopupMenuFont()
{
    return juce::Font (13.0f);
}

//==============================================================================
void CaldLookAndFeel::drawComboBox (juce::Graphics& g, int width, int height, bool, int, int, int, int,
                                    juce::ComboBox& box)
{
    const auto r = halfPixelInset (width, height);

    // Colours come from the box through findColour, so a box with its own colours keeps them.
    g.setColour (box.findColour (juce::ComboBox::backgroundColourId));
    g.fillRect (r);
    g.setColour (box.findColour (juce::ComboBox::outlineColourId));
    strokeRectangle (g, r, 1.0f);

    // The icon fills x 5 to 35, and positionComboBoxText starts these boxes' text at x 38, just
    // past it.
    if (isWaveShapeSelector (box))
        drawMiniWaveIcon (g, { 5.0f, 1.0f, 30.0f, (float) (height - 2) }, box.getText(), comboWaveIcon);

    const auto w = (float) width;
    const auto midY = (float) height * 0.5f;
    juce::Path arrow;
    // The arrow is 10 pixels wide, spanning w - 22 to w - 12, with its tip at w - 17, four pixels
    // below the centre. The right-hand space that positionComboBoxText leaves keeps text clear of
    // it.
    arrow.addTriangle (w - 22.0f, midY - 3.0f, w - 12.0f, midY - 3.0f, w - 17.0f, midY + 4.0f);
    g.setColour (comboArrow);
    g.fillPath (arrow);
}

juce::Font CaldLookAndFeel::getComboBoxFont (juce::ComboBox&)
{
    return juce::Font (13.0f);
}

void CaldLookAndFeel::positionComboBoxText (juce::ComboBox& box, juce::Label& label)
{
    // Wave boxes leave 38 pixels on the left for the icon and 22 on the right for the arrow. Other
    // boxes leave 2 on the left and the same 22 on the right.
    if (isWaveShapeSelector (box))
        label.setBounds (38, 1, box.getWidth() - 60, box.getHeight() - 2);
    else
        label.setBounds (2, 1, box.getWidth() - 24, box.getHeight() - 2);

    label.setFont (getComboBoxFont (box));
    label.setJustificationType (juce::Justification::centredLeft);
}

//==============================================================================
void CaldLookAndFeel::drawRotarySlider (juce::Graphics& g, int x, int y, int width, int height, float sliderPos,
                                        float rotaryStartAngle, float rotaryEndAngle, juce::Slider& slider)
{
    // The knob sits higher than centred: 30 % of the spare height above it, 70 % below,
    // leaving room for the text box.
    const auto diameter = 0.76f * (float) juce::jmin (width, height);
    // With width 80 and height 100, the diameter is 60.8, the left offset is 9.6, and the top
    // offset is 0.3 * 39.2 = 11.76, leaving 27.44 pixels below the knob.
    const auto knob = juce::Rectangle<float> ((float) x + 0.5f * ((float) width - diameter),
                                              (float) y + 0.3f * ((float) height - diameter),
                                              diameter, diameter);
    const auto centre = knob.getCentre();
    const auto angleRange = rotaryEndAngle - rotaryStartAngle;
    // sliderPos runs from 0 to 1 across the rotary range.
    const auto valueAngle = rotaryStartAngle + sliderPos * angleRange;

    const auto& properties = slider.getProperties();
    // The inverted flag swaps the arc and pointer colours.
    const auto inverted = (bool) properties["caldInvertChannelColours"];
    const auto arcColour = inverted ? accent : cyan;
    const auto pointerColour = inverted ? cyan : accent;

    const auto glow = glowAmount (slider);
    const auto glowing = glow > 0.0f;

    g.setGradientFill (juce::ColourGradient (knobBodyTop, knob.getX(), knob.getY(),
                                             knobBodyBottom, centre.x, knob.getBottom(), false));
    g.fillEllipse (knob);

    g.setColour (knobRim);
    g.drawEllipse (knob, 1.2f);

    if (glowing)
    {
        // Four halo rings: the farther out a ring lies, the fainter it is, and every ring's alpha
        // is scaled by the glow.
        const std::pair<float, float> halo[] { { 0.07f, 8.8f }, { 0.14f, 6.6f }, { 0.21f, 4.4f }, { 0.28f, 2.2f } };

        for (const auto& [alpha, outset] : halo)
        {
            g.setColour (arcColour.withAlpha (alpha * glow));
            g.drawEllipse (knob.expanded (outset), 2.6f);
        }
    }

    if ((bool) properties["caldModAssigned"])
    {
        const auto modColour = arcColour.brighter (0.78f).interpolatedWith (juce::Colours::white, 0.18f);
        g.setColour (modColour.withAlpha (0.16f));
        g.drawEllipse (knob.expanded (4.4f), 1.35f);

        // Clamped in double: a huge offset would not fit a float.
        const auto modPos = (float) juce::jlimit (0.0, 1.0, (double) sliderPos + (double) properties["caldModDelta"]);
        // modPos is the modulated position, and modAngle its angle on the knob.
        const auto modAngle = rotaryStartAngle + modPos * angleRange;

        // NaN offsets fail this test too, so they draw nothing.
        if (std::abs (modAngle - valueAngle) > 0.002f)
        {
            // Depth reaches 1 once the modulation offset is half the range. For example, sliderPos
            // 0.4 with a delta of 0.25 gives modPos 0.65 and depth 0.5, so the outer arc's alpha
            // is 0.32 and the inner arc's 0.85.
            const auto depth = juce::jlimit (0.0f, 1.0f, 2.0f * std::abs (modPos - sliderPos));
            // This radius lies just outside the value arc at 0.53, so both arcs stay visible.
            const auto radius = 0.585f * diameter;
            // Putting the angles in order makes the arc run clockwise whichever side of the value
            // the modulation lies on.
            const auto from = juce::jmin (modAngle, valueAngle);
            const auto to = juce::jmax (modAngle, valueAngle);

            // A wide faint stroke under a narrow bright one gives the modulation arc a soft edge.
            strokeArc (g, centre, radius, from, to, modColour.withAlpha (0.18f + 0.28f * depth), 7.5f);
            strokeArc (g, centre, radius, from, to, modColour.withAlpha (0.72f + 0.26f * depth), 3.2f);

            g.setColour (modColour.withAlpha (0.92f));
            // A dot marks the modulated position at the end of the arc.
            g.fillEllipse (juce::Rectangle<float> (5.4f, 5.4f).withCentre (pointOnCircle (centre, radius, modAngle)));
        }
    }

    const auto arcRadius = 0.53f * diameter;

    if (glowing)
    {
        strokeArc (g, centre, arcRadius, rotaryStartAngle, valueAngle, arcColour.withAlpha (0.16f * glow), 9.0f);
        strokeArc (g, centre, arcRadius, rotaryStartAngle, valueAngle, arcColour.withAlpha (0.3f * glow), 5.0f);
    }

    // The value arc is always drawn. As the glow rises from 0 to 1, its width grows from 2 to 2.6
    // and its alpha from 0.85 to 1.
    strokeArc (g, centre, arcRadius, rotaryStartAngle, valueAngle,
               arcColour.withAlpha (0.85f + 0.15f * glow), 2.0f + 0.6f * glow);

    const auto pointerLength = 0.34f * diameter;
    // With diameter 60 the pointer is 20.4 pixels long and starts 3.06 pixels out from the centre.
    const auto pointerStart = pointOnCircle (centre, 0.15f * pointerLength, valueAngle);
    const auto pointerEnd = pointOnCircle (centre, pointerLength, valueAngle);

    if (glowing)
    {
        strokeLine (g, pointerStart, pointerEnd, pointerColour.withAlpha (0.18f * glow), 9.0f);
        strokeLine (g, pointerStart, pointerEnd, pointerColour.withAlpha (0.35f * glow), 5.0f);
    }

    strokeLine (g, pointerStart, pointerEnd, pointerColour.brighter (0.2f + 0.35f * glow), 2.6f);
}

juce::Label* CaldLookAndFeel::createSliderTextBox (juce::Slider& slider)
{
    auto* box = LookAndFeel_V4::createSliderTextBox (slider);

    // A value as wide as "-100.0 %" in a box of about 46 pixels: with a smaller font and thin
    // side margins, the label's usual horizontal squeeze (down to 0.7) lets it read in full.
    if ((bool) slider.getProperties()["caldCompactValueBox"])
    {
        box->setFont (juce::Font (13.0f));
        box->setBorderSize ({ 1, 2, 1, 2 });
    }

    return box;
}

//==============================================================================
void drawMiniWaveIcon (juce::Graphics& g, juce::Rectangle<float> area, const juce::String& shapeName, juce::Colour colour)
{
    // The icon is inset 2 pixels on each side and 3 pixels at the top and bottom. The amplitude of
    // 0.34 of the inner height keeps peaks well inside the box.
    const auto width = juce::jmax (0.0f, area.getWidth() - 4.0f);
    const auto height = juce::jmax (0.0f, area.getHeight() - 6.0f);
    const auto left = area.getX() + 2.0f;
    const auto centreY = area.getY() + 3.0f + height * 0.5f;
    const auto amplitude = 0.34f * height;

    juce::Path path;
    // Only the first point starts the subpath; every later point extends it.
    auto first = true;

    // (u, v): u across the box from 0 to 1, v in amplitudes, negative above the centre line.
    const auto add = [&] (float u, float v)
    {
        const juce::Point<float> p (left + u * width, centreY + v * amplitude);

        if (first)
            path.startNewSubPath (p);
        else
            path.lineTo (p);

        first = false;
    };

    const auto addAll = [&] (std::initializer_list<std::pair<float, float>> points)
    {
        for (const auto& [u, v] : points)
            add (u, v);
    };

    // Shapes are chosen by exact name. Any name not matched below falls through to the irregular
    // line at the end.
    if (shapeName == "Sine")
    {
        // One period drawn from 25 points. The minus sign makes the first half rise above the
        // centre line.
        add (0.0f, 0.0f);

        for (int i = 1; i <= 24; ++i)
            add ((float) i / 24.0f, -std::sin (juce::MathConstants<float>::twoPi * (float) i / 24.0f));
    }
    else if (shapeName == "Triangle")
    {
        addAll ({ { 0.0f, 0.0f }, { 0.25f, -1.0f }, { 0.75f, 1.0f }, { 1.0f, 0.0f } });
    }
    else if (shapeName == "Saw Up")
    {
        // The ramp ends with a vertical edge at u 0.98.
        addAll ({ { 0.0f, 1.0f }, { 0.98f, -1.0f }, { 0.98f, 1.0f } });
    }
    else if (shapeName == "Saw Down")
    {
        addAll ({ { 0.0f, -1.0f }, { 0.98f, 1.0f }, { 0.98f, -1.0f } });
    }
    else if (shapeName == "Square")
    {
        // The square starts with a vertical rise at u 0 and falls at u 0.5.
        addAll ({ { 0.0f, 1.0f }, { 0.0f, -1.0f }, { 0.5f, -1.0f }, { 0.5f, 1.0f }, { 1.0f, 1.0f } });
    }
    else if (shapeName == "S&H")
    {
        addAll ({ { 0.0f, -0.6f }, { 0.2f, -0.6f }, { 0.2f, 0.2f }, { 0.4f, 0.2f }, { 0.4f, -0.2f },
                  { 0.6f, -0.2f }, { 0.6f, 0.7f }, { 0.8f, 0.7f }, { 0.8f, -0.45f }, { 1.0f, -0.45f } });
    }
    else
    {
        // The fallback is an irregular seven-point line, drawn for every name not matched above.
        addAll ({ { 0.0f, 0.1f }, { 1.0f / 6.0f, -0.25f }, { 1.0f / 3.0f, 0.45f }, { 0.5f, -0.1f },
                  { 2.0f / 3.0f, -0.55f }, { 5.0f / 6.0f, 0.2f }, { 1.0f, 0.0f } });
    }

    g.setColour (colour);
    g.strokePath (path, juce::PathStrokeType (1.15f));
}
