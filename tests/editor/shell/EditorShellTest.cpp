// The editor as a whole: what a fresh editor shows, page switching, the bindings of the
// main-page controls, and that opening and closing it changes nothing.

#include "EditorFixture.h"

namespace
{
class EditorShellTest : public EditorFixture
{
};

TEST_F (EditorShellTest, FreshEditorShowsTheMainPageOfTheTimingMode)
{
    // Runs the same checks with timingMode at 0 (free) and then at 1 (sync). The parameter is set
    // before the editor opens, so its first layout already sees the mode.
    for (const bool sync : { false, true })
    {
        SCOPED_TRACE (sync ? "SYNC" : "FREE");
        setPlain ("timingMode", sync ? 1.0f : 0.0f);
        auto& e = openEditor();

        EXPECT_TRUE (e.mainPageButton.getToggleState());
        EXPECT_FALSE (e.modulationPageButton.getToggleState());
        EXPECT_TRUE (e.deepEditPanel.isVisible());
        EXPECT_FALSE (e.modulationPanel.isVisible());
        EXPECT_FALSE (e.presetBrowser.isVisible());
        EXPECT_FALSE (e.aboutPanel.isVisible());
        EXPECT_TRUE (e.outputLevelSlider.isVisible());
        EXPECT_FALSE (e.limiterThresholdSlider.isVisible());

        // In free mode the millisecond knobs and their NOTE readouts show and the division knobs
        // hide. Sync mode is the reverse, so each visibility equals the negation of sync.
        for (auto* c : std::initializer_list<juce::Component*> { &e.delayLSlider, &e.delayRSlider, &e.noteLabelL, &e.noteLabelR })
            EXPECT_EQ (c->isVisible(), ! sync);

        EXPECT_EQ (e.syncDivLSlider.isVisible(), sync);
        EXPECT_EQ (e.syncDivRSlider.isVisible(), sync);
    }
}

TEST_F (EditorShellTest, MainModulationMainRestoresTheControlsOfTheMoment)
{
    auto& e = openEditor();
    // Picks the limiter for the output area before leaving the page. Returning to the main page
    // must then restore that choice, not the fresh default with the output level slider.
    e.limiterShown = true;
    e.updateOutputControlMode();
    // Sync mode is set while on the main page, so after the return the division knob, not the
    // millisecond knob, must show.
    setPlain ("timingMode", 1.0f);

    e.modulationPageButton.triggerClick();
    pumpMessagesBriefly();
    EXPECT_TRUE (e.modulationPageShown);
    EXPECT_TRUE (e.modulationPanel.isVisible());
    EXPECT_FALSE (e.deepEditPanel.isVisible());

    // On the modulation page the main-page controls hide, including both output controls whichever
    // is chosen.
    for (auto* c : std::initializer_list<juce::Component*> { &e.panicButton, &e.timingModeBox, &e.delayLSlider, &e.syncDivRSlider,
                                                             &e.mixRSlider, &e.linkToneButton, &e.quadrupleRButton, &e.inputLabel,
                                                             &e.outputLevelSlider, &e.limiterThresholdSlider })
        EXPECT_FALSE (c->isVisible());

    // The header strip stays visible. diceButton and undoRedoButton are held through pointers,
    // hence get().
    for (auto* c : std::initializer_list<juce::Component*> { &e.logoHitArea, &e.mainPageButton, &e.modulationPageButton, &e.helpButton,
                                                             e.diceButton.get(), e.undoRedoButton.get(), &e.loadPresetButton,
                                                             &e.savePresetButton, &e.initButton })
        EXPECT_TRUE (c->isVisible());

    e.mainPageButton.triggerClick();
    pumpMessagesBriefly();
    EXPECT_FALSE (e.modulationPageShown);
    EXPECT_TRUE (e.syncDivLSlider.isVisible());
    EXPECT_FALSE (e.delayLSlider.isVisible());
    EXPECT_FALSE (e.noteLabelL.isVisible());
    EXPECT_TRUE (e.limiterThresholdSlider.isVisible());
    EXPECT_FALSE (e.outputLevelSlider.isVisible());
    EXPECT_TRUE (e.panicButton.isVisible());
}

TEST_F (EditorShellTest, ButtonsToggleOrNotAsTheirRoleSays)
{
    auto& e = openEditor();

    e.panicButton.triggerClick();
    pumpMessagesBriefly();
    // The panic button is momentary: after a click it is not toggled, and the only effect checked
    // is the processor's panicRequested flag.
    EXPECT_FALSE (e.panicButton.getToggleState());
    EXPECT_TRUE (processor->panicRequested.load());

    // These buttons latch, so one click from the fresh state turns each on. The button text in the
    // failure message names the one that did not.
    for (auto* b : { &e.helpButton, &e.linkTimeButton, &e.bucketBrigadeButton, &e.freezeButton, &e.pingPongButton })
    {
        b->triggerClick();
        pumpMessagesBriefly();
        EXPECT_TRUE (b->getToggleState()) << b->getButtonText();
    }

    EXPECT_EQ (plain ("linkTime"), 1.0f);
    EXPECT_EQ (plain ("freeze"), 1.0f);
}

// One row per main-page parameter: its ID, a function picking its control from an editor, and two
// plain values. The first is pushed through the control and the second through the parameter.
struct Binding
{
    const char* id;
    juce::Component* (*control) (TovraniAudioProcessorEditor&);
    float first, second;
};

// A captureless lambda, so it converts to the plain function pointer that Binding::control holds.
#define CONTROL(member) [] (TovraniAudioProcessorEditor& e) -> juce::Component* { return &e.member; }

const Binding bindings[] {
    { "delayL", CONTROL (delayLSlider), 250.0f, 1200.0f },
    { "delayR", CONTROL (delayRSlider), 80.0f, 3000.0f },
    { "syncDivL", CONTROL (syncDivLSlider), 3.0f, 11.0f },
    { "syncDivR", CONTROL (syncDivRSlider), 14.0f, 2.0f },
    { "feedbackL", CONTROL (feedbackLSlider), 0.2f, 0.8f },
    { "feedbackR", CONTROL (feedbackRSlider), 0.7f, 0.1f },
    { "toneL", CONTROL (toneLSlider), -0.5f, 0.4f },
    { "toneR", CONTROL (toneRSlider), 0.6f, -0.3f },
    { "mixL", CONTROL (mixLSlider), 0.25f, 0.9f },
    { "mixR", CONTROL (mixRSlider), 0.75f, 0.1f },
    { "inputLevel", CONTROL (inputLevelSlider), -6.0f, 3.0f },
    { "outputLevel", CONTROL (outputLevelSlider), -12.0f, 6.0f },
    { "limiterThreshold", CONTROL (limiterThresholdSlider), -6.0f, -1.0f },
    { "timingMode", CONTROL (timingModeBox), 1.0f, 0.0f },
    { "linkTime", CONTROL (linkTimeButton), 1.0f, 0.0f },
    { "linkFeedback", CONTROL (linkFeedbackButton), 1.0f, 0.0f },
    { "linkTone", CONTROL (linkToneButton), 1.0f, 0.0f },
    { "linkMix", CONTROL (linkMixButton), 1.0f, 0.0f },
    { "bucketBrigade", CONTROL (bucketBrigadeButton), 1.0f, 0.0f },
    { "freeze", CONTROL (freezeButton), 1.0f, 0.0f },
    { "pingPong", CONTROL (pingPongButton), 1.0f, 0.0f },
};

#undef CONTROL

// Reads a control in the units moveControl writes: slider value, zero-based combo index, or toggle
// as 1 or 0. Anything else must be a Button, or the reference dynamic_cast throws std::bad_cast.
double controlValue (juce::Component& c)
{
    if (auto* slider = dynamic_cast<juce::Slider*> (&c))
        return slider->getValue();
    if (auto* box = dynamic_cast<juce::ComboBox*> (&c))
        return box->getSelectedItemIndex();
    return dynamic_cast<juce::Button&> (c).getToggleState() ? 1.0 : 0.0;
}

// Sends notifications synchronously so the parameter changes before the caller reads it. Toggles
// count any value above 0.5 as on.
void moveControl (juce::Component& c, float value)
{
    if (auto* slider = dynamic_cast<juce::Slider*> (&c))
        slider->setValue (value, juce::sendNotificationSync);
    else if (auto* box = dynamic_cast<juce::ComboBox*> (&c))
        box->setSelectedItemIndex ((int) value, juce::sendNotificationSync);
    else
        dynamic_cast<juce::Button&> (c).setToggleState (value > 0.5f, juce::sendNotificationSync);
}

TEST_F (EditorShellTest, EveryMainPageControlFollowsAndMovesItsParameter)
{
    auto& e = openEditor();

    for (const auto& b : bindings)
    {
        SCOPED_TRACE (b.id);
        auto& control = *b.control (e);

        // Control to parameter: moving delayLSlider to 250 must leave plain ("delayL") at 250
        // within 0.001.
        moveControl (control, b.first);
        EXPECT_NEAR (plain (b.id), b.first, 1.0e-3f);

        // Parameter to control: setting syncDivR to 2 must move its knob to 2, with no message
        // pump in between.
        setPlain (b.id, b.second);
        EXPECT_NEAR (controlValue (control), b.second, 1.0e-3);
    }
}

TEST_F (EditorShellTest, OpeningAndClosingChangesNoParameterAndAddsNoUndoStep)
{
    // Non-default values are set, so any parameter write made while opening or closing shows as a
    // difference below.
    setPlain ("delayL", 123.4f);
    setPlain ("delayR", 987.6f);
    setPlain ("syncDivL", 8.0f);
    setPlain ("linkTime", 1.0f);
    setPlain ("linkMix", 1.0f);
    setPlain ("mixL", 0.3f);
    processor->apvts.copyState();
    // With the history cleared, any undo step seen at the end came from the twenty opens and
    // closes.
    processor->undoManager.clearUndoHistory();

    std::vector<float> before;
    // Snapshots the normalised value of every parameter in host order; the later comparison is
    // exact, not within a tolerance.
    for (auto* p : processor->getParameters())
        before.push_back (p->getValue());

    for (int i = 0; i < 20; ++i)
    {
        // Sizes grow from 1300x960 to 1680x1150, so each of construction, layout and teardown runs
        // at twenty sizes.
        openEditor (1300 + 20 * i, 960 + 10 * i);
        pumpMessagesBriefly();
        editor.reset();
    }

    processor->apvts.copyState();
    const auto parameters = processor->getParameters();
    for (size_t i = 0; i < before.size(); ++i)
        EXPECT_EQ (parameters[(int) i]->getValue(), before[i]) << parameters[(int) i]->getName (64);

    EXPECT_FALSE (processor->undoManager.canUndo());
}

TEST_F (EditorShellTest, KnobTextsShowMillisecondsAndDivisionsAfterTheAttachments)
{
    setPlain ("delayL", 437.5f);
    setPlain ("syncDivR", 8.0f);
    // The values are set before the editor opens, so the texts checked are the ones formatted once
    // the attachments are in place.
    auto& e = openEditor();

    EXPECT_EQ (e.delayLSlider.getTextFromValue (e.delayLSlider.getValue()), "437.5 ms");
    EXPECT_EQ (e.syncDivRSlider.getTextFromValue (e.syncDivRSlider.getValue()), "1/8D");
    // Only the unit suffix of the input level text is checked, not its number.
    EXPECT_EQ (e.inputLevelSlider.getTextFromValue (0.0).getLastCharacters (3), " dB");
}
} // namespace
