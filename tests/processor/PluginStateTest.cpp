#include <gtest/gtest.h>

#include "processor/StateValidation.h"
#include "support/ProcessorFixture.h"
#include "support/EngineScenarios.h"
#include "support/StateBlocks.h"

#include <clocale>
#include <cstdlib>
#include <cstring>
#include <functional>

namespace
{
juce::String textOf (const juce::MemoryBlock& block)
{
    return juce::String::fromUTF8 (static_cast<const char*> (block.getData()) + 8, (int) block.getSize() - 9);
}

void restore (TovraniAudioProcessor& p, const juce::MemoryBlock& block)
{
    p.setStateInformation (block.getData(), (int) block.getSize());
}

// A processor with a change in its undo history, to see whether a restore clears it.
std::unique_ptr<TovraniAudioProcessor> processorWithHistory()
{
    auto p = makeProcessor();
    p->undoManager.beginNewTransaction ("Edit");
    p->setParameterPlain ("feedbackR", 0.8f);
    p->apvts.copyState();
    return p;
}
} // namespace

TEST (PluginState, BlockLayoutIsHeaderTextAndZero)
{
    auto p = makeProcessor();
    const auto block = saveState (*p);
    const auto* bytes = static_cast<const juce::uint8*> (block.getData());

    ASSERT_GT (block.getSize(), 9u);
    EXPECT_EQ (std::memcmp (bytes, "VC2!", 4), 0);
    EXPECT_EQ (juce::ByteOrder::littleEndianInt (bytes + 4), (juce::uint32) block.getSize() - 9);
    EXPECT_EQ (bytes[block.getSize() - 1], 0);

    const auto text = textOf (block);
    EXPECT_TRUE (text.startsWith ("<?xml version=\"1.0\" encoding=\"UTF-8\"?> <PARAMETERS>"));
    EXPECT_FALSE (text.containsChar ('\n'));
    EXPECT_FALSE (text.contains ("uiWidth"));

    const auto xml = juce::parseXML (text);
    ASSERT_NE (xml, nullptr);
    EXPECT_EQ (xml->getNumChildElements(), 247);
    EXPECT_TRUE (xml->getFirstChildElement()->hasTagName ("PARAM"));
    EXPECT_EQ (xml->getFirstChildElement()->getAttributeName (0), "id");
    EXPECT_EQ (xml->getFirstChildElement()->getAttributeName (1), "value");
}

TEST (PluginState, RoundTripRestoresEveryValueAndClearsUndo)
{
    auto source = makeProcessor();
    juce::Random random (1234);

    for (auto* parameter : source->getParameters())
        parameter->setValueNotifyingHost (random.nextFloat());

    source->apvts.state.setProperty ("uiWidth", 1400, nullptr);
    source->apvts.state.setProperty ("uiHeight", 900, nullptr);
    source->apvts.state.setProperty ("uiSizeVersion", 4, nullptr);

    const auto block = saveState (*source);
    EXPECT_TRUE (textOf (block).contains ("<PARAMETERS uiWidth=\"1400\" uiHeight=\"900\" uiSizeVersion=\"4\">"));

    auto target = processorWithHistory();
    restore (*target, block);

    EXPECT_TRUE (target->stateRestored.load());
    EXPECT_FALSE (target->undoManager.canUndo());
    EXPECT_EQ ((int) target->apvts.state["uiWidth"], 1400);
    EXPECT_EQ (target->apvts.state.getType().toString(), "PARAMETERS");

    for (auto* parameter : source->getParameters())
    {
        const auto id = dynamic_cast<juce::RangedAudioParameter*> (parameter)->getParameterID();
        const auto expected = plainValue (*source, id);
        EXPECT_NEAR (plainValue (*target, id), expected, 1.0e-6f * std::max (1.0f, std::abs (expected))) << id;
    }

    // A block without the size properties removes them.
    restore (*target, saveState (*makeProcessor()));
    EXPECT_FALSE (target->apvts.state.hasProperty ("uiWidth"));
}

TEST (PluginState, ForeignOrDamagedBlocksAreIgnored)
{
    auto reference = makeProcessor();
    const auto good = saveState (*reference);

    auto wrongMagic = good;
    static_cast<char*> (wrongMagic.getData())[0] = 'X';

    const juce::MemoryBlock tooShort (good.getData(), 8);
    const juce::MemoryBlock nothing;

    const auto deepNesting = juce::String::repeatedString ("<a>", 100000);
    const auto strayClosings = juce::String::repeatedString ("</a>", 100000);

    const juce::String foreignTags[] = {
        "<?xml version=\"1.0\"?> <OTHERSTATE><PARAM id=\"feedbackL\" value=\"0.1\"/></OTHERSTATE>",
        "<?xml version=\"1.0\"?> <PARAMETERS><PARAM id=\"feedbackL\" value=\"0.1\"/>",
        "not xml at all",
        // A self-referencing entity sends JUCE's parser into endless recursion.
        "<?xml version=\"1.0\"?><!DOCTYPE x [<!ENTITY a \"x&a;\">]><PARAMETERS><PARAM id=\"feedbackL\" value=\"&a;\"/></PARAMETERS>",
        // The same behind a stray quote in the declaration, which a tag scan reads as the
        // start of a quoted value while the parser does not.
        "<?xml version=\"1.0\" encoding=\"UTF-8\"0\"?><!DOCTYPE x [<!ENTITY a \"x&a;\">]><PARAMETERS>"
        "<PARAM id=\"feedbackL\" value=\"&a;\"/></PARAMETERS>",
        // A processing instruction inside the document, followed by text, hangs the parser.
        "<?xml version=\"1.0\"?> <PARAMETERS><PARAM id=\"feedbackL\" value=\"0.1\"/><?x?> text</PARAMETERS>",
        // The same attribute twice: JUCE keeps both, and the second one ("nan") would reach the parameter.
        "<?xml version=\"1.0\"?> <PARAMETERS><PARAM id=\"feedbackL\" value=\"0.1\" value=\"nan\"/></PARAMETERS>",
        "<?xml version=\"1.0\"?><!doctype x><PARAMETERS><PARAM id=\"feedbackL\" value=\"0.1\"/></PARAMETERS>",
        "<?xml version=\"1.0\"?> <PARAMETERS>" + juce::String::repeatedString ("<a>", 5000) + "</PARAMETERS>",
        // Deep nesting behind text that the parser reads otherwise than a tag scan would:
        // a stray quote, closing tags inside a comment or CDATA.
        "<?xml version=\"1.0\"?> <PARAMETERS><x \"/>" + deepNesting + "</PARAMETERS>",
        "<?xml version=\"1.0\"?> <PARAMETERS><!-- " + strayClosings + " -->" + deepNesting + "</PARAMETERS>",
        "<?xml version=\"1.0\"?> <PARAMETERS><![CDATA[" + strayClosings + "]]>" + deepNesting + "</PARAMETERS>",
    };

    std::vector<juce::MemoryBlock> blocks { wrongMagic, tooShort, nothing };
    for (const auto& text : foreignTags)
        blocks.push_back (blockFromText (text));

    // Text that is not valid UTF-8 (here a lead byte before the terminator, which JUCE's
    // parser steps over) and a length word that cuts a good block short.
    auto badUtf8 = blockFromText ("<?xml version=\"1.0\"?> <PARAMETERS><PARAM id=\"feedbackL\" value=\"0.1\"/></PARAMETERS>");
    static_cast<char*> (badUtf8.getData())[badUtf8.getSize() - 2] = (char) 0xd9;
    blocks.push_back (badUtf8);

    auto cutShort = good;
    static_cast<juce::uint32*> (cutShort.getData())[1] = juce::ByteOrder::swapIfBigEndian ((juce::uint32) 20);
    blocks.push_back (cutShort);

    for (size_t i = 0; i < blocks.size(); ++i)
    {
        auto p = processorWithHistory();
        restore (*p, blocks[i]);
        EXPECT_FLOAT_EQ (plainValue (*p, "feedbackR"), 0.8f) << "block " << i;
        EXPECT_FLOAT_EQ (plainValue (*p, "feedbackL"), 0.46f) << "block " << i;
        EXPECT_TRUE (p->undoManager.canUndo()) << "block " << i;
        EXPECT_FALSE (p->stateRestored.load()) << "block " << i;
    }

    auto p = makeProcessor();
    p->setStateInformation (nullptr, 100);
    EXPECT_FALSE (p->stateRestored.load());
}

TEST (PluginState, LowerCaseRootIsAcceptedAndSavedBackAsParameters)
{
    auto p = makeProcessor();
    restore (*p, blockFromText ("<?xml version=\"1.0\"?> <parameters><PARAM id=\"feedbackL\" value=\"0.25\"/></parameters>"));

    EXPECT_TRUE (p->stateRestored.load());
    EXPECT_FLOAT_EQ (plainValue (*p, "feedbackL"), 0.25f);
    EXPECT_TRUE (textOf (saveState (*p)).contains ("<PARAMETERS>"));
}

TEST (PluginState, MissingOrNonFiniteValuesFallBackToDefaults)
{
    auto p = makeProcessor();
    p->setParameterPlain ("delayL", 1000.0f);
    p->setParameterPlain ("mixR", 0.9f);
    p->setParameterPlain ("toneL", 0.5f);
    p->setParameterPlain ("gateTime", 100.0f);
    p->setParameterPlain ("smear", 0.5f);
    p->setParameterPlain ("diffusion", 0.5f);

    restore (*p, blockFromText ("<?xml version=\"1.0\"?> <PARAMETERS>"
                                "<PARAM id=\"mixR\" value=\"nan\"/>"
                                "<PARAM id=\"toneL\" value=\"inf\"/>"
                                "<PARAM id=\"gateTime\" value=\"garbage\"/>"
                                "<PARAM id=\"smear\" value=\"1e999\"/>"
                                "<PARAM id=\"feedbackR\" value=\"0.125\"/>"
                                "<PARAM id=\"unknownThing\" value=\"3\"/>"
                                // The tree links parameters by id whatever the element's name.
                                "<PARA id=\"diffusion\" value=\"nan\"/>"
                                "</PARAMETERS>"));

    EXPECT_TRUE (p->stateRestored.load());
    EXPECT_FLOAT_EQ (plainValue (*p, "delayL"), 437.5f);  // absent
    EXPECT_FLOAT_EQ (plainValue (*p, "mixR"), 0.5f);
    EXPECT_FLOAT_EQ (plainValue (*p, "toneL"), 0.0f);
    EXPECT_FLOAT_EQ (plainValue (*p, "gateTime"), 4000.0f);
    EXPECT_FLOAT_EQ (plainValue (*p, "smear"), 0.0f);
    EXPECT_FLOAT_EQ (plainValue (*p, "diffusion"), 0.0f);
    EXPECT_FLOAT_EQ (plainValue (*p, "feedbackR"), 0.125f);

    for (auto* parameter : p->getParameters())
        EXPECT_TRUE (std::isfinite (parameter->getValue()));
}

// Every value text is read strictly: a damaged digit or exponent must not load as some
// other number (JUCE's reader wraps long exponents: "1e4294967297" reads as 10), and
// anything that is not one complete finite number leaves the parameter at its default.
TEST (PluginState, ValueTextsAreReadStrictlyAndRejectedOnesLoadTheDefault)
{
    struct Case { const char* text; bool accepted; float value = 0.0f; };
    const Case cases[] = {
        { "0.5", true, 0.5f }, { "-0.25", true, -0.25f }, { "1e-05", true, 1.0e-5f }, { "0.9", true, 0.9f },
        { "4.6e-1", true, 0.46f }, { "0.12345678901234567890123", true, 0.12345679f },
        { "1e4294967297", false }, { "5e-4294967295", false }, { "1e2147483648", false },
        { "0.42E90000200271606", false }, { "1e999", false }, { "1e40", false }, { "0x10", false },
        { "1,5", false }, { " 0.5", false }, { "0.5 ", false }, { "0.5abc", false }, { "+0.5", false },
        { "--1", false }, { "nan", false }, { "-inf", false }, { "", false },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.text);
        float value = -123.0f;
        EXPECT_EQ (parseFiniteParameterValue (c.text, value), c.accepted);

        if (c.accepted)
        {
            EXPECT_EQ (value, c.value);
        }

        auto p = makeProcessor();
        p->setParameterPlain ("toneL", 0.7f);
        restore (*p, blockFromText (juce::String ("<?xml version=\"1.0\"?> <PARAMETERS><PARAM id=\"toneL\" value=\"")
                                    + c.text + "\"/></PARAMETERS>"));
        EXPECT_TRUE (p->stateRestored.load());

        const auto* tone = p->apvts.getParameter ("toneL");
        const auto expected = c.accepted ? tone->convertFrom0to1 (tone->convertTo0to1 (c.value)) : 0.0f; // default 0
        EXPECT_FLOAT_EQ (plainValue (*p, "toneL"), expected);
    }

    // Every value the parameter tree writes reads back as exactly the number it stood for.
    auto source = makeProcessor();
    juce::Random random (77);

    for (auto* parameter : source->getParameters())
        parameter->setValueNotifyingHost (random.nextFloat());

    const auto saved = juce::parseXML (textOf (saveState (*source)));
    const auto tree = source->apvts.copyState();
    ASSERT_NE (saved, nullptr);

    for (const auto* param : saved->getChildIterator())
    {
        const auto id = param->getStringAttribute ("id");
        float value = 0.0f;
        ASSERT_TRUE (parseFiniteParameterValue (param->getStringAttribute ("value"), value)) << id;
        EXPECT_EQ (value, (float) tree.getChildWithProperty ("id", id)["value"]) << id;
    }
}

// A host or library may switch the C locale to one with a decimal comma; saved values
// still use a point and must still be read.
TEST (PluginState, RestoreDoesNotDependOnTheCLocale)
{
    const juce::String oldLocale (std::setlocale (LC_NUMERIC, nullptr));
    bool switched = false;

    for (const auto* name : { "de_DE.UTF-8", "de_DE.utf8", "fr_FR.UTF-8", "fr_FR.utf8" })
        if (std::setlocale (LC_NUMERIC, name) != nullptr)
        {
            switched = true;
            break;
        }

    if (! switched)
        GTEST_SKIP() << "no comma-decimal locale installed";

    float value = 0.0f;
    const auto parsed = parseFiniteParameterValue ("0.125", value);

    auto p = makeProcessor();
    restore (*p, blockFromText ("<?xml version=\"1.0\"?> <PARAMETERS><PARAM id=\"feedbackL\" value=\"0.125\"/></PARAMETERS>"));

    std::setlocale (LC_NUMERIC, oldLocale.toRawUTF8());

    EXPECT_TRUE (parsed);
    EXPECT_FLOAT_EQ (value, 0.125f);
    EXPECT_FLOAT_EQ (plainValue (*p, "feedbackL"), 0.125f);
}

// The fuzzer of the state reader starts from three complete saved states as well as its
// small hand-made blocks: defaults, everything on, and a randomised state with all sixteen
// lanes in use (and the editor's size). Each must be exactly what getStateInformation
// writes for the state it restores. After a change to the parameters, rewrite them with
//   TOVRANI_WRITE_FUZZ_SEEDS=1 build/tests/processor/tovrani_processor_tests --gtest_filter='*FuzzSeeds*'
TEST (PluginState, FuzzSeedsAreCompleteSavedStates)
{
    const auto randomise = [] (TovraniAudioProcessor& p)
    {
        juce::Random random (20261217);

        for (auto* parameter : p.getParameters())
            parameter->setValueNotifyingHost (random.nextFloat());

        for (int lane = 0; lane < numModLanes; ++lane)
        {
            p.setParameterPlain (TovraniAudioProcessor::modID (lane, "Source"), (float) (1 + random.nextInt (numModulationSources)));
            p.setParameterPlain (TovraniAudioProcessor::modID (lane, "Destination"), (float) (1 + random.nextInt (numModulationTargets)));
            p.setParameterPlain (TovraniAudioProcessor::modID (lane, "Enabled"), 1.0f);
        }

        p.apvts.state.setProperty ("uiWidth", 1612, nullptr);
        p.apvts.state.setProperty ("uiHeight", 1084, nullptr);
        p.apvts.state.setProperty ("uiSizeVersion", 4, nullptr);
    };

    const std::pair<const char*, std::function<void (TovraniAudioProcessor&)>> seeds[] {
        { "saved-defaults", [] (TovraniAudioProcessor&) {} },
        { "saved-everything-on", [] (TovraniAudioProcessor& p) { switchEverythingOn (p); } },
        { "saved-randomised", randomise },
    };

    for (const auto& [name, build] : seeds)
    {
        SCOPED_TRACE (name);
        const auto file = juce::File (TOVRANI_FUZZ_SEED_DIR).getChildFile (name);

        if (std::getenv ("TOVRANI_WRITE_FUZZ_SEEDS") != nullptr)
        {
            auto source = makeProcessor();
            build (*source);
            source->apvts.copyState();
            const auto block = saveState (*source);
            ASSERT_TRUE (file.replaceWithData (block.getData(), block.getSize()));
        }

        juce::MemoryBlock seed;
        ASSERT_TRUE (file.loadFileAsData (seed)) << file.getFullPathName();
        EXPECT_GT (seed.getSize(), 8000u) << "a whole state, not a fragment";

        auto target = processorWithHistory();
        restore (*target, seed);
        EXPECT_TRUE (target->stateRestored.load()) << "the reader takes it";

        const auto saved = saveState (*target);
        EXPECT_EQ (textOf (saved), textOf (seed)) << "saved back exactly as it was";

        if (juce::String (name) == "saved-randomised")
        {
            for (int lane = 0; lane < numModLanes; ++lane)
                for (const char* part : { "Source", "Destination", "Enabled" })
                    EXPECT_GT (plainValue (*target, TovraniAudioProcessor::modID (lane, part)), 0.0f) << lane << part;
        }
    }
}
