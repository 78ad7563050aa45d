/*
 * Tests the Delay Lab panel. Opening it changes no parameter and adds no undo step. Showing a page
 * clamps the page number and shows only that page's controls in front of the display. The layout
 * follows a fixed grid at the default size. Right clicks and the gate mode each swap a pair of
 * knobs in the same slot. The time-change buttons and the modulation rings follow parameters
 * through the panel's timer, which ticks only while the panel is visible. Most tests use the
 * DelayLabTest fixture's panel and its helpers; GestureCounter records what reaches the host.
 */
#include "editor/delaylab/DelayLabTestSupport.h"

#include <map>

namespace
{
using Page = DelayLabPage::Page;
using Captions = std::vector<juce::String>;

// Counts the change gestures a parameter sends to the host.
struct GestureCounter : juce::AudioProcessorListener
{
    // An index of -1 matches no parameter, so then only the any* totals move; the opening test
    // relies on this.
    explicit GestureCounter (int index) : parameterIndex (index) {}

    void audioProcessorParameterChanged (juce::AudioProcessor*, int index, float) override
    {
        // The comparison adds 1 on a match and 0 otherwise.
        changes += index == parameterIndex;
        ++anyChanges;
    }

    void audioProcessorChanged (juce::AudioProcessor*, const ChangeDetails&) override {}

    void audioProcessorParameterChangeGestureBegin (juce::AudioProcessor*, int index) override
    {
        begins += index == parameterIndex;
        ++anyGestures;
    }

    void audioProcessorParameterChangeGestureEnd (juce::AudioProcessor*, int index) override
    {
        ends += index == parameterIndex;
    }

    int parameterIndex;
    // begins, ends and changes count only the chosen parameter; anyChanges counts changes of every
    // parameter, and anyGestures counts gesture begins of every parameter.
    int begins = 0, ends = 0, changes = 0, anyChanges = 0, anyGestures = 0;
};

int parameterIndex (TovraniAudioProcessor& p, const juce::String& id)
{
    // The ID has to name a parameter of apvts.
    return p.apvts.getParameter (id)->getParameterIndex();
}

bool isOn (juce::Button& b) { return b.getToggleState(); }

TEST (DelayLabOpening, ChangesNoParameterAndAddsNoUndoStep)
{
    auto processor = makeProcessor();
    TovraniAudioProcessorEditor::CaldLookAndFeel lookAndFeel;
    // copyState first writes pending parameter values into the state tree; doing this before the
    // history is cleared keeps any undo step it adds from being blamed on the panel.
    processor->apvts.copyState();
    processor->undoManager.clearUndoHistory();

    std::map<juce::String, float> before;
    for (auto* parameter : processor->getParameters())
        if (auto* ranged = dynamic_cast<juce::RangedAudioParameter*> (parameter))
            before[ranged->getParameterID()] = ranged->getValue();

    GestureCounter counter (-1);
    processor->addListener (&counter);

    {
        // Scoped so the panel and its timer are gone before the listener is removed and the totals
        // are read.
        TovraniAudioProcessorEditor::DeepEditPanel panel (*processor, lookAndFeel);
        panel.setBounds (0, 0, defaultPanelWidth, defaultPanelHeight);
        panel.setHelpEnabled (false);

        // Showing every page once lays out and reveals each page's controls.
        for (int page = 0; page < DelayLabPage::numPages; ++page)
            panel.showPage (page);

        pumpMessages (120); // a few ticks of the panel's timer
        // The same flush, still inside the scope, so any value the panel wrote reaches the tree
        // and the undo manager before canUndo is checked.
        processor->apvts.copyState();
    }

    processor->removeListener (&counter);

    EXPECT_EQ (counter.anyChanges, 0);
    EXPECT_EQ (counter.anyGestures, 0);
    EXPECT_FALSE (processor->undoManager.canUndo());

    for (auto* parameter : processor->getParameters())
    {
        if (auto* ranged = dynamic_cast<juce::RangedAudioParameter*> (parameter))
        {
            // Values are compared exactly, not within a tolerance, so even a rounding write by the
            // panel would fail here.
            EXPECT_EQ (ranged->getValue(), before[ranged->getParameterID()]) << ranged->getParameterID();
        }
    }
}

TEST_F (DelayLabTest, ShowPageClampsAndTogglesOnlyTheShownTab)
{
    // Requests out of range clamp to the first or last page: -3 gives 0 and 9 gives 6; in-range
    // requests are shown as asked.
    const std::pair<int, int> cases[] { { -3, 0 }, { 0, 0 }, { 4, 4 }, { 6, 6 }, { 9, 6 }, { 2, 2 } };

    for (const auto& [asked, shown] : cases)
    {
        SCOPED_TRACE (asked);
        panel->showPage (asked);
        EXPECT_EQ (panel->getCurrentPage(), shown);

        for (int tab = 0; tab < DelayLabPage::numPages; ++tab)
            EXPECT_EQ (isOn (panel->getTabButton (tab)), tab == shown) << "tab " << tab;
    }
}

TEST_F (DelayLabTest, EachPageShowsItsControlsOverTheDisplay)
{
    const std::pair<Page, Captions> pages[] {
        { DelayLabPage::display, {} },
        { DelayLabPage::character, { "DELAY SLEW", "SMOOTHING", "STEREO SPREAD", "CROSSFEED", "SMEAR",
                                     "TONE ROUTING", "RESONANCE", "DIFFUSION" } },
        { DelayLabPage::bbd, { "BBD STAGES", "BBD AGE", "CLOCK RATE", "CLOCK INSTABILITY", "BUCKET LOSS",
                               "NOISE", "SATURATION", "COMPANDER" } },
        { DelayLabPage::pitch, { "WINDOW MODE", "REPEAT PITCH", "PITCH WINDOW", "PITCH GRAIN" } },
        { DelayLabPage::gate, { "MODE", "REPEATS", "HOLD", "RELEASE" } },
        { DelayLabPage::motion, { "SPIN", "WOW", "FLUTTER", "DRIFT" } },
        { DelayLabPage::fade, { "FADE IN", "FADE OUT", "DUCK", "FALLOFF CURVE" } },
    };

    for (const auto& [page, captions] : pages)
    {
        SCOPED_TRACE (page);
        panel->showPage (page);
        EXPECT_EQ (shownCaptions(), captions);
        EXPECT_EQ (panel->getGateOnButton().isVisible(), page == DelayLabPage::gate);
        EXPECT_EQ (panel->getTimeChangeButton (1).isVisible(), page == DelayLabPage::fade);
        EXPECT_TRUE (panel->delayDisplay.isVisible());
        // Child index 0 is the back of the z-order, so the controls are painted in front of the
        // display.
        EXPECT_EQ (panel->getIndexOfChildComponent (&panel->delayDisplay), 0) << "the display lies behind";
    }

    // Every control is bound: moving a knob or box moves its parameter.
    knob ("BBD LIMITER").setValue (-12.0, juce::sendNotificationSync);
    box ("WINDOW MODE").setSelectedItemIndex (2, juce::sendNotificationSync);
    EXPECT_NEAR (plainValue (*processor, "bbdLimiter"), -12.0f, 1.0e-4f);
    EXPECT_EQ (plainValue (*processor, "pitchWindowMode"), 2.0f);
    EXPECT_EQ (knob ("BBD LIMITER").getTextFromValue (-12.0), "-12.0 dB");
    // The slider's name is the parameter ID, not its caption: PITCH GRAIN is bound to
    // pitchWindowMs.
    EXPECT_EQ (knob ("PITCH GRAIN").getName(), "pitchWindowMs");
}

// The header lies in the gap between the tabs (bottom 37) and the display (top 64): none on
// the DISPLAY page, centred over the panel on the others, and the BBD page's long title is
// wider than the "DELAY LAB : " captions.
TEST_F (DelayLabTest, HeaderIsDrawnCentredOnEveryPageButTheDisplay)
{
    const auto headerExtent = [this] (int page)
    {
        panel->showPage (page);
        // A strip 25 px high from y 38 to 62, exactly the gap between the tabs and the display.
        const auto image = panel->createComponentSnapshot ({ 0, 38, defaultPanelWidth, 25 }, false);
        juce::Range<int> extent;

        for (int y = 0; y < image.getHeight(); ++y)
            for (int x = 0; x < image.getWidth(); ++x)
                if (image.getPixelAt (x, y).getBlue() > 150)
                    extent = extent.isEmpty() ? juce::Range<int> (x, x + 1) : extent.getUnionWith ({ x, x + 1 });

        return extent;
    };

    EXPECT_TRUE (headerExtent (DelayLabPage::display).isEmpty());

    const auto character = headerExtent (DelayLabPage::character);
    const auto bbd = headerExtent (DelayLabPage::bbd);

    for (const auto& extent : { character, bbd })
    {
        EXPECT_GT (extent.getLength(), 100);
        // The middle of the text lies within 4 px of the panel's centre, 826 / 2 = 413.
        EXPECT_NEAR (extent.getStart() + extent.getLength() / 2, defaultPanelWidth / 2, 4);
    }

    EXPECT_GT (bbd.getLength(), character.getLength() + 40);
}

TEST_F (DelayLabTest, SlotsFollowTheGridAtTheDefaultSize)
{
    // 826 x 869: columns of 198 px from x 17; rows of captions at 568 and 710.
    struct Slot
    {
        const char* caption;
        juce::Rectangle<int> label, control;
    };

    // Both lambdas follow the grid in the comment above: k (1, 0) gives a 110 px knob at (259,
    // 590), and l (0, 1) gives a 186 x 22 caption at (23, 710).
    const auto k = [] (int column, int row) { return juce::Rectangle<int> (61 + 198 * column, 590 + 142 * row, 110, 110); };
    const auto l = [] (int column, int row) { return juce::Rectangle<int> (23 + 198 * column, 568 + 142 * row, 186, 22); };
    // A combo box takes the top of its knob slot; on the gate page MODE sits one row lower, at 594
    // + 142 = 736.
    const juce::Rectangle<int> comboAtTopLeft { 25, 594, 182, 32 };

    const std::pair<Page, std::vector<Slot>> pages[] {
        { DelayLabPage::character,
          { { "TONE ROUTING", l (0, 0), comboAtTopLeft }, { "DELAY SLEW", l (1, 0), k (1, 0) },
            { "SMOOTHING", l (2, 0), k (2, 0) }, { "STEREO SPREAD", l (3, 0), k (3, 0) },
            { "CROSSFEED", l (0, 1), k (0, 1) }, { "SMEAR", l (1, 1), k (1, 1) },
            { "RESONANCE", l (2, 1), k (2, 1) }, { "DIFFUSION", l (3, 1), k (3, 1) } } },
        { DelayLabPage::bbd,
          { { "BBD STAGES", l (0, 0), comboAtTopLeft }, { "BBD AGE", l (1, 0), k (1, 0) },
            { "CLOCK RATE", l (2, 0), k (2, 0) }, { "CLOCK INSTABILITY", l (3, 0), k (3, 0) },
            { "BUCKET LOSS", l (0, 1), k (0, 1) }, { "NOISE", l (1, 1), k (1, 1) },
            { "SATURATION", l (2, 1), k (2, 1) }, { "COMPANDER", l (3, 1), k (3, 1) } } },
        { DelayLabPage::gate,
          { { "MODE", l (0, 1), { 25, 736, 182, 32 } }, { "REPEATS", l (1, 1), k (1, 1) },
            { "HOLD", l (2, 1), k (2, 1) }, { "RELEASE", l (3, 1), k (3, 1) } } },
        { DelayLabPage::fade,
          { { "FADE IN", l (0, 1), k (0, 1) }, { "FALLOFF CURVE", l (3, 1), k (3, 1) } } },
    };

    for (const auto& [page, slots] : pages)
    {
        panel->showPage (page);

        for (const auto& slot : slots)
        {
            SCOPED_TRACE (slot.caption);
            const auto* knobRecord = panel->findKnob (slot.caption);
            const auto* choiceRecord = panel->findChoice (slot.caption);
            // Each caption names either a knob or a choice; the choice record is read when no knob
            // has that caption.
            auto& label = knobRecord != nullptr ? *knobRecord->label : *choiceRecord->label;
            auto& control = knobRecord != nullptr ? static_cast<juce::Component&> (*knobRecord->slider)
                                                  : static_cast<juce::Component&> (*choiceRecord->box);
            EXPECT_EQ (label.getBounds(), slot.label);
            EXPECT_EQ (control.getBounds(), slot.control);
        }
    }

    // The display is inset 12 px on each side: 826 - 24 = 802.
    EXPECT_EQ (panel->delayDisplay.getBounds(), juce::Rectangle<int> (12, 64, 802, 793));
    EXPECT_EQ (panel->getTabButton (6).getBounds(), juce::Rectangle<int> (707, 5, 112, 32));

    panel->showPage (DelayLabPage::gate);
    // Below MODE: 736 + 32 + 12 = 780.
    EXPECT_EQ (panel->getGateOnButton().getBounds(), juce::Rectangle<int> (25, 780, 182, 32));

    panel->showPage (DelayLabPage::fade);
    EXPECT_EQ (panel->getTimeChangeButton (0).getBounds(), juce::Rectangle<int> (235, 667, 116, 32));
    // The three buttons step 120 px apart, from x 235 to 475.
    EXPECT_EQ (panel->getTimeChangeButton (2).getBounds(), juce::Rectangle<int> (475, 667, 116, 32));
}

TEST_F (DelayLabTest, NarrowPanelGivesEveryColumnNoWidth)
{
    // At 30 px wide, the columns get no width, while the display keeps what the 12 px insets
    // leave: 30 - 24 = 6.
    panel->setBounds (0, 0, 30, 400);
    panel->showPage (DelayLabPage::character);

    EXPECT_EQ (knob ("DIFFUSION").getWidth(), 0);
    EXPECT_EQ (box ("TONE ROUTING").getWidth(), 0);
    EXPECT_EQ (panel->findKnob ("DIFFUSION")->label->getWidth(), 0);
    EXPECT_EQ (panel->delayDisplay.getWidth(), 6);
}

TEST_F (DelayLabTest, RightClickSwapsCompanderAndLimiterAndTheChoiceSurvivesPageChanges)
{
    // The harness sizes the panel to its default, so knob bounds are also where the mouse must
    // press.
    MouseHarness mouse (*panel, defaultPanelWidth, defaultPanelHeight);
    panel->showPage (DelayLabPage::bbd);
    const auto place = knob ("COMPANDER").getBounds();
    const auto rightClickAt = [&mouse] (juce::Point<int> p)
    {
        // The 600 ms gap keeps the two right clicks from being counted as a double click.
        mouse.advance (600);
        mouse.press (p.toFloat(), rightButton);
        mouse.release (p.toFloat());
    };

    rightClickAt (place.getCentre());
    EXPECT_TRUE (panel->isBbdLimiterShown());
    EXPECT_FALSE (knob ("COMPANDER").isVisible());
    EXPECT_TRUE (knob ("BBD LIMITER").isVisible());
    EXPECT_EQ (knob ("BBD LIMITER").getBounds(), place);
    // bbdCompander stays at 0, so the right click only swapped knobs and moved no value.
    EXPECT_EQ (plainValue (*processor, "bbdCompander"), 0.0f) << "a right click moves no knob";

    for (int page : { 1, 0, 5, 2 })
        panel->showPage (page);
    // Visiting other pages and refreshing visibility must not undo the swap.
    panel->refreshContextVisibility();

    EXPECT_TRUE (knob ("BBD LIMITER").isVisible());
    EXPECT_FALSE (knob ("COMPANDER").isVisible());

    rightClickAt (place.getCentre());
    EXPECT_TRUE (knob ("COMPANDER").isVisible());
    EXPECT_FALSE (knob ("BBD LIMITER").isVisible());
}

TEST_F (DelayLabTest, GateModeSwapsRepeatsAndTimeThroughTheBoxAndFromOutside)
{
    panel->showPage (DelayLabPage::gate);
    const auto column1 = knob ("REPEATS").getBounds();

    // Item IDs start at 1, so ID 2 selects gateMode 1, the time mode.
    box ("MODE").setSelectedId (2, juce::sendNotificationSync);
    EXPECT_EQ (plainValue (*processor, "gateMode"), 1.0f);
    EXPECT_TRUE (knob ("TIME").isVisible());
    EXPECT_FALSE (knob ("REPEATS").isVisible());
    EXPECT_EQ (knob ("TIME").getBounds(), column1);

    panel->showPage (DelayLabPage::motion);
    EXPECT_FALSE (knob ("TIME").isVisible());
    panel->showPage (DelayLabPage::gate);
    EXPECT_TRUE (knob ("TIME").isVisible());

    // Undo brings Repeats back; the timer shows it.
    processor->apvts.copyState();
    ASSERT_TRUE (processor->undoManager.undo());
    EXPECT_EQ (plainValue (*processor, "gateMode"), 0.0f);
    // Visibility follows the parameter only on a timer tick, so the test waits instead of checking
    // at once.
    EXPECT_TRUE (waitUntil ([this] { return knob ("REPEATS").isVisible(); }));
    EXPECT_FALSE (knob ("TIME").isVisible());
}

TEST_F (DelayLabTest, TimeChangeButtonsSendAGestureOnEveryClickAndMirrorTheParameter)
{
    MouseHarness mouse (*panel, defaultPanelWidth, defaultPanelHeight);
    panel->showPage (DelayLabPage::fade);

    GestureCounter counter (parameterIndex (*processor, "timeChangeMode"));
    processor->addListener (&counter);

    const auto clickButton = [&] (int mode)
    {
        const auto at = panel->getTimeChangeButton (mode).getBounds().getCentre().toFloat();
        // Each click is 600 ms after the last, so every press counts as a single click.
        mouse.advance (600);
        mouse.press (at, leftButton);
        mouse.release (at);
    };

    const auto toggles = [this]
    {
        return std::array<bool, 3> { isOn (panel->getTimeChangeButton (0)), isOn (panel->getTimeChangeButton (1)),
                                     isOn (panel->getTimeChangeButton (2)) };
    };

    // Values 0, 1 and 2 match buttons 0, 1 and 2, so value 1 lights only the middle button.
    ASSERT_EQ (plainValue (*processor, "timeChangeMode"), 1.0f) << "JUMP is the default";
    EXPECT_EQ (toggles(), (std::array<bool, 3> { false, true, false }));

    // JUMP while already in Jump: a whole gesture, and the button stays on.
    for (int click = 1; click <= 2; ++click)
    {
        clickButton (1);
        // Each click on the mode that is already chosen still sends a full begin/end pair: 1 pair
        // after the first click, 2 after the second.
        EXPECT_EQ (counter.begins, click);
        EXPECT_EQ (counter.ends, click);
        EXPECT_EQ (plainValue (*processor, "timeChangeMode"), 1.0f);
        EXPECT_EQ (toggles(), (std::array<bool, 3> { false, true, false }));
    }

    clickButton (2);
    EXPECT_EQ (plainValue (*processor, "timeChangeMode"), 2.0f);
    EXPECT_EQ (toggles(), (std::array<bool, 3> { false, false, true }));

    processor->removeListener (&counter);

    // A change from outside reaches the buttons on the next tick.
    setPlain ("timeChangeMode", 0.0f);
    EXPECT_TRUE (waitUntil ([&] { return toggles() == std::array<bool, 3> { true, false, false }; }));
}

TEST_F (DelayLabTest, TimerRunsOnlyWhileThePanelIsVisible)
{
    // Nothing but the timer tells the time-change buttons about an outside change.
    panel->showPage (DelayLabPage::fade);
    panel->setVisible (false);
    setPlain ("timeChangeMode", 2.0f);
    pumpMessages (150);
    // After 150 ms the buttons still show JUMP even though the value is 2, because only the timer
    // would update them.
    EXPECT_TRUE (isOn (panel->getTimeChangeButton (1))) << "a hidden panel does not tick";

    panel->setVisible (true);
    // Showing the panel again restarts the timer, and the next tick lights button 2.
    EXPECT_TRUE (waitUntil ([this] { return isOn (panel->getTimeChangeButton (2)); }));
}

TEST_F (DelayLabTest, ModulationRingsMarkTheShownPagesTargetKnobsOnly)
{
    const auto slewTarget = 8; // delaySlew in the matrix's target order
    ASSERT_EQ (juce::String (TovraniAudioProcessor::targetIDs[slewTarget]), "delaySlew");
    setPlain (TovraniAudioProcessor::modID (0, "Source"), 1.0f); // LFO 1
    // The destination value is the target index plus one, so 9 selects delaySlew.
    setPlain (TovraniAudioProcessor::modID (0, "Destination"), (float) slewTarget + 1.0f);
    setPlain (TovraniAudioProcessor::modID (0, "Depth"), 40.0f);
    setPlain (TovraniAudioProcessor::modID (0, "Enabled"), 1.0f);
    processor->sourceValues[0].store (0.5f);

    const auto& properties = knob ("DELAY SLEW").getProperties();

    // The DISPLAY page renews no marks.
    panel->showPage (DelayLabPage::display);
    // The DISPLAY page shows no knobs, so even a direct update marks none of them.
    panel->updateModulationGlowIndicators();
    EXPECT_FALSE (properties.contains ("caldModAssigned"));

    panel->showPage (DelayLabPage::character);
    // No direct update is called here: showing the page alone sets the mark.
    EXPECT_TRUE ((bool) properties["caldModAssigned"]);
    // The delta scales with the source value: depth 40 with source 0.5 gives 0.1, and source -1
    // gives -0.2, both equal to 40 × source / 200.
    EXPECT_NEAR ((double) properties["caldModDelta"], 0.1, 1.0e-6);
    EXPECT_FALSE (knob ("DIFFUSION").getProperties().contains ("caldModAssigned")) << "no modulation target";

    // The timer follows the source.
    processor->sourceValues[0].store (-1.0f);
    EXPECT_TRUE (waitUntil ([&] { return std::abs ((double) properties["caldModDelta"] + 0.2) < 1.0e-6; }));

    setPlain (TovraniAudioProcessor::modID (0, "Enabled"), 0.0f);
    // Called directly rather than waiting for the timer, so the cleared mark is checked at once.
    panel->updateModulationGlowIndicators();
    EXPECT_FALSE ((bool) properties["caldModAssigned"]);
}

TEST_F (DelayLabTest, DisplayRightClickReturnsToTheDisplayPage)
{
    panel->showPage (DelayLabPage::motion);
    ASSERT_TRUE (panel->delayDisplay.onRightClick != nullptr);
    // Calls the handler directly; the test needs no mouse harness.
    panel->delayDisplay.onRightClick();
    EXPECT_EQ (panel->getCurrentPage(), (int) DelayLabPage::display);
}
} // namespace
