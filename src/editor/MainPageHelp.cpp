// Help mode's tooltips of the header and the main page. Outside help mode only the help
// button explains itself.

#include "editor/PluginEditor.h"
#include "editor/SliderTooltip.h"

// Gives every header and main-page control its text in help mode or an empty string outside it, so
// calling it again after setHelpMode rewrites all of them; only the help button is set regardless
// of mode.
void TovraniAudioProcessorEditor::applyTooltips()
{
    // An empty String clears a SettableTooltipClient's tip; this is how help-off hides them.
    const auto tip = [this] (juce::SettableTooltipClient& client, const char* text)
    {
        client.setTooltip (helpEnabled ? juce::String (text) : juce::String());
    };
    // A knob's value box keeps its own copy of the tip, so knobs go through the shared helper.
    const auto knobTip = [this] (juce::Slider& slider, const char* text)
    {
        setSliderTooltip (slider, helpEnabled ? juce::String (text) : juce::String());
    };

    // The logo tip is the only hint of the About panel; LogoHitArea acts only on popup-style
    // presses.
    tip (logoHitArea, "TOVRANI LOGO: right-click to open About / Reference, including the Note / Hz / ms conversion chart and delay-history guide.");
    // The views are listed in the display's cycle order; keep the text in step with the display's
    // own click handling when views are added or removed.
    tip (deepEditPanel.delayDisplay, "TOVRANI DELAY DISPLAY: Left-click cycles Literal -> Hybrid -> Waveform -> Spectrum -> Vectorscope -> Spectrogram -> Echo Orbit -> Literal. Hybrid/Waveform use the real wet-delay peak history at a fixed amplitude scale. The default time window is one host-tempo bar (16 display beat-divisions); mouse-wheel down zooms to one beat-division and mouse-wheel up zooms out to 64 bars. LEFT is cyan above the exact centre axis and RIGHT is magenta below it. Right-click from any Delay Lab page returns to DISPLAY.");
    tip (timingModeBox, "TIMING MODE: FREE stores and displays delay time in milliseconds. You may type ms, seconds, an explicit Hz value, or a musical note name; Hz/note input is converted to one waveform period in ms. SYNC uses host-tempo divisions.");
    // The example follows one period: 1000 / 65 = 15.385 ms; the numbers in a tip are plain text
    // and are not computed here.
    knobTip (delayLSlider, "LEFT FREE DELAY: low knob positions are short delays and high positions are long delays. The field always displays ms. Type 65 for 65 ms, 65Hz for a 15.385 ms period, or a note such as C2 / A3+17c to convert that note period to ms.");
    knobTip (delayRSlider, "RIGHT FREE DELAY: same ms-first behaviour as LEFT. Note pitch runs inversely to delay time: shorter delay = higher note; longer delay = lower note.");
    knobTip (syncDivLSlider, "LEFT SYNC DIVISION: Host-tempo delay length. /2, X2, X3 and X4 transform the current musical delay length.");
    knobTip (syncDivRSlider, "RIGHT SYNC DIVISION: Host-tempo delay length for the lower/right delay field.");
    knobTip (feedbackLSlider, "LEFT FEEDBACK: amount returned around the left feedback loop. Fade > Falloff Curve shapes repeat decay.");
    knobTip (feedbackRSlider, "RIGHT FEEDBACK: amount returned around the right feedback loop.");
    knobTip (toneLSlider, "LEFT TONE: DJ-style feedback filter. Centre neutral; left low-passes/darkens; right high-passes/thins. Character > Tone Routing chooses its location.");
    knobTip (toneRSlider, "RIGHT TONE: DJ-style filter for the right/lower delay path.");
    // The gestures named here match installGestureActions: the right click calls
    // toggleDelayBypassGesture, the right double click sets both tail flags, and LINK DRY/WET
    // extends both to the other side.
    knobTip (mixLSlider, "LEFT DRY/WET: blends dry and delayed signal. Right-click toggles delay bypass; double-right kills the current tail; double-left resets. LINK extends these gestures to both channels.");
    knobTip (mixRSlider, "RIGHT DRY/WET: same gestures as LEFT. With LINK enabled, bypass/tail gestures apply to both channels.");
    // Matches the input handlers: onRightClick toggles the mute, onLeftClick and onValueChange
    // release it, and onLeftDoubleClick resets level and mute.
    knobTip (inputLevelSlider, "INPUT LEVEL: global input gain before dry and delay paths. Right-click mutes input; any later left/right click or value movement releases the mute. Double-left resets level and mute state.");
    // Output and limiter describe the same gestures because one loop gives both knobs identical
    // handlers.
    knobTip (outputLevelSlider, "OUTPUT LEVEL: final Tovrani gain. Right-click changes this physical control to LIMITER. Double-right toggles output mute; double-left resets Output, Limiter and mute state.");
    knobTip (limiterThresholdSlider, "LIMITER: final output ceiling in dBFS. Right-click returns this physical control to OUTPUT. Double-right toggles output mute; double-left resets Output, Limiter and mute state.");
    // LINK TIME covers both knob pairs, as delayLinked and divisionLinked do in
    // installLinkMirroring.
    tip (linkTimeButton, "LINK TIME: mirrors delay-time edits between LEFT and RIGHT. In SYNC mode it links musical divisions.");
    tip (linkFeedbackButton, "LINK FEEDBACK: mirrors Feedback edits between LEFT and RIGHT.");
    tip (linkToneButton, "LINK TONE: mirrors DJ-style Tone edits between LEFT and RIGHT.");
    tip (linkMixButton, "LINK DRY/WET: mirrors Dry/Wet edits between LEFT and RIGHT.");
    tip (bucketBrigadeButton, "BUCKET BRIGADE: enables the BBD model. Every repeat passes through a clocked bucket-brigade line: darker, warmer and saturating, and at high Feedback it can bloom into controlled self-oscillation (bounded by the BBD LIMITER). The BBD tab controls stages, age, clock, loss, noise, saturation and the compander / BBD limiter.");
    // The editor itself only raises panicRequested; the rest of the text describes the processor's
    // side.
    tip (panicButton, "PANIC: instantly silences every echo. The wet path fades out over 5 ms, then all delay lines, BBD, diffusion, filters and pitch stages are wiped. Settings are not changed.");
    tip (freezeButton, "FREEZE: captures the current delay memory as a synced recirculating loop, rejects new input from buffer and audible dry output, and still lets delay-time changes transform the frozen loop via Repitch/Jump/Fade.");
    tip (pingPongButton, "PING PONG: crosses left/right feedback completely so repeats alternate between channels.");
    // diceButton and undoRedoButton are held by unique_ptr, hence the dereference.
    tip (*diceButton, "RANDOMISE: left-click randomises the active Main/Modulation page. Right-click invokes the broader alternate action.");
    tip (*undoRedoButton, "UNDO / REDO: left-click Undo; right-click Redo.");
    tip (modulationPageButton, "MODULATION: four LFOs, four Wander sources, two paintable 16-step Sequencers and a 16-row signed-depth Matrix.");
    tip (mainPageButton, "MAIN: return to Tovrani's delay controls and Delay Lab.");
    tip (loadPresetButton, "LOAD PRESET: opens Tovrani's modeless auditioning browser. Single-click auditions; LOAD commits; CANCEL restores the pre-browser state.");
    tip (savePresetButton, "SAVE PRESET: opens the in-plugin modeless browser in Save mode; no blocking operating-system file dialog is used.");
    tip (initButton, "INIT: restores a plain clean stereo delay with no Wow, Repeat Pitch, Fade, Gate, BBD, Smear or hidden movement. Time changes default to tape-style Repitch.");

    // Set directly rather than through tip, so this text stays while help mode is off.
    helpButton.setTooltip ("HELP MODE: enable detailed parameter tooltips. This is the only tooltip shown while Help mode is off.");

    // Each text goes on both channels' buttons, so the left and right versions cannot drift apart.
    for (auto* button : { &halveLButton, &halveRButton })
        tip (*button, "/2: halve this channel's delay time. In SYNC mode Tovrani chooses the nearest supported musical division.");
    for (auto* button : { &doubleLButton, &doubleRButton })
        tip (*button, "X2: double this channel's delay time.");
    for (auto* button : { &tripleLButton, &tripleRButton })
        tip (*button, "X3: triple this channel's delay time.");
    for (auto* button : { &quadrupleLButton, &quadrupleRButton })
        tip (*button, "X4: quadruple this channel's delay time.");
}
