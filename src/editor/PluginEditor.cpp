/*
 * Builds the plugin editor: it styles and adds the header buttons, main-page knobs and labels,
 * binds them to the processor's parameter tree through attachments, and only then installs the
 * parameter-writing gestures and link mirroring, so construction writes nothing. Switching between
 * the main and modulation pages flips the visibility of a fixed control list and lays the editor
 * out again. The timing box's FREE/SYNC mode decides whether the delay-time knobs with their note
 * labels or the sync-division knobs are shown; updateTimingContext compares two cached mode
 * values, the one the layout used and the one last shown, and hands over to resized when the
 * layout is stale. A 50 ms timer starts at the end of construction, and the destructor stops it
 * before saving the size and detaching the look-and-feel.
 */
#include "editor/PluginEditor.h"
#include "editor/DiceActions.h"

#include "editor/LabelStyle.h"
#include "processor/PluginProcessor.h"

#include <BinaryData.h>

namespace
{
// The shared knob look: rotary drag, an editable 72 x 20 text box below, and an empty suffix that
// clears any suffix the slider had.
void useKnobStyle (juce::Slider& slider)
{
    slider.setSliderStyle (juce::Slider::RotaryHorizontalVerticalDrag);
    slider.setTextBoxStyle (juce::Slider::TextBoxBelow, false, 72, 20);
    slider.setTextValueSuffix ({});
}

// Level knobs are ordinary knobs with a dB suffix on their value text.
void useLevelStyle (juce::Slider& slider)
{
    useKnobStyle (slider);
    slider.setTextValueSuffix (" dB");
}
} // namespace

// Order matters here: look-and-feel and display-only actions first, then styling, then
// attachments, then the text functions again, then gestures and mirroring, then tooltips, size and
// page; constructionComplete is set only after all of this.
TovraniAudioProcessorEditor::TovraniAudioProcessorEditor (TovraniAudioProcessor& p)
    : juce::AudioProcessorEditor (p),
      audioProcessor (p),
      deepEditPanel (p, editorLookAndFeel),
      modulationPanel (p, editorLookAndFeel),
      presetBrowser (p),
      aboutPanel (editorLookAndFeel)
{
    setLookAndFeel (&editorLookAndFeel);
    setOpaque (true); // the background covers every pixel
    setResizable (true, true);
    setResizeLimits (minimumWidth, minimumHeight, maximumWidth, maximumHeight);

    // ImageCache keeps the decoded images, so an editor opened again reuses them.
    logoImage = juce::ImageCache::getFromMemory (BinaryData::TovraniLogo_png, BinaryData::TovraniLogo_pngSize);
    chevronImage = juce::ImageCache::getFromMemory (BinaryData::TovraniChevron_png, BinaryData::TovraniChevron_pngSize);

    addAndMakeVisible (logoHitArea);
    logoHitArea.onRightClick = [this] { openAboutPanel(); };

    for (auto* button : { &mainPageButton, &modulationPageButton, &helpButton, &loadPresetButton, &savePresetButton,
                          &initButton, &linkTimeButton, &linkFeedbackButton, &linkToneButton, &linkMixButton,
                          &bucketBrigadeButton, &freezeButton, &pingPongButton, &panicButton,
                          &halveLButton, &doubleLButton, &tripleLButton, &quadrupleLButton,
                          &halveRButton, &doubleRButton, &tripleRButton, &quadrupleRButton })
    {
        button->setLookAndFeel (&editorLookAndFeel);
        addAndMakeVisible (*button);
    }

    // Marker properties set by key name; a misspelt key silently drops the marker.
    helpButton.getProperties().set ("caldHelpButton", true);
    panicButton.getProperties().set ("caldPanic", true);
    // PANIC is momentary: it never stays lit, and a click only raises the processor's atomic
    // request flag.
    panicButton.setClickingTogglesState (false);
    panicButton.onClick = [this] { audioProcessor.panicRequested.store (true); };

    // The editor also receives the mouse events of all its nested children.
    addMouseListener (this, true);

    // Both action buttons are drawn from embedded SVG data; undo/redo also gets an alternate icon.
    diceButton = std::make_unique<DiceButton> (BinaryData::dice_svg, BinaryData::dice_svgSize);
    undoRedoButton = std::make_unique<SvgActionButton> ("UndoRedo", BinaryData::undo_left_svg,
                                                        BinaryData::undo_left_svgSize);
    undoRedoButton->setAlternateIcon (BinaryData::undo_right_svg, BinaryData::undo_right_svgSize);
    addAndMakeVisible (*diceButton);
    addAndMakeVisible (*undoRedoButton);

    // These actions only show, hide or open things, so they can go in before any attachment
    // exists.
    installActions();

    // Item IDs 1 and 2 in this order; timingBoxShowsSync reads the index, so index 0 is FREE and 1
    // is SYNC.
    timingModeBox.addItem ("FREE", 1);
    timingModeBox.addItem ("SYNC", 2);
    timingModeBox.setLookAndFeel (&editorLookAndFeel);
    addAndMakeVisible (timingModeBox);
    // Installed before the attachment exists on purpose: it only lays the page out and
    // never writes a parameter. updateTimingContext lays the page out for a new mode
    // itself, so a further resized here would only repeat that layout.
    timingModeBox.onChange = [this] { updateTimingContext(); };

    for (auto* slider : { &delayLSlider, &delayRSlider, &feedbackLSlider, &feedbackRSlider,
                          &toneLSlider, &toneRSlider, &mixLSlider, &mixRSlider })
    {
        useKnobStyle (*slider);
        slider->setLookAndFeel (&editorLookAndFeel);
        addAndMakeVisible (*slider);
    }

    // The text functions set here are overwritten when the attachments are made below, and are set
    // once more after them.
    configureDelaySlider (delayLSlider);
    configureDelaySlider (delayRSlider);
    delayLSlider.parsesTimeText = true;
    delayRSlider.parsesTimeText = true;

    for (auto* slider : { &syncDivLSlider, &syncDivRSlider })
    {
        configureSyncDivisionSlider (*slider);
        addAndMakeVisible (*slider);
    }

    // Marks the right-channel controls by property; the explicit element type lets pointers to the
    // different slider classes share one list.
    for (auto* slider : std::initializer_list<juce::Component*> { &delayRSlider, &syncDivRSlider, &feedbackRSlider,
                                                                  &toneRSlider, &mixRSlider })
        slider->getProperties().set ("caldInvertChannelColours", true);

    for (auto* label : { &noteLabelL, &noteLabelR })
    {
        configureLabel (*label, 15.5f);
        addAndMakeVisible (*label);
    }

    for (auto* slider : { &inputLevelSlider, &outputLevelSlider, &limiterThresholdSlider })
    {
        useLevelStyle (*slider);
        slider->setLookAndFeel (&editorLookAndFeel);

        // Input and output return to 0.0 (0 dB with their suffix) on a double click; the limiter
        // does not get this.
        if (slider != &limiterThresholdSlider)
            slider->setDoubleClickReturnValue (true, 0.0);

        addAndMakeVisible (*slider);
    }

    configureLabel (inputLabel, 14.5f);
    configureLabel (outputLabel, 14.5f);
    inputLabel.setText ("INPUT", juce::dontSendNotification);
    outputLabel.setText ("OUTPUT", juce::dontSendNotification);
    addAndMakeVisible (inputLabel);
    addAndMakeVisible (outputLabel);

    // The limiter starts hidden; updateOutputControlMode later decides which of the two knobs
    // fills the shared place.
    limiterThresholdSlider.setVisible (false);

    addAndMakeVisible (deepEditPanel);
    // The modulation panel, the browser and the About panel are added hidden; the deep edit panel
    // starts visible.
    addChildComponent (modulationPanel);
    // The modulation page stands on the editor's background: it caches the two as one
    // opaque picture, so the editor need not paint beneath it.
    modulationPanel.backdrop = [this] (float scale)
    {
        // Hands the panel the background picture at the given scale, the panel's position in those
        // scaled pixels, and backgroundGeneration so it can tell when the picture changed; for
        // example, a panel at (0, 60) with scale 2 gets origin (0, 120).
        const auto& picture = backgroundPicture (scale);
        const auto origin = (modulationPanel.getPosition().toFloat() * scale).roundToInt();
        return ModulationPanel::Backdrop { &picture, origin, backgroundGeneration };
    };
    modulationPanel.setOpaque (true);
    addChildComponent (presetBrowser);
    addChildComponent (aboutPanel);

    presetBrowser.onStateReplaced = [this] { refreshAfterStateReplaced(); };

    auto& apvts = audioProcessor.apvts;
    // Attachments push the current parameter values into the controls as they are made; no gesture
    // or mirroring handler exists yet, so nothing is written back.
    timingModeAttachment = std::make_unique<ComboBoxAttachment> (apvts, "timingMode", timingModeBox);
    delayLAttachment = std::make_unique<SliderAttachment> (apvts, "delayL", delayLSlider);
    delayRAttachment = std::make_unique<SliderAttachment> (apvts, "delayR", delayRSlider);
    syncDivLAttachment = std::make_unique<SliderAttachment> (apvts, "syncDivL", syncDivLSlider);
    syncDivRAttachment = std::make_unique<SliderAttachment> (apvts, "syncDivR", syncDivRSlider);
    feedbackLAttachment = std::make_unique<SliderAttachment> (apvts, "feedbackL", feedbackLSlider);
    feedbackRAttachment = std::make_unique<SliderAttachment> (apvts, "feedbackR", feedbackRSlider);
    toneLAttachment = std::make_unique<SliderAttachment> (apvts, "toneL", toneLSlider);
    toneRAttachment = std::make_unique<SliderAttachment> (apvts, "toneR", toneRSlider);
    mixLAttachment = std::make_unique<SliderAttachment> (apvts, "mixL", mixLSlider);
    mixRAttachment = std::make_unique<SliderAttachment> (apvts, "mixR", mixRSlider);
    inputLevelAttachment = std::make_unique<SliderAttachment> (apvts, "inputLevel", inputLevelSlider);
    outputLevelAttachment = std::make_unique<SliderAttachment> (apvts, "outputLevel", outputLevelSlider);
    limiterThresholdAttachment = std::make_unique<SliderAttachment> (apvts, "limiterThreshold", limiterThresholdSlider);

    // These buttons toggle on click, and that toggle is the change ButtonAttachment passes on to
    // its parameter.
    for (auto* button : { &linkTimeButton, &linkFeedbackButton, &linkToneButton, &linkMixButton,
                          &bucketBrigadeButton, &freezeButton, &pingPongButton })
        button->setClickingTogglesState (true);

    linkTimeAttachment = std::make_unique<ButtonAttachment> (apvts, "linkTime", linkTimeButton);
    linkFeedbackAttachment = std::make_unique<ButtonAttachment> (apvts, "linkFeedback", linkFeedbackButton);
    linkToneAttachment = std::make_unique<ButtonAttachment> (apvts, "linkTone", linkToneButton);
    linkMixAttachment = std::make_unique<ButtonAttachment> (apvts, "linkMix", linkMixButton);
    bucketBrigadeAttachment = std::make_unique<ButtonAttachment> (apvts, "bucketBrigade", bucketBrigadeButton);
    freezeAttachment = std::make_unique<ButtonAttachment> (apvts, "freeze", freezeButton);
    pingPongAttachment = std::make_unique<ButtonAttachment> (apvts, "pingPong", pingPongButton);

    // The attachments replaced the knobs' text functions with the parameters' own: put
    // the millisecond and division texts back.
    configureDelaySlider (delayLSlider);
    configureDelaySlider (delayRSlider);
    configureSyncDivisionSlider (syncDivLSlider);
    configureSyncDivisionSlider (syncDivRSlider);

    // Installed after the attachments, so none of the values the attachments pushed in triggered
    // these handlers.
    installGestureActions();
    installLinkMirroring();

    // Help mode starts off: every tip except the help button's is cleared, and each panel is told
    // the same.
    applyTooltips();
    deepEditPanel.setHelpEnabled (false);
    modulationPanel.setHelpEnabled (false);
    presetBrowser.setHelpEnabled (false);
    aboutPanel.setHelpEnabled (false);

    // Restores the saved window size; the page is laid out after it.
    restoreEditorSize();

    updateTimingContext();
    showMainPage();

    // constructionComplete turns true only after the whole setup; the timer then ticks every 50
    // ms.
    constructionComplete = true;
    startTimer (50);
}

TovraniAudioProcessorEditor::~TovraniAudioProcessorEditor()
{
    // The timer stops first so no tick runs during teardown; the size is saved and the settings
    // file flushed before the look-and-feel is detached.
    stopTimer();
    persistEditorSize();
    flushSettingsFile (true);

    // Every component given editorLookAndFeel is reset to null, so none keeps a pointer to the
    // look-and-feel member once it is destroyed.
    for (auto* component : lookAndFeelUsers())
        component->setLookAndFeel (nullptr);

    setLookAndFeel (nullptr);
}

// Must list every component given editorLookAndFeel; one left out would still point at it after
// the editor is destroyed.
std::vector<juce::Component*> TovraniAudioProcessorEditor::lookAndFeelUsers()
{
    return { &timingModeBox, &delayLSlider, &delayRSlider, &feedbackLSlider, &feedbackRSlider,
             &toneLSlider, &toneRSlider, &mixLSlider, &mixRSlider, &syncDivLSlider, &syncDivRSlider,
             &inputLevelSlider, &outputLevelSlider, &limiterThresholdSlider,
             &mainPageButton, &modulationPageButton, &helpButton, &loadPresetButton, &savePresetButton, &initButton,
             &linkTimeButton, &linkFeedbackButton, &linkToneButton, &linkMixButton,
             &bucketBrigadeButton, &freezeButton, &pingPongButton, &panicButton,
             &halveLButton, &doubleLButton, &tripleLButton, &quadrupleLButton,
             &halveRButton, &doubleRButton, &tripleRButton, &quadrupleRButton };
}

//==============================================================================
// The main-page controls in the order they are shown; the modulation page hides them.
namespace
{
template <typename Editor>
std::vector<juce::Component*> mainPageControls (Editor& e)
{
    // The output and limiter knobs are absent because updateOutputControlMode decides their
    // visibility.
    return { &e.panicButton, &e.timingModeBox,
             &e.delayLSlider, &e.delayRSlider, &e.feedbackLSlider, &e.feedbackRSlider,
             &e.toneLSlider, &e.toneRSlider, &e.mixLSlider, &e.mixRSlider,
             &e.syncDivLSlider, &e.syncDivRSlider, &e.noteLabelL, &e.noteLabelR,
             &e.linkTimeButton, &e.linkFeedbackButton, &e.linkToneButton, &e.linkMixButton,
             &e.bucketBrigadeButton, &e.freezeButton, &e.pingPongButton,
             &e.halveLButton, &e.doubleLButton, &e.tripleLButton, &e.quadrupleLButton,
             &e.halveRButton, &e.doubleRButton, &e.tripleRButton, &e.quadrupleRButton,
             &e.inputLevelSlider, &e.inputLabel, &e.outputLabel };
}
} // namespace

void TovraniAudioProcessorEditor::showMainPage()
{
    // Both page buttons are set without notification, so their onClick actions do not run again.
    modulationPageShown = false;
    mainPageButton.setToggleState (true, juce::dontSendNotification);
    modulationPageButton.setToggleState (false, juce::dontSendNotification);
    modulationPanel.setVisible (false);
    deepEditPanel.setVisible (true);

    // Every main-page control is made visible, both timing pairs included; resetting
    // shownTimingContext to -1 forces updateTimingContext to hide the unused pair again.
    for (auto* c : mainPageControls (*this))
        c->setVisible (true);

    updateOutputControlMode();
    shownTimingContext = -1;
    updateTimingContext();
    resized();
    repaint();
}

void TovraniAudioProcessorEditor::showModulationPage()
{
    // Hides the deep edit panel and every main-page control, plus both output knobs, which the
    // list leaves out.
    modulationPageShown = true;
    mainPageButton.setToggleState (false, juce::dontSendNotification);
    modulationPageButton.setToggleState (true, juce::dontSendNotification);
    deepEditPanel.setVisible (false);
    modulationPanel.setVisible (true);

    for (auto* c : mainPageControls (*this))
        c->setVisible (false);

    outputLevelSlider.setVisible (false);
    limiterThresholdSlider.setVisible (false);
    resized();
    repaint();
}

bool TovraniAudioProcessorEditor::timingBoxShowsSync() const
{
    // Index 0 is FREE and any later item is SYNC; an empty selection (-1) also reads as FREE.
    return timingModeBox.getSelectedItemIndex() > 0;
}

// Gives the knob that sets a side's delay length right now: a division knob in SYNC, a millisecond
// knob in FREE; the static_cast gives both branches of the conditional the same type.
juce::Slider& TovraniAudioProcessorEditor::timingKnob (int side)
{
    if (timingBoxShowsSync())
        return side == 0 ? syncDivLSlider : syncDivRSlider;

    return side == 0 ? static_cast<juce::Slider&> (delayLSlider) : delayRSlider;
}

bool TovraniAudioProcessorEditor::timingModeIsSync() const
{
    // The parameter's own value, not the tree's raw copy: the timing box's attachment is
    // told of a change before the tree is, so from the box's action (INIT, undo, presets,
    // a restore) the raw copy can still hold the old mode. A missing parameter is FREE.
    const auto* mode = audioProcessor.apvts.getParameter ("timingMode");
    // Example: a real value of 1 (SYNC) passes the 0.5 test and 0 (FREE) fails it.
    return mode != nullptr && mode->convertFrom0to1 (mode->getValue()) >= 0.5f;
}

void TovraniAudioProcessorEditor::updateTimingContext()
{
    // On the modulation page the timing controls stay hidden; showMainPage calls this again on
    // return.
    if (modulationPageShown)
        return;

    const int sync = timingModeIsSync() ? 1 : 0;

    // Whichever way the mode changed, the rows move to where a fresh layout puts them;
    // the layout comes back here with the new mode.
    if (laidOutTimingContext != sync)
    {
        // laidOutTimingContext is set by the layout; returning here keeps a pair from being shown
        // in places laid out for the other mode.
        resized();
        return;
    }

    // This mode is already shown; showMainPage sets -1 to force the rest.
    if (shownTimingContext == sync)
        return;

    shownTimingContext = sync;
    const bool free = sync == 0;

    for (auto* c : std::initializer_list<juce::Component*> { &delayLSlider, &delayRSlider, &noteLabelL, &noteLabelR })
        c->setVisible (free);

    syncDivLSlider.setVisible (! free);
    syncDivRSlider.setVisible (! free);

    // The shown pair goes in front of the hidden one, but stays behind the modulation
    // page and the two overlays: a preset auditioned in the open browser must not pull
    // the knobs above the browser.
    const auto shown = free ? std::vector<juce::Component*> { &delayLSlider, &delayRSlider, &noteLabelL, &noteLabelR }
                            : std::vector<juce::Component*> { &syncDivLSlider, &syncDivRSlider };

    // Each shown control goes directly behind the modulation panel, which stays below the browser
    // and the About panel because they were added after it.
    for (auto* c : shown)
        c->toBehind (&modulationPanel);

    repaint();
}

juce::File TovraniAudioProcessorEditor::presetFolder() const
{
    // The folder comes from the browser's static function, so the editor and the browser always
    // agree on it.
    return PresetBrowser::presetFolder();
}

void TovraniAudioProcessorEditor::randomiseFromHeader (bool rightClick)
{
    // Passes the shown page and the modulation panel's current sub-page, so the dice acts on what
    // is on screen.
    handleHeaderDice (audioProcessor, modulationPageShown, modulationPanel.getCurrentSubPage(), rightClick);
}
