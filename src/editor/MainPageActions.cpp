// What the header buttons and the main page's knob gestures do: pages, PANIC, undo and
// redo, help mode, the preset browser, INIT, the INPUT / OUTPUT / LIMITER mutes, the
// DRY/WET bypass and tail kill, and LINK mirroring.

#include "editor/PluginEditor.h"

#include "processor/PluginProcessor.h"

namespace
{
// Resets a parameter to its default through the host-notifying path, so the host hears of it like
// a user edit; a null pointer, which getParameter gives for an unknown ID, is skipped.
void setToDefault (juce::RangedAudioParameter* parameter)
{
    if (parameter != nullptr)
        parameter->setValueNotifyingHost (parameter->getDefaultValue());
}

// Captions of the INPUT label; setInputMuted and initialiseAllParameters switch between them so
// the label echoes the mute flag.
const char* const inputCaption = "INPUT";
const char* const inputMutedCaption = "INPUT - MUTED";
} // namespace

// Actions that only show, hide or open things; installed before the attachments exist.
void TovraniAudioProcessorEditor::installActions()
{
    mainPageButton.onClick = [this] { showMainPage(); };
    modulationPageButton.onClick = [this] { showModulationPage(); };

    // The help button keeps its own toggle state, and the click handler reads it after the click
    // has flipped it, so help mode always matches the button.
    helpButton.setClickingTogglesState (true);
    helpButton.onClick = [this] { setHelpMode (helpButton.getToggleState()); };

    loadPresetButton.onClick = [this]
    {
        // The browser covers the whole editor; its bounds are set on every open so a resize made
        // while it was closed is followed.
        presetBrowser.setBounds (getLocalBounds());
        presetBrowser.openForLoad (presetFolder());
    };

    savePresetButton.onClick = [this]
    {
        presetBrowser.setBounds (getLocalBounds());
        presetBrowser.openForSave (presetFolder());
    };
}

// Actions that write parameters; installed once the attachments exist, so that building
// the editor changes nothing.
void TovraniAudioProcessorEditor::installGestureActions()
{
    // A left click passes false and acts on the shown page; a right click passes true for the
    // broader action that handleHeaderDice chooses.
    diceButton->onClick = [this] { randomiseFromHeader (false); };
    diceButton->onRightClick = [this] { randomiseFromHeader (true); };

    undoRedoButton->onClick = [this]
    {
        // A knob change still waiting in the tree becomes its own step before stepping.
        audioProcessor.apvts.copyState();

        // canUndo guards an empty history; then the click only flushes the tree.
        if (audioProcessor.undoManager.canUndo())
            audioProcessor.undoManager.undo();
    };

    undoRedoButton->onRightClick = [this]
    {
        // Same flush as for undo, for the same reason, before stepping forward.
        audioProcessor.apvts.copyState();

        if (audioProcessor.undoManager.canRedo())
            audioProcessor.undoManager.redo();
    };

    initButton.onClick = [this] { initialiseAllParameters(); };

    // INPUT: a right click mutes or unmutes; any later click or value change unmutes.
    const auto setInputMuted = [this] (bool muted)
    {
        // The atomic flag is what the processor reads; the caption only mirrors it and is set
        // without notification, so no label listener fires.
        audioProcessor.inputMuted.store (muted);
        inputLabel.setText (muted ? inputMutedCaption : inputCaption, juce::dontSendNotification);
    };

    // The right click flips the state read back from the processor, not the label's text.
    inputLevelSlider.onRightClick = [this, setInputMuted] { setInputMuted (! audioProcessor.inputMuted.load()); };
    // Only releases a mute and never sets one, and does nothing when not muted, so it can also
    // serve as the value-change handler below.
    inputLevelSlider.onLeftClick = [this, setInputMuted]
    {
        if (audioProcessor.inputMuted.load())
            setInputMuted (false);
    };
    // A double click resets the level to its default and clears the mute in one gesture.
    inputLevelSlider.onLeftDoubleClick = [this, setInputMuted]
    {
        setToDefault (audioProcessor.apvts.getParameter ("inputLevel"));
        setInputMuted (false);
    };
    // A copy of the left-click handler: any value change the slider reports, including the reset
    // just above, releases an input mute.
    inputLevelSlider.onValueChange = inputLevelSlider.onLeftClick;

    // OUTPUT / LIMITER share one place.
    for (auto* knob : { &outputLevelSlider, &limiterThresholdSlider })
    {
        // The right click swaps which knob occupies the shared place; updateOutputControlMode sets
        // visibility and caption, then resized lays out the knob that is now shown.
        knob->onRightClick = [this]
        {
            limiterShown = ! limiterShown;
            updateOutputControlMode();
            resized();
        };
        // A double right click flips the output mute; the caption gains or loses its MUTED suffix.
        knob->onRightDoubleClick = [this]
        {
            audioProcessor.outputMuted.store (! audioProcessor.outputMuted.load());
            updateOutputControlMode();
        };
        knob->onLeftDoubleClick = [this] { resetOutputControl(); };
        // Moving either knob releases an output mute; when nothing is muted, nothing is touched,
        // so ordinary drags cause no relabelling.
        knob->onValueChange = [this]
        {
            if (audioProcessor.outputMuted.load())
            {
                audioProcessor.outputMuted.store (false);
                updateOutputControlMode();
            }
        };
    }

    // DRY/WET: right click bypasses the side's delay, a right double click kills its tail.
    for (int side = 0; side < 2; ++side)
    {
        // Side 0 is the left knob and 1 the right; the index is captured by value and indexes the
        // processor's per-side flag arrays.
        auto& knob = side == 0 ? mixLSlider : mixRSlider;
        knob.onRightClick = [this, side] { toggleDelayBypassGesture (side); };
        knob.onRightDoubleClick = [this, side]
        {
            // Sets both flags of one side; tailKilled is lifted again only when that side's mix
            // knob moves, in installLinkMirroring.
            const auto kill = [this] (int s)
            {
                audioProcessor.tailKilled[s].store (true);
                audioProcessor.tailClearRequested[s].store (true);
            };

            kill (side);

            // With LINK DRY/WET on, the other side (1 - side) is killed as well.
            if (linkMixButton.getToggleState())
                kill (1 - side);
        };
    }

    // A right click on the display returns it to its default view and brings the Delay Lab back to
    // its DISPLAY page.
    deepEditPanel.delayDisplay.onRightClick = [this]
    {
        deepEditPanel.delayDisplay.resetView();
        deepEditPanel.showPage (DelayLabPage::display);
    };

    // Each button is paired with its factor for the left channel (side 0): 0.5 halves, 4.0
    // quadruples; the init-capture copies the structured binding, which a lambda cannot name
    // directly before C++20.
    const std::pair<juce::Button*, double> multiplyButtons[] { { &halveLButton, 0.5 }, { &doubleLButton, 2.0 },
                                                               { &tripleLButton, 3.0 }, { &quadrupleLButton, 4.0 } };
    for (const auto& [button, factor] : multiplyButtons)
    {
        button->onClick = [this, factor = factor] { multiplyDelay (0, factor); };
    }

    // The same four factors for the right channel, side 1.
    const std::pair<juce::Button*, double> multiplyRightButtons[] { { &halveRButton, 0.5 }, { &doubleRButton, 2.0 },
                                                                    { &tripleRButton, 3.0 }, { &quadrupleRButton, 4.0 } };
    for (const auto& [button, factor] : multiplyRightButtons)
    {
        button->onClick = [this, factor = factor] { multiplyDelay (1, factor); };
    }
}

//==============================================================================
void TovraniAudioProcessorEditor::mirrorToPartner (juce::Slider& changed, juce::Slider& partner, bool condition)
{
    // An undo or redo step already holds both sides of a linked change: mirroring while it
    // plays would overwrite the partner's own value and record a new step that wipes the
    // redo list.
    if (condition && ! linkMirroringSuppressed && ! audioProcessor.stateBeingReplaced.load()
        && ! audioProcessor.undoManager.isPerformingUndoRedo())
        partner.setValue (changed.getValue(), juce::sendNotificationSync);
}

// Sets each left/right pair's onValueChange so that with its LINK on, a move on one side is copied
// to the other by mirrorToPartner; the partner's own handler then echoes back the value the
// changed knob already holds.
void TovraniAudioProcessorEditor::installLinkMirroring()
{
    // The delay times link only in FREE and on the main page; in SYNC the division knobs link
    // instead, so one LINK TIME button drives whichever pair is shown.
    const auto delayLinked = [this]
    {
        return linkTimeButton.getToggleState() && ! modulationPageShown && ! timingBoxShowsSync();
    };
    const auto divisionLinked = [this] { return linkTimeButton.getToggleState() && timingBoxShowsSync(); };

    delayLSlider.onValueChange = [this, delayLinked] { mirrorToPartner (delayLSlider, delayRSlider, delayLinked()); };
    delayRSlider.onValueChange = [this, delayLinked] { mirrorToPartner (delayRSlider, delayLSlider, delayLinked()); };
    syncDivLSlider.onValueChange = [this, divisionLinked] { mirrorToPartner (syncDivLSlider, syncDivRSlider, divisionLinked()); };
    syncDivRSlider.onValueChange = [this, divisionLinked] { mirrorToPartner (syncDivRSlider, syncDivLSlider, divisionLinked()); };

    // Feedback and tone each link through their own button; the toggle state is read at change
    // time, so switching LINK takes effect on the next move.
    const std::tuple<juce::Slider*, juce::Slider*, juce::Button*> pairs[] {
        { &feedbackLSlider, &feedbackRSlider, &linkFeedbackButton },
        { &toneLSlider, &toneRSlider, &linkToneButton },
    };

    for (const auto& [left, right, link] : pairs)
    {
        left->onValueChange = [this, left = left, right = right, link = link] { mirrorToPartner (*left, *right, link->getToggleState()); };
        right->onValueChange = [this, left = left, right = right, link = link] { mirrorToPartner (*right, *left, link->getToggleState()); };
    }

    for (int side = 0; side < 2; ++side)
    {
        auto& knob = side == 0 ? mixLSlider : mixRSlider;
        auto& partner = side == 0 ? mixRSlider : mixLSlider;

        // This handler does work for every change, linked or not, because moving a mix always
        // lifts that side's tail kill.
        knob.onValueChange = [this, side, &knob, &partner]
        {
            // A killed tail lasts until that side's mix moves (either side's with LINK).
            audioProcessor.tailKilled[side].store (false);

            if (linkMixButton.getToggleState())
            {
                audioProcessor.tailKilled[1 - side].store (false);
                // Passes true because the LINK test has just been made above.
                mirrorToPartner (knob, partner, true);
            }
        };
    }
}

//==============================================================================
void TovraniAudioProcessorEditor::updateOutputControlMode()
{
    // On the main page exactly one of the two knobs is visible, chosen by limiterShown; on the
    // modulation page both are hidden.
    outputLevelSlider.setVisible (! modulationPageShown && ! limiterShown);
    limiterThresholdSlider.setVisible (! modulationPageShown && limiterShown);

    // Example: limiter shown with output muted gives the caption "LIMITER - MUTED".
    juce::String caption (limiterShown ? "LIMITER" : "OUTPUT");

    if (audioProcessor.outputMuted.load())
        caption << " - MUTED";

    outputLabel.setText (caption, juce::dontSendNotification);
}

// Double-left on either shared knob: both parameters return to their defaults, the mute clears and
// the place shows OUTPUT again.
void TovraniAudioProcessorEditor::resetOutputControl()
{
    setToDefault (audioProcessor.apvts.getParameter ("outputLevel"));
    setToDefault (audioProcessor.apvts.getParameter ("limiterThreshold"));
    audioProcessor.outputMuted.store (false);
    limiterShown = false;
    updateOutputControlMode();
}

void TovraniAudioProcessorEditor::toggleDelayBypassGesture (int side)
{
    auto* own = audioProcessor.apvts.getParameter (side == 0 ? "bypassL" : "bypassR");
    auto* other = audioProcessor.apvts.getParameter (side == 0 ? "bypassR" : "bypassL");

    // bypassNow is true when the side is not yet bypassed (real value at most 0.5) or its
    // parameter is missing; for example, a right side already at 1.0 gives false and writes 0.0.
    const bool bypassNow = own == nullptr || own->convertFrom0to1 (own->getValue()) <= 0.5f;
    const float newValue = bypassNow ? 1.0f : 0.0f;

    // Values pass through convertTo0to1 because setValueNotifyingHost takes the normalised range.
    if (own != nullptr)
        own->setValueNotifyingHost (own->convertTo0to1 (newValue));

    // With LINK DRY/WET both sides follow the clicked one, even when they differed.
    if (linkMixButton.getToggleState() && other != nullptr)
        other->setValueNotifyingHost (other->convertTo0to1 (newValue));
}

// Returns every ranged parameter to its default as one undoable INIT step, each wrapped in
// begin/end gesture for the host, then resets by hand the state held in processor flags and editor
// fields: mutes, captions, display and timing layout.
void TovraniAudioProcessorEditor::initialiseAllParameters()
{
    auto& undo = audioProcessor.undoManager;

    // Whatever an earlier gesture left in the tree is its own step, not part of INIT.
    audioProcessor.apvts.copyState();
    // The transaction starts after the flush, so earlier edits close out and INIT's writes form a
    // step of their own.
    undo.beginNewTransaction ("Init Tovrani");

    {
        // Mirroring stays off while defaults are written, so each side of a linked pair takes its
        // own default instead of copying its partner's.
        const juce::ScopedValueSetter<bool> noMirroring (linkMirroringSuppressed, true);

        for (auto* p : audioProcessor.getParameters())
        {
            // The cast keeps only ranged parameters; any other kind is left as it is.
            if (auto* parameter = dynamic_cast<juce::RangedAudioParameter*> (p))
            {
                parameter->beginChangeGesture();
                parameter->setValueNotifyingHost (parameter->getDefaultValue());
                parameter->endChangeGesture();
            }
        }

        // The values reach the undo history now, inside the INIT transaction.
        audioProcessor.apvts.copyState();
    }

    audioProcessor.inputMuted.store (false);
    audioProcessor.outputMuted.store (false);
    // Raised alongside the mute resets as part of INIT; the processor picks up the request.
    audioProcessor.delayClearRequested.store (true);

    limiterShown = false;
    updateOutputControlMode();
    inputLabel.setText (inputCaption, juce::dontSendNotification);

    deepEditPanel.delayDisplay.resetView();
    deepEditPanel.showPage (DelayLabPage::display);
    // The timing mode may have returned to its default, so the layout and the panels'
    // context-dependent controls are refreshed last, once the values are in place.
    updateTimingContext();
    deepEditPanel.refreshContextVisibility();
}

void TovraniAudioProcessorEditor::refreshAfterStateReplaced()
{
    // Called by the preset browser after it replaces the state; mirroring is off while the timing
    // layout and panels refresh, so no knob moved during this refresh is copied onto its partner.
    const juce::ScopedValueSetter<bool> noMirroring (linkMirroringSuppressed, true);
    updateTimingContext();
    deepEditPanel.refreshContextVisibility();
    modulationPanel.refreshContextVisibility();
    repaint();
}

void TovraniAudioProcessorEditor::openAboutPanel()
{
    // The About panel is sized to the whole editor and raised with focus before its content is
    // filled in.
    aboutPanel.setBounds (getLocalBounds());
    aboutPanel.setVisible (true);
    aboutPanel.toFront (true);
    aboutPanel.updateContent();
    aboutPanel.repaint();
}

void TovraniAudioProcessorEditor::setHelpMode (bool enabled)
{
    helpEnabled = enabled;
    // Help mode shows tips after 80 ms instead of 550 ms; applyTooltips then fills or clears the
    // header and main-page tips, and each panel handles its own.
    tooltipWindow.setMillisecondsBeforeTipAppears (helpEnabled ? 80 : 550);
    applyTooltips();
    deepEditPanel.setHelpEnabled (helpEnabled);
    modulationPanel.setHelpEnabled (helpEnabled);
    presetBrowser.setHelpEnabled (helpEnabled);
    aboutPanel.setHelpEnabled (helpEnabled);
}
