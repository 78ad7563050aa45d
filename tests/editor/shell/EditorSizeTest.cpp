// The editor size in its settings file and in the state tree: which store wins, clamping,
// and that a resize reaches both without writing the file once per pixel of a drag.

#include "EditorFixture.h"

namespace
{
using Editor = TovraniAudioProcessorEditor;

class EditorSizeTest : public EditorFixture
{
protected:
    void SetUp() override
    {
        EditorFixture::SetUp();
        Editor::settingsFileLocation().deleteFile();
    }

    void writeSettings (int version, int width, int height)
    {
        juce::PropertiesFile file (Editor::settingsFileLocation(), Editor::settingsFileOptions());
        file.setValue ("editorSizeVersion", version);
        if (width > 0) file.setValue ("editorWidth", width);
        if (height > 0) file.setValue ("editorHeight", height);
        ASSERT_TRUE (file.save());
    }

    void writeState (int version, int width, int height)
    {
        auto& state = processor->apvts.state;
        state.setProperty ("uiSizeVersion", version, nullptr);
        if (width > 0) state.setProperty ("uiWidth", width, nullptr);
        if (height > 0) state.setProperty ("uiHeight", height, nullptr);
    }

    // Opens the editor the way a host does: at the size it restores itself.
    Editor& openAtStoredSize()
    {
        editor = std::make_unique<Editor> (*processor);
        return *editor;
    }

    std::unique_ptr<juce::XmlElement> settingsOnDisk()
    {
        return juce::parseXML (Editor::settingsFileLocation());
    }
};

TEST_F (EditorSizeTest, SettingsFileLivesUnderTheConfigFolder)
{
    const auto expected = juce::File::getSpecialLocation (juce::File::userApplicationDataDirectory)
                              .getChildFile ("Calderwyn/Tovrani.settings");
    EXPECT_EQ (Editor::settingsFileLocation(), expected);
}

TEST_F (EditorSizeTest, RestoreTakesTheRightStoreAndClamps)
{
    struct Case
    {
        const char* what;
        int fileVersion, fileW, fileH;
        int stateVersion, stateW, stateH;
        int width, height;
    };

    const Case cases[] {
        { "nothing stored", 0, 0, 0, 0, 0, 0, 1540, 1000 },
        { "old file version ignored", 3, 1700, 1100, 0, 0, 0, 1540, 1000 },
        { "file only", 4, 1600, 1100, 0, 0, 0, 1600, 1100 },
        { "state width wins, file height stays", 4, 1600, 1100, 4, 1400, 0, 1400, 1100 },
        { "old state version ignored", 4, 1600, 1100, 3, 1400, 990, 1600, 1100 },
        { "out of range clamped", 4, 2000, 500, 0, 0, 0, 1800, 960 },
        { "state out of range clamped", 0, 0, 0, 4, 100, 5000, 1300, 1200 },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        Editor::settingsFileLocation().deleteFile();
        processor = makeProcessor();

        if (c.fileVersion > 0)
            writeSettings (c.fileVersion, c.fileW, c.fileH);
        if (c.stateVersion > 0)
            writeState (c.stateVersion, c.stateW, c.stateH);

        auto& e = openAtStoredSize();
        EXPECT_EQ (e.getWidth(), c.width);
        EXPECT_EQ (e.getHeight(), c.height);
        editor.reset();
    }
}

// Stored sizes come from preset files and a settings file anyone can edit: each text is
// read as a number or as absent, never with an integer overflow, and then clamped.
TEST_F (EditorSizeTest, StoredSizeTextIsReadStrictlyThenClamped)
{
    struct Case
    {
        const char* text;
        int width; // opened width; 0 where the text reads as absent
    };

    const Case cases[] {
        { "1400", 1400 },
        { "99999999999999999999999999999999999999999", 1800 },
        { "4294968696", 1800 },
        { "-99999999999999999999999999999999999999999", 1300 },
        { "-1400", 1300 },
        { "1400.9", 1400 },
        { "1.5e3", 1500 },
        { "1e400", 0 },
        { "NaN", 0 },
        { "inf", 0 },
        { "wide", 0 },
        { "12abc", 0 },
        { "", 0 },
    };

    for (const bool inState : { true, false })
    {
        for (const auto& c : cases)
        {
            SCOPED_TRACE (std::string (inState ? "state: " : "settings file: ") + c.text);
            Editor::settingsFileLocation().deleteFile();
            processor = makeProcessor();

            // An absent state width falls back to the file's 1700; an absent file width
            // to the default 1540.
            const auto expected = c.width != 0 ? c.width : (inState ? 1700 : 1540);

            if (inState)
            {
                writeSettings (4, 1700, 1111);
                auto& state = processor->apvts.state;
                state.setProperty ("uiSizeVersion", "4", nullptr);
                state.setProperty ("uiWidth", juce::String (c.text), nullptr);
            }
            else
            {
                {
                    juce::PropertiesFile file (Editor::settingsFileLocation(), Editor::settingsFileOptions());
                    file.setValue ("editorSizeVersion", 4);
                    file.setValue ("editorWidth", juce::String (c.text));
                    file.setValue ("editorHeight", 1111);
                    ASSERT_TRUE (file.save());
                }
            }

            auto& e = openAtStoredSize();
            EXPECT_EQ (e.getWidth(), expected);
            EXPECT_EQ (e.getHeight(), 1111);
            editor.reset();
        }
    }

    // An unreadable version is no version: the stored size is ignored.
    Editor::settingsFileLocation().deleteFile();
    processor = makeProcessor();
    writeState (4, 1400, 1100);
    processor->apvts.state.setProperty ("uiSizeVersion", "99999999999999999999999", nullptr);
    EXPECT_EQ (openAtStoredSize().getWidth(), 1540);
}

TEST_F (EditorSizeTest, RestoreWritesNothingBackUntilTheNextLayout)
{
    writeSettings (4, 2000, 500);
    auto& e = openAtStoredSize();
    ASSERT_EQ (e.getWidth(), 1800);

    EXPECT_EQ (settingsOnDisk()->getChildByAttribute ("name", "editorWidth")->getIntAttribute ("val"), 2000);
    EXPECT_FALSE (processor->apvts.state.hasProperty ("uiWidth"));
}

TEST_F (EditorSizeTest, AResizeReachesBothStoresAtOnce)
{
    auto& e = openAtStoredSize();
    e.setSize (1350, 990);

    const auto& state = processor->apvts.state;
    EXPECT_EQ ((int) state["uiWidth"], 1350);
    EXPECT_EQ ((int) state["uiHeight"], 990);
    EXPECT_EQ ((int) state["uiSizeVersion"], 4);

    auto xml = settingsOnDisk();
    ASSERT_NE (xml, nullptr);
    EXPECT_EQ (xml->getChildByAttribute ("name", "editorWidth")->getIntAttribute ("val"), 1350);
    EXPECT_EQ (xml->getChildByAttribute ("name", "editorHeight")->getIntAttribute ("val"), 990);
    EXPECT_EQ (xml->getChildByAttribute ("name", "editorSizeVersion")->getIntAttribute ("val"), 4);
}

TEST_F (EditorSizeTest, ADragWritesTheFileAtMostEveryQuarterSecondAndClosingWritesTheLast)
{
    auto& e = openAtStoredSize();
    e.setSize (1400, 1000);
    const auto file = Editor::settingsFileLocation();
    const auto firstWrite = file.getLastModificationTime();

    // A drag: many layouts in quick succession. The state follows each one; the file
    // waits for the interval.
    for (int w = 1401; w < 1450; ++w)
        e.setSize (w, 1000);

    EXPECT_EQ ((int) processor->apvts.state["uiWidth"], 1449);
    EXPECT_EQ (settingsOnDisk()->getChildByAttribute ("name", "editorWidth")->getIntAttribute ("val"), 1400);

    // The timer writes what is pending once the interval has passed.
    pumpMessagesBriefly (400);
    EXPECT_EQ (settingsOnDisk()->getChildByAttribute ("name", "editorWidth")->getIntAttribute ("val"), 1449);
    EXPECT_GE (file.getLastModificationTime(), firstWrite);

    // Closing right after a change still leaves it on disk.
    e.setSize (1500, 1010);
    e.setSize (1510, 1020);
    editor.reset();
    auto xml = settingsOnDisk();
    EXPECT_EQ (xml->getChildByAttribute ("name", "editorWidth")->getIntAttribute ("val"), 1510);
    EXPECT_EQ (xml->getChildByAttribute ("name", "editorHeight")->getIntAttribute ("val"), 1020);
}

TEST_F (EditorSizeTest, TheSizeTravelsWithTheStateBlock)
{
    auto& e = openAtStoredSize();
    e.setSize (1720, 1111);
    editor.reset();

    juce::MemoryBlock block;
    processor->getStateInformation (block);
    Editor::settingsFileLocation().deleteFile();

    auto other = makeProcessor();
    other->setStateInformation (block.getData(), (int) block.getSize());
    Editor reopened (*other);
    EXPECT_EQ (reopened.getWidth(), 1720);
    EXPECT_EQ (reopened.getHeight(), 1111);
}
} // namespace
