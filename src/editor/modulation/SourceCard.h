#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <optional>

// The framed card behind one LFO's or Wander source's controls on the modulation page.
// The card is the parent and background of those controls. Like a source meter it is a
// drag source (click selects, drag copies, right-drag swaps) and a drop target for other
// sources; while another source hovers over it, it glows and names the transfer.
class SourceCard : public juce::Component,
                   public juce::SettableTooltipClient,
                   public juce::DragAndDropTarget
{
public:
    static constexpr int dragThreshold = 6; // pixels from the press before a drag starts

    SourceCard() = default;

    void mouseDown (const juce::MouseEvent&) override;
    void mouseDrag (const juce::MouseEvent&) override;
    void mouseUp (const juce::MouseEvent&) override;
    void paint (juce::Graphics&) override;
    void paintOverChildren (juce::Graphics&) override;

    // The dragging hand, made when the pointer first needs it, so that a card built off
    // screen never reaches the windowing system.
    juce::MouseCursor getMouseCursor() override;

    bool isInterestedInDragSource (const SourceDetails&) override;
    void itemDragEnter (const SourceDetails&) override;
    void itemDragMove (const SourceDetails&) override;
    void itemDragExit (const SourceDetails&) override;
    void itemDropped (const SourceDetails&) override;

    // The transfer that the hovering source would make ("COPY   LFO 3   ->   LFO 1", ...)
    // and its colour; empty while nothing hovers.
    juce::String getHoverText() const;
    juce::Colour getHoverTextColour() const;

    // The picture that follows the pointer while a source is dragged: a pill naming the
    // action and the source, outlined gold for a swap, in the source colour for a copy.
    static juce::Image createDragImage (int sourceIndex, bool swap);

    // The card's look at rest (fill, header wash, accent bar, frame), without the glows of
    // a drag. A parent that keeps this picture in its own cached background sets
    // restingLookPaintedByParent, and the card then paints only what a drag adds.
    void paintRestingLook (juce::Graphics&) const;
    bool restingLookPaintedByParent = false;

    int index = 0;
    std::function<void (int source, bool swap)> onSourceDropped;
    std::function<void()> onClick;
    bool dragHover = false;
    bool hoverSwap = false;
    bool dragSourceActive = false; // a drag from this card is under way
    bool rightButtonDrag = false;
    bool dragStarted = false;
    int hoverSourceIndex = -1;

private:
    void setDragSourceActive (bool active);

    std::optional<juce::MouseCursor> handCursor;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SourceCard)
};
