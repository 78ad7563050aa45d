#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// The one look-and-feel of the editor: LookAndFeel_V4 in a dark palette with a cyan and
// magenta accent. It keeps no state of its own; pages steer single controls through
// component properties:
//   caldInvertChannelColours (bool)  knob: swap arc and pointer colours (right channel)
//   caldGlowUntil (double ms of Time::getMillisecondCounterHiRes)  knob: click glow, fades over 450 ms
//   caldModAssigned (bool), caldModDelta (double, normalised)  knob: modulation ring and arc
//   caldPanic (bool)  text button: red panic face
//   caldHelpButton, caldModSectionHeader (bool)  text button: large bold caption
//   caldCompactValueBox (bool, set before the text box style)  slider: a narrow value box
//     with a smaller font and thin margins, so its text fits rather than ending in an ellipsis
// and a combo box named "WaveShapeSelector" shows a wave icon beside its text.
// The instance must outlive every component it was given to.
class CaldLookAndFeel : public juce::LookAndFeel_V4
{
public:
    CaldLookAndFeel();

    void drawButtonBackground (juce::Graphics&, juce::Button&, const juce::Colour& backgroundColour,
                               bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown) override;
    juce::Font getTextButtonFont (juce::TextButton&, int buttonHeight) override;

    void drawPopupMenuItem (juce::Graphics&, const juce::Rectangle<int>& area,
                            bool isSeparator, bool isActive, bool isHighlighted, bool isTicked, bool hasSubMenu,
                            const juce::String& text, const juce::String& shortcutKeyText,
                            const juce::Drawable* icon, const juce::Colour* textColour) override;
    juce::Font getPopupMenuFont() override;

    void drawComboBox (juce::Graphics&, int width, int height, bool isButtonDown,
                       int buttonX, int buttonY, int buttonW, int buttonH, juce::ComboBox&) override;
    juce::Font getComboBoxFont (juce::ComboBox&) override;
    void positionComboBoxText (juce::ComboBox&, juce::Label&) override;

    void drawRotarySlider (juce::Graphics&, int x, int y, int width, int height, float sliderPos,
                           float rotaryStartAngle, float rotaryEndAngle, juce::Slider&) override;
    juce::Label* createSliderTextBox (juce::Slider&) override;

    // Fixed colours of the drawing code, shared with the widgets that paint themselves.
    static constexpr juce::uint32 cyanArgb = 0xff24d6ff;
    static constexpr juce::uint32 accentArgb = 0xffef3eff;
    static constexpr juce::uint32 toggledFaceArgb = 0xff422569;

    // The accent outline of the icon buttons (dice, undo/redo), brighter under the mouse.
    static juce::Colour iconButtonOutline (bool highlighted) noexcept
    {
        return juce::Colour (accentArgb).withAlpha ((juce::uint8) (highlighted ? 0xeb : 0x9e));
    }

    // The component name that gives a combo box its wave icon.
    static constexpr const char* waveShapeSelectorName = "WaveShapeSelector";

    // How long a click glow takes to fade out.
    static constexpr double glowFadeMilliseconds = 450.0;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (CaldLookAndFeel)
};

// A small stroked picture of an LFO wave shape ("Sine", "Triangle", "Saw Up", "Saw Down",
// "Square", "S&H"); any other name draws the smooth-random curve.
void drawMiniWaveIcon (juce::Graphics&, juce::Rectangle<float> area, const juce::String& shapeName, juce::Colour colour);
