#pragma once

#include "editor/modulation/ModulationPanel.h"
#include "editor/style/CaldLookAndFeel.h"
#include "support/ProcessorFixture.h"

#include <gtest/gtest.h>

#include <memory>

// A fresh processor with the undo history cleared, and (on demand) a modulation panel on
// it at the size it has in the editor's default window.
struct PanelFixture
{
    std::unique_ptr<TovraniAudioProcessor> processor = makeProcessor();
    CaldLookAndFeel lookAndFeel;
    std::unique_ptr<ModulationPanel> panel;

    static constexpr int defaultWidth = 1518, defaultHeight = 902;   // editor 1540 x 1000
    static constexpr int maximumWidth = 1778, maximumHeight = 1102;  // editor 1800 x 1200

    ModulationPanel& open (int width = defaultWidth, int height = defaultHeight)
    {
        panel = std::make_unique<ModulationPanel> (*processor, lookAndFeel);
        panel->setSize (width, height);
        return *panel;
    }

    // Sets plain values as if they came with a loaded state: flushed, no undo history.
    void preset (std::initializer_list<std::pair<const char*, float>> values)
    {
        for (const auto& [id, value] : values)
            processor->setParameterPlain (id, value);

        flush();
        processor->undoManager.clearUndoHistory();
    }

    void flush() { processor->apvts.copyState(); }

    float value (const juce::String& id) { return plainValue (*processor, id); }

    juce::String stateXml()
    {
        auto state = processor->apvts.copyState();
        return state.toXmlString();
    }
};

// A plain value as the parameter stores it once set: snapped to its interval.
inline void expectPlain (TovraniAudioProcessor& p, const juce::String& id, float plain)
{
    auto* parameter = p.apvts.getParameter (id);
    ASSERT_NE (parameter, nullptr) << id;
    EXPECT_NEAR (plainValue (p, id), parameter->convertFrom0to1 (parameter->convertTo0to1 (plain)), 1.0e-5f) << id;
}

// A normalised value as the parameter stores it once set.
inline void expectNormalised (TovraniAudioProcessor& p, const juce::String& id, float normalised)
{
    auto* parameter = p.apvts.getParameter (id);
    ASSERT_NE (parameter, nullptr) << id;
    EXPECT_NEAR (parameter->getValue(), parameter->convertTo0to1 (parameter->convertFrom0to1 (normalised)), 1.0e-6f) << id;
}
