/*
 * Implements the source meter's drag description format, its kind colours and its history plot,
 * together with the SourceDrag helpers that meters and cards share. The owner's timer calls
 * recordSourceValue, which pushes the processor's current value into a 64-slot ring buffer; paint
 * then draws that ring from oldest to newest as a trace. describe and parse turn a source index
 * and a copy or swap choice into the tagged text carried by JUCE's drag and drop, and back again.
 * Foreign or out-of-range descriptions are refused. The SourceDrag functions keep rightButtonDrag
 * and dragStarted in the caller, so each component owns its own gesture state.
 */
#include "editor/modulation/SourceMeter.h"

#include "processor/PluginProcessor.h"

#include <cmath>

namespace
{
// This prefix marks a description as a modulation source, so drags from other components fail
// parse.
constexpr const char* descriptionTag = "tvmod";

// The leading decimal integer of a text (white space and a sign allowed before it, 0 when
// there is none). Unlike String::getIntValue it saturates instead of wrapping, so a huge
// number never reads as a small valid index.
int leadingInteger (const juce::String& text)
{
    auto p = text.getCharPointer();

    while (juce::CharacterFunctions::isWhitespace (*p))
        ++p;

    const bool negative = *p == '-';

    if (*p == '-' || *p == '+')
        ++p;

    juce::int64 value = 0;

    while (juce::CharacterFunctions::isDigit (*p))
    {
        // The value is capped at 10^9 after every digit, so the int64 never overflows. For
        // example, "99999999999" reads as 1000000000, which parse then rejects as out of range.
        value = juce::jmin<juce::int64> (value * 10 + (*p - '0'), 1000000000);
        ++p;
    }

    return (int) (negative ? -value : value);
}

int wrappedSlot (int slot) noexcept
{
    // Adding historySize makes negative slots wrap as well: -1 gives ((-1 % 64) + 64) % 64 = 63,
    // and 64 gives 0.
    return ((slot % SourceMeter::historySize) + SourceMeter::historySize) % SourceMeter::historySize;
}

int kindOf (int source) noexcept
{
    // Indices 0 to 3 are kind 0, 4 to 7 are kind 1, and everything else is kind 2. Negative
    // indices fall into kind 0.
    return source < 4 ? 0 : (source < 8 ? 1 : 2);
}
} // namespace

//==============================================================================
juce::var SourceMeter::describe (int sourceIndex, bool swap)
{
    // For example, index 3 with swap gives "tvmod:3:swap".
    return juce::String (descriptionTag) + ":" + juce::String (sourceIndex) + ":" + (swap ? "swap" : "copy");
}

bool SourceMeter::parse (const juce::var& description, int& sourceIndex, bool& swap)
{
    const auto pieces = juce::StringArray::fromTokens (description.toString(), ":", "");

    // Exactly three pieces are required, with the tag first. "tvmod:3" and "tvmod:3:copy:x" are
    // both refused.
    if (pieces.size() != 3 || pieces[0] != descriptionTag)
        return false;

    // leadingInteger ignores trailing text, so "3x" reads as 3, and a piece with no digits reads
    // as 0.
    sourceIndex = leadingInteger (pieces[1]);

    if (sourceIndex < 0 || sourceIndex >= numEditableSources)
        return false;

    // Any third piece other than "swap" counts as a copy.
    swap = pieces[2] == "swap";
    return true;
}

juce::Colour SourceMeter::sourceColour (int sourceIndex) noexcept
{
    static constexpr juce::uint32 colours[] { 0xff24d6ff, 0xffef3eff, 0xff9c83bc };
    // kindOf always returns 0, 1 or 2, so every int, even a negative or huge one, picks a valid
    // array entry.
    return juce::Colour (colours[kindOf (sourceIndex)]);
}

bool SourceMeter::sameKind (int sourceA, int sourceB) noexcept
{
    return kindOf (sourceA) == kindOf (sourceB);
}

void SourceMeter::recordSourceValue()
{
    auto value = 0.0f;

    // With no processor or an out-of-range index the meter records 0, so the trace keeps scrolling
    // as a flat line. The relaxed atomic load reads one value the audio side may be writing,
    // without ordering anything else.
    if (processor != nullptr && index >= 0 && index < numModulationSources)
        value = processor->sourceValues[index].load (std::memory_order_relaxed);

    // writeIndex names the oldest slot. That slot is overwritten and writeIndex moves one on, so
    // it names the new oldest. Wrapping here also copes with any value the owner has stored in the
    // public field.
    const auto slot = wrappedSlot (writeIndex);
    history[(size_t) slot] = value;
    writeIndex = wrappedSlot (slot + 1);
    repaint();
}

//==============================================================================
void SourceMeter::mouseDown (const juce::MouseEvent& e)
{
    SourceDrag::begin (e, rightButtonDrag, dragStarted);
}

void SourceMeter::mouseDrag (const juce::MouseEvent& e)
{
    if (auto* container = SourceDrag::containerForDrag (*this, e, dragThreshold, rightButtonDrag, dragStarted))
    {
        // Set before startDragging, so the rest of this gesture's drag events start nothing more.
        dragStarted = true;
        // No image of its own: the container shows a faded snapshot of the meter.
        container->startDragging (describe (index, rightButtonDrag), this, juce::ScaledImage(), false, nullptr, &e.source);
    }
}

void SourceMeter::mouseUp (const juce::MouseEvent&)
{
    if (SourceDrag::endIsClick (rightButtonDrag, dragStarted) && onClick)
        onClick();
}

//==============================================================================
bool SourceMeter::isInterestedInDragSource (const SourceDetails& details)
{
    int source = 0;
    bool swap = false;
    // Refuses foreign descriptions and the meter's own source, so a meter never takes a drop of
    // itself.
    return parse (details.description, source, swap) && source != index;
}

void SourceMeter::itemDragEnter (const SourceDetails&)
{
    // Unlike the card, the meter does not keep which source hovers; it only lights its border.
    dragHover = true;
    repaint();
}

void SourceMeter::itemDragExit (const SourceDetails&)
{
    dragHover = false;
    repaint();
}

void SourceMeter::itemDropped (const SourceDetails& details)
{
    dragHover = false;
    repaint();

    int source = 0;
    bool swap = false;

    if (parse (details.description, source, swap) && onSourceDropped)
        onSourceDropped (source, swap);
}

//==============================================================================
void SourceMeter::paint (juce::Graphics& g)
{
    // The trace box is inset one pixel. The size clamp keeps it non-negative for a meter smaller
    // than 2 pixels.
    const auto r = getLocalBounds().toFloat().reduced (1.0f).withSize (juce::jmax (0.0f, getWidth() - 2.0f),
                                                                        juce::jmax (0.0f, getHeight() - 2.0f));
    const auto colour = sourceColour (index);

    g.setColour (juce::Colour (0xff080b12));
    g.fillRoundedRectangle (r, 3.0f);
    g.setColour (juce::Colour (0xa6484c58));
    g.drawRoundedRectangle (r, 3.0f, 1.0f);

    // The zero line sits 2 pixels below the centre, and the plot spans from x 5 to the width less
    // 5.
    const auto y0 = r.getCentreY() + 2.0f;
    const auto xr = (float) getWidth() - 5.0f;
    const auto pw = xr - 5.0f;

    // Skipped when the meter is 10 pixels wide or less, where the plot width would be zero or
    // negative.
    if (xr > 5.0f)
    {
        g.setColour (juce::Colour (0x5c464b5b));
        // The baseline's y is truncated to a whole pixel so that the 1-pixel line stays crisp.
        g.fillRect (5.0f, (float) (int) y0, pw, 1.0f);
    }

    // Oldest value at the left, newest at the right.
    juce::Path trace;
    // Starting at writeIndex, the oldest slot, and stepping modulo 64 walks the ring from oldest
    // to newest.
    const auto start = wrappedSlot (writeIndex);

    for (int k = 0; k < historySize; ++k)
    {
        auto v = history[(size_t) ((start + k) % historySize)];
        // Non-finite values are drawn on the zero line, and all others are clamped to -1..1.
        v = std::isfinite (v) ? juce::jlimit (-1.0f, 1.0f, v) : 0.0f;
        // The 64 points span 63 intervals across pw. A full-scale value rises 0.32 of the box
        // height, so in a 38-pixel box v = 1 sits about 12.2 pixels above y0.
        const juce::Point<float> point (5.0f + (float) k * pw / 63.0f, y0 - v * 0.32f * r.getHeight());

        if (k == 0)
            trace.startNewSubPath (point);
        else
            trace.lineTo (point);
    }

    g.setColour (colour.withAlpha ((juce::uint8) 0xe6));
    g.strokePath (trace, juce::PathStrokeType (1.25f));

    g.setColour (juce::Colour (0xbddad8e4));
    g.setFont (juce::Font (14.0f, juce::Font::bold));
    g.drawText (label,
                juce::Rectangle<int> (5, 5, juce::jmax (0, juce::roundToInt (r.getWidth()) - 8),
                                      juce::jmax (0, juce::roundToInt (r.getHeight()) - 8)),
                juce::Justification::topLeft, true);

    // The hover border takes precedence over the selection border.
    if (dragHover)
    {
        g.setColour (juce::Colour (0xffffe49b));
        g.drawRoundedRectangle (r, 3.0f, 2.0f);
    }
    else if (selected)
    {
        g.setColour (colour);
        g.drawRoundedRectangle (r, 3.0f, 1.6f);
    }
}

//==============================================================================
namespace SourceDrag
{
void begin (const juce::MouseEvent& e, bool& rightButtonDrag, bool& dragStarted)
{
    rightButtonDrag = e.mods.isRightButtonDown();
    dragStarted = false;
}

juce::DragAndDropContainer* containerForDrag (juce::Component& source, const juce::MouseEvent& e, int threshold,
                                              bool& rightButtonDrag, bool dragStarted)
{
    // Once the right button has been seen during the gesture it stays set, so pressing it before
    // the threshold is reached turns the drag into a swap.
    rightButtonDrag = rightButtonDrag || e.mods.isRightButtonDown();

    // After the first start this returns null, so the caller never starts a second drag in the
    // same gesture.
    if (dragStarted || e.getDistanceFromDragStart() < threshold)
        return nullptr;

    return juce::DragAndDropContainer::findParentDragContainerFor (&source);
}

bool endIsClick (bool rightButtonDrag, bool& dragStarted)
{
    // A right-button gesture with no drag is neither a click nor a drag. Clearing dragStarted
    // readies the next gesture.
    const auto click = ! dragStarted && ! rightButtonDrag;
    dragStarted = false;
    return click;
}
} // namespace SourceDrag
