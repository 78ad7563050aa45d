#pragma once

#include "editor/PluginEditor.h"
#include "WidgetTestSupport.h"
#include "support/ProcessorFixture.h"

#include <gtest/gtest.h>

#include <memory>

// A processor with an editor of a chosen size, off screen.
class EditorFixture : public ::testing::Test
{
protected:
    void SetUp() override { processor = makeProcessor(); }

    void TearDown() override
    {
        editor.reset();
        processor.reset();
    }

    TovraniAudioProcessorEditor& openEditor (int width = 1540, int height = 1000)
    {
        editor = std::make_unique<TovraniAudioProcessorEditor> (*processor);
        editor->setSize (width, height);
        return *editor;
    }

    void setPlain (const juce::String& id, float value) { processor->setParameterPlain (id, value); }
    float plain (const juce::String& id) { return plainValue (*processor, id); }

    std::unique_ptr<TovraniAudioProcessor> processor;
    std::unique_ptr<TovraniAudioProcessorEditor> editor;
};

// Lets the message loop run a few times (posted updates, attachment callbacks).
inline void pumpMessagesBriefly (int milliseconds = 20)
{
    pumpMessages (milliseconds);
}

inline std::string boundsText (juce::Rectangle<int> r)
{
    return r.toString().toStdString();
}
