// Golden renders: the offline renderer over a fixed signal, compared with stored output, so
// that work on the engine's speed cannot change its sound unnoticed. The reference keeps
// every 97th sample of each channel and the RMS of every 50 ms; both must match within
// the tolerances below, which allow float rounding (another compiler, a reordered but
// equivalent formula) and nothing audible.
//
// After a deliberate change of the sound, rewrite the references with
//   TOVRANI_WRITE_GOLDEN=1 build/tests/processor/engine/tovrani_golden_render_tests
// and say in the commit why the output changed.

#include "OfflineRenderer.h"

#include "support/EngineScenarios.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <sstream>
#include <vector>

namespace
{
constexpr double rate = 48000.0;
constexpr int blockSize = 512;
constexpr int stride = 97;       // prime, so the kept samples fall on every block phase
constexpr int segment = 2400;    // 50 ms
constexpr double sampleTolerance = 2.0e-4; // about -74 dB of full scale
constexpr double rmsTolerance = 1.0e-3;    // relative, with an absolute floor of 1e-6

struct Summary
{
    std::vector<double> samples[2];
    std::vector<double> rms[2];
};

Summary summarise (const juce::AudioBuffer<float>& buffer)
{
    Summary summary;

    for (int ch = 0; ch < 2; ++ch)
    {
        const auto* data = buffer.getReadPointer (ch);

        for (int i = 0; i < buffer.getNumSamples(); i += stride)
            summary.samples[ch].push_back (data[i]);

        for (int start = 0; start + segment <= buffer.getNumSamples(); start += segment)
        {
            double sum = 0.0;

            for (int i = start; i < start + segment; ++i)
                sum += (double) data[i] * data[i];

            summary.rms[ch].push_back (std::sqrt (sum / segment));
        }
    }

    return summary;
}

std::string referencePath (const std::string& name)
{
    return std::string (TOVRANI_GOLDEN_DIR) + "/" + name + ".txt";
}

void write (const std::string& name, const Summary& summary)
{
    std::ofstream file (referencePath (name));
    file.precision (9);

    for (int ch = 0; ch < 2; ++ch)
    {
        file << "samples " << ch;
        for (auto v : summary.samples[ch])
            file << ' ' << v;
        file << "\nrms " << ch;
        for (auto v : summary.rms[ch])
            file << ' ' << v;
        file << '\n';
    }
}

bool read (const std::string& name, Summary& summary)
{
    std::ifstream file (referencePath (name));
    std::string line;

    while (std::getline (file, line))
    {
        std::istringstream in (line);
        std::string kind;
        int ch = 0;
        in >> kind >> ch;

        if (ch < 0 || ch > 1)
            return false;

        auto& values = kind == "samples" ? summary.samples[ch] : summary.rms[ch];
        for (double v; in >> v;)
            values.push_back (v);
    }

    return ! summary.samples[0].empty();
}

void expectMatchesReference (const std::string& name, const juce::AudioBuffer<float>& output)
{
    const auto actual = summarise (output);

    if (std::getenv ("TOVRANI_WRITE_GOLDEN") != nullptr)
    {
        write (name, actual);
        GTEST_SKIP() << "wrote " << referencePath (name);
    }

    Summary expected;
    ASSERT_TRUE (read (name, expected)) << "no reference at " << referencePath (name);

    for (int ch = 0; ch < 2; ++ch)
    {
        ASSERT_EQ (expected.samples[ch].size(), actual.samples[ch].size());
        ASSERT_EQ (expected.rms[ch].size(), actual.rms[ch].size());

        // Report the first few departures only: one fault usually moves everything after it.
        int reported = 0;

        for (size_t i = 0; i < actual.samples[ch].size() && reported < 5; ++i)
        {
            if (std::abs (actual.samples[ch][i] - expected.samples[ch][i]) > sampleTolerance)
            {
                ADD_FAILURE() << name << " channel " << ch << " sample " << i * stride << ": "
                              << actual.samples[ch][i] << " instead of " << expected.samples[ch][i];
                ++reported;
            }
        }

        for (size_t i = 0; i < actual.rms[ch].size() && reported < 10; ++i)
        {
            const auto allowed = std::max (1.0e-6, rmsTolerance * expected.rms[ch][i]);

            if (std::abs (actual.rms[ch][i] - expected.rms[ch][i]) > allowed)
            {
                ADD_FAILURE() << name << " channel " << ch << " RMS of segment " << i << ": " << actual.rms[ch][i]
                              << " instead of " << expected.rms[ch][i];
                ++reported;
            }
        }
    }
}

juce::AudioBuffer<float> bursts (double seconds)
{
    juce::String error;
    return offline::makeTestSignal ("bursts", rate, seconds, error);
}
} // namespace

TEST (GoldenRender, DefaultsAndEverythingOnKeepTheirSound)
{
    for (const auto* scenario : { "defaults", "everything-on" })
    {
        SCOPED_TRACE (scenario);
        offline::RenderOptions options;
        options.scenario = scenario;
        auto processor = std::make_unique<TovraniAudioProcessor>();
        juce::String error;
        ASSERT_TRUE (offline::configure (*processor, options, error)) << error;

        auto buffer = bursts (1.5);
        offline::render (*processor, buffer, rate, blockSize);
        expectMatchesReference (scenario, buffer);
    }
}

// Every stage switched on part-way through and off again: the fades in and out of each
// stage, and whatever memory it keeps while idle, reach the output.
TEST (GoldenRender, SwitchingEverythingOnAndOffKeepsItsSound)
{
    auto processor = std::make_unique<TovraniAudioProcessor>();
    juce::MemoryBlock defaults;
    processor->getStateInformation (defaults);

    const auto third = (int) (0.75 * rate);
    auto buffer = bursts (2.25);
    processor->prepareToPlay (rate, blockSize);

    offline::process (*processor, buffer, 0, third, blockSize);
    switchEverythingOn (*processor);
    offline::process (*processor, buffer, third, third, blockSize);
    processor->setStateInformation (defaults.getData(), (int) defaults.getSize());
    offline::process (*processor, buffer, 2 * third, third, blockSize);

    expectMatchesReference ("switching", buffer);
}

// The renderer's command line: every error is reported, and nothing is written over an input.
TEST (OfflineRenderer, RefusesBadArgumentsWithAClearMessage)
{
    const auto folder = juce::File::createTempFile ("render");
    ASSERT_TRUE (folder.createDirectory());
    const auto input = folder.getChildFile ("in.wav");
    const auto output = folder.getChildFile ("out.wav");
    const auto path = [] (const juce::File& f) { return f.getFullPathName(); };

    std::ostringstream out, err;
    ASSERT_EQ (offline::run ({ "--signal", "impulse", "--seconds", "0.1", "--out", path (input) }, out, err), 0)
        << err.str();
    const auto inputSize = input.getSize();
    ASSERT_GT (inputSize, 0);

    struct Case
    {
        juce::StringArray arguments;
        int status;
        const char* message;
    };

    const Case cases[] {
        { { "--in", path (folder.getChildFile ("missing.wav")), "--out", path (output) }, 2, "cannot read" },
        { { "--in", path (folder), "--out", path (output) }, 2, "cannot read" },
        { { "--state", path (folder.getChildFile ("missing.state")), "--out", path (output) }, 2, "cannot read" },
        { { "--state", path (input), "--out", path (output) }, 1, "not a state block" },
        { { "--out", path (output), "noSuchParameter=1" }, 1, "unknown parameter id \"noSuchParameter\"" },
        { { "--out", path (output), "toneL=1.5" }, 1, "out of range for toneL" },
        { { "--out", path (output), "feedbackL=loud" }, 1, "not a number" },
        { { "--out", path (output), "--block", "0" }, 1, "--block" },
        { { "--out", path (output), "--signal", "hum" }, 1, "unknown signal" },
        { { "--in", path (input), "--out", path (input) }, 1, "never written over" },
        { { "--in", path (input), "--out", path (folder.getChildFile (".").getChildFile ("in.wav")) }, 1, "never written over" },
        { { "--signal", "impulse" }, 1, "nothing to do" },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.arguments.joinIntoString (" "));
        std::ostringstream caseOut, caseErr;
        EXPECT_EQ (offline::run (c.arguments, caseOut, caseErr), c.status);
        EXPECT_NE (caseErr.str().find (c.message), std::string::npos) << caseErr.str();
        EXPECT_FALSE (output.exists());
        EXPECT_EQ (input.getSize(), inputSize);
    }

    // A file in, a file out, a parameter and the timing line.
    std::ostringstream timeOut, timeErr;
    ASSERT_EQ (offline::run ({ "--in", path (input), "--out", path (output), "--time", "--block", "64", "mixL=1",
                               "delayL=0.05", "feedbackR=0.985" },
                             timeOut, timeErr),
               0)
        << timeErr.str();
    EXPECT_NE (timeOut.str().find ("ns per stereo frame"), std::string::npos);
    EXPECT_GT (output.getSize(), 0);

    folder.deleteRecursively();
}
