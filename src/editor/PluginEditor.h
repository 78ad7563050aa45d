#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include "editor/ContextSlider.h"
#include "editor/DiceButton.h"
#include "editor/SvgActionButton.h"
#include "editor/AboutPanel.h"
#include "editor/LogoHitArea.h"
#include "editor/PresetBrowser.h"
#include "editor/delaylab/DeepEditPanel.h"
#include "editor/delaylab/DelayDisplay.h"
#include "editor/modulation/MatrixLaneWidgets.h"
#include "editor/modulation/ModulationPanel.h"
#include "editor/modulation/SourceCard.h"
#include "editor/modulation/SourceMeter.h"
#include "editor/modulation/StepPaintEditor.h"
#include "editor/style/CaldLookAndFeel.h"

#include <memory>
#include <vector>

class TovraniAudioProcessor;

// The plugin's one editor window: the header, the main page's delay controls around the
// Delay Lab, the modulation page, and the preset browser and About panel above them.
//
// The widgets that every page shares live in their own files and are known by the
// editor's name (TovraniAudioProcessorEditor::CaldLookAndFeel, ...), so the pages and
// panels can refer to them the same way as to the editor's other nested classes.
//
// The source is split by concern: PluginEditor.cpp (construction, pages, teardown),
// EditorLayout.cpp (resized, paint), EditorSize.cpp (size persistence), EditorTimer.cpp
// (timer, click glow, rings), MainPageActions.cpp (header and knob gestures),
// DelayTimeTools.cpp (/2 X2 X3 X4 and the delay texts) and MainPageHelp.cpp (tooltips).
//
// Members are declared in construction order; the controls are public so that tests and
// the editor gallery can reach them as a user would.
class TovraniAudioProcessorEditor : public juce::AudioProcessorEditor,
                                    private juce::Timer
{
public:
    using CaldLookAndFeel = ::CaldLookAndFeel;
    using ContextSlider = ::ContextSlider;
    using DiceButton = ::DiceButton;
    using SvgActionButton = ::SvgActionButton;
    using DeepEditPanel = ::DeepEditPanel;
    using DelayDisplay = ::DelayDisplay;
    using ModulationPanel = ::ModulationPanel;
    using SourceMeter = ::SourceMeter;
    using SourceCard = ::SourceCard;
    using RouteToggle = ::RouteToggle;
    using MatrixRowArea = ::MatrixRowArea;
    using ColumnCombo = ::ColumnCombo;
    using StepPaintEditor = ::StepPaintEditor;
    using PresetBrowser = ::PresetBrowser;
    using AboutPanel = ::AboutPanel;
    using LogoHitArea = ::LogoHitArea;

    explicit TovraniAudioProcessorEditor (TovraniAudioProcessor&);
    ~TovraniAudioProcessorEditor() override;

    void mouseDown (const juce::MouseEvent&) override;
    void mouseUp (const juce::MouseEvent&) override;
    void paint (juce::Graphics&) override;
    void resized() override;

    //==========================================================================
    // Pages and the FREE / SYNC delay controls.
    void showMainPage();
    void showModulationPage();
    void updateTimingContext();

    // Writes the editor size into the state tree and the settings file.
    void persistEditorSize();

    // Main-page actions.
    void updateOutputControlMode();
    void resetOutputControl();
    void toggleDelayBypassGesture (int side);
    void multiplyDelay (int side, double factor);
    void initialiseAllParameters();
    void refreshAfterStateReplaced();
    void openAboutPanel();
    void setHelpMode (bool enabled);
    void applyTooltips();

    void configureSyncDivisionSlider (juce::Slider&);
    juce::File presetFolder() const;

    // Size limits and default; the same limits bound the stored sizes.
    static constexpr int minimumWidth = 1300, maximumWidth = 1800;
    static constexpr int minimumHeight = 960, maximumHeight = 1200;
    static constexpr int defaultWidth = 1540, defaultHeight = 1000;
    static constexpr int sizeVersion = 4;

    // The editor's own settings file: ~/.config/Calderwyn/Tovrani.settings on Linux,
    // Library/Application Support/Calderwyn/Tovrani.settings on macOS.
    static juce::PropertiesFile::Options settingsFileOptions();
    static juce::File settingsFileLocation();

    // The settings file is written at most this often while a corner is dragged.
    static constexpr double settingsWriteIntervalMs = 250.0;

    //==========================================================================
    TovraniAudioProcessor& audioProcessor;
    CaldLookAndFeel editorLookAndFeel;
    juce::TooltipWindow tooltipWindow { this, 550 };
    juce::Image logoImage;
    juce::Image chevronImage;
    LogoHitArea logoHitArea;
    juce::TextButton mainPageButton { "MAIN" };
    juce::TextButton modulationPageButton { "MODULATION" };
    juce::TextButton helpButton { "?" };
    std::unique_ptr<DiceButton> diceButton;
    std::unique_ptr<SvgActionButton> undoRedoButton;
    juce::TextButton loadPresetButton { "LOAD PRESET" };
    juce::TextButton savePresetButton { "SAVE PRESET" };
    juce::TextButton initButton { "INIT" };
    juce::ComboBox timingModeBox;
    ContextSlider delayLSlider, delayRSlider;
    ContextSlider feedbackLSlider, feedbackRSlider;
    ContextSlider toneLSlider, toneRSlider;
    ContextSlider mixLSlider, mixRSlider;
    ContextSlider inputLevelSlider, outputLevelSlider, limiterThresholdSlider;
    juce::Slider syncDivLSlider, syncDivRSlider;
    juce::Label noteLabelL, noteLabelR;
    juce::Label inputLabel, outputLabel;
    juce::TextButton linkTimeButton { "LINK" }, linkFeedbackButton { "LINK" };
    juce::TextButton linkToneButton { "LINK" }, linkMixButton { "LINK" };
    juce::TextButton bucketBrigadeButton { "BUCKET BRIGADE" };
    juce::TextButton freezeButton { "FREEZE" };
    juce::TextButton pingPongButton { "PING PONG" };
    juce::TextButton panicButton { "PANIC" };
    juce::TextButton halveLButton { "/2" }, doubleLButton { "X2" }, tripleLButton { "X3" }, quadrupleLButton { "X4" };
    juce::TextButton halveRButton { "/2" }, doubleRButton { "X2" }, tripleRButton { "X3" }, quadrupleRButton { "X4" };
    DeepEditPanel deepEditPanel;
    ModulationPanel modulationPanel;
    PresetBrowser presetBrowser;
    AboutPanel aboutPanel;

    using ComboBoxAttachment = juce::AudioProcessorValueTreeState::ComboBoxAttachment;
    using SliderAttachment = juce::AudioProcessorValueTreeState::SliderAttachment;
    using ButtonAttachment = juce::AudioProcessorValueTreeState::ButtonAttachment;

    std::unique_ptr<ComboBoxAttachment> timingModeAttachment;
    std::unique_ptr<SliderAttachment> delayLAttachment, delayRAttachment;
    std::unique_ptr<SliderAttachment> feedbackLAttachment, feedbackRAttachment;
    std::unique_ptr<SliderAttachment> toneLAttachment, toneRAttachment;
    std::unique_ptr<SliderAttachment> mixLAttachment, mixRAttachment;
    std::unique_ptr<SliderAttachment> syncDivLAttachment, syncDivRAttachment;
    std::unique_ptr<SliderAttachment> inputLevelAttachment, outputLevelAttachment, limiterThresholdAttachment;
    std::unique_ptr<ButtonAttachment> linkTimeAttachment, linkFeedbackAttachment, linkToneAttachment, linkMixAttachment;
    std::unique_ptr<ButtonAttachment> bucketBrigadeAttachment, freezeAttachment, pingPongAttachment;

    bool modulationPageShown = false;
    bool helpEnabled = false;
    bool limiterShown = false;
    bool constructionComplete = false;
    std::unique_ptr<juce::PropertiesFile> settingsFile;
    int shownTimingContext = -1;
    int laidOutTimingContext = -1; // the timing mode the main page was last laid out for

    juce::Image backgroundCache;
    bool backgroundCachePage = false;
    float backgroundCacheScale = 0.0f;
    int backgroundCacheBandY = -1;
    int backgroundGeneration = 0; // counts the rebuilds of backgroundCache
    int bandY = 0;

    std::vector<juce::Component::SafePointer<juce::Slider>> glowingSliders;

    // While INIT runs or a replaced state is being taken over, the LINK buttons copy
    // nothing: both sides take exactly the values that INIT or the state gives them.
    bool linkMirroringSuppressed = false;

    // The settings file has a size that is not on disk yet; when it was last written.
    bool settingsWritePending = false;
    double lastSettingsWriteMs = -1.0e9;

    //==========================================================================
    // The eight knob captions' boxes and the column layout numbers, shared by resized
    // and paint.
    struct ColumnMetrics
    {
        int logoW, cw, colW;
    };
    static ColumnMetrics columnMetrics (int width) noexcept;

    // The knob that shows a delay pair's time: the division knob in SYNC.
    juce::Slider& timingKnob (int side);
    bool timingBoxShowsSync() const;
    bool timingModeIsSync() const;

private:
    void timerCallback() override;

    // Construction steps and actions, one per concern.
    void installActions();
    void installGestureActions();
    void installLinkMirroring();
    void restoreEditorSize();
    void flushSettingsFile (bool force);
    void configureDelaySlider (juce::Slider&);
    void drawBackground (juce::Graphics&);
    // The cached background at this display scale, rebuilt first when it is out of date.
    const juce::Image& backgroundPicture (float scale);
    void paintChevronContent (juce::Image& target, float scale);
    void drawCaptions (juce::Graphics&);
    void updateGlowingSliders();
    void updateNoteReadouts();
    void updateModulationRings();
    void mirrorToPartner (juce::Slider& changed, juce::Slider& partner, bool condition);

    // The header dice; the randomising actions behind them fill this in.
    void randomiseFromHeader (bool rightClick);

    // Every component whose look-and-feel the editor set; cleared again at teardown.
    std::vector<juce::Component*> lookAndFeelUsers() ;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (TovraniAudioProcessorEditor)
};
