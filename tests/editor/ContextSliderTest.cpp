/*
 * Drives a ContextSlider with fake mouse clicks and checks which of its four click callbacks run,
 * both at once and after the double-click wait. It also checks that right or control gestures
 * leave the knob value alone while plain left gestures still change it. The fixture builds one
 * rotary slider at 0.3 with a double-click return value of 0.9, and install wires the callbacks
 * chosen by a bit mask to counters. Each table case resets the counts, installs its mask, replays
 * its presses through a MouseHarness and compares the counts before and after pumping messages
 * past rightDoubleClickWaitMs. A last test types into the slider's text box, with and without
 * parsesTimeText.
 */
#include <gtest/gtest.h>

#include "editor/PluginEditor.h"
#include "editor/WidgetTestSupport.h"

#include <vector>

namespace
{
using ContextSlider = TovraniAudioProcessorEditor::ContextSlider;

// Bit flags, so a case can name any subset of the four callbacks; all is 15, every bit set.
enum Callbacks
{
    right = 1,
    rightDouble = 2,
    left = 4,
    leftDouble = 8,
    all = right | rightDouble | left | leftDouble
};

struct Press
{
    juce::ModifierKeys mods;
    int gapMs; // fake time since the previous event; under 400 ms makes a double click
};

// operator== and operator<< let EXPECT_EQ compare whole records and print both sides when a case
// fails.
struct Counts
{
    int right = 0, rightDouble = 0, left = 0, leftDouble = 0;

    bool operator== (const Counts& o) const
    {
        return right == o.right && rightDouble == o.rightDouble && left == o.left && leftDouble == o.leftDouble;
    }
};

std::ostream& operator<< (std::ostream& os, const Counts& c)
{
    return os << "{R " << c.right << ", RD " << c.rightDouble << ", L " << c.left << ", LD " << c.leftDouble << "}";
}

// callbacks is a Callbacks mask handed to install; presses run in order, each gap measured from
// the press before it.
struct SequenceCase
{
    const char* name;
    int callbacks;
    std::vector<Press> presses;
    Counts atOnce;       // right after the presses
    Counts afterWait;    // once the 500 ms wait is over
};

class ContextSliderTest : public ::testing::Test
{
protected:
    // 0.3 and the double-click value 0.9 are far apart, so a stray double-click reset shows up in
    // getValue.
    ContextSliderTest()
    {
        slider.setSliderStyle (juce::Slider::RotaryHorizontalVerticalDrag);
        slider.setTextBoxStyle (juce::Slider::NoTextBox, false, 0, 0);
        slider.setRange (0.0, 1.0);
        slider.setValue (0.3, juce::dontSendNotification);
        slider.setDoubleClickReturnValue (true, 0.9);
    }

    // A missing bit sets the callback to nullptr, so each case starts from exactly its own mask
    // even though the fixture's slider is reused across cases. The lambdas capture this and write
    // into the fixture's counts.
    void install (int callbacks)
    {
        slider.onRightClick = (callbacks & right) ? std::function<void()> ([this] { ++counts.right; }) : nullptr;
        slider.onRightDoubleClick = (callbacks & rightDouble) ? std::function<void()> ([this] { ++counts.rightDouble; }) : nullptr;
        slider.onLeftClick = (callbacks & left) ? std::function<void()> ([this] { ++counts.left; }) : nullptr;
        slider.onLeftDoubleClick = (callbacks & leftDouble) ? std::function<void()> ([this] { ++counts.leftDouble; }) : nullptr;
    }

    ContextSlider slider;
    Counts counts;
};

TEST_F (ContextSliderTest, ClickSequencesRunTheRightCallbacks)
{
    // A 100 ms gap makes a double click and 450 ms makes two singles. In the restart case the
    // second right press comes inside the wait, and after the wait only one right action has run,
    // not two.
    const SequenceCase cases[] {
        { "right click waits for a possible double", right | rightDouble,
          { { rightButton, 30 } }, { 0, 0, 0, 0 }, { 1, 0, 0, 0 } },
        { "right double click runs only the double action", right | rightDouble,
          { { rightButton, 30 }, { rightButton, 100 } }, { 0, 1, 0, 0 }, { 0, 1, 0, 0 } },
        { "right click without a double action runs at the press", right,
          { { rightButton, 30 } }, { 1, 0, 0, 0 }, { 1, 0, 0, 0 } },
        { "right double click without a double action runs the single once", right,
          { { rightButton, 30 }, { rightButton, 100 } }, { 1, 0, 0, 0 }, { 1, 0, 0, 0 } },
        { "two separate right clicks inside the wait restart it", right | rightDouble,
          { { rightButton, 30 }, { rightButton, 450 } }, { 0, 0, 0, 0 }, { 1, 0, 0, 0 } },
        { "only a double action: a single right click does nothing", rightDouble,
          { { rightButton, 30 } }, { 0, 0, 0, 0 }, { 0, 0, 0, 0 } },
        { "control click is a right click", right,
          { { controlLeftButton, 30 } }, { 1, 0, 0, 0 }, { 1, 0, 0, 0 } },
        { "control double click is a right double click", right | rightDouble,
          { { controlLeftButton, 30 }, { controlLeftButton, 100 } }, { 0, 1, 0, 0 }, { 0, 1, 0, 0 } },
        { "right clicks never run the left actions", left | leftDouble,
          { { rightButton, 30 }, { rightButton, 100 } }, { 0, 0, 0, 0 }, { 0, 0, 0, 0 } },
        { "left click", all,
          { { leftButton, 30 } }, { 0, 0, 1, 0 }, { 0, 0, 1, 0 } },
        { "left double click runs single then double", all,
          { { leftButton, 30 }, { leftButton, 100 } }, { 0, 0, 1, 1 }, { 0, 0, 1, 1 } },
        { "no callbacks", 0,
          { { rightButton, 30 }, { leftButton, 100 }, { rightButton, 100 } }, {}, {} },
    };

    for (const auto& c : cases)
    {
        // The slider persists across cases, so counts are cleared and callbacks reinstalled for
        // each one; SCOPED_TRACE names the case that fails.
        SCOPED_TRACE (c.name);
        counts = {};
        install (c.callbacks);

        {
            // The inner scope gives each case a fresh harness.
            MouseHarness mouse (slider);

            for (const auto& p : c.presses)
                mouse.click (p.mods, p.gapMs);

            EXPECT_EQ (counts, c.atOnce);
            // Pumping 250 ms beyond rightDoubleClickWaitMs lets any pending single right action
            // fire, so afterWait holds the settled counts.
            pumpMessages (ContextSlider::rightDoubleClickWaitMs + 250);
            EXPECT_EQ (counts, c.afterWait);
        }

    }
}

TEST_F (ContextSliderTest, RightAndControlGesturesNeverMoveOrResetTheKnob)
{
    install (all);

    // For each of the two modifier sets, a drag of ten steps of (3, -8) px, 30 by 80 px in all,
    // and then a double click must leave the value at 0.3.
    for (const auto& mods : { rightButton, controlLeftButton })
    {
        MouseHarness mouse (slider);
        const auto centre = mouse.centre();

        // A press, a long drag and the release.
        mouse.press (centre, mods);
        for (int step = 1; step <= 10; ++step)
        {
            mouse.advance (20);
            mouse.move (centre.translated (3.0f * (float) step, -8.0f * (float) step), mods);
        }
        mouse.release (centre.translated (30.0f, -80.0f));

        // A double click: JUCE sends mouseDoubleClick for any button, and the slider's own
        // handling would jump to the double-click value.
        mouse.click (mods, 400);
        // The 400 ms gap keeps the first click apart from the drag's release, and the 100 ms gap
        // makes the pair a double click.
        mouse.click (mods, 100);
        pumpMessages (ContextSlider::rightDoubleClickWaitMs + 250);

        // 0.9 here would mean the slider's own double-click reset ran.
        EXPECT_DOUBLE_EQ (slider.getValue(), 0.3);
    }

    // The same gestures with the plain left button do reach the knob.
    MouseHarness mouse (slider);
    // A left double click applies the 0.9 set by setDoubleClickReturnValue.
    mouse.click (leftButton, 400);
    mouse.click (leftButton, 100);
    EXPECT_DOUBLE_EQ (slider.getValue(), 0.9);

    const auto centre = mouse.centre();
    // 400 ms after the double click, so this press starts a drag rather than a third click.
    mouse.advance (400);
    mouse.press (centre, leftButton);
    for (int step = 1; step <= 10; ++step)
    {
        mouse.advance (20);
        // Downward steps of 8 px, 80 px in all; the check only needs the value to fall below 0.9.
        mouse.move (centre.translated (0.0f, 8.0f * (float) step), leftButton);
    }
    mouse.release (centre.translated (0.0f, 80.0f));
    EXPECT_LT (slider.getValue(), 0.9);
}

// Range 0.05 to 8000. The text box is found as the slider's Label child, and sendNotificationSync
// makes the typed text reach the value before type returns.
TEST (ContextSliderTextTest, TypedTextIsReadAsTimeOnlyWhenAsked)
{
    ContextSlider slider;
    slider.setRange (0.05, 8000.0);
    slider.setTextBoxStyle (juce::Slider::TextBoxBelow, false, 72, 20);
    slider.setValue (100.0, juce::dontSendNotification);

    auto* textBox = [&]() -> juce::Label*
    {
        for (auto* child : slider.getChildren())
            if (auto* label = dynamic_cast<juce::Label*> (child))
                return label;
        return nullptr;
    }();
    ASSERT_NE (textBox, nullptr);

    const auto type = [&] (const char* text)
    {
        textBox->setText (text, juce::sendNotificationSync);
        return slider.getValue();
    };

    // Without the flag the framework reads the leading number: none here, so 0, clamped.
    EXPECT_DOUBLE_EQ (type ("250"), 250.0);
    EXPECT_DOUBLE_EQ (type ("NOTE A4"), 0.05);

    // With the flag, text is read as a time in milliseconds. A4 becomes its period, 1000 / 440 ≈
    // 2.2727 ms, seconds are scaled by 1000 (0.5 s gives 500), and a frequency is inverted (20 Hz
    // gives 50).
    slider.parsesTimeText = true;
    // Reset to 100 so the first typed time starts from a known value.
    slider.setValue (100.0, juce::dontSendNotification);
    EXPECT_NEAR (type ("NOTE A4"), 1000.0 / 440.0, 1.0e-6);
    EXPECT_NEAR (type ("0.5 s"), 500.0, 1.0e-9);
    // This 50 is the value that the unreadable "abc" on the next line must leave in place.
    EXPECT_NEAR (type ("20 Hz"), 50.0, 1.0e-9);
    EXPECT_NEAR (type ("abc"), 50.0, 1.0e-9);  // unreadable: the value stays
}
} // namespace
