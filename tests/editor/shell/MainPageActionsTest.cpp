// The header actions and the knob gestures of the main page: mutes, the output place,
// INIT, LINK mirroring (and when it stays quiet), bypass and tail kill, undo and redo.

#include "EditorFixture.h"

namespace
{
// Adds readers for the processor's two atomic mute flags, so each check reads the flag as the
// gesture just run left it.
class MainPageActionsTest : public EditorFixture
{
protected:
    bool inputMuted() const { return processor->inputMuted.load(); }
    bool outputMuted() const { return processor->outputMuted.load(); }
};

TEST_F (MainPageActionsTest, InputRightClickMutesUntilTheNextClickOrChange)
{
    auto& e = openEditor();
    auto& knob = e.inputLevelSlider;

    // One gesture and the mute state expected after it. The steps run in order on one editor, so
    // each expectation depends on every step before it.
    struct Step
    {
        const char* gesture;
        std::function<void()> run;
        bool muted;
    };

    // Right click toggles the mute. A left click only ever clears it, so a second left click
    // leaves it off. A level change or a double left click also ends it.
    const Step steps[] {
        { "right", [&] { knob.onRightClick(); }, true },
        { "right", [&] { knob.onRightClick(); }, false },
        { "right", [&] { knob.onRightClick(); }, true },
        { "left", [&] { knob.onLeftClick(); }, false },
        { "left again", [&] { knob.onLeftClick(); }, false },
        { "right", [&] { knob.onRightClick(); }, true },
        { "value change", [&] { setPlain ("inputLevel", -3.0f); }, false },
        { "right", [&] { knob.onRightClick(); }, true },
        { "double left", [&] { knob.onLeftDoubleClick(); }, false },
    };

    for (const auto& step : steps)
    {
        step.run();
        EXPECT_EQ (inputMuted(), step.muted) << step.gesture;
        // The caption must follow the flag on every step, reading INPUT - MUTED only while the
        // input is muted.
        EXPECT_EQ (e.inputLabel.getText(), step.muted ? "INPUT - MUTED" : "INPUT") << step.gesture;
    }

    // The earlier change to -3 dB is back at the 0 dB default after the final double click.
    EXPECT_EQ (plain ("inputLevel"), 0.0f) << "the double click returns the level to its default";
}

TEST_F (MainPageActionsTest, UndoReleasesTheInputMuteOnlyWhenItMovesTheLevel)
{
    auto& e = openEditor();
    auto& undo = processor->undoManager;

    // Two transactions, one per parameter. copyState after each makes the tree take the new value
    // at once, so each change lands in its own step instead of waiting for the tree's timer.
    undo.beginNewTransaction();
    setPlain ("inputLevel", -6.0f);
    processor->apvts.copyState();
    undo.beginNewTransaction();
    setPlain ("feedbackL", 0.9f);
    processor->apvts.copyState();

    // The mute is set after both steps exist, so the undos below decide whether it lasts.
    e.inputLevelSlider.onRightClick();
    e.undoRedoButton->onClick(); // undoes the feedback change
    // Undoing the feedback step leaves inputLevel at -6, so the mute holds.
    EXPECT_TRUE (inputMuted());
    e.undoRedoButton->onClick(); // undoes the input level change
    // This undo moves inputLevel from -6 back to 0. That is a level change, so the mute is
    // released and the caption loses its suffix.
    EXPECT_FALSE (inputMuted());
    EXPECT_EQ (e.inputLabel.getText(), "INPUT");

    // Redo brings the -6 dB level back. Only the value is checked here.
    e.undoRedoButton->onRightClick();
    EXPECT_NEAR (plain ("inputLevel"), -6.0f, 1.0e-4f);
}

TEST_F (MainPageActionsTest, OutputPlaceSwapsMutesAndResets)
{
    auto& e = openEditor();
    const auto caption = [&] { return e.outputLabel.getText(); };

    // A right click on the output knob gives the output place to the limiter threshold knob. Only
    // one of the two is visible, and the caption names the one shown.
    e.outputLevelSlider.onRightClick();
    EXPECT_TRUE (e.limiterShown);
    EXPECT_TRUE (e.limiterThresholdSlider.isVisible());
    EXPECT_FALSE (e.outputLevelSlider.isVisible());
    EXPECT_EQ (caption(), "LIMITER");

    // A right double click toggles the output mute on whichever knob holds the place.
    e.limiterThresholdSlider.onRightDoubleClick();
    EXPECT_TRUE (outputMuted());
    EXPECT_EQ (caption(), "LIMITER - MUTED");

    // Moving the limiter threshold ends the mute, as moving the output level would.
    setPlain ("limiterThreshold", -3.0f);
    EXPECT_FALSE (outputMuted());
    EXPECT_EQ (caption(), "LIMITER");

    // A right click on the limiter hands the place back; two right double clicks then mute and
    // unmute.
    e.limiterThresholdSlider.onRightClick();
    EXPECT_EQ (caption(), "OUTPUT");
    e.outputLevelSlider.onRightDoubleClick();
    EXPECT_EQ (caption(), "OUTPUT - MUTED");
    e.outputLevelSlider.onRightDoubleClick();
    EXPECT_EQ (caption(), "OUTPUT");

    // Left double click on either: both levels to their defaults, mute off, output shown.
    setPlain ("outputLevel", -20.0f);
    // Setup for the reset: the output level is moved away, the limiter holds the place and is
    // muted, so the left double click has three things to reset.
    e.outputLevelSlider.onRightClick();
    e.limiterThresholdSlider.onRightDoubleClick();
    e.limiterThresholdSlider.onLeftDoubleClick();
    EXPECT_EQ (plain ("outputLevel"), 0.0f);
    // -0.3 dB is the limiter threshold's default, which is also the top of its range.
    EXPECT_NEAR (plain ("limiterThreshold"), -0.3f, 1.0e-4f);
    EXPECT_FALSE (outputMuted());
    EXPECT_FALSE (e.limiterShown);
    EXPECT_TRUE (e.outputLevelSlider.isVisible());
    EXPECT_EQ (caption(), "OUTPUT");

    // The modulation page hides both; MAIN shows the chosen one again.
    e.outputLevelSlider.onRightClick();
    // The mode is refreshed by hand while the modulation page is up. The check covers a refresh
    // that must not show either knob on that page.
    e.showModulationPage();
    e.updateOutputControlMode();
    EXPECT_FALSE (e.outputLevelSlider.isVisible());
    EXPECT_FALSE (e.limiterThresholdSlider.isVisible());
    e.showMainPage();
    EXPECT_TRUE (e.limiterThresholdSlider.isVisible());
}

TEST_F (MainPageActionsTest, InitRestoresEveryDefaultAsOneUndoStep)
{
    // Each pass builds a fresh processor and editor, once with all four links off and once with
    // them on.
    for (const bool link : { false, true })
    {
        SCOPED_TRACE (link ? "LINK on" : "LINK off");
        processor = makeProcessor();
        auto& e = openEditor();
        auto& undo = processor->undoManager;

        // A varied state, set as a user would (with LINK on, the knobs meet).
        for (auto* id : { "linkTime", "linkFeedback", "linkTone", "linkMix" })
            setPlain (id, link ? 1.0f : 0.0f);
        // A mix of main, timing, level, modulation-lane and LFO values. With LINK on, each write
        // is also mirrored to its partner side.
        const std::pair<juce::String, float> varied[] {
            { "delayL", 120.0f }, { "feedbackR", 0.8f }, { "toneL", -0.4f }, { "mixR", 0.9f }, { "freeze", 1.0f },
            { "timingMode", 1.0f }, { "syncDivR", 3.0f }, { "inputLevel", -12.0f },
            { TovraniAudioProcessor::modID (3, "Depth"), 40.0f }, { TovraniAudioProcessor::lfoID (1, "Rate"), 7.0f }
        };
        for (const auto& [id, value] : varied)
            setPlain (id, value);
        // Flushing and then clearing the history makes INIT the only undoable step, which the
        // canUndo checks below rely on.
        processor->apvts.copyState();
        undo.clearUndoHistory();

        // Normalised values in host order, compared index by index after UNDO.
        std::vector<float> before;
        for (auto* p : processor->getParameters())
            before.push_back (p->getValue());

        // Editor state outside the parameters: both mutes, the limiter in the output place, a
        // non-default page and a non-default display mode. INIT must reset each of these.
        e.inputLevelSlider.onRightClick();
        e.outputLevelSlider.onRightClick();
        e.deepEditPanel.showPage (DelayLabPage::gate);
        e.deepEditPanel.delayDisplay.setDisplayMode (DisplayMode::spectrum);

        e.initButton.triggerClick();
        pumpMessagesBriefly (5);

        for (auto* p : processor->getParameters())
        {
            // Only ranged parameters expose a default. The comparison is exact equality, so every
            // value must land on its default precisely.
            if (auto* ranged = dynamic_cast<juce::RangedAudioParameter*> (p))
            {
                EXPECT_EQ (ranged->getValue(), ranged->getDefaultValue()) << ranged->paramID;
            }
        }

        EXPECT_FALSE (inputMuted());
        EXPECT_FALSE (outputMuted());
        EXPECT_TRUE (processor->delayClearRequested.load());
        EXPECT_EQ (e.inputLabel.getText(), "INPUT");
        EXPECT_EQ (e.outputLabel.getText(), "OUTPUT");
        EXPECT_TRUE (e.outputLevelSlider.isVisible());
        // timingMode is back to FREE, so the sync division knob is hidden and the free delay knob
        // is shown.
        EXPECT_FALSE (e.syncDivLSlider.isVisible()) << "timing is FREE again";
        EXPECT_TRUE (e.delayLSlider.isVisible());
        EXPECT_EQ (e.deepEditPanel.getCurrentPage(), (int) DelayLabPage::display);
        EXPECT_EQ (e.deepEditPanel.delayDisplay.getDisplayMode(), DisplayMode::literal);

        // All of INIT, across every parameter, is one transaction named Init Tovrani.
        ASSERT_TRUE (undo.canUndo());
        EXPECT_EQ (undo.getUndoDescription(), "Init Tovrani");

        // A second INIT changes nothing and adds no step.
        e.initButton.triggerClick();
        pumpMessagesBriefly (5);
        // Every value is already at its default, so the second click records no action in the open
        // transaction.
        EXPECT_EQ (undo.getNumActionsInCurrentTransaction(), 0);

        // Undoing that one step restores every parameter captured in before, to within 1e-6 of its
        // normalised value.
        e.undoRedoButton->onClick();
        const auto parameters = processor->getParameters();
        for (size_t i = 0; i < before.size(); ++i)
            EXPECT_NEAR (parameters[(int) i]->getValue(), before[i], 1.0e-6f) << parameters[(int) i]->getName (64);
        EXPECT_FALSE (undo.canUndo()) << "one step held all of INIT";
        EXPECT_FALSE (inputMuted()) << "UNDO does not bring the mute back";
        // The editor is destroyed before the next pass replaces the processor it was opened on.
        editor.reset();
    }
}

TEST_F (MainPageActionsTest, InitWithLinkOnGivesEachSideItsOwnDefault)
{
    setPlain ("linkTime", 1.0f);
    setPlain ("linkMix", 1.0f);
    auto& e = openEditor();
    // With LINK TIME on, a knob change mirrors delayL to delayR, so both sides start equal at 100
    // ms.
    e.delayLSlider.setValue (100.0, juce::sendNotificationSync);
    e.mixRSlider.setValue (0.9, juce::sendNotificationSync);
    ASSERT_NEAR (plain ("delayR"), 100.0f, 0.01f);
    e.initButton.triggerClick();
    pumpMessagesBriefly (5);

    const auto* delayR = processor->apvts.getParameter ("delayR");
    const auto* delayL = processor->apvts.getParameter ("delayL");
    // INIT writes each side's own default rather than mirroring one onto the other: 437.5 ms left
    // and 661.3 ms right, as the layout table lists.
    EXPECT_EQ (delayL->getValue(), delayL->getDefaultValue());
    EXPECT_EQ (delayR->getValue(), delayR->getDefaultValue());
    EXPECT_NE (plain ("delayL"), plain ("delayR")) << "the two delays have different defaults";
}

TEST_F (MainPageActionsTest, RestoredStateKeepsItsOwnLeftAndRightValues)
{
    // A preset with LINK on but distinct sides (as saved by another version or a host).
    auto source = makeProcessor();
    // A second processor builds a preset with distinct sides under LINK, then serialises it into
    // block.
    source->setParameterPlain ("linkTime", 1.0f);
    source->setParameterPlain ("linkFeedback", 1.0f);
    source->setParameterPlain ("delayL", 250.0f);
    source->setParameterPlain ("delayR", 750.0f);
    source->setParameterPlain ("feedbackL", 0.2f);
    source->setParameterPlain ("feedbackR", 0.6f);
    juce::MemoryBlock block;
    source->getStateInformation (block);

    setPlain ("linkTime", 1.0f);
    setPlain ("linkFeedback", 1.0f);
    auto& e = openEditor();
    // LINK is on both in the preset and in the live processor. Neither the restore nor the
    // onStateReplaced call after it may mirror, so 250/750 and 0.2/0.6 must survive.
    processor->setStateInformation (block.getData(), (int) block.getSize());
    e.presetBrowser.onStateReplaced();

    EXPECT_NEAR (plain ("delayL"), 250.0f, 0.01f);
    EXPECT_NEAR (plain ("delayR"), 750.0f, 0.01f);
    EXPECT_NEAR (plain ("feedbackL"), 0.2f, 1.0e-4f);
    EXPECT_NEAR (plain ("feedbackR"), 0.6f, 1.0e-4f);

    // The user's next change is mirrored again.
    e.feedbackRSlider.setValue (0.5, juce::sendNotificationSync);
    // A knob change after the restore mirrors again: setting feedbackR to 0.5 pulls feedbackL from
    // 0.2 to 0.5.
    EXPECT_NEAR (plain ("feedbackL"), 0.5f, 1.0e-4f);
}

TEST_F (MainPageActionsTest, LinkMirrorsEachPairUnderItsCondition)
{
    // One parameter change and whether its LINK partner should follow, under a given timing mode
    // and page.
    struct Case
    {
        const char* what;
        const char* link;
        bool sync, modulationPage;
        const char* changed;
        const char* partner;
        float value;
        bool mirrored;
    };

    // The table encodes the rules. Delay times mirror only in FREE on the main page, and sync
    // divisions only in SYNC on either page. Feedback, tone and mix mirror whatever the mode or
    // page.
    const Case cases[] {
        { "delay, FREE", "linkTime", false, false, "delayL", "delayR", 321.0f, true },
        { "delay right, FREE", "linkTime", false, false, "delayR", "delayL", 654.0f, true },
        { "delay, FREE, modulation page", "linkTime", false, true, "delayL", "delayR", 321.0f, false },
        { "delay, SYNC", "linkTime", true, false, "delayL", "delayR", 321.0f, false },
        { "division, SYNC", "linkTime", true, false, "syncDivL", "syncDivR", 4.0f, true },
        { "division, SYNC, modulation page", "linkTime", true, true, "syncDivR", "syncDivL", 12.0f, true },
        { "division, FREE", "linkTime", false, false, "syncDivL", "syncDivR", 4.0f, false },
        { "feedback", "linkFeedback", false, true, "feedbackR", "feedbackL", 0.3f, true },
        { "tone", "linkTone", true, false, "toneL", "toneR", -0.7f, true },
        { "mix", "linkMix", false, false, "mixR", "mixL", 0.35f, true },
    };

    for (const auto& c : cases)
    {
        // Each case runs with its link switch on and then off; with the link off nothing mirrors.
        for (const bool linkOn : { true, false })
        {
            SCOPED_TRACE (juce::String (c.what) + (linkOn ? ", LINK on" : ", LINK off"));
            processor = makeProcessor();
            setPlain ("timingMode", c.sync ? 1.0f : 0.0f);
            setPlain (c.link, linkOn ? 1.0f : 0.0f);
            // The partner's value before the change, taken before the editor opens, is what an
            // unmirrored case must keep.
            const auto partnerBefore = plain (c.partner);
            auto& e = openEditor();

            if (c.modulationPage)
                e.showModulationPage();

            // Through the parameter, as undo, a randomiser or automation would move it.
            setPlain (c.changed, c.value);
            // The partner takes the new value only when the case mirrors and LINK is on, e.g.
            // delay in FREE with LINK on gives delayR 321. Otherwise it keeps its earlier value.
            EXPECT_NEAR (plain (c.partner), (c.mirrored && linkOn) ? c.value : partnerBefore, 1.0e-3f);
            editor.reset();
        }
    }
}

TEST_F (MainPageActionsTest, UndoIsMirroredOnlyWhereLinkApplies)
{
    setPlain ("linkTime", 1.0f);
    auto& e = openEditor();
    auto& undo = processor->undoManager;

    // Flushes the linkTime write so it is not part of the transaction opened next.
    processor->apvts.copyState();
    undo.beginNewTransaction();
    setPlain ("delayL", 300.0f);
    processor->apvts.copyState();
    // On the main page in FREE the change is mirrored, so both delays enter the second step at 300
    // ms.
    ASSERT_NEAR (plain ("delayR"), 300.0f, 0.01f);

    // On the modulation page in FREE, undoing delayL leaves delayR as it is.
    undo.beginNewTransaction();
    e.showModulationPage();
    setPlain ("delayL", 900.0f);
    processor->apvts.copyState();
    EXPECT_NEAR (plain ("delayR"), 300.0f, 0.01f);
    // The undo returns delayL from 900 to 300 and must not mirror onto delayR, which never left
    // 300.
    e.undoRedoButton->onClick();
    EXPECT_NEAR (plain ("delayL"), 300.0f, 0.01f);
    EXPECT_NEAR (plain ("delayR"), 300.0f, 0.01f);
}

TEST_F (MainPageActionsTest, BypassAndKillTailPerSideAndLinked)
{
    // The two bypass switches before a right click on one mix knob, and the switches expected
    // after it.
    struct Case
    {
        const char* what;
        bool linkMix;
        float bypassL, bypassR;
        int side;
        float expectedL, expectedR;
    };

    // A right click toggles the clicked side's bypass. With LINK DRY/WET the other side takes the
    // clicked side's new state: left 0, right 1, click left gives left 1 and right 1.
    const Case bypassCases[] {
        { "left on", false, 0, 0, 0, 1, 0 },
        { "left off", false, 1, 0, 0, 0, 0 },
        { "right on", false, 0, 1, 1, 0, 0 },
        { "linked, left follows clicked", true, 0, 1, 0, 1, 1 },
        { "linked, right off both", true, 1, 1, 1, 0, 0 },
    };

    for (const auto& c : bypassCases)
    {
        SCOPED_TRACE (c.what);
        processor = makeProcessor();
        setPlain ("linkMix", c.linkMix ? 1.0f : 0.0f);
        setPlain ("bypassL", c.bypassL);
        setPlain ("bypassR", c.bypassR);
        auto& e = openEditor();
        (c.side == 0 ? e.mixLSlider : e.mixRSlider).onRightClick();
        EXPECT_EQ (plain ("bypassL"), c.expectedL);
        EXPECT_EQ (plain ("bypassR"), c.expectedR);
        editor.reset();
    }

    // Kill tail on the right without LINK: only the right side; the left knob does not
    // release it, the right one does.
    processor = makeProcessor();
    auto& e = openEditor();
    // Kill tail on one side sets that side's killed flag and requests a clear of its tail. Index 1
    // is the right side.
    e.mixRSlider.onRightDoubleClick();
    EXPECT_FALSE (processor->tailKilled[0].load());
    EXPECT_TRUE (processor->tailKilled[1].load());
    EXPECT_TRUE (processor->tailClearRequested[1].load());
    // Only a change to the killed side's own knob releases it.
    setPlain ("mixL", 0.2f);
    EXPECT_TRUE (processor->tailKilled[1].load());
    setPlain ("mixR", 0.2f);
    EXPECT_FALSE (processor->tailKilled[1].load());

    // With LINK DRY/WET both sides die and either knob releases both.
    setPlain ("linkMix", 1.0f);
    // This reuses the same processor, whose right side was just released, so both flags start off.
    e.mixLSlider.onRightDoubleClick();
    EXPECT_TRUE (processor->tailKilled[0].load());
    EXPECT_TRUE (processor->tailKilled[1].load());
    EXPECT_TRUE (processor->tailClearRequested[0].load());
    // One knob change releases both sides and is mirrored, so mixL follows to 0.7.
    setPlain ("mixR", 0.7f);
    EXPECT_FALSE (processor->tailKilled[0].load());
    EXPECT_FALSE (processor->tailKilled[1].load());
    EXPECT_NEAR (plain ("mixL"), 0.7f, 1.0e-4f);
}

TEST_F (MainPageActionsTest, HeaderOpensPanelsAndSwitchesHelp)
{
    auto& e = openEditor();

    EXPECT_FALSE (e.aboutPanel.isVisible());
    e.logoHitArea.onRightClick();
    EXPECT_TRUE (e.aboutPanel.isVisible());
    // The about panel fills the editor and has a higher child index than the browser, which puts
    // it in front.
    EXPECT_EQ (e.aboutPanel.getBounds(), e.getLocalBounds());
    EXPECT_GT (e.getChildren().indexOf (&e.aboutPanel), e.getChildren().indexOf (&e.presetBrowser));
    e.aboutPanel.setVisible (false);

    e.loadPresetButton.triggerClick();
    pumpMessagesBriefly (5);
    EXPECT_TRUE (e.presetBrowser.isVisible());
    // The preset browser also covers the whole editor.
    EXPECT_EQ (e.presetBrowser.getBounds(), e.getLocalBounds());

    // A timing change from the browser's audition keeps the knobs under the browser.
    setPlain ("timingMode", 1.0f);
    // SYNC makes the sync division knobs visible. The refresh after the swap must not bring them
    // in front of the open browser.
    e.presetBrowser.onStateReplaced();
    const auto& children = e.getChildren();
    EXPECT_LT (children.indexOf (&e.syncDivLSlider), children.indexOf (&e.presetBrowser));

    // Each click on HELP toggles help mode.
    e.helpButton.triggerClick();
    pumpMessagesBriefly (5);
    EXPECT_TRUE (e.helpEnabled);
    e.helpButton.triggerClick();
    pumpMessagesBriefly (5);
    EXPECT_FALSE (e.helpEnabled);
}

TEST_F (MainPageActionsTest, DisplayRightClickResetsTheViewAndShowsTheDisplayPage)
{
    auto& e = openEditor();
    e.deepEditPanel.showPage (DelayLabPage::motion);
    e.deepEditPanel.delayDisplay.setDisplayMode (DisplayMode::spectrum);
    // One right click on the display resets the page, the display mode and the zoom index
    // together.
    e.deepEditPanel.delayDisplay.onRightClick();
    EXPECT_EQ (e.deepEditPanel.getCurrentPage(), (int) DelayLabPage::display);
    EXPECT_EQ (e.deepEditPanel.delayDisplay.getDisplayMode(), DisplayMode::literal);
    EXPECT_EQ (e.deepEditPanel.delayDisplay.getZoomIndex(), 4);
}

// A linked change is one undo step holding both sides: UNDO gives each side its own value
// back (the mirroring stays quiet while the step plays), REDO moves both again, and the
// next change is mirrored as before.
TEST_F (MainPageActionsTest, LinkedChangeUndoesAndRedoesAsOneStep)
{
    using Pick = juce::Slider& (*) (TovraniAudioProcessorEditor&);

    // leftValue and rightValue are distinct starting values. dragged is set on the left knob and
    // mirrored, and further is then set on the right knob.
    struct Case
    {
        const char* what;
        bool sync;
        const char* link;
        const char* left;
        const char* right;
        Pick leftKnob, rightKnob;
        float leftValue, rightValue, dragged, further;
    };

    const Case cases[] {
        { "delay", false, "linkTime", "delayL", "delayR",
          [] (TovraniAudioProcessorEditor& e) -> juce::Slider& { return e.delayLSlider; },
          [] (TovraniAudioProcessorEditor& e) -> juce::Slider& { return e.delayRSlider; }, 1164.0f, 1861.4f, 2208.6f, 700.0f },
        { "feedback", false, "linkFeedback", "feedbackL", "feedbackR",
          [] (TovraniAudioProcessorEditor& e) -> juce::Slider& { return e.feedbackLSlider; },
          [] (TovraniAudioProcessorEditor& e) -> juce::Slider& { return e.feedbackRSlider; }, 0.2f, 0.6f, 0.9f, 0.45f },
        { "sync division", true, "linkTime", "syncDivL", "syncDivR",
          [] (TovraniAudioProcessorEditor& e) -> juce::Slider& { return e.syncDivLSlider; },
          [] (TovraniAudioProcessorEditor& e) -> juce::Slider& { return e.syncDivRSlider; }, 3.0f, 9.0f, 12.0f, 6.0f },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        processor = makeProcessor();
        auto& undo = processor->undoManager;
        setPlain ("timingMode", c.sync ? 1.0f : 0.0f);
        setPlain (c.left, c.leftValue);
        setPlain (c.right, c.rightValue);
        setPlain (c.link, 1.0f);
        // Flushing the setup and clearing the history leaves the linked change as the only
        // undoable step.
        processor->apvts.copyState();
        undo.clearUndoHistory();

        auto& e = openEditor();
        // Flushes and checks both sides. Each action is followed by this call, so the undo manager
        // has recorded the action before the next one runs.
        const auto expectSides = [&] (float left, float right, const char* when)
        {
            processor->apvts.copyState(); // what the tree's timer would record
            EXPECT_NEAR (plain (c.left), left, 0.01f) << when;
            EXPECT_NEAR (plain (c.right), right, 0.01f) << when;
        };

        // A synchronous knob change goes through the editor's link path, e.g. delay 2208.6 ms on
        // both sides.
        c.leftKnob (e).setValue (c.dragged, juce::sendNotificationSync);
        expectSides (c.dragged, c.dragged, "after the linked change");

        e.undoRedoButton->onClick();
        // UNDO gives each side its own earlier value, e.g. 1164 and 1861.4 ms, not one side copied
        // onto both.
        expectSides (c.leftValue, c.rightValue, "after UNDO");
        // A new action recorded during UNDO would discard the redo history, so canRedo shows that
        // none was recorded.
        EXPECT_TRUE (undo.canRedo()) << "UNDO recorded no new step";

        e.undoRedoButton->onRightClick();
        expectSides (c.dragged, c.dragged, "after REDO");

        // The right knob's change mirrors to the left, so mirroring works again after undo and
        // redo.
        c.rightKnob (e).setValue (c.further, juce::sendNotificationSync);
        expectSides (c.further, c.further, "after a further change");
        editor.reset();
    }
}
} // namespace
