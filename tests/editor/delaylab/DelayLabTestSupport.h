#pragma once

#include "editor/PluginEditor.h"
#include "editor/WidgetTestSupport.h"
#include "support/ProcessorFixture.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

// The Delay Lab at the size the editor gives it at its default size (1540 x 1000).
constexpr int defaultPanelWidth = 826;
constexpr int defaultPanelHeight = 869;

class DelayLabTest : public ::testing::Test
{
protected:
    using DeepEditPanel = TovraniAudioProcessorEditor::DeepEditPanel;

    DelayLabTest()
    {
        panel = std::make_unique<DeepEditPanel> (*processor, lookAndFeel);
        panel->setBounds (0, 0, defaultPanelWidth, defaultPanelHeight);
        panel->setVisible (true); // as the editor shows it
    }

    ~DelayLabTest() override { panel.reset(); }

    juce::Slider& knob (const juce::String& caption) { return *panel->findKnob (caption)->slider; }
    juce::ComboBox& box (const juce::String& caption) { return *panel->findChoice (caption)->box; }

    // The captions of the knobs and combo boxes now shown, in creation order.
    std::vector<juce::String> shownCaptions() const
    {
        std::vector<juce::String> shown;

        for (auto* child : panel->getChildren())
            if (auto* label = dynamic_cast<juce::Label*> (child); label != nullptr && label->isVisible())
                shown.push_back (label->getText());

        return shown;
    }

    void setPlain (const juce::String& id, float value) { processor->setParameterPlain (id, value); }

    std::unique_ptr<TovraniAudioProcessor> processor = makeProcessor();
    TovraniAudioProcessorEditor::CaldLookAndFeel lookAndFeel;
    std::unique_ptr<DeepEditPanel> panel;
};
