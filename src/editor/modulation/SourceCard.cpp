/*
 * Draws the framed card behind one source's controls and makes it both a drag source and a drop
 * target, built on the shared SourceDrag gesture and SourceMeter's description format. A press
 * records the button, a drag past dragThreshold starts one drag that carries SourceMeter::describe
 * text and a pill image from createDragImage, and a release with no drag fires onClick. Incoming
 * drags are filtered and read by SourceMeter::parse. The hover state in dragHover,
 * hoverSourceIndex and hoverSwap is drawn as a glow by paint and as a label box by
 * paintOverChildren, and a drop hands the parsed source to onSourceDropped.
 */
#include "editor/modulation/SourceCard.h"

#include "editor/modulation/SourceMeter.h"
#include "processor/PluginProcessor.h"

#include <utility>

namespace
{
constexpr juce::uint32 swapGoldArgb = 0xffffd36b;
// Corner radius shared by the resting frame, the hover fill and every glow ring, so all the layers
// line up.
constexpr float cardCorner = 9.0f;

// The open hand that tells a card can be picked up. JUCE's Linux back end builds its
// dragging-hand cursor by decoding a GIF whose reader indexes before its buffer (the
// sanitizer build aborts on it), so on Linux the same hand is drawn here.
juce::MouseCursor draggingHandCursor()
{
   #if JUCE_LINUX
    // Each finger is a 3-pixel-wide rounded bar running from its own top down to y 14; the palm
    // added below overlaps them from y 11 to 20, so the union reads as one hand.
    juce::Path hand;
    for (const auto& [x, top] : { std::pair (6.5f, 6.0f), std::pair (9.5f, 4.0f), std::pair (12.5f, 4.5f), std::pair (15.5f, 6.5f) })
        hand.addRoundedRectangle (x, top, 3.0f, 14.0f - top, 1.5f);
    hand.addRoundedRectangle (6.5f, 11.0f, 12.0f, 9.0f, 3.0f);
    juce::Path thumb;
    thumb.addRoundedRectangle (2.0f, 12.0f, 7.0f, 3.0f, 1.5f);
    // The thumb is rotated by 0.6 radians about (6, 14), the palm's lower left corner, so it juts
    // out to the side.
    hand.addPath (thumb, juce::AffineTransform::rotation (0.6f, 6.0f, 14.0f));

    juce::Image image (juce::Image::ARGB, 24, 24, true);
    juce::Graphics g (image);
    g.setColour (juce::Colours::black);
    // The hand is stroked 2 pixels wide in black first and then filled in white. The fill covers
    // the inner half of the stroke, which leaves a 1-pixel dark outline around a white hand.
    g.strokePath (hand, juce::PathStrokeType (2.0f));
    g.setColour (juce::Colours::white);
    g.fillPath (hand);
    // The hotspot is (12, 12), the centre of the 24 by 24 image.
    return juce::MouseCursor (image, 12, 12);
   #else
    return juce::MouseCursor::DraggingHandCursor;
   #endif
}
} // namespace

juce::MouseCursor SourceCard::getMouseCursor()
{
    // The cursor is built on the first call only and kept in handCursor; every later call returns
    // the cached one.
    if (! handCursor.has_value())
        handCursor = draggingHandCursor();

    return *handCursor;
}

//==============================================================================
void SourceCard::mouseDown (const juce::MouseEvent& e)
{
    // Records whether the right button started the press and clears dragStarted, so each gesture
    // begins fresh.
    SourceDrag::begin (e, rightButtonDrag, dragStarted);
}

void SourceCard::mouseDrag (const juce::MouseEvent& e)
{
    // Null until the pointer is dragThreshold pixels from the press, once this gesture has already
    // started a drag, or when no drag container encloses the card. So startDragging runs at most
    // once per gesture.
    auto* container = SourceDrag::containerForDrag (*this, e, dragThreshold, rightButtonDrag, dragStarted);

    if (container == nullptr)
        return;

    // Set before startDragging, so later mouseDrag calls in the same gesture stop at
    // containerForDrag even when the container refuses this drag.
    dragStarted = true;

    const auto dragsBefore = container->getNumCurrentDrags();
    // Minus half of the 150 by 34 drag image, so the pill is centred on the pointer.
    const juce::Point<int> centreUnderPointer (-75, -17);
    container->startDragging (SourceMeter::describe (index, rightButtonDrag), this,
                              juce::ScaledImage (createDragImage (index, rightButtonDrag)), false,
                              &centreUnderPointer, &e.source);

    // The dragging look only for a drag that is really under way: the container refuses
    // drags it cannot follow, and such a card must not stay lit.
    if (container->getNumCurrentDrags() > dragsBefore)
        setDragSourceActive (true);
}

void SourceCard::mouseUp (const juce::MouseEvent&)
{
    // Read first because endIsClick clears dragStarted. A gesture that used the right button never
    // counts as a click.
    const auto click = SourceDrag::endIsClick (rightButtonDrag, dragStarted);
    // Cleared on every release, so a card lit by its own drag goes dark when the gesture ends,
    // whether or not the drag landed anywhere.
    setDragSourceActive (false);

    if (click && onClick)
        onClick();
}

void SourceCard::setDragSourceActive (bool active)
{
    // Repaints only on a real change, so repeated calls with the same state cost nothing.
    if (dragSourceActive != active)
    {
        dragSourceActive = active;
        repaint();
    }
}

//==============================================================================
bool SourceCard::isInterestedInDragSource (const SourceDetails& details)
{
    int source = 0;
    bool swap = false;
    // Refuses anything that is not a valid source description, and also the card's own source, so
    // a card never lights up for itself or receives itself.
    return SourceMeter::parse (details.description, source, swap) && source != index;
}

void SourceCard::itemDragEnter (const SourceDetails& details)
{
    int source = 0;
    bool swap = false;

    if (SourceMeter::parse (details.description, source, swap))
    {
        dragHover = true;
        hoverSourceIndex = source;
        // A swap is shown only between sources of the same kind. A right-drag from another kind is
        // shown as a copy, which getHoverText then labels as a timing copy.
        hoverSwap = swap && SourceMeter::sameKind (source, index);
        repaint();
    }
}

void SourceCard::itemDragMove (const SourceDetails&) {}

void SourceCard::itemDragExit (const SourceDetails&)
{
    // Setting hoverSourceIndex to -1 makes getHoverText return empty, which removes the label box
    // on the next paint.
    dragHover = false;
    hoverSourceIndex = -1;
    repaint();
}

void SourceCard::itemDropped (const SourceDetails& details)
{
    // Hover state is cleared before the callback runs, so the glow and label go away whatever
    // onSourceDropped does.
    dragHover = false;
    hoverSourceIndex = -1;
    repaint();

    // The drag's own swap flag: the transfer itself reconciles different kinds.
    int source = 0;
    bool swap = false;

    if (SourceMeter::parse (details.description, source, swap) && onSourceDropped)
        onSourceDropped (source, swap);
}

//==============================================================================
juce::String SourceCard::getHoverText() const
{
    // An empty result doubles as the "nothing hovers" signal that paintOverChildren checks.
    if (! dragHover || hoverSourceIndex < 0)
        return {};

    const auto a = TovraniAudioProcessor::sourceDisplayName (hoverSourceIndex);
    const auto b = TovraniAudioProcessor::sourceDisplayName (index);

    // The cases are tried in order: a same-kind right-drag is a swap, a copy between different
    // kinds is a timing copy, and anything else is a plain copy.
    if (hoverSwap)
        return "SWAP   " + a + "   <->   " + b;

    if (! SourceMeter::sameKind (hoverSourceIndex, index))
        return "COPY TIMING   " + a + "   ->   " + b;

    return "COPY   " + a + "   ->   " + b;
}

juce::Colour SourceCard::getHoverTextColour() const
{
    // Swap text uses the swap gold at alpha f2. Copy text uses the dragged source's kind colour at
    // the same alpha.
    return hoverSwap ? juce::Colour (0xf2ffd36b)
                     : SourceMeter::sourceColour (hoverSourceIndex).withAlpha ((juce::uint8) 0xf2);
}

juce::Image SourceCard::createDragImage (int sourceIndex, bool swap)
{
    juce::Image image (juce::Image::ARGB, 150, 34, true);
    juce::Graphics g (image);

    // The pill is inset 2 pixels on every side of the 150 by 34 image. Its corner radius of 15 is
    // half its height, so both ends are fully round.
    const juce::Rectangle<float> pill (2.0f, 2.0f, 146.0f, 30.0f);
    // The outline and the text share this colour: gold for a swap, the source's kind colour for a
    // copy.
    const auto colour = swap ? juce::Colour (swapGoldArgb) : SourceMeter::sourceColour (sourceIndex);

    g.setColour (juce::Colour (0xeb080b14));
    g.fillRoundedRectangle (pill, 15.0f);
    g.setColour (colour);
    g.drawRoundedRectangle (pill, 15.0f, 2.0f);

    g.setFont (juce::Font (13.0f, juce::Font::bold));
    g.drawText ((swap ? "SWAP  " : "COPY  ") + TovraniAudioProcessor::sourceDisplayName (sourceIndex),
                pill, juce::Justification::centred, true);
    return image;
}

//==============================================================================
void SourceCard::paintRestingLook (juce::Graphics& g) const
{
    // Reduced by one pixel so that the 1-pixel frame drawn last stays inside the bounds.
    const auto r = getLocalBounds().toFloat().reduced (1.0f);
    const auto c = SourceMeter::sourceColour (index);

    g.setColour (juce::Colour (0x99080b14));
    g.fillRoundedRectangle (r, cardCorner);

    // Header wash in the kind's colour, fading out downwards.
    g.setGradientFill (juce::ColourGradient (c.withAlpha ((juce::uint8) 0x29), 1.0f, 1.0f,
                                             c.withAlpha ((juce::uint8) 0), 1.0f, 47.0f, false));
    // The wash band is 46 pixels tall from the top inset, matching the gradient's span from y 1 to
    // y 47, where it reaches zero alpha.
    g.fillRoundedRectangle (1.0f, 1.0f, r.getWidth(), 46.0f, cardCorner);

    g.setColour (c.withAlpha ((juce::uint8) 0xbf));
    // The short accent bar at the top left, 44 by 2.5 pixels, drawn in the card's kind colour.
    g.fillRoundedRectangle (11.0f, 2.0f, 44.0f, 2.5f, 1.2f);

    g.setColour (juce::Colour (0x80484c58));
    g.drawRoundedRectangle (r, cardCorner, 1.0f);
}

void SourceCard::paint (juce::Graphics& g)
{
    // When a parent has already painted the resting look into its cached background, painting it
    // again here would layer the translucent fill twice.
    if (! restingLookPaintedByParent)
        paintRestingLook (g);

    const auto r = getLocalBounds().toFloat().reduced (1.0f);
    const auto c = SourceMeter::sourceColour (index);
    float strength = 0.0f;
    juce::Colour glow;
    juce::uint8 fillAlpha = 0;

    // Hover is checked before the dragging look, and with neither one the method returns before
    // drawing anything.
    if (dragHover)
    {
        strength = 0.34f;
        glow = hoverSwap ? juce::Colour (swapGoldArgb) : SourceMeter::sourceColour (hoverSourceIndex);
        fillAlpha = 0x12;
    }
    else if (dragSourceActive)
    {
        strength = 0.2f;
        glow = c;
        fillAlpha = 0x0a;
    }
    else
    {
        return;
    }

    g.setColour (glow.withAlpha (fillAlpha));
    g.fillRoundedRectangle (r, cardCorner);

    // Eight rings step inwards by 1.6 pixels while their alpha falls linearly. For a hover,
    // strength 0.34 gives alpha 87 at the outer ring, falling to about 11 at the eighth ring,
    // which is inset 11.2 pixels.
    for (int j = 0; j < 8; ++j)
    {
        const auto alpha = strength * (1.0f - (float) j / 8.0f);
        g.setColour (glow.withAlpha ((juce::uint8) juce::jmax (0, juce::roundToInt (alpha * 255.0f))));
        g.drawRoundedRectangle (r.reduced (1.6f * (float) j), cardCorner, 2.2f);
    }
}

void SourceCard::paintOverChildren (juce::Graphics& g)
{
    // An empty hover text means no transfer is hovering, so nothing is drawn over the child
    // controls.
    const auto text = getHoverText();

    if (text.isEmpty())
        return;

    const auto colour = getHoverTextColour();
    const juce::Font font (16.0f, juce::Font::bold);

    // The box is the text width plus 20 pixels on each side, capped at the card width less 20 and
    // never below 0. For example, text 250 wide on a 200-pixel card gives a box 180 wide, and
    // drawText then cuts the text off with an ellipsis.
    const auto boxWidth = juce::jmax (0.0f, juce::jmin (font.getStringWidthFloat (text) + 40.0f, (float) getWidth() - 20.0f));
    // The box is 38 pixels high and centred on the card; the radius of 19 below makes its ends
    // fully round.
    const auto box = juce::Rectangle<float> (boxWidth, 38.0f).withCentre (getLocalBounds().toFloat().getCentre());

    g.setColour (juce::Colour (0xe0060810));
    g.fillRoundedRectangle (box, 19.0f);
    g.setColour (colour);
    g.drawRoundedRectangle (box, 19.0f, 1.8f);

    g.setFont (font);
    g.drawText (text, box.toNearestInt(), juce::Justification::centred, true);
}
