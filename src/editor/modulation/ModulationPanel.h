#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include <array>
#include <functional>
#include <memory>
#include <vector>

#include "editor/DiceButton.h"
#include "editor/modulation/MatrixLaneWidgets.h"
#include "editor/modulation/SourceCard.h"
#include "editor/modulation/SourceMeter.h"
#include "editor/modulation/StepPaintEditor.h"
#include "processor/ParameterTables.h"

class CaldLookAndFeel;
class TovraniAudioProcessor;

// The modulation page's sub-pages, in tab order.
namespace ModulationSubPage
{
    enum Page : int { lfos = 0, wander, seq, matrix, numSubPages };
}

// The modulation page: the four LFOs, four Wander sources, two step sequencers and sixteen
// matrix lanes behind four tabs, with the strip of ten source mini displays above them.
// Every control is bound to its parameter. The panel is the drag-and-drop container in
// which sources are dragged onto each other and onto matrix lanes. Its 40 ms timer fills
// the source histories, follows auto-randomise and relays the cards out when a Sync or
// shape change makes other controls relevant.
class ModulationPanel : public juce::Component,
                        public juce::DragAndDropContainer,
                        private juce::Timer
{
public:
    using ComboAttachment = juce::AudioProcessorValueTreeState::ComboBoxAttachment;
    using SliderAttachment = juce::AudioProcessorValueTreeState::SliderAttachment;
    using ButtonAttachment = juce::AudioProcessorValueTreeState::ButtonAttachment;

    // Each record declares its controls first and its attachments last, so the
    // attachments go before the controls they bind.
    struct LfoUi
    {
        SourceCard card;
        juce::Label titleLabel;
        std::array<juce::Label, 5> captionLabels; // SHAPE, RATE / DIV, PHASE, FADE, OFFSET
        juce::Label smoothCaption;
        juce::ComboBox shapeBox, divisionBox;
        juce::Slider rateSlider, phaseSlider, fadeSlider, offsetSlider, smoothRandomSlider;
        juce::TextButton syncButton, playSyncButton, unipolarButton, retriggerButton;
        DiceButton diceButton;
        std::array<std::unique_ptr<ComboAttachment>, 2> comboAttachments;
        std::array<std::unique_ptr<SliderAttachment>, 5> sliderAttachments;
        std::array<std::unique_ptr<ButtonAttachment>, 4> buttonAttachments;

        LfoUi();
    };

    struct WanderUi
    {
        SourceCard card;
        juce::Label titleLabel;
        std::array<juce::Label, 5> captionLabels; // RATE / PERIOD, FEEL, SMOOTH, RANGE, OFFSET
        juce::ComboBox periodBox;
        juce::Slider rateSlider, feelSlider, smoothSlider, rangeSlider, offsetSlider;
        juce::TextButton syncButton, unipolarButton, retriggerButton;
        std::unique_ptr<ComboAttachment> comboAttachment;
        std::array<std::unique_ptr<SliderAttachment>, 5> sliderAttachments;
        std::array<std::unique_ptr<ButtonAttachment>, 3> buttonAttachments;
    };

    struct SeqUi
    {
        juce::Component area;
        juce::Label titleLabel, stepRateLabel, smoothLabel;
        juce::ComboBox stepRateBox;
        juce::Slider slewSlider;
        StepPaintEditor stepEditor;
        juce::TextButton bipolarButton, retriggerButton, playSyncButton;
        DiceButton diceButton;
        std::unique_ptr<ComboAttachment> comboAttachment;
        std::unique_ptr<SliderAttachment> sliderAttachment;
        std::array<std::unique_ptr<ButtonAttachment>, 3> buttonAttachments;

        SeqUi();
    };

    struct MatrixRow
    {
        MatrixRowArea area;
        RouteToggle enableToggle;
        ColumnCombo sourceBox, targetBox;
        juce::Slider depthSlider;
        std::unique_ptr<ButtonAttachment> enableAttachment;
        std::unique_ptr<ComboAttachment> sourceAttachment, targetAttachment;
        std::unique_ptr<SliderAttachment> depthAttachment;
    };

    ModulationPanel (TovraniAudioProcessor& processor, CaldLookAndFeel& lookAndFeel);
    ~ModulationPanel() override;

    // Shows one sub-page; out-of-range values are clamped onto the tabs.
    void showSubPage (int page);

    // Selects a transferable source (clamped to 0..9) and shows its sub-page.
    void selectSource (int source);

    // Every control's help text in help mode; no tooltips at all outside it.
    void setHelpEnabled (bool enabled);

    // Shows only the rate, division, period and smooth controls that the sources' Sync and
    // shape make relevant, and relays the cards out when that context changed.
    void refreshContextVisibility();

    // The shown sub-page; the header dice randomise by it.
    int getCurrentSubPage() const noexcept { return currentSubPage; }
    int getSelectedSource() const noexcept { return selectedSource; }

    // The context the cards were last laid out for: per LFO "S"/"F" (Sync) and "R"/"-"
    // (Smooth Random shape), then per Wander "S"/"F".
    const juce::String& getLayoutContextKey() const noexcept { return layoutContextKey; }

    void visibilityChanged() override;
    void paint (juce::Graphics&) override;
    void paintOverChildren (juce::Graphics&) override;
    void resized() override;
    void dragOperationEnded (const juce::DragAndDropTarget::SourceDetails&) override;

    // Drops the cached picture of the panel's background, so the next paint draws it anew.
    void invalidateBackgroundCache() noexcept;

    // What lies under the panel: the picture it stands on (at physical pixels), the panel's
    // top-left corner in that picture, and a number that changes whenever the picture does.
    struct Backdrop
    {
        const juce::Image* picture = nullptr;
        juce::Point<int> origin;
        int generation = 0;
    };

    // Given (with setOpaque), the panel caches one opaque picture of the backdrop with its
    // own look on top, and each repaint is a plain copy of it. Without it, as a panel on its
    // own, its picture is see-through and blended over whatever lies beneath.
    std::function<Backdrop (float scale)> backdrop;

private:
    TovraniAudioProcessor& audioProcessor;
    CaldLookAndFeel& panelLookAndFeel;

public:
    // The page's controls, open to the editor (click glow) and to the page's tests.
    std::array<juce::TextButton, ModulationSubPage::numSubPages> subPageButtons;
    std::array<juce::Component, ModulationSubPage::numSubPages> pageContainers;
    std::array<SourceMeter, numEditableSources> sourceMeters;
    std::array<LfoUi, numLfos> lfoUis;
    std::array<WanderUi, numWanders> wanderUis;
    std::array<SeqUi, numSequencers> seqUis;
    std::array<MatrixRow, numModLanes> matrixRows;

private:
    juce::Image chevronImage;
    juce::Image backgroundCache;
    int backgroundCacheSubPage = -1;
    float backgroundCacheScale = 0.0f;
    juce::Rectangle<int> backgroundCacheContainer;
    std::array<juce::Rectangle<int>, 4> backgroundCacheCards;
    bool backgroundCacheOpaque = false;
    int backgroundCacheGeneration = 0;
    int currentSubPage = ModulationSubPage::lfos;
    int selectedSource = 0;
    juce::String layoutContextKey;

    // Every control that was given panelLookAndFeel, handed back before the controls go.
    std::vector<juce::Component*> lookAndFeelClients;

    void timerCallback() override;
    void drawBackground (juce::Graphics&);
    std::array<SourceCard*, 4> shownCards() noexcept;
    std::array<juce::Rectangle<int>, 4> restingCardBounds();

    void buildLfoCard (int lfo);
    void buildWanderCard (int wander);
    void buildSequencer (int sequencer);
    void buildMatrixRow (int lane);
    void installCallbacks();

    void setUpLabel (juce::Label&, const juce::String& text, float height, bool isTitle = false);
    void setUpRotary (juce::Slider&, const juce::String& suffix);
    void setUpLinear (juce::Slider&, const juce::String& suffix, int textBoxWidth, int textBoxHeight);
    void setUpToggle (juce::Button&);
    void takeLookAndFeel (juce::Component&);

    void layoutLfoPage();
    void layoutWanderPage();
    void layoutSequencerPage();
    void layoutMatrixPage();

    bool lfoSynced (int lfo) const noexcept;
    bool lfoSmoothRandom (int lfo) const noexcept;
    bool wanderSynced (int wander) const noexcept;

    juce::Component* selectedSourceComponent() noexcept;
    void refreshStepEditors();

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ModulationPanel)
};
