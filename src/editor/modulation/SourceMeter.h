#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <array>
#include <functional>

class TovraniAudioProcessor;

// One mini display of the modulation page's source strip: the live history of one
// transferable modulation source (LFO 1-4, Wander 1-4, SEQ 1-2). A click selects the
// source; a drag picks it up (right button: swap, else copy) to drop it on another meter,
// a source card or a matrix lane; a source dropped here is handed to onSourceDropped.
// The owner fills the history from its timer, sets `selected` and the tooltip.
class SourceMeter : public juce::Component,
                    public juce::SettableTooltipClient,
                    public juce::DragAndDropTarget
{
public:
    static constexpr int historySize = 64;
    static constexpr int dragThreshold = 5; // pixels from the press before a drag starts

    SourceMeter() = default;

    void mouseDown (const juce::MouseEvent&) override;
    void mouseDrag (const juce::MouseEvent&) override;
    void mouseUp (const juce::MouseEvent&) override;
    void paint (juce::Graphics&) override;

    bool isInterestedInDragSource (const SourceDetails&) override;
    void itemDragEnter (const SourceDetails&) override;
    void itemDragExit (const SourceDetails&) override;
    void itemDropped (const SourceDetails&) override;

    // The text that travels with a source drag: "tvmod:<index>:copy" or "...:swap".
    static juce::var describe (int sourceIndex, bool swap);

    // Reads a drag description. True only for a source description with an index 0..9;
    // sourceIndex is written even when it is out of range, swap only when valid.
    static bool parse (const juce::var& description, int& sourceIndex, bool& swap);

    // The colour of a source's kind: cyan for the LFOs (and anything below 4), magenta for
    // the Wander sources, violet for the sequencers (and anything above 7).
    static juce::Colour sourceColour (int sourceIndex) noexcept;

    // Whether two sources are of the same kind (LFO, Wander or sequencer).
    static bool sameKind (int sourceA, int sourceB) noexcept;

    // The owner's timer step: stores the processor's current value of this source (0 for a
    // source above 13 or without a processor) in the oldest slot, advances writeIndex and
    // repaints.
    void recordSourceValue();

    std::function<void()> onClick;
    std::function<void (int source, bool swap)> onSourceDropped;

    TovraniAudioProcessor* processor = nullptr;
    int index = 0;
    juce::String label;
    std::array<float, historySize> history {}; // values -1..1; writeIndex is the oldest
    int writeIndex = 0;
    bool selected = false;
    bool dragHover = false;
    bool rightButtonDrag = false;
    bool dragStarted = false;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SourceMeter)
};

// The press-drag-release gesture that the meters and cards share: a press remembers the
// button, a drag past the threshold starts one drag on the nearest drag-and-drop
// container, and a release that started no drag with the left button is a click.
namespace SourceDrag
{
void begin (const juce::MouseEvent&, bool& rightButtonDrag, bool& dragStarted);

// The container to start the drag on, once the gesture has gone far enough: null while
// the pointer is within the threshold, after the drag has started, or without a container.
// Keeps rightButtonDrag set once the right button has been seen.
juce::DragAndDropContainer* containerForDrag (juce::Component& source, const juce::MouseEvent&, int threshold,
                                              bool& rightButtonDrag, bool dragStarted);

// True when the release ends a plain left click; clears dragStarted.
bool endIsClick (bool rightButtonDrag, bool& dragStarted);
} // namespace SourceDrag
