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

// The plugin's editor. The widgets that every page shares live in their own files and
// are known by the editor's name (TovraniAudioProcessorEditor::CaldLookAndFeel, ...),
// so the pages and panels can refer to them the same way as to the editor's other
// nested classes.
class TovraniAudioProcessorEditor : public juce::AudioProcessorEditor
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
};
