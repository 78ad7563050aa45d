/*
 * Builds a tabbed editing panel over a delay display: each entry of the DelayLabControls table
 * becomes a captioned knob, combo box or gate switch bound to a parameter and tagged with its
 * page. showPage selects the page, visibility is worked out from the page, the compander/limiter
 * toggle and the gate mode, and resized then places the visible controls with a layout chosen per
 * page. A 50 ms timer, running only while the panel is visible, re-reads the gate mode and
 * time-change mode, refreshes modulation rings and ticks the display. The panel's look-and-feel is
 * set on each control and cleared from it in the destructor.
 */
#include "editor/delaylab/DeepEditPanel.h"

#include "editor/ContextSlider.h"
#include "editor/LabelStyle.h"
#include "editor/ModulationRing.h"
#include "editor/SliderTooltip.h"
#include "editor/delaylab/DelayLabControls.h"
#include "editor/style/CaldLookAndFeel.h"
#include "processor/PluginProcessor.h"

#include <algorithm>

namespace
{
// Period of the refresh timer, started in the constructor and restarted whenever the panel becomes
// visible again.
constexpr int timerIntervalMs = 50;

// Panel geometry: the panel's own margin, the tab row, the gap under it and the inset of
// the display inside the content area.
constexpr int margin = 5;
constexpr int tabHeight = 32;
constexpr int tabSpacing = 5;
constexpr int tabGap = 20;
constexpr int displayInset = 7;

// Control cells: columns start 17 px in; captions sit above knobs (22 px) and combo
// boxes (26 px); the bottom row's captions lie 154 px above the bottom, each row above
// it 142 px higher.
constexpr int cellLeft = 17;
// Captions are inset this much from each side of their column.
constexpr int captionInset = 6;
constexpr int captionHeight = 22;
constexpr int knobOffset = 22;
constexpr int boxOffset = 26;
// Knobs and boxes take their column width up to these caps, less a margin, centred in the column.
constexpr int maxKnobWidth = 118;
constexpr int knobHeight = 110;
constexpr int maxBoxWidth = 206;
constexpr int boxHeight = 32;
constexpr int bottomRowCaption = 154;
constexpr int rowPitch = 142;
// The gate switch's top lies this far above the bottom; the time-change button row lies
// timeChangeAbove above it.
constexpr int gateSwitchAbove = 84;
constexpr int timeChangeAbove = 197;
constexpr int timeChangeRowWidth = 360;

// Given as ARGB; the panel fill, header and caption background are not fully opaque.
const juce::Colour panelFill { 0xd6101622 };
const juce::Colour panelOutline { 0xff484c58 };
const juce::Colour headerColour { 0xe024d6ff };
const juce::Colour captionBackground { 0xb2101622 };

// Linear search for the first record whose caption is exactly equal; a later record with the same
// caption is never returned, which the gate-page swap depends on. Null when none matches.
template <typename Record>
Record* firstCaptioned (const std::vector<std::unique_ptr<Record>>& records, const juce::String& caption)
{
    for (const auto& record : records)
        if (record->caption == caption)
            return record.get();

    return nullptr;
}

// Position of a parameter ID in the processor's modulation target list, or -1 when it is not a
// target; the index is used into the modulation indicator snapshot.
int targetIndexOf (const char* parameterID)
{
    const auto& ids = TovraniAudioProcessor::targetIDs;

    for (size_t i = 0; i < ids.size(); ++i)
        if (juce::String (ids[i]) == parameterID)
            return (int) i;

    return -1;
}

// A raw parameter value truncated toward zero, 0 when the parameter is missing.
int rawIntValue (juce::AudioProcessorValueTreeState& apvts, const char* parameterID)
{
    // Null for an unknown ID; the float is cast directly, so 1.9 gives 1 and -0.5 gives 0.
    if (const auto* value = apvts.getRawParameterValue (parameterID))
        return (int) value->load();

    return 0;
}

// Called for every control on every timer tick, so setVisible is only reached when the state
// actually differs.
void setVisibleIfChanged (juce::Component& component, bool visible)
{
    if (component.isVisible() != visible)
        component.setVisible (visible);
}

// Placing controls in column k of width c, with the caption at y.
void placeCaption (juce::Component& label, int k, int c, int y)
{
    // The caption spans the column less captionInset on each side; e.g. k=1, c=150 gives
    // x=17+6+150=173 and width 138.
    label.setBounds (cellLeft + captionInset + k * c, y, std::max (0, c - 2 * captionInset), captionHeight);
}

void placeKnob (juce::Component& knob, int k, int c, int captionY)
{
    // E.g. c=150: width min(150,118)-8=110, placed at 17+k*150+20, its top 22 px below the
    // caption.
    const auto width = std::max (0, std::min (c, maxKnobWidth) - 8);
    knob.setBounds (cellLeft + k * c + (c - width) / 2, captionY + knobOffset, width, knobHeight);
}

void placeBox (juce::Component& box, int k, int c, int y)
{
    // Same centring as a knob with a 206 cap and 16 px margin; e.g. c=150 gives width 134 and an 8
    // px offset.
    const auto width = std::max (0, std::min (c, maxBoxWidth) - 16);
    box.setBounds (cellLeft + k * c + (c - width) / 2, y, width, boxHeight);
}
} // namespace

DeepEditPanel::DeepEditPanel (TovraniAudioProcessor& p, CaldLookAndFeel& laf)
    : delayDisplay (p), audioProcessor (p), panelLookAndFeel (laf)
{
    using namespace DelayLabControls;

    addAndMakeVisible (delayDisplay);

    // One tab per page name; the captured index is the page it opens. Clicks do not toggle,
    // because showPage alone sets the toggle states.
    for (int i = 0; i < tabNames.size(); ++i)
    {
        auto* tab = tabButtons.add (new juce::TextButton (tabNames[i]));
        tab->setLookAndFeel (&panelLookAndFeel);
        tab->setClickingTogglesState (false);
        tab->onClick = [this, i] { showPage (i); };
        addAndMakeVisible (tab);
    }

    // Every control is bound before any callback that could write a parameter exists, so
    // building the panel changes no parameter and leaves no undo step.
    for (const auto& control : controls)
    {
        switch (control.kind)
        {
            case Kind::knob:
                addKnob (control.page, control.caption, control.parameterID, control.suffix, control.help);
                break;

            // A context knob's right click swaps which of the compander and BBD limiter knobs is
            // shown.
            case Kind::contextKnob:
                addContextKnob (control.page, control.caption, control.parameterID, control.suffix, control.help,
                                [this] { toggleCompanderLimiter(); });
                break;

            case Kind::choice:
            {
                auto* choice = addChoice (control.page, control.caption, control.parameterID,
                                          itemsOf (control.list), control.help);

                // The gate mode box is kept and listened to, so a new selection changes the gate
                // page's knobs at once rather than at the next tick.
                if (choice->caption == gateModeCaption)
                {
                    gateModeBox = choice->box.get();
                    gateModeBox->addListener (this);
                }
                break;
            }

            // The attachment sets the button from the parameter and writes each click-toggled
            // state back.
            case Kind::gateSwitch:
                gateOnButton.setLookAndFeel (&panelLookAndFeel);
                gateOnButton.setClickingTogglesState (true);
                addAndMakeVisible (gateOnButton);
                gateOnAttachment = std::make_unique<juce::AudioProcessorValueTreeState::ButtonAttachment> (
                    audioProcessor.apvts, control.parameterID, gateOnButton);
                break;
        }
    }

    // Each button writes its own index as the time-change mode; clicking does not toggle, because
    // the toggles mirror the parameter.
    for (size_t mode = 0; mode < timeChangeButtons.size(); ++mode)
    {
        auto& button = timeChangeButtons[mode];
        button = std::make_unique<juce::TextButton> (timeChangeCaptions[mode]);
        button->setLookAndFeel (&panelLookAndFeel);
        button->setClickingTogglesState (false);
        button->onClick = [this, mode] { setTimeChangeMode ((int) mode); };
        addAndMakeVisible (*button);
    }

    // A right click on the display returns the panel to the display page.
    delayDisplay.onRightClick = [this] { showPage (DelayLabPage::display); };

    // Opening the display page also sets initial visibility and runs the first layout.
    showPage (DelayLabPage::display);
    startTimer (timerIntervalMs);
}

DeepEditPanel::~DeepEditPanel()
{
    stopTimer();

    // Null when no choice carried the gate-mode caption.
    if (gateModeBox != nullptr)
        gateModeBox->removeListener (this);

    // Every control given panelLookAndFeel is detached from it here, so none still refers to it
    // after the panel is gone.
    for (auto* tab : tabButtons)
        tab->setLookAndFeel (nullptr);

    gateOnButton.setLookAndFeel (nullptr);

    for (auto& button : timeChangeButtons)
        button->setLookAndFeel (nullptr);

    for (auto& knob : knobs)
        knob->slider->setLookAndFeel (nullptr);

    for (auto& choice : choices)
        choice->box->setLookAndFeel (nullptr);
}

//==============================================================================
std::unique_ptr<juce::Label> DeepEditPanel::makeCaptionLabel (const juce::String& caption)
{
    // The label is added as a child here, while the returned pointer owns it.
    auto label = std::make_unique<juce::Label>();
    label->setText (caption, juce::dontSendNotification);
    configureLabel (*label, 14.0f);
    label->setColour (juce::Label::backgroundColourId, captionBackground);
    addAndMakeVisible (*label);
    return label;
}

void DeepEditPanel::addKnob (int page, const juce::String& caption, const char* parameterID,
                             const juce::String& suffix, const juce::String& tooltip)
{
    addKnobWithSlider (std::make_unique<juce::Slider>(), page, caption, parameterID, suffix, tooltip);
}

void DeepEditPanel::addContextKnob (int page, const juce::String& caption, const char* parameterID,
                                    const juce::String& suffix, const juce::String& tooltip,
                                    std::function<void()> onRightClick)
{
    // Apart from its right-click callback, a context slider is set up exactly like any other knob.
    auto slider = std::make_unique<ContextSlider>();
    slider->onRightClick = std::move (onRightClick);
    addKnobWithSlider (std::move (slider), page, caption, parameterID, suffix, tooltip);
}

void DeepEditPanel::addKnobWithSlider (std::unique_ptr<juce::Slider> slider, int page, const juce::String& caption,
                                       const char* parameterID, const juce::String& suffix,
                                       const juce::String& tooltip)
{
    auto knob = std::make_unique<Knob>();
    knob->page = page;
    knob->caption = caption;
    knob->tooltip = tooltip;
    knob->label = makeCaptionLabel (caption);

    // A rotary knob with an editable 72 by 20 text box below it.
    slider->setSliderStyle (juce::Slider::RotaryHorizontalVerticalDrag);
    slider->setName (parameterID);
    slider->setTextBoxStyle (juce::Slider::TextBoxBelow, false, 72, 20);
    slider->setTextValueSuffix (suffix);
    slider->setLookAndFeel (&panelLookAndFeel);
    // Through setSliderTooltip so the text box shows the same tooltip.
    setSliderTooltip (*slider, tooltip);
    addAndMakeVisible (*slider);
    knob->slider = std::move (slider);

    // Binds the slider to the parameter. modTarget is -1 for a parameter that is no modulation
    // target, which keeps its ring from being updated.
    knob->attachment = std::make_unique<juce::AudioProcessorValueTreeState::SliderAttachment> (
        audioProcessor.apvts, parameterID, *knob->slider);
    knob->modTarget = targetIndexOf (parameterID);
    knobs.push_back (std::move (knob));
}

DeepEditPanel::Choice* DeepEditPanel::addChoice (int page, const juce::String& caption, const char* parameterID,
                                                 juce::StringArray items, const juce::String& tooltip)
{
    auto choice = std::make_unique<Choice>();
    choice->page = page;
    choice->caption = caption;
    choice->tooltip = tooltip;
    choice->label = makeCaptionLabel (caption);

    choice->box = std::make_unique<juce::ComboBox>();
    // Item IDs start at 1, so choice index i has ID i+1, the numbering ComboBoxAttachment uses.
    choice->box->addItemList (items, 1);
    choice->box->setLookAndFeel (&panelLookAndFeel);
    choice->box->setTooltip (tooltip);
    addAndMakeVisible (*choice->box);

    choice->attachment = std::make_unique<juce::AudioProcessorValueTreeState::ComboBoxAttachment> (
        audioProcessor.apvts, parameterID, *choice->box);
    choices.push_back (std::move (choice));
    // Returned so the constructor can pick out the gate mode box; the record lives behind a
    // unique_ptr, so the pointer stays valid as the vector grows.
    return choices.back().get();
}

const DeepEditPanel::Knob* DeepEditPanel::findKnob (const juce::String& caption) const
{
    return firstCaptioned (knobs, caption);
}

const DeepEditPanel::Choice* DeepEditPanel::findChoice (const juce::String& caption) const
{
    return firstCaptioned (choices, caption);
}

//==============================================================================
void DeepEditPanel::showPage (int page)
{
    // An out-of-range page is clamped to the first or last tab; e.g. -1 opens page 0.
    currentPage = juce::jlimit (0, tabNames.size() - 1, page);

    for (int i = 0; i < tabButtons.size(); ++i)
        tabButtons[i]->setToggleState (i == currentPage, juce::dontSendNotification);

    // Visibility comes before layout, since layOutGrid and layOutFadePage place only controls that
    // are already visible.
    refreshContextVisibility();
    updateModulationGlowIndicators();
    resized();
    repaint();
}

void DeepEditPanel::setHelpEnabled (bool enabled)
{
    using namespace DelayLabControls;

    // Disabling passes empty text; the tooltips stay stored on the records, so enabling restores
    // them.
    for (auto& knob : knobs)
        setSliderTooltip (*knob->slider, enabled ? knob->tooltip : juce::String());

    for (auto& choice : choices)
        choice->box->setTooltip (enabled ? choice->tooltip : juce::String());

    // The gate switch's text comes from its table entry, since no record holds it.
    for (const auto& control : controls)
        if (control.kind == Kind::gateSwitch)
            gateOnButton.setTooltip (enabled ? control.help : "");

    for (size_t mode = 0; mode < timeChangeButtons.size(); ++mode)
        timeChangeButtons[mode]->setTooltip (enabled ? timeChangeHelp[mode] : "");

    for (int i = 0; i < tabButtons.size(); ++i)
        tabButtons[i]->setTooltip (enabled ? tabHelp (tabNames[i]) : juce::String());
}

void DeepEditPanel::toggleCompanderLimiter()
{
    // Flips which of the compander and BBD limiter knobs is shown; the layout follows because the
    // grid skips hidden knobs.
    bbdLimiterShown = ! bbdLimiterShown;
    refreshContextVisibility();
    resized();
    repaint();
}

void DeepEditPanel::setTimeChangeMode (int mode)
{
    // A gesture also when the mode does not change, so the host sees every press.
    if (auto* parameter = audioProcessor.apvts.getParameter ("timeChangeMode"))
    {
        parameter->beginChangeGesture();
        // The mode is clamped to 0..2 and converted to the parameter's normalised range before it
        // is set.
        parameter->setValueNotifyingHost (parameter->convertTo0to1 ((float) juce::jlimit (0, 2, mode)));
        parameter->endChangeGesture();
    }

    // The toggles are refreshed from the parameter just written.
    updateTimeChangeToggles();
}

void DeepEditPanel::updateTimeChangeToggles()
{
    // The buttons mirror the parameter, never the click.
    const auto mode = rawIntValue (audioProcessor.apvts, "timeChangeMode");
    // Out-of-range values fall to the nearest end: a negative mode lights the first button,
    // anything above 2 the last.
    timeChangeButtons[0]->setToggleState (mode <= 0, juce::dontSendNotification);
    timeChangeButtons[1]->setToggleState (mode == 1, juce::dontSendNotification);
    timeChangeButtons[2]->setToggleState (mode >= 2, juce::dontSendNotification);
}

bool DeepEditPanel::gateShowsTime() const
{
    // Gate mode 0 shows the repeats knob; any higher mode shows the time knob.
    return rawIntValue (audioProcessor.apvts, "gateMode") > 0;
}

bool DeepEditPanel::knobWanted (const Knob& knob, bool gateTimeMode) const
{
    using namespace DelayLabControls;

    if (knob.page != currentPage)
        return false;

    // These two captions alternate by the toggle on whatever page they sit.
    if (knob.caption == companderCaption)
        return ! bbdLimiterShown;

    if (knob.caption == bbdLimiterCaption)
        return bbdLimiterShown;

    // Only the first knob of each gate caption takes part in the swap.
    if (currentPage == DelayLabPage::gate)
    {
        // Compared by address, so a second knob with the same caption falls through and stays
        // visible.
        if (&knob == firstCaptioned (knobs, gateRepeatsCaption))
            return ! gateTimeMode;

        if (&knob == firstCaptioned (knobs, gateTimeCaption))
            return gateTimeMode;
    }

    return true;
}

void DeepEditPanel::refreshContextVisibility()
{
    applyVisibility (gateShowsTime());
}

void DeepEditPanel::applyVisibility (bool gateShowsTimeKnob)
{
    const auto onGatePage = currentPage == DelayLabPage::gate;
    // False off the gate page, so laidOutGateTimeMode only changes while the gate page shows.
    const auto gateTimeMode = onGatePage && gateShowsTimeKnob;

    // Each knob's visibility is worked out whole before it is applied, so a swapped-out
    // knob is not shown and hidden again on every tick.
    for (auto& knob : knobs)
    {
        const auto visible = knobWanted (*knob, gateTimeMode);
        setVisibleIfChanged (*knob->label, visible);
        setVisibleIfChanged (*knob->slider, visible);
    }

    for (auto& choice : choices)
    {
        const auto visible = choice->page == currentPage;
        setVisibleIfChanged (*choice->label, visible);
        setVisibleIfChanged (*choice->box, visible);
    }

    setVisibleIfChanged (gateOnButton, onGatePage);

    for (auto& button : timeChangeButtons)
        setVisibleIfChanged (*button, currentPage == DelayLabPage::fade);

    // A relayout happens only when the gate mode has flipped since the last one, so ordinary ticks
    // do not resize.
    if (onGatePage && (int) gateTimeMode != laidOutGateTimeMode)
    {
        laidOutGateTimeMode = (int) gateTimeMode;
        resized();
    }

    // Running on every tick, this also picks up mode changes made by the host.
    updateTimeChangeToggles();

    // The display stays visible on every page, behind all the controls.
    setVisibleIfChanged (delayDisplay, true);
    delayDisplay.toBack();
}

void DeepEditPanel::updateModulationGlowIndicators()
{
    // Nothing is refreshed on the display page.
    if (currentPage == DelayLabPage::display)
        return;

    // One snapshot per pass; its assigned and offsets arrays are indexed by the modTarget that
    // addKnobWithSlider found in targetIDs.
    TovraniAudioProcessor::ModulationIndicatorSnapshot snapshot;
    audioProcessor.getModulationIndicators (snapshot);

    for (auto& knob : knobs)
        if (knob->page == currentPage && knob->modTarget >= 0)
            updateModulationRing (*knob->slider, snapshot.assigned[(size_t) knob->modTarget],
                                  snapshot.offsets[(size_t) knob->modTarget]);
}

void DeepEditPanel::comboBoxChanged (juce::ComboBox* box)
{
    if (box != nullptr && box == gateModeBox)
    {
        // The box tells its listeners before its attachment writes the parameter, so the
        // new mode is read from the box itself; the next tick reads the same from the
        // parameter.
        applyVisibility (box->getSelectedItemIndex() > 0);
        resized();
        repaint();
    }
}

void DeepEditPanel::timerCallback()
{
    refreshContextVisibility();
    updateModulationGlowIndicators();
    // The display's animation runs off this panel's timer, so it stops while the panel is hidden.
    delayDisplay.tick();
}

void DeepEditPanel::visibilityChanged()
{
    // The timer runs only while the panel is visible; showing the panel again restarts it.
    if (isVisible())
    {
        if (! isTimerRunning())
            startTimer (timerIntervalMs);
    }
    else
    {
        stopTimer();
    }
}

//==============================================================================
void DeepEditPanel::paint (juce::Graphics& g)
{
    g.fillAll (panelFill);
    g.setColour (panelOutline);
    // The outline sits on half-pixel coordinates, so the 1 px line covers whole pixels along each
    // edge.
    g.drawRect (juce::Rectangle<float> (0.5f, 0.5f, (float) std::max (0, getWidth() - 1),
                                        (float) std::max (0, getHeight() - 1)),
                1.0f);

    if (currentPage == DelayLabPage::display)
        return;

    // The BBD page gets a spelled-out header; other pages use their tab name.
    const auto header = currentPage == DelayLabPage::bbd ? juce::String ("DELAY LAB: BUCKET BRIGADE DELAY")
                                                         : "DELAY LAB : " + tabNames[currentPage];

    // Centred in the gap between the tabs and the display.
    const auto top = tabButtons.isEmpty() ? 36 : tabButtons[0]->getBottom();
    // Falls back to a 24 px gap when the display is not below the tabs; e.g. top 37 and display at
    // 64 give gap 27 and a strip top of 37+4=41.
    const auto gap = delayDisplay.getY() > top ? delayDisplay.getY() - top : 24;
    const auto stripTop = top + std::max (0, (gap - 18) / 2);

    g.setColour (headerColour);
    g.setFont (juce::Font (14.5f, juce::Font::bold));
    g.drawText (header, 0, stripTop, getWidth(), 18, juce::Justification::centred, false);
}

void DeepEditPanel::resized()
{
    const auto width = getWidth();
    const auto areaWidth = std::max (0, width - 2 * margin);
    const auto areaHeight = std::max (0, getHeight() - 2 * margin);

    const auto tabRowHeight = std::min (tabHeight, areaHeight);
    const auto numTabs = tabButtons.size();

    if (numTabs > 0)
    {
        // Tabs share the row equally with 5 px gaps, and the integer remainder is left at the
        // right; e.g. width 610 gives area 600 and, with five tabs, tabWidth (600-20)/5=116.
        const auto tabWidth = (areaWidth - tabSpacing * (numTabs - 1)) / numTabs;

        for (int i = 0; i < numTabs; ++i)
        {
            const auto x = margin + i * (tabWidth + tabSpacing);
            // Clipped so no tab passes the right margin.
            const auto w = std::max (0, std::min (tabWidth, margin + areaWidth - x));
            tabButtons[i]->setBounds (x, margin, w, tabRowHeight);
        }
    }

    const auto belowTabs = areaHeight - tabRowHeight;
    // On a short panel the gap shrinks first, then contentHeight can reach 0.
    const auto gap = std::min (tabGap, belowTabs);
    const auto contentTop = margin + tabRowHeight + gap;
    const auto contentHeight = belowTabs - gap;

    delayDisplay.setBounds (margin + displayInset, contentTop + displayInset,
                            std::max (0, areaWidth - 2 * displayInset),
                            std::max (0, contentHeight - 2 * displayInset));
    // The display fills the content area less its inset, kept behind every control.
    delayDisplay.toBack();

    // The display page has only the display to place.
    if (currentPage == DelayLabPage::display)
        return;

    // The column span is the width less margins and a further 24 px, never below 0; bottom stays
    // at least 24 px below contentTop.
    const auto columnSpan = std::max (24, width - 2 * margin) - 24;
    const auto bottom = contentTop + std::max (24, contentHeight);

    if (currentPage == DelayLabPage::gate)
        layOutGatePage (columnSpan, bottom);
    else if (currentPage == DelayLabPage::fade)
        layOutFadePage (columnSpan, bottom);
    else
        layOutGrid (columnSpan, bottom);
}

void DeepEditPanel::layOutGrid (int columnSpan, int bottom)
{
    struct Slot
    {
        juce::Label& label;
        juce::Component& control;
        bool isKnob;
    };

    // Boxes come before knobs, each in table order, so boxes take the first slots.
    std::vector<Slot> slots;

    for (auto& choice : choices)
        if (choice->page == currentPage && choice->box->isVisible())
            slots.push_back ({ *choice->label, *choice->box, false });

    for (auto& knob : knobs)
        if (knob->page == currentPage && knob->slider->isVisible())
            slots.push_back ({ *knob->label, *knob->slider, true });

    const auto total = (int) slots.size();

    if (total == 0)
        return;

    // At most four per row, spread evenly; e.g. 5 slots give 2 rows of 3 columns, and 7 slots give
    // 2 rows of 4.
    const auto rows = (total + 3) / 4;
    const auto columns = std::min (4, (total + rows - 1) / rows);
    const auto c = columnSpan / columns;

    for (int s = 0; s < total; ++s)
    {
        const auto k = s % columns;
        const auto row = s / columns;
        // The last row sits at the bottom and each earlier row is 142 px higher; e.g. with 2 rows,
        // row 0's caption is at bottom-154-142.
        const auto captionY = bottom - bottomRowCaption - rowPitch * (rows - 1 - row);

        placeCaption (slots[(size_t) s].label, k, c, captionY);

        // Boxes sit 26 px below their caption; knobs go 22 px below it inside placeKnob.
        if (slots[(size_t) s].isKnob)
            placeKnob (slots[(size_t) s].control, k, c, captionY);
        else
            placeBox (slots[(size_t) s].control, k, c, captionY + boxOffset);
    }
}

void DeepEditPanel::layOutGatePage (int columnSpan, int bottom)
{
    using namespace DelayLabControls;

    // The gate page always has four columns: the mode box and switch in column 0, repeats or time
    // in 1, HOLD and RELEASE in 2 and 3.
    const auto c = columnSpan / 4;
    const auto captionY = bottom - bottomRowCaption;

    if (auto* mode = firstCaptioned (choices, gateModeCaption))
    {
        placeCaption (*mode->label, 0, c, captionY);
        placeBox (*mode->box, 0, c, captionY + boxOffset);
    }

    // The gate switch reuses box sizing, in column 0 below the mode box.
    placeBox (gateOnButton, 0, c, bottom - gateSwitchAbove);

    // REPEATS and TIME share column 1; only the one the gate mode asks for is visible.
    const std::pair<const char*, int> columns[] { { gateRepeatsCaption, 1 }, { gateTimeCaption, 1 },
                                                  { "HOLD", 2 }, { "RELEASE", 3 } };

    // Placement ignores visibility, so the hidden member of the pair already has its bounds when
    // the mode flips.
    for (const auto& [caption, k] : columns)
    {
        if (auto* knob = firstCaptioned (knobs, caption))
        {
            placeCaption (*knob->label, k, c, captionY);
            placeKnob (*knob->slider, k, c, captionY);
        }
    }
}

void DeepEditPanel::layOutFadePage (int columnSpan, int bottom)
{
    // The visible fade knobs split the span evenly in one row, however many there are.
    std::vector<Knob*> shown;

    for (auto& knob : knobs)
        if (knob->page == currentPage && knob->slider->isVisible())
            shown.push_back (knob.get());

    const auto captionY = bottom - bottomRowCaption;

    if (! shown.empty())
    {
        const auto c = columnSpan / (int) shown.size();

        for (size_t k = 0; k < shown.size(); ++k)
        {
            placeCaption (*shown[k]->label, (int) k, c, captionY);
            placeKnob (*shown[k]->slider, (int) k, c, captionY);
        }
    }

    // The time-change buttons: a centred row above the knobs, at most 360 px wide.
    const auto rowWidth = std::min (columnSpan, timeChangeRowWidth);
    // E.g. span 500 gives a 360 px row starting at 17+70=87, and with three buttons each cell is
    // 120 px.
    const auto rowLeft = cellLeft + (columnSpan - rowWidth) / 2;
    const auto cell = rowWidth / (int) timeChangeButtons.size();

    // Each button is inset 2 px on both sides of its cell.
    for (size_t i = 0; i < timeChangeButtons.size(); ++i)
        timeChangeButtons[i]->setBounds (rowLeft + (int) i * cell + 2, bottom - timeChangeAbove,
                                         std::max (0, cell - 4), boxHeight);
}
