/*
 * Reads and writes one step sequencer's 16 steps through the processor. stepValue reads either the
 * live auto-random pattern or the stored step parameter. paintAt turns a pointer position into a
 * step index and a 0..1 value and sets that parameter. paint draws a bar and a dot for each step
 * and records every value it draws in displayedSteps; refreshIfChanged compares against those
 * values when the owner polls, so the editor repaints only after a value has moved.
 */
#include "editor/modulation/StepPaintEditor.h"

#include "processor/PluginProcessor.h"

#include <cmath>

namespace
{
constexpr float frameInset = 2.0f;

bool isSequencer (int index) noexcept
{
    return index >= 0 && index < numSequencers;
}
} // namespace

float StepPaintEditor::stepValue (int step) const
{
    if (processor == nullptr || ! isSequencer (index) || step < 0 || step >= numSteps)
        return 0.5f;

    const auto& params = processor->seqParams[(size_t) index];

    // Auto-randomise counts as on above 0.5, and then the audio thread's live pattern is shown
    // instead of the stored step.
    if (params.autoRandom != nullptr && params.autoRandom->load (std::memory_order_relaxed) > 0.5f)
        return processor->autoRandomSteps[index][step].load (std::memory_order_relaxed);

    if (const auto* value = params.steps[step])
        return value->load (std::memory_order_relaxed);

    return 0.5f;
}

void StepPaintEditor::mouseDown (const juce::MouseEvent& e)
{
    paintAt (e.position);
}

void StepPaintEditor::mouseDrag (const juce::MouseEvent& e)
{
    paintAt (e.position);
}

void StepPaintEditor::paintAt (juce::Point<float> p)
{
    if (processor == nullptr)
        return;

    const auto rw = (float) juce::jmax (0, getWidth() - 4);
    const auto rh = (float) juce::jmax (0, getHeight() - 4);

    // Pointers outside the frame are clamped onto its edges, so dragging past them keeps setting
    // the first or last step at 0 or 1.
    const auto x = juce::jlimit (frameInset, frameInset + rw, p.x);
    const auto y = juce::jlimit (frameInset, frameInset + rh, p.y);

    if (isSequencer (index))
    {
        // With height 104, rh is 100, and a pointer at y 27 gives (102 - 27) / 100 = 0.75. jmax
        // (rh, 1) keeps a zero-height editor from dividing by zero.
        const auto value = juce::jlimit (0.0f, 1.0f, (frameInset + rh - y) / juce::jmax (rh, 1.0f));
        // With width 164, rw is 160, and x 52 gives 50 / 160 * 16 = 5, which is parameter
        // "Step06". The right edge itself gives 16, which is clamped to 15.
        const auto step = juce::jlimit (0, numSteps - 1, (int) ((x - frameInset) / juce::jmax (rw, 1.0f) * (float) numSteps));

        processor->setParameterPlain (TovraniAudioProcessor::seqID (index, "Step" + juce::String (step + 1).paddedLeft ('0', 2)),
                                      value);
    }

    // Repaints at once, so the new bar shows without waiting for the next refreshIfChanged.
    repaint();
}

void StepPaintEditor::refreshIfChanged()
{
    if (processor == nullptr || ! isShowing())
        return;

    for (int i = 0; i < numSteps; ++i)
    {
        // Written this way round, a value that is not a number also counts as changed.
        if (! (stepValue (i) == displayedSteps[(size_t) i]))
        {
            repaint();
            return;
        }
    }
}

void StepPaintEditor::paint (juce::Graphics& g)
{
    const auto rw = (float) juce::jmax (0, getWidth() - 4);
    const auto rh = (float) juce::jmax (0, getHeight() - 4);
    const juce::Rectangle<float> frame (frameInset, frameInset, rw, rh);
    // b is the frame's bottom edge. With height 84, rh is 80 and b is 82, so yOf maps 0 to 77 and
    // 1 to 7.
    const auto b = rh + frameInset;

    g.setColour (juce::Colour (0xb8080c16));
    g.fillRoundedRectangle (frame, 3.0f);
    g.setColour (juce::Colour (0x61484c58));
    g.drawRoundedRectangle (frame, 3.0f, 1.0f);

    if (processor == nullptr)
        return;

    const auto s = rw / (float) numSteps;
    const auto barWidth = juce::jmax (s - 4.0f, 2.0f);
    const auto yOf = [b] (float v) { return (b - 5.0f) + v * (12.0f - b); }; // 0 at b - 5, 1 at 7
    // Grid lines are drawn only when the area from y 6 down to b - 4 has some height.
    const auto drawGrid = b - 4.0f > 6.0f;

    for (int i = 0; i < numSteps; ++i)
    {
        const auto x = frameInset + (float) i * s;
        const auto v = stepValue (i);
        // Stored for refreshIfChanged, which repaints when stepValue no longer matches this value.
        displayedSteps[(size_t) i] = v;
        // A non-finite value is drawn at the middle height.
        const auto y = yOf (std::isfinite (v) ? juce::jlimit (0.0f, 1.0f, v) : 0.5f);

        if (drawGrid)
        {
            g.setColour (juce::Colour (0x3d484c58));
            g.fillRect ((float) juce::roundToInt (x), 6.0f, 1.0f, b - 10.0f);
        }

        g.setColour (juce::Colour (0x29ef3eff));
        // The faint bar runs from the dot down to b - 4, one pixel below the lowest dot position.
        g.fillRect (x + 2.0f, y, barWidth, b - 4.0f - y);

        g.setColour (juce::Colour (0xf2ef3eff));
        g.fillEllipse (juce::Rectangle<float> (7.0f, 7.0f).withCentre ({ x + s / 2.0f, y }));
    }
}
