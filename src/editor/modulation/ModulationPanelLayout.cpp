// Geometry of the modulation page, and the context rules that show only the rate,
// division, period and smooth controls a source's Sync and shape make relevant.

#include "editor/modulation/ModulationPanel.h"

#include "processor/PluginProcessor.h"

namespace
{
using Rect = juce::Rectangle<int>;

// Slices never take a negative amount, so a width that runs out leaves 0, never less.
Rect takeLeft (Rect& r, int amount) { return r.removeFromLeft (juce::jmax (0, amount)); }
Rect takeRight (Rect& r, int amount) { return r.removeFromRight (juce::jmax (0, amount)); }
Rect takeTop (Rect& r, int amount) { return r.removeFromTop (juce::jmax (0, amount)); }

// One caption and the knob under it.
struct KnobSlot
{
    juce::Label* label;
    juce::Component* control;
};

// A row of knobs in equal columns: each knob between 70 and 128 px, centred in its column
// under a 20 px caption. A short row overflows downwards rather than shrinking the knobs.
void layoutKnobRow (Rect area, const std::vector<KnobSlot>& slots)
{
    if (slots.empty())
        return;

    const auto n = (int) slots.size();
    // Integer division leaves any leftover width unused at the right: a 500 px row of four slots
    // gives columns of 125 px.
    const auto c = area.getWidth() / n;
    // The knob's height is the smaller of the height left after the caption and a 6 px pad, and
    // the column less 12, kept within 70..128. For 500 x 160 and four slots, min(134, 113) gives
    // 113. A 80 px tall area gives 54, which is raised to 70 and overflows.
    const auto k = juce::jlimit (70, 128, juce::jmin (area.getHeight() - 26, c - 12));
    // Centres the caption plus knob block vertically. When the block overflows this is 0, so the
    // block starts at the top instead of going above the area.
    const auto t = juce::jmax (0, (area.getHeight() - k - 20) / 2);
    // The knob is 10 px wider than tall, unless the column is narrower. With k = 113 and c = 125,
    // min(123, 119) gives 119, which leaves a 3 px side gap.
    const auto kw = juce::jmax (0, juce::jmin (k + 10, c - 6));

    for (int j = 0; j < n; ++j)
    {
        // Each caption spans its whole column and sits directly above its knob.
        slots[(size_t) j].label->setBounds (area.getX() + j * c, area.getY() + t, c, 20);
        slots[(size_t) j].control->setBounds (area.getX() + j * c + (c - kw) / 2, area.getY() + t + 20, kw, k);
    }
}

// The 2 x 2 grid of cards in a container: 4 px margin, 10 px between the cards.
Rect cardBounds (const juce::Component& container, int index)
{
    const auto w = container.getWidth(), h = container.getHeight();
    // With a 600 px container, (592 - 10) / 2 gives 291 px cards at x = 4 and 305. That leaves a 4
    // px right margin.
    const auto cardWidth = juce::jmax (0, (juce::jmax (0, w - 8) - 10) / 2);
    const auto cardHeight = juce::jmax (0, (juce::jmax (0, h - 8) - 10) / 2);
    // Indexes 0 and 1 form the top row and 2 and 3 the bottom row; the bottom row starts at 4 +
    // cardHeight + 10.
    return { 4 + (index % 2) * (cardWidth + 10), index < 2 ? 4 : cardHeight + 14, cardWidth, cardHeight };
}

void placeCaption (juce::Label& label, const juce::String& text, juce::Justification justification, Rect bounds)
{
    // Set without notification, so no label listeners fire during layout.
    label.setText (text, juce::dontSendNotification);
    label.setJustificationType (justification);
    label.setBounds (bounds);
}

// A caption that heads a knob column: the knob row places it.
void headKnobColumn (juce::Label& label, const juce::String& text)
{
    // Bounds are left untouched here; layoutKnobRow gives them when it places the column.
    label.setText (text, juce::dontSendNotification);
    label.setJustificationType (juce::Justification::centred);
}

bool above (const std::atomic<float>* value, float threshold) noexcept
{
    // A missing parameter pointer reads as false. Boolean parameters are stored as floats, so the
    // callers test them against 0.5.
    return value != nullptr && value->load() > threshold;
}
} // namespace

//==============================================================================
bool ModulationPanel::lfoSynced (int lfo) const noexcept
{
    return above (audioProcessor.lfoParams[(size_t) lfo].sync, 0.5f);
}

bool ModulationPanel::lfoSmoothRandom (int lfo) const noexcept
{
    const auto* wave = audioProcessor.lfoParams[(size_t) lfo].wave;
    // The stored choice index is truncated to int before it is compared with the Smooth Random
    // wave index.
    return wave != nullptr && (int) wave->load() == lfoWaveSmoothRandom;
}

bool ModulationPanel::wanderSynced (int wander) const noexcept
{
    return above (audioProcessor.wanderParams[(size_t) wander].sync, 0.5f);
}

//==============================================================================
void ModulationPanel::resized()
{
    auto content = getLocalBounds().reduced (8);
    const auto contentWidth = content.getWidth();

    auto tabRow = takeTop (content, 34);
    // The 15 px is the three 5 px gaps between four tabs; 600 px of content gives 146 px tabs. The
    // 80 px minimum can exceed the row, and then the last tabs get whatever width is left, down to
    // 0.
    const auto tabWidth = juce::jmax (80, (contentWidth - 15) / 4);

    for (int k = 0; k < ModulationSubPage::numSubPages; ++k)
    {
        if (k > 0)
            takeLeft (tabRow, 5);

        subPageButtons[(size_t) k].setBounds (takeLeft (tabRow, tabWidth));
    }

    takeTop (content, 5);
    auto strip = takeTop (content, 54);
    // The 27 px is nine 3 px gaps between ten meters; 600 px gives 57 px meters.
    const auto meterWidth = (contentWidth - 27) / 10;

    for (int i = 0; i < numEditableSources; ++i)
    {
        if (i > 0)
            takeLeft (strip, 3);

        sourceMeters[(size_t) i].setBounds (takeLeft (strip, meterWidth));
    }

    takeTop (content, 5);

    // Every sub-page container gets the same area below the meter strip.
    for (auto& container : pageContainers)
        container.setBounds (content);

    // All four pages are laid out here, whichever one is shown.
    layoutLfoPage();
    layoutWanderPage();
    layoutSequencerPage();
    layoutMatrixPage();
}

void ModulationPanel::layoutLfoPage()
{
    for (int i = 0; i < numLfos; ++i)
    {
        auto& ui = lfoUis[(size_t) i];
        // These read the live parameters, so the branches below match the visibility that
        // refreshContextVisibility sets from the same reads.
        const auto sync = lfoSynced (i);
        const auto smooth = lfoSmoothRandom (i);

        ui.card.setBounds (cardBounds (pageContainers[ModulationSubPage::lfos], i));
        auto inner = ui.card.getLocalBounds().reduced (12, 8);

        auto header = takeTop (inner, 34);
        ui.titleLabel.setBounds (takeLeft (header, 70));
        ui.titleLabel.setJustificationType (juce::Justification::centredLeft);
        // The dice is taken from the right before the buttons fill from the left, so it stays
        // right-aligned. The 8 px after it keeps the buttons clear of it.
        ui.diceButton.setBounds (takeRight (header, 36).reduced (1, 1));
        takeRight (header, 8);

        for (const auto& [button, width] : { std::pair<juce::Button*, int> { &ui.syncButton, 58 },
                                             { &ui.playSyncButton, 84 },
                                             { &ui.unipolarButton, 50 },
                                             { &ui.retriggerButton, 68 } })
            button->setBounds (takeLeft (header, width).reduced (2, 3));

        takeTop (inner, 8);
        auto row = takeTop (inner, 30);

        placeCaption (ui.captionLabels[0], "SHAPE", juce::Justification::centredLeft, takeLeft (row, 52));
        const auto remaining = row.getWidth();
        // The shape box is half the remaining width, capped at 196, less 20, and never more than
        // what remains. 400 px gives 176. A tiny row gives a negative amount, which takeLeft turns
        // into 0.
        ui.shapeBox.setBounds (takeLeft (row, juce::jmin (remaining, juce::jmin (remaining / 2, 196) - 20)).reduced (0, 1));

        // When synced, captionLabels[1] reads DIV beside the division box and the rate knob is
        // left out of the knob row. When free, the same label reads RATE and heads the rate
        // column.
        if (sync)
        {
            takeLeft (row, 16);
            placeCaption (ui.captionLabels[1], "DIV", juce::Justification::centredLeft, takeLeft (row, 36));
            ui.divisionBox.setBounds (takeLeft (row, juce::jmin (row.getWidth(), 150)).reduced (0, 1));
        }
        else
        {
            // The division box keeps its old bounds; refreshContextVisibility hides it while
            // unsynced.
            headKnobColumn (ui.captionLabels[1], "RATE");
        }

        takeTop (inner, 4);

        std::vector<KnobSlot> slots;

        // The row holds three to five knobs: rate only when free, and smooth random only for that
        // shape.
        if (! sync)
            slots.push_back ({ &ui.captionLabels[1], &ui.rateSlider });

        slots.push_back ({ &ui.captionLabels[2], &ui.phaseSlider });
        slots.push_back ({ &ui.captionLabels[3], &ui.fadeSlider });
        slots.push_back ({ &ui.captionLabels[4], &ui.offsetSlider });

        if (smooth)
            slots.push_back ({ &ui.smoothCaption, &ui.smoothRandomSlider });

        layoutKnobRow (inner, slots);
    }
}

void ModulationPanel::layoutWanderPage()
{
    for (int i = 0; i < numWanders; ++i)
    {
        auto& ui = wanderUis[(size_t) i];
        const auto sync = wanderSynced (i);

        ui.card.setBounds (cardBounds (pageContainers[ModulationSubPage::wander], i));
        auto inner = ui.card.getLocalBounds().reduced (12, 8);

        auto header = takeTop (inner, 34);
        ui.titleLabel.setBounds (takeLeft (header, 110));
        ui.titleLabel.setJustificationType (juce::Justification::centredLeft);

        for (const auto& [button, width] : { std::pair<juce::Button*, int> { &ui.syncButton, 58 },
                                             { &ui.unipolarButton, 50 },
                                             { &ui.retriggerButton, 68 } })
            button->setBounds (takeLeft (header, width).reduced (2, 3));

        takeTop (inner, 8);
        auto row = takeTop (inner, 30);

        // captionLabels[0] is shared the same way: PERIOD beside the combo when synced, RATE over
        // the rate knob when free.
        if (sync)
        {
            placeCaption (ui.captionLabels[0], "PERIOD", juce::Justification::centredLeft, takeLeft (row, 64));
            ui.periodBox.setBounds (takeLeft (row, juce::jmin (row.getWidth(), 160)).reduced (0, 1));
        }
        else
        {
            headKnobColumn (ui.captionLabels[0], "RATE");
        }

        takeTop (inner, 4);

        std::vector<KnobSlot> slots;

        if (! sync)
            slots.push_back ({ &ui.captionLabels[0], &ui.rateSlider });

        slots.push_back ({ &ui.captionLabels[1], &ui.feelSlider });
        slots.push_back ({ &ui.captionLabels[2], &ui.smoothSlider });
        slots.push_back ({ &ui.captionLabels[3], &ui.rangeSlider });
        slots.push_back ({ &ui.captionLabels[4], &ui.offsetSlider });

        layoutKnobRow (inner, slots);
    }
}

void ModulationPanel::layoutSequencerPage()
{
    auto area = pageContainers[ModulationSubPage::seq].getLocalBounds().reduced (4);
    // Splits the page for two stacked sequencers with a 10 px gap. A 408 px container gives 400
    // after the inset and halves of (400 - 10) / 2 = 195.
    const auto halfHeight = (area.getHeight() - 10) / 2;

    for (auto& ui : seqUis)
    {
        ui.area.setBounds (takeTop (area, halfHeight).reduced (4));
        takeTop (area, 10);

        auto r = ui.area.getLocalBounds().reduced (7);
        auto header = takeTop (r, 38);

        ui.titleLabel.setBounds (takeLeft (header, 62));
        ui.stepRateLabel.setBounds (takeLeft (header, 76));
        ui.stepRateBox.setBounds (takeLeft (header, 88).reduced (2, 2));
        ui.smoothLabel.setBounds (takeLeft (header, 64));
        ui.slewSlider.setBounds (takeLeft (header, 200).reduced (2, 2));
        ui.bipolarButton.setBounds (takeLeft (header, 72).reduced (2, 2));
        ui.retriggerButton.setBounds (takeLeft (header, 88).reduced (2, 2));
        ui.playSyncButton.setBounds (takeLeft (header, 78).reduced (2, 2));
        // Taken from the right, so the dice stays right-aligned whatever width the fixed slots
        // leave.
        ui.diceButton.setBounds (takeRight (header, 44).reduced (2, 0));

        takeTop (r, 5);
        // The step editor gets everything below the header and its 5 px gap.
        ui.stepEditor.setBounds (r);
    }
}

void ModulationPanel::layoutMatrixPage()
{
    const auto& container = pageContainers[ModulationSubPage::matrix];
    const auto rowWidth = juce::jmax (0, container.getWidth() - 10);
    // Divides the height among the lanes within 30..46 px. A 600 px container with 16 lanes gives
    // 592 / 16 = 37.
    const auto rowHeight = juce::jlimit (30, 46, juce::jmax (0, container.getHeight() - 8) / numModLanes);
    auto y = 5;

    // Rows that fall below the container are placed all the same.
    for (auto& row : matrixRows)
    {
        // Each area is 2 px shorter than its step, which leaves a gap between rows.
        row.area.setBounds (5, y, rowWidth, rowHeight - 2);
        y += rowHeight;

        auto b = row.area.getLocalBounds();
        row.enableToggle.setBounds (takeLeft (b, 82).reduced (4, 2));
        row.sourceBox.setBounds (takeLeft (b, 118).reduced (2, 3));
        // Copied after the source combo is placed, so the area holds the combo's current bounds
        // within its own coordinates.
        row.area.sourceSlotBounds = row.sourceBox.getBounds();
        row.targetBox.setBounds (takeLeft (b, 176).reduced (2, 3));
        row.depthSlider.setBounds (b.reduced (4, 2));
    }
}

//==============================================================================
void ModulationPanel::refreshContextVisibility()
{
    // The key holds two characters per LFO and one per Wander, such as "F-SR" for a free LFO then
    // a synced Smooth Random one.
    juce::String key;

    for (int i = 0; i < numLfos; ++i)
    {
        auto& ui = lfoUis[(size_t) i];
        const auto sync = lfoSynced (i);
        const auto smooth = lfoSmoothRandom (i);

        // Visibility is applied on every call, even when the key is unchanged.
        ui.rateSlider.setVisible (! sync);
        ui.divisionBox.setVisible (sync);
        ui.smoothCaption.setVisible (smooth);
        ui.smoothRandomSlider.setVisible (smooth);

        key << (sync ? "S" : "F") << (smooth ? "R" : "-");
    }

    for (int i = 0; i < numWanders; ++i)
    {
        auto& ui = wanderUis[(size_t) i];
        const auto sync = wanderSynced (i);

        ui.rateSlider.setVisible (! sync);
        ui.periodBox.setVisible (sync);

        key << (sync ? "S" : "F");
    }

    // The cards are relaid out only when a Sync or shape value flipped. Unchanged context costs
    // only the visibility calls above.
    if (key != layoutContextKey)
    {
        layoutContextKey = key;
        layoutLfoPage();
        layoutWanderPage();
    }
}
