#include <gtest/gtest.h>

#include "ModulationTestSupport.h"
#include "WidgetTestSupport.h"
#include "editor/ImageComparison.h"
#include "editor/presets/ChildLookup.h"

#include <functional>

namespace
{
using Rect = juce::Rectangle<int>;

// Every control of the tree; a combo box or a slider counts once, not again for its text
// label or value box.
void forEachControl (juce::Component& root, const std::function<void (juce::Component&)>& visit)
{
    for (auto* child : root.getChildren())
    {
        visit (*child);

        if (dynamic_cast<juce::ComboBox*> (child) == nullptr && dynamic_cast<juce::Slider*> (child) == nullptr)
            forEachControl (*child, visit);
    }
}

// The tooltips of a control's own parts: a slider's value box, a combo box's text.
juce::StringArray partTooltips (juce::Component& control)
{
    juce::StringArray texts;

    for (auto* part : control.getChildren())
        if (auto* client = dynamic_cast<juce::TooltipClient*> (part))
            texts.add (client->getTooltip());

    return texts;
}
} // namespace

// Opening the page must not move a parameter nor leave anything to undo, even for a lane
// whose Source and Destination are set while it is switched off, and even after the timer
// has run and every sub-page, size and help state has been shown.
TEST (ModulationPanel, OpeningChangesNothing)
{
    PanelFixture f;
    f.preset ({ { "mod3Source", 2.0f }, { "mod3Destination", 7.0f }, { "mod3Enabled", 0.0f },
                { "mod4Source", 0.0f }, { "mod4Destination", 7.0f }, { "mod4Enabled", 1.0f },
                { "lfo1Wave", 6.0f }, { "lfo2Sync", 0.0f }, { "wander2Sync", 1.0f }, { "seq2AutoRandom", 1.0f } });
    const auto before = f.stateXml();

    auto& panel = f.open();
    pumpMessages (130);

    for (int page = 0; page < ModulationSubPage::numSubPages; ++page)
        panel.showSubPage (page);

    panel.selectSource (9);
    panel.setHelpEnabled (true);
    panel.setHelpEnabled (false);
    panel.setSize (PanelFixture::maximumWidth, PanelFixture::maximumHeight);
    panel.refreshContextVisibility();
    pumpMessages (50);

    f.flush();
    EXPECT_EQ (f.stateXml(), before);
    EXPECT_FALSE (f.processor->undoManager.canUndo());
    EXPECT_EQ (f.processor->undoManager.getNumActionsInCurrentTransaction(), 0);
}

// Item ids are choice index + 1 and headings are not items, so the attachments map the
// parameter's index straight onto the box.
TEST (ModulationPanel, ComboItemsFollowTheChoiceIndices)
{
    PanelFixture f;
    f.preset ({ { "mod2Source", 9.0f }, { "mod2Destination", 20.0f }, { "lfo1Division", 17.0f }, { "seq1Division", 6.0f } });
    auto& panel = f.open();

    auto& row = panel.matrixRows[1];
    ASSERT_EQ (row.sourceBox.getNumItems(), numModulationSources + 1);
    ASSERT_EQ (row.targetBox.getNumItems(), numModulationTargets + 1);

    for (int i = 0; i < row.targetBox.getNumItems(); ++i)
    {
        EXPECT_EQ (row.targetBox.getItemId (i), i + 1);
        EXPECT_EQ (row.targetBox.getItemText (i), juce::String (modDestinationChoices[(size_t) i]));
    }

    EXPECT_EQ (row.sourceBox.getText(), "SEQ 1");
    EXPECT_EQ (row.targetBox.getText(), "Tone Res.");
    EXPECT_EQ (panel.lfoUis[0].divisionBox.getText(), "1/32");
    EXPECT_EQ (panel.seqUis[0].stepRateBox.getText(), "1/32");

    // And back: choosing "Falloff Curve" stores the last target.
    row.targetBox.setSelectedId (numModulationTargets + 1, juce::sendNotificationSync);
    EXPECT_EQ (f.value ("mod2Destination"), (float) numModulationTargets);
}

TEST (ModulationPanel, SubPagesAndSourceSelection)
{
    PanelFixture f;
    auto& panel = f.open();

    const auto shown = [&panel]
    {
        int visible = -1, toggled = -1, count = 0;

        for (int k = 0; k < ModulationSubPage::numSubPages; ++k)
        {
            if (panel.pageContainers[(size_t) k].isVisible()) { visible = k; ++count; }
            if (panel.subPageButtons[(size_t) k].getToggleState()) toggled = k;
        }

        EXPECT_EQ (count, 1);
        EXPECT_EQ (visible, toggled);
        return visible;
    };

    EXPECT_EQ (shown(), ModulationSubPage::lfos);
    EXPECT_EQ (panel.getSelectedSource(), 0);
    EXPECT_TRUE (panel.sourceMeters[0].selected);

    struct Case { int page; int expected; };
    for (const auto& c : { Case { 2, 2 }, Case { -1, 0 }, Case { 9, 3 }, Case { 1, 1 } })
    {
        panel.showSubPage (c.page);
        EXPECT_EQ (panel.getCurrentSubPage(), c.expected) << c.page;
        EXPECT_EQ (shown(), c.expected) << c.page;
    }

    struct Selection { int fromPage; int source; int selected; int page; };
    for (const auto& c : { Selection { 3, 5, 5, 1 }, Selection { 0, -3, 0, 0 }, Selection { 3, 12, 9, 2 },
                           Selection { 2, 8, 8, 2 }, Selection { 1, 3, 3, 0 } })
    {
        panel.showSubPage (c.fromPage);
        panel.selectSource (c.source);
        EXPECT_EQ (panel.getSelectedSource(), c.selected) << c.source;
        EXPECT_EQ (shown(), c.page) << c.source;

        for (const auto& meter : panel.sourceMeters)
            EXPECT_EQ (meter.selected, meter.index == c.selected) << c.source;
    }
}

// The panel keeps its background picture (with the cards' resting look) between
// repaints; whatever changed since the last paint (sub-page, a card's bounds, size,
// display scale) must show exactly as a picture drawn anew.
TEST (ModulationPanel, CachedBackgroundFollowsPageSizeAndScale)
{
    PanelFixture f;
    auto& panel = f.open();

    const auto render = [&panel] (float scale)
    {
        juce::Image image (juce::Image::ARGB, juce::roundToInt ((float) panel.getWidth() * scale),
                           juce::roundToInt ((float) panel.getHeight() * scale), true);
        juce::Graphics g (image);
        g.addTransform (juce::AffineTransform::scale (scale));
        panel.paint (g);
        return image;
    };


    struct Step { const char* what; std::function<void()> change; float scale; };
    const Step steps[] {
        { "MATRIX", [&panel] { panel.showSubPage (ModulationSubPage::matrix); }, 1.0f },
        { "WANDER", [&panel] { panel.showSubPage (ModulationSubPage::wander); }, 1.0f },
        { "a card moved", [&panel] { panel.wanderUis[1].card.setBounds (panel.wanderUis[1].card.getBounds().reduced (20)); }, 1.0f },
        { "largest size", [&panel] { panel.setSize (PanelFixture::maximumWidth, PanelFixture::maximumHeight); }, 1.0f },
        { "display scale 1.5", [] {}, 1.5f },
        { "SEQ at scale 1.5", [&panel] { panel.showSubPage (ModulationSubPage::seq); }, 1.5f },
        { "back to scale 1", [] {}, 1.0f },
    };

    auto previous = render (1.0f);

    for (const auto& step : steps)
    {
        step.change();
        const auto cached = render (step.scale);
        panel.invalidateBackgroundCache();
        const auto fresh = render (step.scale);

        EXPECT_EQ (countDifferences (cached, fresh), 0) << step.what;
        EXPECT_NE (countDifferences (cached, previous), 0) << step.what << " changed nothing";
        previous = fresh;
    }
}

// While the page is visible its timer fills the source histories and mirrors a
// sequencer's auto-randomise on its dice, whoever switched it; hidden, the timer rests.
TEST (ModulationPanel, TimerWhileVisible)
{
    PanelFixture f;
    auto& panel = f.open();
    auto& meter = panel.sourceMeters[3];
    const auto newest = [&meter] { return meter.history[(size_t) ((meter.writeIndex + SourceMeter::historySize - 1) % SourceMeter::historySize)]; };

    f.processor->sourceValues[3].store (0.7f);
    f.processor->undoManager.beginNewTransaction ("Auto");
    f.processor->setParameterPlain ("seq2AutoRandom", 1.0f);
    f.flush();
    EXPECT_TRUE (waitUntil ([&] { return newest() == 0.7f; })) << newest();
    EXPECT_TRUE (waitUntil ([&] { return panel.seqUis[1].diceButton.getToggleState(); }));
    EXPECT_FALSE (panel.seqUis[0].diceButton.getToggleState());

    f.processor->undoManager.undo();
    EXPECT_TRUE (waitUntil ([&] { return ! panel.seqUis[1].diceButton.getToggleState(); }));

    // Built hidden, as the editor adds it; shown, then hidden.
    panel.setVisible (true);
    panel.setVisible (false);
    const auto writeIndex = meter.writeIndex;
    pumpMessages (90);
    EXPECT_EQ (meter.writeIndex, writeIndex);

    panel.setVisible (true);
    EXPECT_TRUE (waitUntil ([&] { return meter.writeIndex != writeIndex; }));
}

// The end of any drag clears the dragging look of the card it started from.
TEST (ModulationPanel, DragEndClearsTheCardsDraggingLook)
{
    PanelFixture f;
    auto& panel = f.open();
    panel.lfoUis[2].card.dragSourceActive = true;
    panel.wanderUis[0].card.dragSourceActive = true;

    panel.dragOperationEnded ({ SourceMeter::describe (2, false), nullptr, {} });
    EXPECT_FALSE (panel.lfoUis[2].card.dragSourceActive);
    EXPECT_FALSE (panel.wanderUis[0].card.dragSourceActive);
}

// Which rate, division, period and smooth controls show for a source's Sync and shape,
// where the RATE caption goes, and the context key that decides a relayout.
TEST (ModulationPanel, ContextVisibility)
{
    struct Case
    {
        std::initializer_list<std::pair<const char*, float>> settings;
        const char* key;
        bool lfo2Rate, lfo2Division, lfo1Smooth, wander3Rate, wander3Period;
        int lfo1Knobs, lfo2Knobs, wander3Knobs;
    };

    const Case cases[] {
        { {}, "S-S-S-S-FFFF", false, true, false, true, false, 3, 3, 5 },
        { { { "lfo1Wave", 6.0f } }, "SRS-S-S-FFFF", false, true, true, true, false, 4, 3, 5 },
        { { { "lfo2Sync", 0.0f } }, "S-F-S-S-FFFF", true, false, false, true, false, 3, 4, 5 },
        { { { "wander3Sync", 1.0f }, { "lfo1Wave", 5.0f } }, "S-S-S-S-FFSF", false, true, false, false, true, 3, 3, 4 },
    };

    for (const auto& c : cases)
    {
        PanelFixture f;
        auto& panel = f.open();

        // Changed after opening: the next refresh (the timer's) must catch up.
        f.preset (c.settings);
        panel.refreshContextVisibility();

        const auto& lfo1 = panel.lfoUis[0];
        const auto& lfo2 = panel.lfoUis[1];
        const auto& wander3 = panel.wanderUis[2];
        EXPECT_EQ (panel.getLayoutContextKey(), c.key);
        EXPECT_EQ (lfo2.rateSlider.isVisible(), c.lfo2Rate) << c.key;
        EXPECT_EQ (lfo2.divisionBox.isVisible(), c.lfo2Division) << c.key;
        EXPECT_EQ (lfo1.smoothRandomSlider.isVisible(), c.lfo1Smooth) << c.key;
        EXPECT_EQ (lfo1.smoothCaption.isVisible(), c.lfo1Smooth) << c.key;
        EXPECT_EQ (wander3.rateSlider.isVisible(), c.wander3Rate) << c.key;
        EXPECT_EQ (wander3.periodBox.isVisible(), c.wander3Period) << c.key;

        // The knobs of a row share its width equally: the column width tells their number.
        // The knobs of a row share its width equally: the caption width tells their number.
        const auto columns = [] (const juce::Label& firstCaption, const juce::Component& card)
        {
            return firstCaption.getWidth() > 0 ? (card.getWidth() - 24) / firstCaption.getWidth() : 0;
        };
        EXPECT_EQ (columns (lfo1.captionLabels[2], lfo1.card), c.lfo1Knobs) << c.key;
        EXPECT_EQ (columns (lfo2.captionLabels[2], lfo2.card), c.lfo2Knobs) << c.key;
        EXPECT_EQ (columns (wander3.captionLabels[1], wander3.card), c.wander3Knobs) << c.key;

        // Free LFO: RATE heads the first knob column, centred; synced: DIV in the second row.
        const auto& rateCaption = lfo2.captionLabels[1];
        EXPECT_EQ (rateCaption.getText(), c.lfo2Rate ? "RATE" : "DIV") << c.key;
        EXPECT_EQ (rateCaption.getJustificationType() == juce::Justification::centred, c.lfo2Rate) << c.key;
        EXPECT_EQ (wander3.captionLabels[0].getText(), c.wander3Rate ? "RATE" : "PERIOD") << c.key;
    }
}

// Geometry at the editor's default and maximum sizes and at a small one, in the
// coordinates of each control's parent.
TEST (ModulationPanel, Geometry)
{
    using Pick = std::function<juce::Component& (ModulationPanel&)>;

    struct Case
    {
        int width, height;
        const char* what;
        Pick pick;
        Rect expected;
    };

    const Pick tab3 = [] (ModulationPanel& p) -> juce::Component& { return p.subPageButtons[3]; };
    const Pick meter9 = [] (ModulationPanel& p) -> juce::Component& { return p.sourceMeters[9]; };
    const Pick container = [] (ModulationPanel& p) -> juce::Component& { return p.pageContainers[0]; };
    const Pick card4 = [] (ModulationPanel& p) -> juce::Component& { return p.lfoUis[3].card; };
    const Pick phase = [] (ModulationPanel& p) -> juce::Component& { return p.lfoUis[0].phaseSlider; };
    const Pick shape = [] (ModulationPanel& p) -> juce::Component& { return p.lfoUis[0].shapeBox; };
    const Pick division = [] (ModulationPanel& p) -> juce::Component& { return p.lfoUis[0].divisionBox; };
    const Pick lfoDice = [] (ModulationPanel& p) -> juce::Component& { return p.lfoUis[0].diceButton; };
    const Pick wanderOffset = [] (ModulationPanel& p) -> juce::Component& { return p.wanderUis[1].offsetSlider; };
    const Pick seq2 = [] (ModulationPanel& p) -> juce::Component& { return p.seqUis[1].area; };
    const Pick seqDice = [] (ModulationPanel& p) -> juce::Component& { return p.seqUis[0].diceButton; };
    const Pick painter = [] (ModulationPanel& p) -> juce::Component& { return p.seqUis[0].stepEditor; };
    const Pick row16 = [] (ModulationPanel& p) -> juce::Component& { return p.matrixRows[15].area; };
    const Pick toggle = [] (ModulationPanel& p) -> juce::Component& { return p.matrixRows[0].enableToggle; };
    const Pick target = [] (ModulationPanel& p) -> juce::Component& { return p.matrixRows[0].targetBox; };
    const Pick depth = [] (ModulationPanel& p) -> juce::Component& { return p.matrixRows[0].depthSlider; };

    constexpr int dw = PanelFixture::defaultWidth, dh = PanelFixture::defaultHeight;
    constexpr int mw = PanelFixture::maximumWidth, mh = PanelFixture::maximumHeight;

    const Case cases[] {
        { dw, dh, "tab 4", tab3, { 1136, 8, 371, 34 } },
        { dw, dh, "meter 10", meter9, { 1358, 47, 147, 54 } },
        { dw, dh, "container", container, { 8, 106, 1502, 788 } },
        { dw, dh, "LFO 4 card", card4, { 756, 399, 742, 385 } },
        { dw, dh, "LFO 1 phase", phase, { 62, 176, 138, 128 } },
        { dw, dh, "LFO 1 shape", shape, { 64, 51, 176, 28 } },
        { dw, dh, "LFO 1 division", division, { 292, 51, 150, 28 } },
        { dw, dh, "LFO 1 dice", lfoDice, { 695, 9, 34, 32 } },
        { dw, dh, "Wander 2 offset", wanderOffset, { 12 + 4 * 143 + 3, 84 + 72 + 20, 137, 128 } },
        { dw, dh, "SEQ 2 half", seq2, { 8, 403, 1486, 377 } },
        { dw, dh, "SEQ 1 dice", seqDice, { 1437, 7, 40, 38 } },
        { dw, dh, "SEQ 1 painter", painter, { 7, 50, 1472, 320 } },
        { dw, dh, "lane 16", row16, { 5, 5 + 15 * 46, 1492, 44 } },
        { dw, dh, "lane 1 tick", toggle, { 4, 2, 74, 40 } },
        { dw, dh, "lane 1 target", target, { 202, 3, 172, 38 } },
        { dw, dh, "lane 1 depth", depth, { 380, 2, 1108, 40 } },

        { mw, mh, "tab 4", tab3, { 8 + 3 * 441, 8, 436, 34 } },
        { mw, mh, "meter 10", meter9, { 8 + 9 * 176, 47, 173, 54 } },
        { mw, mh, "LFO 4 card", card4, { 886, 499, 872, 485 } },
        { mw, mh, "LFO 1 phase", phase, { 84, 226, 138, 128 } },
        { mw, mh, "lane 16", row16, { 5, 5 + 15 * 46, 1752, 44 } },

        // Narrow and short: 1300 px wide gives 317 px tabs and 125 px meters; a 600 px
        // high matrix gives 37 px rows.
        { 1300, 714, "tab 2", [] (ModulationPanel& p) -> juce::Component& { return p.subPageButtons[1]; }, { 330, 8, 317, 34 } },
        { 1300, 714, "meter 2", [] (ModulationPanel& p) -> juce::Component& { return p.sourceMeters[1]; }, { 136, 47, 125, 54 } },
        { 1300, 714, "lane 2", [] (ModulationPanel& p) -> juce::Component& { return p.matrixRows[1].area; }, { 5, 42, 1274, 35 } },
    };

    for (const auto& c : cases)
    {
        PanelFixture f;
        auto& panel = f.open (c.width, c.height);
        EXPECT_EQ (c.pick (panel).getBounds(), c.expected) << c.width << " x " << c.height << ": " << c.what;
    }

    // The lane's drop outline follows its source box.
    PanelFixture f;
    auto& panel = f.open();
    EXPECT_EQ (panel.matrixRows[4].area.sourceSlotBounds, panel.matrixRows[4].sourceBox.getBounds());
    EXPECT_EQ (panel.matrixRows[4].sourceBox.getBounds(), Rect (84, 3, 114, 38));
}

// A knob row too short for its knobs keeps them at 70 px and lets them overflow.
TEST (ModulationPanel, ShortKnobRowsKeepTheirKnobSize)
{
    PanelFixture f;
    auto& panel = f.open (1300, 300);
    const auto& ui = panel.lfoUis[0];
    EXPECT_EQ (ui.phaseSlider.getHeight(), 70);
    EXPECT_EQ (ui.phaseSlider.getY(), ui.captionLabels[2].getY() + 20);

    for (auto* c : { (const juce::Component*) &ui.card, (const juce::Component*) &ui.shapeBox })
        EXPECT_GE (c->getWidth(), 0);
}

// Help mode gives every control of the page its text at once (4 tabs, 10 meters, 13 per
// LFO, 9 per Wander, 7 per sequencer, 4 per lane); outside it no tooltip is left.
TEST (ModulationPanel, HelpWalk)
{
    PanelFixture f;
    auto& panel = f.open();

    const auto tooltips = [&panel]
    {
        juce::StringArray texts;
        forEachControl (panel, [&texts] (juce::Component& c)
        {
            if (auto* client = dynamic_cast<juce::TooltipClient*> (&c))
                if (client->getTooltip().isNotEmpty())
                    texts.add (client->getTooltip());
        });
        return texts;
    };

    EXPECT_TRUE (tooltips().isEmpty());

    panel.setHelpEnabled (true);
    const auto texts = tooltips();
    EXPECT_EQ (texts.size(), 4 + 10 + 4 * 13 + 4 * 9 + 2 * 7 + 16 * 4);

    // Each text opens with its caption (capitals, apart from the "LFOs" tab) and a colon.
    for (const auto& text : texts)
    {
        const auto caption = text.upToFirstOccurrenceOf (":", false, false);
        EXPECT_TRUE (caption.isNotEmpty() && (caption == "LFOs" || caption == caption.toUpperCase())) << text;
    }

    // Pointing at a knob's or a box's value text explains the control as well.
    int slidersAndBoxes = 0;
    forEachControl (panel, [&slidersAndBoxes] (juce::Component& c)
    {
        if (dynamic_cast<juce::Slider*> (&c) == nullptr && dynamic_cast<juce::ComboBox*> (&c) == nullptr)
            return;

        ++slidersAndBoxes;
        const auto text = dynamic_cast<juce::TooltipClient&> (c).getTooltip();
        const auto parts = partTooltips (c);
        EXPECT_FALSE (parts.isEmpty()) << text;

        for (const auto& part : parts)
            EXPECT_EQ (part, text);
    });
    EXPECT_EQ (slidersAndBoxes, 4 * 7 + 4 * 6 + 2 * 2 + 16 * 3);

    EXPECT_TRUE (panel.wanderUis[0].card.getTooltip().isEmpty());
    EXPECT_TRUE (panel.seqUis[1].slewSlider.getTooltip().startsWith ("SMOOTH:"));
    EXPECT_TRUE (panel.sourceMeters[4].getTooltip().startsWith ("MINI DISPLAY: live history of this Wander "));
    EXPECT_TRUE (panel.sourceMeters[9].getTooltip().startsWith ("MINI DISPLAY: live history of this Sequencer "));

    panel.setHelpEnabled (false);
    EXPECT_TRUE (tooltips().isEmpty());

    for (auto& ui : panel.lfoUis)
        for (const auto& part : partTooltips (ui.rateSlider))
            EXPECT_TRUE (part.isEmpty()) << part;
}

// A lane's depth box is small (46 x 17): every depth from -100.0 % to 100.0 % must still
// read in full, at every editor size, not end in an ellipsis.
TEST (ModulationPanel, DepthTextReadsInFull)
{
    const std::pair<int, int> sizes[] { { PanelFixture::defaultWidth, PanelFixture::defaultHeight },
                                        { PanelFixture::maximumWidth, PanelFixture::maximumHeight },
                                        { 1278, 862 } }; // editor 1300 x 960

    for (const auto& [width, height] : sizes)
    {
        PanelFixture f;
        auto& panel = f.open (width, height);

        for (const float depth : { -100.0f, -50.3f, 100.0f, 0.0f })
        {
            SCOPED_TRACE (juce::String (width) + " x " + juce::String (height) + ", depth " + juce::String (depth));
            f.processor->setParameterPlain (TovraniAudioProcessor::modID (0, "Depth"), depth);

            auto& slider = panel.matrixRows[0].depthSlider;
            slider.sendLookAndFeelChange(); // a value box made anew keeps the compact look
            auto* box = findChild<juce::Label> (slider);
            ASSERT_NE (box, nullptr);
            EXPECT_EQ (box->getBounds().getWidth(), 46);
            EXPECT_EQ (box->getBounds().getHeight(), 17);

            // The text as the label draws it: fitted into its text area, squeezed at most to
            // its minimum horizontal scale, else cut with an ellipsis.
            auto& lf = box->getLookAndFeel();
            const auto font = lf.getLabelFont (*box);
            const auto area = lf.getLabelBorderSize (*box).subtractedFrom (box->getLocalBounds());
            const auto text = box->getText();
            EXPECT_TRUE (text.endsWith (" %")) << text;

            juce::GlyphArrangement glyphs;
            glyphs.addFittedText (font, text, (float) area.getX(), (float) area.getY(), (float) area.getWidth(),
                                  (float) area.getHeight(), box->getJustificationType(),
                                  juce::jmax (1, (int) ((float) area.getHeight() / font.getHeight())),
                                  box->getMinimumHorizontalScale());

            juce::String drawn;
            for (int i = 0; i < glyphs.getNumGlyphs(); ++i)
                drawn << juce::String::charToString (glyphs.getGlyph (i).getCharacter());

            EXPECT_EQ (drawn, text);
            EXPECT_TRUE (area.toFloat().expanded (0.5f).contains (glyphs.getBoundingBox (0, -1, false)))
                << glyphs.getBoundingBox (0, -1, false).toString() << " in " << area.toString();
        }
    }
}
