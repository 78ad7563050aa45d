// The modulation page's help: in help mode every control explains itself, starting with
// its caption; outside help mode the page has no tooltips at all. One text serves every
// card, sequencer and lane.

#include "editor/modulation/ModulationPanel.h"

#include "editor/SliderTooltip.h"

namespace
{
// One text per sub-page tab, indexed like ModulationSubPage, which is the order setHelpEnabled
// walks the tab buttons in.
const char* const tabHelp[ModulationSubPage::numSubPages] {
    "LFOs: four cyclic modulation sources. All four default to 1/1 with playback sync enabled; LFO 2 remains bipolar while the others are unipolar.",
    "WANDER: four organic stochastic modulation sources with a distinct magenta history trace in the source strip.",
    "SEQ: two paintable 16-step modulation sources. Drag across the editor to paint multiple step values in one gesture.",
    "MATRIX: 16 signed-depth modulation lanes. Selecting a complete Source + Target activates the lane; clearing either deactivates it."
};

// Source indices run LFOs first, then Wanders, then sequencers: source 2 reads "LFO", source 6
// reads "Wander" and source 9 reads "Sequencer". The text is built at run time because the kind is
// spliced into it.
juce::String meterHelp (int source)
{
    const auto* kind = source < 4 ? "LFO" : source < 8 ? "Wander" : "Sequencer";

    return juce::String ("MINI DISPLAY: live history of this ") + kind
         + " (pre-Matrix depth). Click to select it and open its page. Drag onto another mini display to copy these "
           "settings there; right-drag onto one of the same kind to swap the two. Between different kinds only the "
           "shared settings (Free/Sync, rate, a matching division, polarity, retrigger, play sync, offset) are copied. "
           "Drag onto a Matrix row to use it as that row's source.";
}

// Source cards and step editors take their tooltip through SettableTooltipClient,
// buttons and combo boxes through their own setTooltip (a combo box's covers its text).
template <typename Control>
void setHelp (Control& control, bool on, const char* text)
{
    // An empty string removes the tooltip, which is how switching help off leaves the page with no
    // tooltips.
    control.setTooltip (on ? juce::String (text) : juce::String());
}

// A slider's value box explains the knob as well.
void setHelp (juce::Slider& slider, bool on, const char* text)
{
    // As a non-template overload this wins over the template for a juce::Slider, so every slider
    // gets its text through setSliderTooltip.
    setSliderTooltip (slider, on ? juce::String (text) : juce::String());
}
} // namespace

// Sets or clears every help text in one pass. The constructor calls it with false, so the page
// starts with no tooltips until help mode is switched on.
void ModulationPanel::setHelpEnabled (bool on)
{
    for (int k = 0; k < ModulationSubPage::numSubPages; ++k)
        setHelp (subPageButtons[(size_t) k], on, tabHelp[k]);

    // Meter texts depend on each meter's index, so they are built per meter instead of taken from
    // a constant table.
    for (auto& meter : sourceMeters)
        meter.setTooltip (on ? meterHelp (meter.index) : juce::String());

    // Every LFO card receives the same texts; the card's number is not part of them.
    for (auto& ui : lfoUis)
    {
        setHelp (ui.shapeBox, on, "LFO SHAPE: compact shape list with a drawn waveform icon beside each item. Shapes are Sine, Triangle, Saw Up, Saw Down, Square, Sample & Hold and Smooth Random.");
        setHelp (ui.rateSlider, on, "LFO RATE: free-running frequency in Hz. Visible only when SYNC is off.");
        setHelp (ui.syncButton, on, "SYNC: use musical divisions instead of Hz. Tovrani LFOs default to synced.");
        setHelp (ui.divisionBox, on, "RATE / DIV: tempo-synchronised LFO period, ordered longest to shortest. Long periods include 64, 32, 24, 16, 8, 6, 4, 3 and 2 bars, followed by 1/1 through 1/32 divisions.");
        setHelp (ui.playSyncButton, on, "PLAY SYNC: lock LFO phase to host transport/PPQ while playing. Disable for tempo-related speed with free-running phase.");
        setHelp (ui.phaseSlider, on, "PHASE: starting/host-locked phase offset from 0-360 degrees.");
        setHelp (ui.unipolarButton, on, "UNI: map this source to 0..1 instead of bipolar -1..1.");
        setHelp (ui.retriggerButton, on, "RETRIG: restart this LFO on incoming MIDI note-on.");
        setHelp (ui.fadeSlider, on, "FADE: fade-in time after retrigger or transport restart.");
        setHelp (ui.offsetSlider, on, "OFFSET: shift the modulation source centre before Matrix routing.");
        setHelp (ui.smoothRandomSlider, on, "SMOOTH RANDOM SMOOTH: extra low-pass smoothing applied only when the LFO shape is Smooth Random. 0% preserves the normal continuously interpolated random path; higher values make the motion progressively more languid.");
        setHelp (ui.diceButton, on, "RANDOMISE: randomise this LFO's shape/timing/phase while keeping Sync, Play Sync, polarity and retrigger identity.");
        // The card is neither slider nor button nor combo box, so it goes through the template and
        // its own setTooltip.
        setHelp (ui.card, on, "LFO CARD: click to select. Drag onto another LFO card or mini display to copy these settings; right-drag onto an LFO to swap the two. Onto a Wander only the shared timing settings are copied. Drop on a Matrix row to use it as that row's source.");
    }

    // Wander cards get control texts only; unlike LFO cards, the card itself gets no text here.
    for (auto& ui : wanderUis)
    {
        setHelp (ui.rateSlider, on, "WANDER RATE: free target-change speed. Wander is stochastic rather than a repeated waveform.");
        setHelp (ui.syncButton, on, "SYNC: switch Wander between free Hz timing and musical/bar periods.");
        setHelp (ui.periodBox, on, "PERIOD: compact tempo-synchronised Wander period list.");
        setHelp (ui.feelSlider, on, "FEEL: how aggressively each newly chosen Wander target moves away from the previous target.");
        setHelp (ui.smoothSlider, on, "SMOOTH: interpolation toward each random target. Higher values drift more gently.");
        setHelp (ui.rangeSlider, on, "RANGE: maximum Wander excursion before Matrix depth is applied.");
        setHelp (ui.unipolarButton, on, "UNI: constrain Wander to 0..1 rather than bipolar motion.");
        setHelp (ui.retriggerButton, on, "RETRIG: restart Wander state on incoming MIDI note-on.");
        setHelp (ui.offsetSlider, on, "OFFSET: shift Wander output before Matrix routing.");
    }

    for (auto& ui : seqUis)
    {
        setHelp (ui.stepRateBox, on, "STEP RATE: tempo division for the 16-step modulation sequence.");
        setHelp (ui.slewSlider, on, "SMOOTH: glide between steps. 0% is hard stepping; higher values smooth the sequence into a curve.");
        setHelp (ui.bipolarButton, on, "BIPOLAR: map painted step values to -1..+1. Off keeps them unipolar 0..1.");
        setHelp (ui.retriggerButton, on, "NOTE RETRIG: restart the sequence from step 1 on MIDI note-on.");
        setHelp (ui.playSyncButton, on, "SYNC PLAY: lock step position to host PPQ/transport while playing.");
        setHelp (ui.diceButton, on, "RANDOMISE: left-click replaces all 16 painted values now. Right-click toggles AUTO: a fresh random pattern every time the sequence loops (the dice glows and reads AUTO).");
        // The step editor, like the card, takes its text through the template.
        setHelp (ui.stepEditor, on, "STEP PAINTER: click or drag horizontally across the 16-step lane to paint values. Vertical mouse position sets each step level.");
    }

    // Every lane gets the same four texts. The row area, although it is the drop zone, gets none.
    for (auto& row : matrixRows)
    {
        setHelp (row.enableToggle, on, "ACTIVE: tick to enable this modulation lane. Right-click clears the lane's Source and Target and switches it off. Clearing Source or Target automatically disables the lane.");
        setHelp (row.sourceBox, on, "SOURCE: choose an LFO, Wander, Sequencer or external modulation source, or drop a mini display from the header onto this row. A complete Source + Target automatically activates the lane.");
        setHelp (row.targetBox, on, "TARGET: choose a Tovrani parameter to modulate. Delay L / Delay R are mode-aware: in FREE they modulate milliseconds; in SYNC they modulate the selected musical division. Clearing Target automatically disables this Matrix lane.");
        setHelp (row.depthSlider, on, "DEPTH: signed modulation amount. Positive follows the source; negative moves in the opposite direction.");
    }
}
