#pragma once

#include <juce_core/juce_core.h>

#include <array>

// What the Delay Lab shows on its pages: every knob, combo box and switch in creation
// order, with its parameter and help text, and the help texts of its buttons and tabs.
namespace DelayLabControls
{
enum class Kind
{
    knob,        // a plain rotary knob
    contextKnob, // a knob that shares its place with another and swaps on a right click
    choice,      // a combo box
    gateSwitch   // the GATE ON switch
};

// Which list a combo box offers.
enum class ChoiceList
{
    none,
    toneMode,
    bbdStages,
    pitchWindowMode,
    gateMode
};

struct Control
{
    int page;
    Kind kind;
    const char* caption;
    const char* parameterID;
    const char* suffix;
    ChoiceList list;
    // Knobs and combo boxes explain themselves without their caption in front; the
    // GATE ON switch begins with its caption and a colon.
    const char* help;
};

extern const std::array<Control, 35> controls;

// The combo box items of a list, item id = index + 1.
juce::StringArray itemsOf (ChoiceList list);

// Captions that the panel looks controls up by.
inline constexpr const char* companderCaption = "COMPANDER";
inline constexpr const char* bbdLimiterCaption = "BBD LIMITER";
inline constexpr const char* gateModeCaption = "MODE";
inline constexpr const char* gateRepeatsCaption = "REPEATS";
inline constexpr const char* gateTimeCaption = "TIME";

// The three time-change buttons in mode order, and their help texts (which begin with
// their caption).
extern const std::array<const char*, 3> timeChangeCaptions;
extern const std::array<const char*, 3> timeChangeHelp;

// The help text of a page tab.
juce::String tabHelp (const juce::String& tabCaption);
} // namespace DelayLabControls
