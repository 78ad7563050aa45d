/*
 * Builds and runs the modulation page. The constructor creates the sub-page tabs, one header meter
 * per editable source, the LFO and Wander cards, the sequencer areas and the matrix rows, and
 * binds each control to its parameter. Only after that does it install the callbacks that route
 * clicks, dice and drops to the processor or to ModulationActions. A 40 ms timer, running only
 * while the panel is visible, updates the meters, step editors and dice from the processor. paint
 * keeps the panel's tint, chevron art, cross and the cards' resting look in one cached image,
 * redrawn only when its size, scale, sub-page, card bounds or backdrop change.
 */
#include "editor/modulation/ModulationPanel.h"

#include <BinaryData.h>

#include "editor/LabelStyle.h"
#include "editor/modulation/ModulationActions.h"
#include "editor/style/CaldLookAndFeel.h"
#include "processor/PluginProcessor.h"

namespace
{
const char* const subPageNames[ModulationSubPage::numSubPages] { "LFOs", "WANDER", "SEQ", "MATRIX" };

// One label per meter in source order, so label k sits on the meter whose index is k.
const char* const sourceMeterLabels[numEditableSources] { "L1", "L2", "L3", "L4", "W1", "W2", "W3", "W4", "S1", "S2" };

constexpr float titleHeight = 17.0f;
constexpr float captionHeight = 13.5f;
constexpr float smoothCaptionHeight = 12.5f;

// A section heading and the choice index of the item it goes before.
struct Heading
{
    int index;
    const char* text;
};

// Items take the id choice index + 1, as every choice box of the editor does; a heading
// stands just before the item it names and is not an item itself, so the box's item
// indices (which the attachment maps) stay the choice indices.
template <size_t numNames, size_t numHeadings>
void populateGrouped (juce::ComboBox& box, const std::array<const char*, numNames>& names,
                      const Heading (&headings)[numHeadings])
{
    // Clearing without notification keeps onChange, and so the lane rule, from firing while the
    // box is refilled.
    box.clear (juce::dontSendNotification);

    for (int i = 0; i < (int) numNames; ++i)
    {
        // A heading matching index i goes in just before item i: with sourceHeadings, "LFO" goes
        // before choice 1 (item ID 2), and choice 0 stays above every heading.
        for (const auto& heading : headings)
            if (heading.index == i && juce::String (heading.text).isNotEmpty())
                box.addSectionHeading (heading.text);

        // An empty name adds no item, but later items keep ID i + 1, so IDs still follow the
        // choice indices.
        if (juce::String (names[(size_t) i]).isNotEmpty())
            box.addItem (names[(size_t) i], i + 1);
    }
}

template <size_t numNames>
void populate (juce::ComboBox& box, const std::array<const char*, numNames>& names)
{
    // Index -1 matches no choice and its text is empty, so populate adds no headings.
    const Heading none[] { { -1, "" } };
    populateGrouped (box, names, none);
}

constexpr Heading sourceHeadings[] { { 1, "LFO" }, { 5, "WANDER" }, { 9, "STEP SEQ" }, { 11, "EXTERNAL" } };

constexpr Heading targetHeadings[] { { 1, "DELAY" }, { 9, "CHARACTER" }, { 14, "BUCKET BRIGADE" }, { 20, "TONE" },
                                     { 21, "PITCH" }, { 24, "MOTION" }, { 28, "FADE & DYNAMICS" } };

void show (juce::Component& parent, juce::Component& child) { parent.addAndMakeVisible (child); }

// Binds each control to the parameter of its family suffix.
template <typename Attachment, typename Control, size_t count, typename MakeID>
void attachAll (juce::AudioProcessorValueTreeState& apvts, MakeID&& id,
                const std::pair<const char*, Control*> (&controls)[count],
                std::array<std::unique_ptr<Attachment>, count>& attachments)
{
    // Each attachment sets its control to the current parameter value on creation, which is why
    // callbacks are installed only after every build step.
    for (size_t k = 0; k < count; ++k)
        attachments[k] = std::make_unique<Attachment> (apvts, id (controls[k].first), *controls[k].second);
}
} // namespace

ModulationPanel::LfoUi::LfoUi() : diceButton (BinaryData::dice_svg, BinaryData::dice_svgSize) {}
ModulationPanel::SeqUi::SeqUi() : diceButton (BinaryData::dice_svg, BinaryData::dice_svgSize) {}

ModulationPanel::ModulationPanel (TovraniAudioProcessor& p, CaldLookAndFeel& laf)
    : audioProcessor (p), panelLookAndFeel (laf)
{
    // If the image fails to load, chevronImage stays invalid and drawBackground skips both the art
    // and its dimming fill.
    chevronImage = juce::ImageCache::getFromMemory (BinaryData::TovraniChevron_png, BinaryData::TovraniChevron_pngSize);

    for (int k = 0; k < ModulationSubPage::numSubPages; ++k)
    {
        auto& tab = subPageButtons[(size_t) k];
        tab.setButtonText (subPageNames[k]);
        takeLookAndFeel (tab);
        tab.getProperties().set ("caldModSectionHeader", true);
        addAndMakeVisible (tab);
    }

    // Only the LFO container starts visible; showSubPage at the end of the constructor settles the
    // tabs to match.
    for (int k = 0; k < ModulationSubPage::numSubPages; ++k)
    {
        if (k == ModulationSubPage::lfos)
            addAndMakeVisible (pageContainers[(size_t) k]);
        else
            addChildComponent (pageContainers[(size_t) k]);
    }

    for (int i = 0; i < numEditableSources; ++i)
    {
        auto& meter = sourceMeters[(size_t) i];
        meter.processor = &audioProcessor;
        meter.index = i;
        meter.label = sourceMeterLabels[i];
        addAndMakeVisible (meter);
    }

    // The first meter starts highlighted, matching the LFO page that opens first.
    sourceMeters[0].selected = true;

    for (int i = 0; i < numLfos; ++i)
        buildLfoCard (i);

    for (int i = 0; i < numWanders; ++i)
        buildWanderCard (i);

    for (int s = 0; s < numSequencers; ++s)
        buildSequencer (s);

    for (int r = 0; r < numModLanes; ++r)
        buildMatrixRow (r);

    // Only now that every attachment exists: callbacks that may write parameters must not
    // run while the attachments bring the controls to the current values.
    installCallbacks();

    // Clears every tooltip, so the page starts outside help mode.
    setHelpEnabled (false);
    refreshContextVisibility();
    showSubPage (ModulationSubPage::lfos);
    // 40 ms gives about 25 updates a second for the meters, step editors and dice.
    startTimer (40);
}

ModulationPanel::~ModulationPanel()
{
    stopTimer();

    // Each component that took the shared look-and-feel is set back to none, so none keeps a
    // pointer to it.
    for (auto* client : lookAndFeelClients)
        client->setLookAndFeel (nullptr);
}

//==============================================================================
void ModulationPanel::takeLookAndFeel (juce::Component& c)
{
    c.setLookAndFeel (&panelLookAndFeel);
    // Records the component so the destructor can reset its look-and-feel.
    lookAndFeelClients.push_back (&c);
}

void ModulationPanel::setUpLabel (juce::Label& label, const juce::String& text, float height, bool isTitle)
{
    configureLabel (label, height);

    if (isTitle)
        label.setFont (juce::Font (height, juce::Font::bold));

    label.setText (text, juce::dontSendNotification);
}

void ModulationPanel::setUpRotary (juce::Slider& s, const juce::String& suffix)
{
    takeLookAndFeel (s);
    s.setSliderStyle (juce::Slider::RotaryHorizontalVerticalDrag);
    s.setTextBoxStyle (juce::Slider::TextBoxBelow, false, 56, 17);
    s.setTextValueSuffix (suffix);
}

void ModulationPanel::setUpLinear (juce::Slider& s, const juce::String& suffix, int textBoxWidth, int textBoxHeight)
{
    takeLookAndFeel (s);
    s.setSliderStyle (juce::Slider::LinearHorizontal);
    s.setTextBoxStyle (juce::Slider::TextBoxRight, false, textBoxWidth, textBoxHeight);
    s.setTextValueSuffix (suffix);
}

void ModulationPanel::setUpToggle (juce::Button& b)
{
    takeLookAndFeel (b);
    b.setClickingTogglesState (true);
}

void ModulationPanel::buildLfoCard (int i)
{
    auto& ui = lfoUis[(size_t) i];
    auto& apvts = audioProcessor.apvts;
    const auto id = [i] (const char* suffix) { return TovraniAudioProcessor::lfoID (i, suffix); };

    ui.card.index = i;
    // Tells the card that the panel paints its resting look, which drawBackground does from
    // paintRestingLook.
    ui.card.restingLookPaintedByParent = true;
    pageContainers[ModulationSubPage::lfos].addAndMakeVisible (ui.card);

    setUpLabel (ui.titleLabel, "LFO " + juce::String (i + 1), titleHeight, true);
    // Captions are assigned to captionLabels in this order.
    const char* captions[] { "SHAPE", "RATE", "PHASE", "FADE", "OFFSET" };

    for (size_t k = 0; k < ui.captionLabels.size(); ++k)
        setUpLabel (ui.captionLabels[k], captions[k], captionHeight);

    setUpLabel (ui.smoothCaption, "SMOOTH", smoothCaptionHeight);

    takeLookAndFeel (ui.shapeBox);
    ui.shapeBox.setName (CaldLookAndFeel::waveShapeSelectorName);
    populate (ui.shapeBox, lfoWaveChoices);
    takeLookAndFeel (ui.divisionBox);
    populate (ui.divisionBox, lfoDivisionChoices);

    setUpRotary (ui.rateSlider, " Hz");
    setUpRotary (ui.phaseSlider, " deg");
    setUpRotary (ui.fadeSlider, " s");
    setUpRotary (ui.offsetSlider, " %");
    setUpRotary (ui.smoothRandomSlider, " %");

    ui.syncButton.setButtonText ("SYNC");
    ui.playSyncButton.setButtonText ("PLAY SYNC");
    ui.unipolarButton.setButtonText ("UNI");
    ui.retriggerButton.setButtonText ("RETRIG");

    for (auto* b : { &ui.syncButton, &ui.playSyncButton, &ui.unipolarButton, &ui.retriggerButton })
        setUpToggle (*b);

    takeLookAndFeel (ui.diceButton);

    for (juce::Component* c : { (juce::Component*) &ui.titleLabel, (juce::Component*) &ui.smoothCaption })
        show (ui.card, *c);

    for (auto& caption : ui.captionLabels)
        show (ui.card, caption);

    for (juce::Component* c : std::initializer_list<juce::Component*> {
             &ui.shapeBox, &ui.divisionBox, &ui.rateSlider, &ui.phaseSlider, &ui.fadeSlider, &ui.offsetSlider,
             &ui.smoothRandomSlider, &ui.syncButton, &ui.playSyncButton, &ui.unipolarButton, &ui.retriggerButton,
             &ui.diceButton })
        show (ui.card, *c);

    // Presses on the captions reach the card, so they select and drag like the card.
    ui.titleLabel.setInterceptsMouseClicks (false, false);
    ui.smoothCaption.setInterceptsMouseClicks (false, false);

    for (auto& caption : ui.captionLabels)
        caption.setInterceptsMouseClicks (false, false);

    ui.comboAttachments[0] = std::make_unique<ComboAttachment> (apvts, id ("Wave"), ui.shapeBox);
    ui.comboAttachments[1] = std::make_unique<ComboAttachment> (apvts, id ("Division"), ui.divisionBox);

    const std::pair<const char*, juce::Slider*> sliders[] { { "Rate", &ui.rateSlider }, { "Phase", &ui.phaseSlider },
                                                            { "Fade", &ui.fadeSlider }, { "Offset", &ui.offsetSlider },
                                                            { "SmoothRandom", &ui.smoothRandomSlider } };
    attachAll (apvts, id, sliders, ui.sliderAttachments);

    const std::pair<const char*, juce::Button*> buttons[] { { "Sync", &ui.syncButton }, { "PlaySync", &ui.playSyncButton },
                                                            { "Unipolar", &ui.unipolarButton },
                                                            { "Retrigger", &ui.retriggerButton } };
    attachAll (apvts, id, buttons, ui.buttonAttachments);
}

void ModulationPanel::buildWanderCard (int i)
{
    auto& ui = wanderUis[(size_t) i];
    auto& apvts = audioProcessor.apvts;
    const auto id = [i] (const char* suffix) { return TovraniAudioProcessor::wanderID (i, suffix); };

    // Wander cards continue the source numbering after the LFOs, so Wander 0 is source numLfos,
    // the same index its meter uses.
    ui.card.index = numLfos + i;
    ui.card.restingLookPaintedByParent = true;
    pageContainers[ModulationSubPage::wander].addAndMakeVisible (ui.card);

    setUpLabel (ui.titleLabel, "WANDER " + juce::String (i + 1), titleHeight, true);
    const char* captions[] { "RATE", "FEEL", "SMOOTH", "RANGE", "OFFSET" };

    for (size_t k = 0; k < ui.captionLabels.size(); ++k)
        setUpLabel (ui.captionLabels[k], captions[k], captionHeight);

    takeLookAndFeel (ui.periodBox);
    populate (ui.periodBox, wanderPeriodChoices);

    setUpRotary (ui.rateSlider, " Hz");
    setUpRotary (ui.feelSlider, " %");
    setUpRotary (ui.smoothSlider, " %");
    setUpRotary (ui.rangeSlider, " %");
    setUpRotary (ui.offsetSlider, " %");

    ui.syncButton.setButtonText ("SYNC");
    ui.unipolarButton.setButtonText ("UNI");
    ui.retriggerButton.setButtonText ("RETRIG");

    for (auto* b : { &ui.syncButton, &ui.unipolarButton, &ui.retriggerButton })
        setUpToggle (*b);

    show (ui.card, ui.titleLabel);
    ui.titleLabel.setInterceptsMouseClicks (false, false);

    for (auto& caption : ui.captionLabels)
    {
        show (ui.card, caption);
        caption.setInterceptsMouseClicks (false, false);
    }

    for (juce::Component* c : std::initializer_list<juce::Component*> {
             &ui.periodBox, &ui.rateSlider, &ui.feelSlider, &ui.smoothSlider, &ui.rangeSlider, &ui.offsetSlider,
             &ui.syncButton, &ui.unipolarButton, &ui.retriggerButton })
        show (ui.card, *c);

    ui.comboAttachment = std::make_unique<ComboAttachment> (apvts, id ("Division"), ui.periodBox);

    const std::pair<const char*, juce::Slider*> sliders[] { { "Rate", &ui.rateSlider }, { "Feel", &ui.feelSlider },
                                                            { "Smooth", &ui.smoothSlider }, { "Range", &ui.rangeSlider },
                                                            { "Offset", &ui.offsetSlider } };
    attachAll (apvts, id, sliders, ui.sliderAttachments);

    const std::pair<const char*, juce::Button*> buttons[] { { "Sync", &ui.syncButton }, { "Unipolar", &ui.unipolarButton },
                                                            { "Retrigger", &ui.retriggerButton } };
    attachAll (apvts, id, buttons, ui.buttonAttachments);
}

void ModulationPanel::buildSequencer (int s)
{
    auto& ui = seqUis[(size_t) s];
    auto& apvts = audioProcessor.apvts;
    const auto id = [s] (const char* suffix) { return TovraniAudioProcessor::seqID (s, suffix); };

    show (pageContainers[ModulationSubPage::seq], ui.area);

    setUpLabel (ui.titleLabel, "SEQ " + juce::String (s + 1), titleHeight, true);
    setUpLabel (ui.stepRateLabel, "STEP RATE", captionHeight);
    setUpLabel (ui.smoothLabel, "SMOOTH", captionHeight);

    takeLookAndFeel (ui.stepRateBox);
    populate (ui.stepRateBox, seqStepRateChoices);
    setUpLinear (ui.slewSlider, " %", 54, 18);

    ui.bipolarButton.setButtonText ("BIPOLAR");
    ui.retriggerButton.setButtonText ("NOTE RETRIG");
    ui.playSyncButton.setButtonText ("SYNC PLAY");

    for (auto* b : { &ui.bipolarButton, &ui.retriggerButton, &ui.playSyncButton })
        setUpToggle (*b);

    takeLookAndFeel (ui.diceButton);
    // The editor reads its steps through the processor, and index selects which sequencer.
    ui.stepEditor.processor = &audioProcessor;
    ui.stepEditor.index = s;

    for (juce::Component* c : std::initializer_list<juce::Component*> {
             &ui.titleLabel, &ui.stepRateLabel, &ui.smoothLabel, &ui.stepRateBox, &ui.slewSlider, &ui.stepEditor,
             &ui.bipolarButton, &ui.retriggerButton, &ui.playSyncButton, &ui.diceButton })
        show (ui.area, *c);

    ui.comboAttachment = std::make_unique<ComboAttachment> (apvts, id ("Division"), ui.stepRateBox);
    ui.sliderAttachment = std::make_unique<SliderAttachment> (apvts, id ("Slew"), ui.slewSlider);

    const std::pair<const char*, juce::Button*> buttons[] { { "Bipolar", &ui.bipolarButton },
                                                            { "Retrigger", &ui.retriggerButton },
                                                            { "PlaySync", &ui.playSyncButton } };
    attachAll (apvts, id, buttons, ui.buttonAttachments);
}

void ModulationPanel::buildMatrixRow (int r)
{
    auto& row = matrixRows[(size_t) r];
    auto& apvts = audioProcessor.apvts;
    const auto id = [r] (const char* suffix) { return TovraniAudioProcessor::modID (r, suffix); };

    show (pageContainers[ModulationSubPage::matrix], row.area);

    // The tick shows the lane number counted from 1.
    row.enableToggle.setButtonText (juce::String (r + 1));
    setUpToggle (row.enableToggle);

    takeLookAndFeel (row.sourceBox);
    populateGrouped (row.sourceBox, modSourceChoices, sourceHeadings);
    takeLookAndFeel (row.targetBox);
    populateGrouped (row.targetBox, modDestinationChoices, targetHeadings);

    row.depthSlider.getProperties().set ("caldCompactValueBox", true);
    setUpLinear (row.depthSlider, " %", 46, 17);

    for (juce::Component* c : std::initializer_list<juce::Component*> { &row.enableToggle, &row.sourceBox,
                                                                         &row.targetBox, &row.depthSlider })
        show (row.area, *c);

    // The toggle is bound to Enabled like any button; a right click never reaches this attachment
    // because RouteToggle does not toggle on it.
    row.enableAttachment = std::make_unique<ButtonAttachment> (apvts, id ("Enabled"), row.enableToggle);
    row.sourceAttachment = std::make_unique<ComboAttachment> (apvts, id ("Source"), row.sourceBox);
    row.targetAttachment = std::make_unique<ComboAttachment> (apvts, id ("Destination"), row.targetBox);
    row.depthAttachment = std::make_unique<SliderAttachment> (apvts, id ("Depth"), row.depthSlider);
}

void ModulationPanel::installCallbacks()
{
    auto& p = audioProcessor;

    for (int k = 0; k < ModulationSubPage::numSubPages; ++k)
        subPageButtons[(size_t) k].onClick = [this, k] { showSubPage (k); };

    for (int m = 0; m < numEditableSources; ++m)
    {
        sourceMeters[(size_t) m].onClick = [this, m] { selectSource (m); };
        // A drop onto a meter may change a sequencer's steps, so the step editors are refreshed at
        // once instead of on the next tick.
        sourceMeters[(size_t) m].onSourceDropped = [this, &p, m] (int from, bool swap)
        {
            p.transferModulationSource (from, m, swap);
            refreshStepEditors();
        };
    }

    for (int i = 0; i < numLfos; ++i)
    {
        auto& ui = lfoUis[(size_t) i];
        ui.card.onClick = [this, i] { selectSource (i); };
        // A card drop does not refresh the step editors, since a card's target is an LFO or a
        // Wander.
        ui.card.onSourceDropped = [&p, i] (int from, bool swap) { p.transferModulationSource (from, i, swap); };
        ui.diceButton.onClick = [&p, i] { ModulationActions::randomiseLfo (p, i); };
    }

    for (int i = 0; i < numWanders; ++i)
    {
        const auto source = numLfos + i;
        auto& card = wanderUis[(size_t) i].card;
        card.onClick = [this, source] { selectSource (source); };
        card.onSourceDropped = [&p, source] (int from, bool swap) { p.transferModulationSource (from, source, swap); };
    }

    for (int s = 0; s < numSequencers; ++s)
    {
        auto& ui = seqUis[(size_t) s];
        ui.diceButton.onClick = [&p, &ui, s]
        {
            ModulationActions::randomiseSequencer (p, s);
            ui.stepEditor.repaint();
        };
        // The dice takes the returned state at once instead of waiting up to 40 ms for the timer
        // to set it.
        ui.diceButton.onRightClick = [&p, &ui, s]
        {
            const auto on = ModulationActions::toggleAutoRandomise (p, s);
            ui.diceButton.setToggleState (on, juce::dontSendNotification);
            ui.stepEditor.repaint();
        };
    }

    for (int r = 0; r < numModLanes; ++r)
    {
        auto& row = matrixRows[(size_t) r];
        row.enableToggle.onRightClick = [&p, r] { ModulationActions::clearLane (p, r); };
        row.area.onSourceDropped = [&p, r] (int source) { ModulationActions::assignSourceToLane (p, source, r); };

        // Reads both boxes when called, so a change in either one applies the rule with the
        // current pair. Item indices equal choice indices because headings are not items.
        const auto laneRule = [&p, &row, r]
        {
            ModulationActions::applyLaneRule (p, r, row.sourceBox.getSelectedItemIndex(), row.targetBox.getSelectedItemIndex());
        };
        row.sourceBox.onChange = laneRule;
        row.targetBox.onChange = laneRule;
    }
}

//==============================================================================
void ModulationPanel::showSubPage (int page)
{
    // An out-of-range page is clamped: page 7 shows the last sub-page and page -1 shows the first.
    currentSubPage = juce::jlimit (0, ModulationSubPage::numSubPages - 1, page);

    for (int k = 0; k < ModulationSubPage::numSubPages; ++k)
    {
        pageContainers[(size_t) k].setVisible (k == currentSubPage);
        subPageButtons[(size_t) k].setToggleState (k == currentSubPage, juce::dontSendNotification);
    }

    // Layout depends on the shown page, so bounds are recomputed before the repaint.
    resized();
    repaint();
}

void ModulationPanel::selectSource (int source)
{
    // Clamped like the page, so a bad source still selects a real meter.
    selectedSource = juce::jlimit (0, numEditableSources - 1, source);

    for (auto& meter : sourceMeters)
    {
        const auto selected = meter.index == selectedSource;

        if (meter.selected != selected)
        {
            meter.selected = selected;
            meter.repaint();
        }
    }

    // Picks the page that holds the source's editor: source 5 gives the Wander page and source 8
    // the SEQ page.
    const auto target = selectedSource < numLfos ? ModulationSubPage::lfos
                      : selectedSource < numLfos + numWanders ? ModulationSubPage::wander
                                                              : ModulationSubPage::seq;

    // When the page already matches, only the selection outline needs redrawing.
    if (target == currentSubPage)
        repaint();
    else
        showSubPage (target);
}

//==============================================================================
void ModulationPanel::timerCallback()
{
    // Runs every tick, so the visible controls follow the current parameter values without
    // listeners.
    refreshContextVisibility();

    for (auto& meter : sourceMeters)
        meter.recordSourceValue();

    refreshStepEditors();

    for (int s = 0; s < numSequencers; ++s)
    {
        const auto* autoRandom = audioProcessor.seqParams[(size_t) s].autoRandom;
        // A missing auto-random parameter shows the dice as off.
        seqUis[(size_t) s].diceButton.setToggleState (autoRandom != nullptr && autoRandom->load() > 0.5f,
                                                      juce::dontSendNotification);
    }
}

void ModulationPanel::refreshStepEditors()
{
    for (auto& ui : seqUis)
        ui.stepEditor.refreshIfChanged();
}

void ModulationPanel::visibilityChanged()
{
    // The timer runs only while the panel is shown, and restarts on showing if it was stopped.
    if (isVisible())
    {
        if (! isTimerRunning())
            startTimer (40);
    }
    else
    {
        stopTimer();
    }
}

void ModulationPanel::dragOperationEnded (const juce::DragAndDropTarget::SourceDetails&)
{
    // At the end of any drag, every LFO and Wander card drops its drag-source highlight, whichever
    // card started the drag.
    const auto clear = [] (SourceCard& card)
    {
        if (card.dragSourceActive)
        {
            card.dragSourceActive = false;
            card.repaint();
        }
    };

    for (auto& ui : lfoUis)
        clear (ui.card);

    for (auto& ui : wanderUis)
        clear (ui.card);
}

//==============================================================================
void ModulationPanel::paint (juce::Graphics& g)
{
    // The panel's picture changes only with its size, the shown sub-page (and so the
    // container's and cards' bounds) and the display scale: it is drawn once into an image
    // at the physical resolution and blitted, instead of stretching the chevron artwork
    // four times on every repaint. The shown cards' resting look goes into the same image,
    // which spares a translucent fill over most of the page on every repaint.
    const auto scale = juce::jmax (1.0f, g.getInternalContext().getPhysicalPixelScaleFactor());
    // Measured in physical pixels: a 400-wide panel at scale 1.5 gives a 600-pixel-wide image. The
    // minimum of 1 avoids an image with no size.
    const auto pxW = juce::jmax (juce::roundToInt ((float) getWidth() * scale), 1);
    const auto pxH = juce::jmax (juce::roundToInt ((float) getHeight() * scale), 1);
    const auto containerBounds = pageContainers[(size_t) currentSubPage].getBounds();
    const auto cards = restingCardBounds();

    // Without a backdrop callback the default Backdrop has no picture, and the panel is drawn
    // transparent.
    const auto under = backdrop != nullptr ? backdrop (scale) : Backdrop {};
    const auto opaque = under.picture != nullptr && under.picture->isValid();

    // Any change in these keys redraws the image. The backdrop's generation counts only when a
    // backdrop is used.
    const auto cacheValid = backgroundCache.isValid() && backgroundCache.getWidth() == pxW
                            && backgroundCache.getHeight() == pxH && backgroundCacheSubPage == currentSubPage
                            && backgroundCacheScale == scale && backgroundCacheContainer == containerBounds
                            && backgroundCacheCards == cards && backgroundCacheOpaque == opaque
                            && (! opaque || backgroundCacheGeneration == under.generation);

    if (! cacheValid)
    {
        // The panel's tint lets what lies beneath show through, so its look is drawn into a
        // transparent picture. With a backdrop, that picture is laid over a copy of the
        // backdrop once here (its translucent fills cost less on a clear picture than
        // blended one by one into an opaque one).
        juce::Image look (juce::Image::ARGB, pxW, pxH, true);

        {
            juce::Graphics lookGraphics (look);
            lookGraphics.addTransform (juce::AffineTransform::scale (scale));
            drawBackground (lookGraphics);
        }

        if (opaque)
        {
            // Opaque RGB, because the backdrop copy fills every pixel before the look is laid over
            // it.
            backgroundCache = juce::Image (juce::Image::RGB, pxW, pxH, true);
            juce::Graphics cacheGraphics (backgroundCache);
            // The backdrop picture is offset by its origin so the part under the panel lands at 0,
            // 0.
            cacheGraphics.drawImageAt (*under.picture, -under.origin.x, -under.origin.y);
            cacheGraphics.drawImageAt (look, 0, 0);
        }
        else
        {
            backgroundCache = look;
        }

        backgroundCacheSubPage = currentSubPage;
        backgroundCacheScale = scale;
        backgroundCacheContainer = containerBounds;
        backgroundCacheCards = cards;
        backgroundCacheOpaque = opaque;
        backgroundCacheGeneration = under.generation;
    }

    // At scale 1 the image is copied pixel for pixel; otherwise it is scaled back down to logical
    // size.
    if (scale == 1.0f)
        g.drawImageAt (backgroundCache, 0, 0);
    else
        g.drawImageTransformed (backgroundCache, juce::AffineTransform::scale (1.0f / scale));
}

void ModulationPanel::invalidateBackgroundCache() noexcept
{
    // An empty image fails isValid, so the next paint redraws the cache.
    backgroundCache = {};
}

std::array<SourceCard*, 4> ModulationPanel::shownCards() noexcept
{
    static_assert (numLfos == 4 && numWanders == 4, "one card per cell of the 2 x 2 grid");

    if (currentSubPage == ModulationSubPage::lfos)
        return { &lfoUis[0].card, &lfoUis[1].card, &lfoUis[2].card, &lfoUis[3].card };

    if (currentSubPage == ModulationSubPage::wander)
        return { &wanderUis[0].card, &wanderUis[1].card, &wanderUis[2].card, &wanderUis[3].card };

    // The SEQ and MATRIX pages return four null pointers, so no resting look is drawn there.
    return {};
}

std::array<juce::Rectangle<int>, 4> ModulationPanel::restingCardBounds()
{
    std::array<juce::Rectangle<int>, 4> bounds;
    const auto cards = shownCards();

    for (size_t k = 0; k < cards.size(); ++k)
        if (cards[k] != nullptr && cards[k]->isVisible())
            bounds[k] = getLocalArea (cards[k]->getParentComponent(), cards[k]->getBounds());

    return bounds;
}

void ModulationPanel::drawBackground (juce::Graphics& g)
{
    g.fillAll (juce::Colour (0xed101622));
    g.setColour (juce::Colour (0xff484c58));
    // The half-pixel inset puts the 1-pixel outline on whole pixels.
    g.drawRect (juce::Rectangle<float> (0.5f, 0.5f, juce::jmax (0.0f, (float) getWidth() - 1.0f),
                                        juce::jmax (0.0f, (float) getHeight() - 1.0f)),
                1.0f);

    // The chevrons, cross and resting looks belong only to the pages with the 2 x 2 card grid.
    if (currentSubPage != ModulationSubPage::lfos && currentSubPage != ModulationSubPage::wander)
        return;

    const auto bounds = pageContainers[(size_t) currentSubPage].getBounds();
    const auto x = bounds.getX(), y = bounds.getY(), w = bounds.getWidth(), h = bounds.getHeight();

    // The chevron artwork tiled once behind each card of the 2 x 2 grid, dimmed.
    if (chevronImage.isValid())
    {
        juce::Graphics::ScopedSaveState saved (g);
        g.setOpacity (0.5f);

        // Two cells share the inset width with an 8-pixel gap: w = 408 gives (400 - 8) / 2 = 196,
        // and the cells start at x0 and x0 + 204.
        const auto cw = (juce::jmax (0, w - 8) - 8) / 2;
        const auto ch = (juce::jmax (0, h - 8) - 8) / 2;
        const auto x0 = x + 4, y0 = y + 4;
        // The source rectangle starts 118 rows into the image, and its height is kept at least 1.
        const auto sourceY = 118;
        const auto sourceHeight = juce::jmax (1, chevronImage.getHeight() - sourceY);

        const juce::Point<int> cells[] { { x0, y0 }, { x0 + cw + 8, y0 }, { x0, y0 + ch + 8 }, { x0 + cw + 8, y0 + ch + 8 } };

        // Without scaling the four cells lie on whole pixels and have one size: the
        // artwork is stretched once and the same tile copied into each.
        if (cw > 0 && ch > 0 && g.getInternalContext().getPhysicalPixelScaleFactor() == 1.0f)
        {
            juce::Image tile (juce::Image::ARGB, cw, ch, true);

            {
                juce::Graphics tileGraphics (tile);
                tileGraphics.drawImage (chevronImage, 0, 0, cw, ch, 0, sourceY, chevronImage.getWidth(), sourceHeight);
            }

            for (const auto& cell : cells)
                g.drawImageAt (tile, cell.x, cell.y);
        }
        else
        {
            for (const auto& cell : cells)
                g.drawImage (chevronImage, cell.x, cell.y, cw, ch, 0, sourceY, chevronImage.getWidth(), sourceHeight);
        }
    }

    // Dims the area under the art, only when the art was drawn.
    if (chevronImage.isValid())
    {
        g.setColour (juce::Colour (0x42101622));
        g.fillRect (x + 4, y + 4, juce::jmax (0, w - 8), juce::jmax (0, h - 8));
    }

    // The cross between the four cards.
    const auto left = (float) (x + 8), top = (float) (y + 8);
    const auto width = (float) juce::jmax (0, w - 16), height = (float) juce::jmax (0, h - 16);
    const juce::Line<float> vertical (left + width / 2.0f, top + 4.0f, left + width / 2.0f, top + height - 4.0f);
    const juce::Line<float> horizontal (left + 4.0f, top + height / 2.0f, left + width - 4.0f, top + height / 2.0f);

    // Two passes: a wide faint line and then a thin brighter one over it.
    for (const auto& [colour, thickness] : { std::pair<juce::uint32, float> { 0x14898aff, 4.0f }, { 0x4c898aff, 1.35f } })
    {
        g.setColour (juce::Colour (colour));
        g.drawLine (vertical, thickness);
        g.drawLine (horizontal, thickness);
    }

    // Nothing is drawn between the panel and its cards (the page container paints
    // nothing), so their resting look can join the panel's picture.
    const auto cards = shownCards();
    const auto cardBounds = restingCardBounds();

    for (size_t k = 0; k < cards.size(); ++k)
    {
        if (cardBounds[k].isEmpty())
            continue;

        juce::Graphics::ScopedSaveState saved (g);
        // Each card paints in its own coordinates, clipped to its bounds, exactly where it sits on
        // the page.
        g.setOrigin (cardBounds[k].getPosition());

        if (g.reduceClipRegion (cardBounds[k].withZeroOrigin()))
            cards[k]->paintRestingLook (g);
    }
}

// Maps a source index to its card or sequencer area: source 9 gives seqUis[1].area. An index
// outside every range gives null.
juce::Component* ModulationPanel::selectedSourceComponent() noexcept
{
    if (selectedSource >= 0 && selectedSource < numLfos)
        return &lfoUis[(size_t) selectedSource].card;

    if (selectedSource >= numLfos && selectedSource < numLfos + numWanders)
        return &wanderUis[(size_t) (selectedSource - numLfos)].card;

    if (selectedSource >= numLfos + numWanders && selectedSource < numEditableSources)
        return &seqUis[(size_t) (selectedSource - numLfos - numWanders)].area;

    return nullptr;
}

void ModulationPanel::paintOverChildren (juce::Graphics& g)
{
    auto* target = selectedSourceComponent();

    if (target == nullptr)
        return;

    // Drawn only while the card or half is on the shown sub-page.
    for (auto* c = target; c != this; c = c->getParentComponent())
        if (c == nullptr || ! c->isVisible())
            return;

    // Inset by half a pixel so the 1.6-pixel outline stays inside the component's bounds.
    const auto area = getLocalArea (target->getParentComponent(), target->getBounds()).toFloat();
    const juce::Rectangle<float> outline (area.getX() + 0.5f, area.getY() + 0.5f, juce::jmax (0.0f, area.getWidth() - 1.0f),
                                          juce::jmax (0.0f, area.getHeight() - 1.0f));

    g.setColour (SourceMeter::sourceColour (selectedSource).withAlpha ((juce::uint8) 0xd9));
    g.drawRoundedRectangle (outline, 5.0f, 1.6f);
}
