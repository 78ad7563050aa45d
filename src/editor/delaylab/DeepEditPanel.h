#pragma once

#include "editor/delaylab/DelayDisplay.h"

#include <juce_audio_processors/juce_audio_processors.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include <array>
#include <functional>
#include <memory>
#include <vector>

class CaldLookAndFeel;
class TovraniAudioProcessor;

// The Delay Lab's pages, in tab order.
namespace DelayLabPage
{
    enum Page : int { display = 0, character, bbd, pitch, gate, motion, fade, numPages };
}

// The Delay Lab: a row of page tabs over the delay display. The DISPLAY page shows the
// display alone; the other pages lay captioned knobs, combo boxes and buttons for the
// deeper delay parameters over it. Every control is bound to its parameter; COMPANDER
// and BBD LIMITER share one place (a right click swaps them), and the gate MODE decides
// whether REPEATS or TIME is shown. A 50 ms timer keeps the shown controls, the
// modulation rings and the display current while the panel is visible.
class DeepEditPanel : public juce::Component,
                      private juce::Timer,
                      private juce::ComboBox::Listener
{
public:
    DeepEditPanel (TovraniAudioProcessor& processor, CaldLookAndFeel& lookAndFeel);
    ~DeepEditPanel() override;

    // Shows one page (clamped to the pages that exist) and toggles only its tab.
    void showPage (int page);

    // Installs every help text of the panel's controls and tabs, or removes them all.
    void setHelpEnabled (bool enabled);

    // Shows exactly the controls that the current page and the swaps call for.
    void refreshContextVisibility();

    // Renews the modulation rings of the current page's knobs.
    void updateModulationGlowIndicators();

    void visibilityChanged() override;
    void paint (juce::Graphics&) override;
    void resized() override;

    // Public: the editor sets its tooltip, replaces its right click and resets its view.
    DelayDisplay delayDisplay;

    struct Knob
    {
        std::unique_ptr<juce::Label> label;
        std::unique_ptr<juce::Slider> slider;
        std::unique_ptr<juce::AudioProcessorValueTreeState::SliderAttachment> attachment;
        juce::String caption;
        juce::String tooltip;
        int page = 0;
        int modTarget = -1; // index into TovraniAudioProcessor::targetIDs, or -1
    };

    struct Choice
    {
        std::unique_ptr<juce::Label> label;
        std::unique_ptr<juce::ComboBox> box;
        std::unique_ptr<juce::AudioProcessorValueTreeState::ComboBoxAttachment> attachment;
        juce::String caption;
        juce::String tooltip;
        int page = 0;
    };

    int getCurrentPage() const noexcept { return currentPage; }
    bool isBbdLimiterShown() const noexcept { return bbdLimiterShown; }

    // The first knob or combo box with this caption, or null.
    const Knob* findKnob (const juce::String& caption) const;
    const Choice* findChoice (const juce::String& caption) const;

    juce::TextButton& getTabButton (int page) { return *tabButtons[page]; }
    juce::TextButton& getGateOnButton() noexcept { return gateOnButton; }
    juce::TextButton& getTimeChangeButton (int mode) { return *timeChangeButtons[(size_t) mode]; }

private:
    void addKnob (int page, const juce::String& caption, const char* parameterID,
                  const juce::String& suffix, const juce::String& tooltip);
    void addContextKnob (int page, const juce::String& caption, const char* parameterID,
                         const juce::String& suffix, const juce::String& tooltip,
                         std::function<void()> onRightClick);
    Choice* addChoice (int page, const juce::String& caption, const char* parameterID,
                       juce::StringArray items, const juce::String& tooltip);
    void addKnobWithSlider (std::unique_ptr<juce::Slider> slider, int page, const juce::String& caption,
                            const char* parameterID, const juce::String& suffix, const juce::String& tooltip);
    std::unique_ptr<juce::Label> makeCaptionLabel (const juce::String& caption);

    void toggleCompanderLimiter();
    void setTimeChangeMode (int mode);
    void updateTimeChangeToggles();
    bool gateShowsTime() const;
    void applyVisibility (bool gateShowsTimeKnob);
    bool knobWanted (const Knob& knob, bool gateTimeMode) const;

    void layOutGrid (int columnSpan, int bottom);
    void layOutGatePage (int columnSpan, int bottom);
    void layOutFadePage (int columnSpan, int bottom);

    void timerCallback() override;
    void comboBoxChanged (juce::ComboBox*) override;

    bool bbdLimiterShown = false;
    TovraniAudioProcessor& audioProcessor;
    CaldLookAndFeel& panelLookAndFeel;
    juce::OwnedArray<juce::TextButton> tabButtons;
    std::vector<std::unique_ptr<Knob>> knobs;
    std::vector<std::unique_ptr<Choice>> choices;
    juce::TextButton gateOnButton { "GATE ON" };
    std::unique_ptr<juce::AudioProcessorValueTreeState::ButtonAttachment> gateOnAttachment;
    std::array<std::unique_ptr<juce::TextButton>, 3> timeChangeButtons;
    juce::ComboBox* gateModeBox = nullptr;
    int currentPage = DelayLabPage::display;
    int laidOutGateTimeMode = -1;
    const juce::StringArray tabNames { "DISPLAY", "CHARACTER", "BBD", "PITCH", "GATE", "MOTION", "FADE" };

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (DeepEditPanel)
};
