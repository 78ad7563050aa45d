// /2, X2, X3 and X4 in FREE and SYNC, and the texts of the delay and division knobs.

#include "EditorFixture.h"

namespace
{
class DelayTimeToolsTest : public EditorFixture
{
};

// Returns the division's index in syncDivisionChoices. An unknown name records a failure and
// returns -1, which then fails the comparisons that use it.
int divisionNamed (const juce::String& name)
{
    for (int i = 0; i < numSyncDivisions; ++i)
        if (name == syncDivisionChoices[(size_t) i])
            return i;
    ADD_FAILURE() << "no division " << name;
    return -1;
}

TEST_F (DelayTimeToolsTest, SyncMovesToTheNearestDivisionByRatio)
{
    // Old division: new division, for every division and factor.
    const std::pair<double, const char*> tables[] {
        { 0.5, "1/64: 1/64T, 1/64T: 1/64T, 1/32: 1/64, 1/32T: 1/64T, 1/16: 1/32, 1/16T: 1/32T, 1/8: 1/16, 1/8T: 1/16T, 1/8D: 1/8T, "
               "1/4: 1/8, 1/4T: 1/8T, 1/4D: 1/8D, 1/2: 1/4, 1/2T: 1/4T, 1/2D: 1/4D, 1/1: 1/2, 2/1: 1/1, 4/1: 2/1" },
        { 2.0, "1/64: 1/32, 1/64T: 1/32T, 1/32: 1/16, 1/32T: 1/16T, 1/16: 1/8, 1/16T: 1/8T, 1/8: 1/4, 1/8T: 1/4T, 1/8D: 1/4D, "
               "1/4: 1/2, 1/4T: 1/2T, 1/4D: 1/2D, 1/2: 1/1, 1/2T: 1/2D, 1/2D: 2/1, 1/1: 2/1, 2/1: 4/1, 4/1: 4/1" },
        { 3.0, "1/64: 1/16T, 1/64T: 1/32, 1/32: 1/8T, 1/32T: 1/16, 1/16: 1/8D, 1/16T: 1/8, 1/8: 1/4D, 1/8T: 1/4, 1/8D: 1/2, "
               "1/4: 1/2D, 1/4T: 1/2, 1/4D: 1/1, 1/2: 2/1, 1/2T: 1/1, 1/2D: 2/1, 1/1: 4/1, 2/1: 4/1, 4/1: 4/1" },
        { 4.0, "1/64: 1/16, 1/64T: 1/16T, 1/32: 1/8, 1/32T: 1/8T, 1/16: 1/4, 1/16T: 1/4T, 1/8: 1/2, 1/8T: 1/2T, 1/8D: 1/2D, "
               "1/4: 1/1, 1/4T: 1/2D, 1/4D: 2/1, 1/2: 2/1, 1/2T: 1/1, 1/2D: 4/1, 1/1: 4/1, 2/1: 4/1, 4/1: 4/1" },
    };

    setPlain ("timingMode", 1.0f);
    auto& e = openEditor();
    int checked = 0;

    for (const auto& [factor, table] : tables)
    {
        for (const auto& entry : juce::StringArray::fromTokens (table, ",", {}))
        {
            const auto from = divisionNamed (entry.upToFirstOccurrenceOf (":", false, false).trim());
            const auto to = divisionNamed (entry.fromFirstOccurrenceOf (":", false, false).trim());

            for (int side = 0; side < 2; ++side)
            {
                const auto id = side == 0 ? "syncDivL" : "syncDivR";
                setPlain (id, (float) from);
                // multiplyDelay is called directly, with side 0 for left and 1 for right.
                e.multiplyDelay (side, factor);
                EXPECT_EQ ((int) plain (id), to) << "x" << factor << " from " << entry << " side " << side;
                ++checked;
            }
        }
    }

    // 4 factors x 18 divisions x 2 sides = 144, which catches a table entry lost in tokenising.
    EXPECT_EQ (checked, 4 * 18 * 2);
}

TEST_F (DelayTimeToolsTest, FreeScalesMillisecondsWithinTheRange)
{
    auto& e = openEditor();

    const struct
    {
        float from;
        juce::TextButton* button;
        float to;
    } cases[] {
        { 437.5f, &e.doubleLButton, 875.0f },
        { 875.0f, &e.halveLButton, 437.5f },
        { 3000.0f, &e.quadrupleLButton, 8000.0f },
        { 100.0f, &e.tripleLButton, 300.0f },
        { 0.08f, &e.halveLButton, 0.05f },
    };

    for (const auto& c : cases)
    {
        setPlain ("delayL", c.from);
        // The right side is set to a different value, to show that a left button leaves it alone.
        setPlain ("delayR", 777.0f);
        c.button->triggerClick();
        // Lets the message loop deliver posted parameter updates before reading values.
        pumpMessagesBriefly (5);
        EXPECT_NEAR (plain ("delayL"), c.to, 0.006f) << c.from << " " << c.button->getButtonText();
        EXPECT_NEAR (plain ("delayR"), 777.0f, 0.006f) << "the other side stays";
    }

    setPlain ("delayR", 2000.0f);
    e.quadrupleRButton.triggerClick();
    pumpMessagesBriefly (5);
    EXPECT_NEAR (plain ("delayR"), 8000.0f, 0.006f);
}

TEST_F (DelayTimeToolsTest, SyncWithLinkTimeMovesBothSides)
{
    setPlain ("timingMode", 1.0f);
    setPlain ("linkTime", 1.0f);
    setPlain ("syncDivL", (float) syncDiv1_8D);
    setPlain ("syncDivR", (float) syncDiv1_16);
    auto& e = openEditor();

    // With LINK on, doubling the left 1/8D gives 1/4D on both sides, even though the right side
    // started at 1/16.
    e.doubleLButton.triggerClick();
    pumpMessagesBriefly (5);
    EXPECT_EQ ((int) plain ("syncDivL"), (int) syncDiv1_4D);
    EXPECT_EQ ((int) plain ("syncDivR"), (int) syncDiv1_4D);
}

TEST_F (DelayTimeToolsTest, KnobTextsAndTypedDivisions)
{
    auto& e = openEditor();

    // Below 10 ms the text has three decimals, below 100 ms two, and from 100 ms one.
    const std::pair<double, const char*> delays[] {
        { 5.0, "5.000 ms" }, { 12.5, "12.50 ms" }, { 437.5, "437.5 ms" }, { 8000.0, "8000.0 ms" },
        { 99.99, "99.99 ms" }, { 100.0, "100.0 ms" }, { 0.05, "0.050 ms" },
    };
    for (const auto& [ms, text] : delays)
        EXPECT_EQ (e.delayRSlider.getTextFromValue (ms), text);

    // "d" is read in either case, spaces are trimmed, and an unknown or empty text gives 1/64.
    const std::pair<const char*, int> typed[] {
        { "1/8d", syncDiv1_8D }, { "  1/4T ", syncDiv1_4T }, { "4/1", syncDiv4_1 }, { "3/16", syncDiv1_64 }, { "", syncDiv1_64 },
    };
    for (const auto& [text, division] : typed)
        EXPECT_EQ ((int) e.syncDivLSlider.getValueFromText (text), division) << text;

    // Values are division indices: 9.0 names 1/4, and 17.4 rounds to the last division, 4/1.
    EXPECT_EQ (e.syncDivLSlider.getTextFromValue (9.0), "1/4");
    EXPECT_EQ (e.syncDivLSlider.getTextFromValue (17.4), "4/1");

    // Typing into the knob's own text box goes through the same functions.
    setPlain ("timingMode", 1.0f);
    e.syncDivRSlider.setValue (e.syncDivRSlider.getValueFromText ("1/8d"), juce::sendNotificationSync);
    EXPECT_EQ ((int) plain ("syncDivR"), (int) syncDiv1_8D);

    // "65Hz" is read as a frequency and turned into its period: 1000 / 65 ≈ 15.38 ms.
    e.delayLSlider.setValue (e.delayLSlider.getValueFromText ("65Hz"), juce::sendNotificationSync);
    EXPECT_NEAR (plain ("delayL"), 1000.0f / 65.0f, 0.01f);
}
} // namespace
