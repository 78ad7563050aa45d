// Help mode's tooltips on the header and the main page, found by walking the editor's
// component tree as the tooltip window does.

#include "EditorFixture.h"

#include <map>

namespace
{
class MainPageHelpTest : public EditorFixture
{
};

// Every component of the tree with a non-empty tooltip.
void collectTips (juce::Component& c, std::map<juce::Component*, juce::String>& tips)
{
    // Only components that implement TooltipClient can carry a tip. Empty tips are skipped, so the
    // map holds only tips that would be shown.
    if (auto* client = dynamic_cast<juce::TooltipClient*> (&c))
        if (auto tip = client->getTooltip(); tip.isNotEmpty())
            tips[&c] = tip;

    // Recurses into every child, visible or not, so hidden knobs count too.
    for (auto* child : c.getChildren())
        collectTips (*child, tips);
}

TEST_F (MainPageHelpTest, OffOnlyTheHelpButtonExplainsItselfOnEveryControlDoes)
{
    auto& e = openEditor();
    const juce::String helpText ("HELP MODE: enable detailed parameter tooltips. This is the only tooltip shown while Help mode is off.");

    std::map<juce::Component*, juce::String> tips;
    collectTips (e, tips);
    // ASSERT stops the test before begin() is read on an empty map.
    ASSERT_EQ (tips.size(), 1u);
    EXPECT_EQ (tips.begin()->first, &e.helpButton);
    EXPECT_EQ (tips.begin()->second, helpText);

    // Turns help mode on.
    e.helpButton.triggerClick();
    pumpMessagesBriefly (5);
    tips.clear();
    collectTips (e, tips);

    // Each control of the header and main page, with the caption its text opens with.
    const std::pair<juce::Component*, const char*> captions[] {
        { &e.logoHitArea, "TOVRANI LOGO: " }, { &e.deepEditPanel.delayDisplay, "TOVRANI DELAY DISPLAY: " },
        { &e.timingModeBox, "TIMING MODE: " }, { &e.delayLSlider, "LEFT FREE DELAY: " }, { &e.delayRSlider, "RIGHT FREE DELAY: " },
        { &e.syncDivLSlider, "LEFT SYNC DIVISION: " }, { &e.syncDivRSlider, "RIGHT SYNC DIVISION: " },
        { &e.feedbackLSlider, "LEFT FEEDBACK: " }, { &e.feedbackRSlider, "RIGHT FEEDBACK: " },
        { &e.toneLSlider, "LEFT TONE: " }, { &e.toneRSlider, "RIGHT TONE: " }, { &e.mixLSlider, "LEFT DRY/WET: " },
        { &e.mixRSlider, "RIGHT DRY/WET: " }, { &e.inputLevelSlider, "INPUT LEVEL: " }, { &e.outputLevelSlider, "OUTPUT LEVEL: " },
        { &e.limiterThresholdSlider, "LIMITER: " }, { &e.linkTimeButton, "LINK TIME: " }, { &e.linkFeedbackButton, "LINK FEEDBACK: " },
        { &e.linkToneButton, "LINK TONE: " }, { &e.linkMixButton, "LINK DRY/WET: " }, { &e.bucketBrigadeButton, "BUCKET BRIGADE: " },
        { &e.panicButton, "PANIC: " }, { &e.freezeButton, "FREEZE: " }, { &e.pingPongButton, "PING PONG: " },
        { e.diceButton.get(), "RANDOMISE: " }, { e.undoRedoButton.get(), "UNDO / REDO: " },
        { &e.modulationPageButton, "MODULATION: " }, { &e.mainPageButton, "MAIN: " }, { &e.loadPresetButton, "LOAD PRESET: " },
        { &e.savePresetButton, "SAVE PRESET: " }, { &e.initButton, "INIT: " }, { &e.helpButton, "HELP MODE: " },
        { &e.halveLButton, "/2: " }, { &e.halveRButton, "/2: " }, { &e.doubleLButton, "X2: " }, { &e.doubleRButton, "X2: " },
        { &e.tripleLButton, "X3: " }, { &e.tripleRButton, "X3: " }, { &e.quadrupleLButton, "X4: " }, { &e.quadrupleRButton, "X4: " },
    };

    for (const auto& [component, caption] : captions)
        EXPECT_TRUE (tips[component].startsWith (caption)) << caption << " has \"" << tips[component] << "\"";

    EXPECT_EQ (tips[&e.helpButton], helpText);
    // Each pair of ratio buttons shares one text for left and right.
    EXPECT_EQ (tips[&e.halveLButton], tips[&e.halveRButton]);
    EXPECT_EQ (tips[&e.quadrupleLButton], tips[&e.quadrupleRButton]);
    EXPECT_EQ (tips[&e.undoRedoButton.operator*()], "UNDO / REDO: left-click Undo; right-click Redo.");
    EXPECT_EQ (tips[&e.pingPongButton], "PING PONG: crosses left/right feedback completely so repeats alternate between channels.");
    // If the combo box has a first child, that child's tip must equal the box's. With no child,
    // the box's tip would have to be empty.
    EXPECT_EQ (e.timingModeBox.getChildComponent (0) != nullptr
                   ? dynamic_cast<juce::TooltipClient*> (e.timingModeBox.getChildComponent (0))->getTooltip()
                   : juce::String(),
               tips[&e.timingModeBox]) << "the combo box's text field shows the same tip";

    // A knob's value box is where the mouse often rests: it shows the knob's own tip.
    for (const auto& [component, caption] : captions)
    {
        // Each knob in the table must hold exactly one child that is a tooltip client, and that
        // child carries the knob's own tip.
        if (auto* slider = dynamic_cast<juce::Slider*> (component))
        {
            int boxes = 0;

            for (auto* child : slider->getChildren())
            {
                if (auto* box = dynamic_cast<juce::TooltipClient*> (child))
                {
                    EXPECT_EQ (box->getTooltip(), tips[component]) << caption << " value box";
                    ++boxes;
                }
            }

            EXPECT_EQ (boxes, 1) << caption;
        }
    }

    // The note labels and the level captions show no tooltip even while help mode is on.
    for (auto* label : { &e.noteLabelL, &e.noteLabelR, &e.inputLabel, &e.outputLabel })
        EXPECT_EQ (tips.count (label), 0u);

    // Off again: back to the help button alone.
    e.helpButton.triggerClick();
    pumpMessagesBriefly (5);
    tips.clear();
    collectTips (e, tips);
    // Turning help off again leaves only the help button's tip.
    EXPECT_EQ (tips.size(), 1u);
}
} // namespace
