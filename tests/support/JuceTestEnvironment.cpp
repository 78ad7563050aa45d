#include <gtest/gtest.h>
#include <juce_events/juce_events.h>

#include <cstdlib>
#include <filesystem>

namespace
{
// Each test program runs with HOME and XDG_CONFIG_HOME in a fresh temporary folder, so
// no test reads or writes the settings or presets of whoever runs it, and with JUCE's
// message manager up for the timers and parameter trees.
class JuceTestEnvironment : public ::testing::Environment
{
public:
    void SetUp() override
    {
        auto pattern = (std::filesystem::temp_directory_path() / "tovrani-test-XXXXXX").string();
        if (const auto* created = mkdtemp (pattern.data()))
        {
            home = created;
            setenv ("HOME", home.c_str(), 1);
            setenv ("XDG_CONFIG_HOME", (home / ".config").c_str(), 1);
        }

        juceInitialiser = std::make_unique<juce::ScopedJuceInitialiser_GUI>();
    }

    void TearDown() override
    {
        juceInitialiser.reset();

        std::error_code ignored;
        if (! home.empty())
            std::filesystem::remove_all (home, ignored);
    }

private:
    std::filesystem::path home;
    std::unique_ptr<juce::ScopedJuceInitialiser_GUI> juceInitialiser;
};

[[maybe_unused]] auto* const environment = ::testing::AddGlobalTestEnvironment (new JuceTestEnvironment());
} // namespace
