// The click glow of rotary knobs on any page, the NOTE readouts and the modulation rings.

#include "EditorFixture.h"

#include <algorithm>

namespace
{
class EditorTimerTest : public EditorFixture
{
protected:
    // The editor in a window, clicked through the window's peer like a real mouse.
    MouseHarness& openInWindow()
    {
        auto& e = openEditor();
        harness = std::make_unique<MouseHarness> (e, e.getWidth(), e.getHeight());
        return *harness;
    }

    void TearDown() override
    {
        harness.reset();
        EditorFixture::TearDown();
    }

    void clickAt (juce::Point<int> position)
    {
        harness->advance (400);
        harness->press (position.toFloat(), leftButton);
        harness->advance (20);
        harness->release (position.toFloat());
    }

    static juce::Point<int> centreOf (juce::Component& c, juce::Component& editorComponent)
    {
        return editorComponent.getLocalPoint (&c, c.getLocalBounds().getCentre());
    }

    static bool glows (juce::Component& c) { return c.getProperties().contains ("caldGlowUntil"); }

    // Runs the message loop until the editor's timer has run once more after this call, on
    // any page, however late a busy machine runs it: an entry for a knob that is gone leaves
    // the glow list at every tick.
    void waitForTimerTick()
    {
        auto gone = std::make_unique<juce::Slider>();
        auto& list = editor->glowingSliders;
        list.emplace_back (gone.get());
        gone.reset();
        ASSERT_TRUE (waitUntil ([&list]
                                { return std::none_of (list.begin(), list.end(), [] (auto& entry) { return entry == nullptr; }); },
                                10000))
            << "the editor's timer did not run";
    }

    std::unique_ptr<MouseHarness> harness;
};

TEST_F (EditorTimerTest, ClicksOnKnobsAndTheirTextBoxesGlowOtherClicksDoNot)
{
    openInWindow();
    auto& e = *editor;

    juce::Slider linear (juce::Slider::LinearHorizontal, juce::Slider::NoTextBox);
    linear.setBounds (600, 20, 100, 20);
    e.addAndMakeVisible (linear);

    clickAt (centreOf (e.feedbackLSlider, e).translated (0, -30));
    EXPECT_TRUE (glows (e.feedbackLSlider));
    ASSERT_EQ (e.glowingSliders.size(), 1u);

    // The text box under the knob belongs to it.
    auto* textBox = e.toneRSlider.getChildComponent (0);
    ASSERT_NE (textBox, nullptr);
    clickAt (centreOf (*textBox, e));
    EXPECT_TRUE (glows (e.toneRSlider));

    clickAt (centreOf (linear, e));
    clickAt (centreOf (e.mainPageButton, e));
    clickAt ({ 700, 70 });
    EXPECT_FALSE (glows (linear));
    EXPECT_EQ (e.glowingSliders.size(), 2u);

    e.removeChildComponent (&linear);
}

TEST_F (EditorTimerTest, GlowEntriesLeaveAfterTheGlowAndWhenTheKnobIsDeleted)
{
    openInWindow();
    auto& e = *editor;

    auto knob = std::make_unique<juce::Slider> (juce::Slider::RotaryHorizontalVerticalDrag, juce::Slider::NoTextBox);
    knob->setBounds (600, 200, 80, 80);
    e.addAndMakeVisible (*knob);

    clickAt (centreOf (*knob, e));
    clickAt (centreOf (*knob, e));
    clickAt (centreOf (e.mixLSlider, e).translated (0, -30));
    ASSERT_EQ (e.glowingSliders.size(), 3u);

    // The live knob glows on for as long as the next tick may take on a busy machine.
    auto& mixProperties = e.mixLSlider.getProperties();
    const auto glowUntil = mixProperties["caldGlowUntil"];
    mixProperties.set ("caldGlowUntil", juce::Time::getMillisecondCounterHiRes() + 60000.0);
    knob.reset();
    waitForTimerTick();
    ASSERT_EQ (e.glowingSliders.size(), 1u) << "the deleted knob's two entries go at the next tick";
    EXPECT_EQ (e.glowingSliders.front().getComponent(), &e.mixLSlider);

    mixProperties.set ("caldGlowUntil", glowUntil);
    EXPECT_TRUE (waitUntil ([&e] { return e.glowingSliders.empty(); }, 10000)) << "the click's glow ends";
}

TEST_F (EditorTimerTest, NoteReadoutsFollowTheDelayKnobs)
{
    setPlain ("delayL", 2.2727273f); // one period of A5 (440 Hz is 2.2727 ms)
    setPlain ("delayR", 1000.0f);
    openEditor();
    waitForTimerTick();

    EXPECT_EQ (editor->noteLabelL.getText(), "NOTE " + TovraniAudioProcessor::millisecondsToNearestNote (editor->delayLSlider.getValue()));
    EXPECT_TRUE (editor->noteLabelL.getText().startsWith ("NOTE A"));
    EXPECT_EQ (editor->noteLabelR.getText(), "NOTE " + TovraniAudioProcessor::millisecondsToNearestNote (1000.0));
}

// A matrix lane from LFO 1 to a target, with the LFO's published value.
void assignLane (TovraniAudioProcessor& p, int target, float depth, float sourceValue)
{
    p.setParameterPlain (TovraniAudioProcessor::modID (0, "Enabled"), 1.0f);
    p.setParameterPlain (TovraniAudioProcessor::modID (0, "Source"), 1.0f);
    p.setParameterPlain (TovraniAudioProcessor::modID (0, "Destination"), (float) (target + 1));
    p.setParameterPlain (TovraniAudioProcessor::modID (0, "Depth"), depth);
    p.sourceValues[0].store (sourceValue);
}

TEST_F (EditorTimerTest, RingsFollowTheMatrixAndInSyncSitOnTheDivisionKnobs)
{
    setPlain ("timingMode", 1.0f);
    openEditor();
    auto& e = *editor;
    assignLane (*processor, targetDelayL, 50.0f, 0.8f);
    waitForTimerTick();

    const auto assigned = [] (juce::Component& c) { return (bool) c.getProperties().getWithDefault ("caldModAssigned", false); };
    const auto delta = [] (juce::Component& c) { return (double) c.getProperties().getWithDefault ("caldModDelta", 0.0); };

    EXPECT_TRUE (assigned (e.syncDivLSlider));
    EXPECT_NEAR (delta (e.syncDivLSlider), 0.5 * 0.8 * 0.5, 1.0e-6);
    EXPECT_FALSE (assigned (e.delayLSlider)) << "the hidden delay knob keeps its last ring";
    EXPECT_FALSE (assigned (e.feedbackLSlider));

    // A drift below the step leaves the stored ring alone; past it, the ring follows.
    processor->sourceValues[0].store (0.8f + 0.003f);
    waitForTimerTick();
    EXPECT_NEAR (delta (e.syncDivLSlider), 0.2, 1.0e-6);
    processor->sourceValues[0].store (0.8f + 0.012f);
    waitForTimerTick();
    EXPECT_NEAR (delta (e.syncDivLSlider), 0.5 * 0.812 * 0.5, 1.0e-6);

    // The modulation page pauses the rings.
    e.showModulationPage();
    processor->sourceValues[0].store (0.0f);
    waitForTimerTick();
    EXPECT_NEAR (delta (e.syncDivLSlider), 0.5 * 0.812 * 0.5, 1.0e-6);
}
} // namespace
