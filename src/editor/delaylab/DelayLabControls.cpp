/*
 * Describes every Delay Lab control as data: a table of 35 entries gives each control its page,
 * kind, caption, parameter ID, value suffix, choice list and help text, in the order the panel
 * creates them. itemsOf turns a ChoiceList into combo box items, taking three lists from the
 * parameter tables and writing the gate modes inline. The time-change captions and help texts are
 * index-matched arrays. tabHelp builds a page tab's help text from its caption.
 */
#include "editor/delaylab/DelayLabControls.h"

#include "editor/delaylab/DeepEditPanel.h"
#include "processor/ParameterTables.h"

namespace DelayLabControls
{
namespace
{
using namespace DelayLabPage;

// Copies the C strings in order, so item index i holds texts[i]; with ids as index + 1, the first
// choice gets id 1.
template <size_t N>
juce::StringArray toStringArray (const std::array<const char*, N>& texts)
{
    juce::StringArray result;

    for (const auto* text : texts)
        result.add (text);

    return result;
}
} // namespace

// The size must match the header's extern declaration. Entries run page by page: 8 character, 9
// BBD, 4 pitch, 6 gate, 4 motion and 4 fade. The COMPANDER, BBD LIMITER, MODE, REPEATS and TIME
// captions must stay equal to the header's caption constants, which the panel uses to look those
// controls up. Suffixes begin with a space so they follow a value directly, as in "250 ms". Only
// the choice entries name a list, and the two contextKnob entries share one place.
const std::array<Control, 35> controls { {
    { character, Kind::knob, "DELAY SLEW", "delaySlew", "", ChoiceList::none,
      "Controls how quickly REPITCH mode can move the delay read head toward a newly requested delay time. Low values react quickly; high values glide for longer." },
    { character, Kind::knob, "SMOOTHING", "smoothing", "", ChoiceList::none,
      "Adds additional smoothing to delay-time movement. This mainly affects REPITCH mode and deliberately trades immediacy for softer movement." },
    { character, Kind::knob, "STEREO SPREAD", "stereoSpread", "", ChoiceList::none,
      "Changes wet mid/side width inside the delay path. Centre is unchanged stereo, negative values narrow it and positive values widen it." },
    { character, Kind::knob, "CROSSFEED", "crossfeed", "", ChoiceList::none,
      "Feeds progressively more of the opposite delay channel into each channel's feedback loop. PING PONG overrides this with full alternating feedback." },
    { character, Kind::knob, "SMEAR", "smear", "", ChoiceList::none,
      "Softens and blurs repeat detail with an increasingly dark one-pole smoothing stage. Zero is completely clean." },
    { character, Kind::choice, "TONE ROUTING", "toneMode", "", ChoiceList::toneMode,
      "Chooses where the DJ-style TONE filter operates: inside the feedback loop, on the final wet output, or both." },
    { character, Kind::knob, "RESONANCE", "resonance", "", ChoiceList::none,
      "Resonance of the DJ-style Tone filter (2-pole). Zero is smooth; higher values add a resonant peak at the filter cutoff. It has no effect while Tone is centred." },
    { character, Kind::knob, "DIFFUSION", "diffusion", "", ChoiceList::none,
      "Smears each repeat through a chain of all-pass filters. Low values soften the attack of every echo; high values blur the repeats into a dense, reverb-like wash. Zero is clean." },
    { bbd, Kind::choice, "BBD STAGES", "bbdStages", "", ChoiceList::bbdStages,
      "Selects the virtual Bucket Brigade stage count. Higher stage counts increase the BBD colour/bandwidth trade-off." },
    { bbd, Kind::knob, "BBD AGE", "bbdAge", "", ChoiceList::none,
      "A macro for ageing the virtual BBD: increases bandwidth loss, non-linearity and accumulated imperfection. It has no effect while BUCKET BRIGADE is off." },
    { bbd, Kind::knob, "CLOCK RATE", "clockRate", "", ChoiceList::none,
      "Changes the virtual BBD clock character. Lower settings push the model toward a darker, more obviously bucket-brigade response." },
    { bbd, Kind::knob, "CLOCK INSTABILITY", "clockInstability", "", ChoiceList::none,
      "Adds stochastic micro-instability to BBD delay timing. Unlike WOW or FLUTTER this is irregular clock motion." },
    { bbd, Kind::knob, "BUCKET LOSS", "bucketLoss", "", ChoiceList::none,
      "Controls signal loss accumulated by the virtual bucket stages. Higher settings make repeats progressively weaker and darker." },
    { bbd, Kind::knob, "NOISE", "noise", "", ChoiceList::none,
      "Adds low-level BBD noise into the feedback path while BUCKET BRIGADE is enabled." },
    { bbd, Kind::knob, "SATURATION", "saturation", "", ChoiceList::none,
      "Controls non-linear saturation in the BBD. Zero is clean; higher values increasingly compress and colour repeats." },
    { bbd, Kind::contextKnob, "COMPANDER", "bbdCompander", "", ChoiceList::none,
      "NE570-style compander around the BBD: compresses into the bucket line and expands out of it. Adds the classic breathing and pumping of vintage BBD echoes and pushes BBD noise down in quiet passages. Right-click to show the BBD LIMITER." },
    { bbd, Kind::contextKnob, "BBD LIMITER", "bbdLimiter", " dB", ChoiceList::none,
      "Ceiling for the regenerating BBD feedback loop (default -6 dB, maximum -0.3 dB). High Feedback lets the BBD bloom into self-oscillation; this sets where it settles. Right-click to return to the COMPANDER." },
    { pitch, Kind::choice, "WINDOW MODE", "pitchWindowMode", "", ChoiceList::pitchWindowMode,
      "Controls what happens when accumulated repeat pitch reaches the Pitch Window boundary." },
    { pitch, Kind::knob, "REPEAT PITCH", "repeatPitch", " st", ChoiceList::none,
      "Pitch change applied per trip around the feedback loop. +12 raises every repeat by an octave; -12 drops every repeat by an octave." },
    { pitch, Kind::knob, "PITCH WINDOW", "pitchWindow", " st", ChoiceList::none,
      "Bounds the total accumulated pitch excursion used by Repeat Pitch before the selected Window Mode takes over." },
    { pitch, Kind::knob, "PITCH GRAIN", "pitchWindowMs", " ms", ChoiceList::none,
      "Analysis/crossfade window used by the feedback pitch shifter. Short values are tighter and more grainy; longer values are smoother." },
    { gate, Kind::gateSwitch, "GATE ON", "gateEnabled", "", ChoiceList::none,
      "GATE ON: Enables the repeat/time limiter. Repeats mode counts audible repeats; Time mode limits the delayed output by elapsed time." },
    { gate, Kind::choice, "MODE", "gateMode", "", ChoiceList::gateMode,
      "Choose whether Gate closes after a fixed number of audible delay repeats or after a fixed elapsed time." },
    { gate, Kind::knob, "REPEATS", "gateRepeats", "", ChoiceList::none,
      "Number of audible delayed occurrences allowed while Gate is enabled in Repeats mode." },
    { gate, Kind::knob, "TIME", "gateTime", " ms", ChoiceList::none,
      "Maximum elapsed delayed-output time while Gate is enabled in Time mode." },
    { gate, Kind::knob, "HOLD", "gateHold", " ms", ChoiceList::none,
      "Adds a hold period after the Repeats/Time limit before the gate closes." },
    { gate, Kind::knob, "RELEASE", "gateRelease", " ms", ChoiceList::none,
      "Controls how quickly gated delayed output closes after the allowed repeats/time and Hold period have elapsed." },
    { motion, Kind::knob, "SPIN", "spin", "", ChoiceList::none,
      "Slow stereo-opposed delay-time movement that makes the two delay fields appear to rotate around one another." },
    { motion, Kind::knob, "WOW", "wow", "", ChoiceList::none,
      "Slow periodic delay-clock modulation. Zero is the clean default." },
    { motion, Kind::knob, "FLUTTER", "flutter", "", ChoiceList::none,
      "Faster delay-clock modulation for tape/BBD-like flutter. Zero is the clean default." },
    { motion, Kind::knob, "DRIFT", "drift", "", ChoiceList::none,
      "Slow stochastic delay-time wandering. Unlike WOW it is not a repeating waveform." },
    { fade, Kind::knob, "FADE IN", "fadeIn", " ms", ChoiceList::none,
      "Fades delayed output in after a new signal starts a delay sequence. Zero disables the fade and is the normal-delay default." },
    { fade, Kind::knob, "FADE OUT", "fadeOut", " ms", ChoiceList::none,
      "When Gate is enabled, begins fading the wet delay before the gated sequence reaches its end. Zero disables this output fade." },
    { fade, Kind::knob, "DUCK", "duck", "", ChoiceList::none,
      "Reduces delayed output while input is present, allowing the dry signal to remain clear. Zero disables ducking." },
    { fade, Kind::knob, "FALLOFF CURVE", "falloffCurve", "", ChoiceList::none,
      "Bipolar repeat-decay curve from -1.00 to +1.00. 0.00 at 12 o'clock is neutral. Negative values make repeats fall away faster; positive values retain them longer. The display uses the same curve as repeat brightness." },
} };

// Returns the items for one list. none, and any value the switch does not name, fall through to an
// empty list, so a control without a list gets no items.
juce::StringArray itemsOf (ChoiceList list)
{
    switch (list)
    {
        case ChoiceList::toneMode:        return toStringArray (toneModeChoices);
        case ChoiceList::bbdStages:       return toStringArray (bbdStagesChoices);
        case ChoiceList::pitchWindowMode: return toStringArray (pitchWindowModeChoices);
        // The gate modes are written here rather than taken from the parameter tables, giving
        // Repeats id 1 and Time id 2.
        case ChoiceList::gateMode:        return { "Repeats", "Time" };
        case ChoiceList::none:            break;
    }

    return {};
}

// Indices 0, 1 and 2 are the REPITCH, JUMP and FADE modes, and timeChangeHelp must keep the same
// order.
const std::array<const char*, 3> timeChangeCaptions { "REPITCH", "JUMP", "FADE" };

// Each text begins with its caption and a colon, matching the entry at the same index in
// timeChangeCaptions.
const std::array<const char*, 3> timeChangeHelp {
    "REPITCH: Tape-style delay-time change. The read position glides continuously, so automating/modulating delay time creates pitch movement rather than discrete jumps.",
    "JUMP: Move immediately to the new delay tap with no glide.",
    "FADE: Crossfade between old and new delay taps to change time without tape-style repitching."
};

// Puts the caption and a colon in front of a fixed sentence, so a tab captioned GATE gets "GATE:
// open this Delay Lab page." followed by the right-click note.
juce::String tabHelp (const juce::String& tabCaption)
{
    return tabCaption + ": open this Delay Lab page. Right-click the display returns to DISPLAY.";
}
} // namespace DelayLabControls
