/*
 * Checks the Delay Lab panel's help mode. Turning help on gives every operable control a tooltip
 * and turning it off empties them all, while caption labels stay bare and the delay display keeps
 * the tooltip it was given from outside. A recursive walk collects every tooltip holder below the
 * panel. A second test compares chosen help texts with their expected start or full wording,
 * including a knob that only appears after a right click.
 */
#include "editor/delaylab/DelayLabTestSupport.h"

namespace
{
// Every tooltip holder inside the panel (sliders' value boxes and combo boxes' labels
// included), except the delay display, whose tooltip is the editor's.
std::vector<std::pair<juce::Component*, juce::String>> tooltipsBelow (juce::Component& root, juce::Component& skip)
{
    std::vector<std::pair<juce::Component*, juce::String>> found;

    for (auto* child : root.getChildren())
    {
        // Skipping the display also skips everything inside it, because the recursion below never
        // enters it.
        if (child == &skip)
            continue;

        if (auto* client = dynamic_cast<juce::SettableTooltipClient*> (child))
            found.emplace_back (child, client->getTooltip());

        // Depth first: a child's own entry comes before those of its descendants.
        for (auto& below : tooltipsBelow (*child, skip))
            found.push_back (below);
    }

    return found;
}

const juce::String fadeTabHelp = "FADE: open this Delay Lab page. Right-click the display returns to DISPLAY.";
const juce::String fadeButtonHelp
    = "FADE: Crossfade between old and new delay taps to change time without tape-style repitching.";

TEST_F (DelayLabTest, HelpModeGivesEveryControlItsTextAndTakesThemAllAway)
{
    // A marker text that has to survive every switch, which shows the panel never writes the
    // display's tooltip.
    panel->delayDisplay.setTooltip ("the editor's");

    // On, off, then on again, so turning help back on after it was off is checked too.
    for (const bool enabled : { true, false, true })
    {
        SCOPED_TRACE (enabled ? "help on" : "help off");
        panel->setHelpEnabled (enabled);

        for (const auto& [component, tooltip] : tooltipsBelow (*panel, panel->delayDisplay))
        {
            // Caption labels carry no help; everything a musician can operate does.
            const auto isCaption = component->getParentComponent() == panel.get()
                                   && dynamic_cast<juce::Label*> (component) != nullptr;
            EXPECT_EQ (tooltip.isNotEmpty(), enabled && ! isCaption)
                << component->getName() << " / " << tooltip;
        }

        EXPECT_EQ (panel->getTabButton (DelayLabPage::fade).getTooltip(), enabled ? fadeTabHelp : "");
        EXPECT_EQ (panel->getTimeChangeButton (2).getTooltip(), enabled ? fadeButtonHelp : "");
        EXPECT_EQ (panel->delayDisplay.getTooltip(), "the editor's");
    }
}

TEST_F (DelayLabTest, HelpTextsOfKnobsExplainWithoutTheirCaptionAndButtonsNameThemselves)
{
    panel->setHelpEnabled (true);

    const std::pair<const char*, const char*> knobStarts[] {
        { "DELAY SLEW", "Controls how quickly REPITCH mode" },
        { "BBD LIMITER", "Ceiling for the regenerating BBD feedback loop" },
        { "FALLOFF CURVE", "Bipolar repeat-decay curve from -1.00 to +1.00." },
    };

    for (const auto& [caption, start] : knobStarts)
        EXPECT_TRUE (knob (caption).getTooltip().startsWith (start)) << caption;

    EXPECT_EQ (box ("MODE").getTooltip(),
               "Choose whether Gate closes after a fixed number of audible delay repeats or after a fixed elapsed time.");
    EXPECT_TRUE (panel->getGateOnButton().getTooltip().startsWith ("GATE ON: Enables the repeat/time limiter."));
    EXPECT_EQ (panel->getTimeChangeButton (1).getTooltip(), "JUMP: Move immediately to the new delay tap with no glide.");
    EXPECT_EQ (panel->getTabButton (DelayLabPage::display).getTooltip(),
               "DISPLAY: open this Delay Lab page. Right-click the display returns to DISPLAY.");

    // The hidden BBD LIMITER keeps its text and shows it once swapped in.
    panel->showPage (DelayLabPage::bbd);
    // A reference dynamic_cast throws if the knob is not a ContextSlider, which stops the test.
    auto& limiter = dynamic_cast<TovraniAudioProcessorEditor::ContextSlider&> (knob ("BBD LIMITER"));
    ASSERT_FALSE (limiter.isVisible());
    ASSERT_TRUE (limiter.onRightClick != nullptr);
    // Calls the handler directly, with no mouse, to swap the limiter into the compander's place.
    limiter.onRightClick();
    EXPECT_TRUE (limiter.isVisible());
    EXPECT_TRUE (limiter.getTooltip().endsWith ("Right-click to return to the COMPANDER."));
}
} // namespace
