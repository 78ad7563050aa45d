/*
 * Checks how the engine takes in host state. HostTransport reads tempo, play state and position
 * from a FakePlayHead each block. ExternalSourceState turns a block's MIDI into held controller
 * values scaled by 127. The transport tests call update once per block with the block length and
 * rate, and restart detection compares each position with the one predicted from the previous
 * call.
 */
#include "EngineHarness.h"

#include "processor/engine/HostTransport.h"

#include <gtest/gtest.h>

#include <limits>

namespace
{
constexpr double rate = 48000.0;
constexpr double notANumber = std::numeric_limits<double>::quiet_NaN();
constexpr double infinity = std::numeric_limits<double>::infinity();
} // namespace

TEST (HostTransport, TempoIsClampedAndAnUnusableTempoKeepsThePreviousOne)
{
    struct Case
    {
        std::optional<double> reported;
        double expectedBpm;
        bool taken;
    };

    // Tempos outside 20 to 400 BPM are clamped and still taken. NaN, infinite or absent tempos
    // make update return false and keep the default of 120, yet the position stays valid.
    for (const auto& c : { Case { 140.0, 140.0, true }, Case { 10.0, 20.0, true }, Case { 1000.0, 400.0, true },
                           Case { notANumber, 120.0, false }, Case { infinity, 120.0, false }, Case { -infinity, 120.0, false },
                           Case { std::nullopt, 120.0, false } })
    {
        SCOPED_TRACE (c.reported.has_value() ? *c.reported : -1.0);
        HostTransport transport;
        FakePlayHead head;
        head.bpm = c.reported;

        EXPECT_EQ (transport.update (&head, 512, rate), c.taken);
        EXPECT_DOUBLE_EQ (transport.bpm, c.expectedBpm);
        EXPECT_TRUE (transport.positionValid);
    }
}

TEST (HostTransport, WithoutAPositionThePlayingStateIsKeptAndNothingIsPredicted)
{
    HostTransport transport;
    FakePlayHead head;
    head.bpm = 120.0;
    head.ppq = 0.0;
    head.playing = true;
    transport.update (&head, 512, rate);
    ASSERT_TRUE (transport.isPlaying);
    ASSERT_TRUE (std::isfinite (transport.predictedPpq));

    for (const auto noPosition : { true, false })
    {
        head.hasPosition = false;
        // Both a play head that reports no position and no play head at all must keep the last
        // playing state and drop the prediction to NaN.
        juce::AudioPlayHead* source = noPosition ? &head : nullptr;
        transport.update (source, 512, rate);

        EXPECT_TRUE (transport.isPlaying);
        EXPECT_TRUE (transport.wasPlaying);
        EXPECT_FALSE (transport.positionValid);
        EXPECT_FALSE (transport.ppqValid);
        EXPECT_FALSE (transport.restarted);
        EXPECT_TRUE (std::isnan (transport.predictedPpq));
    }
}

TEST (HostTransport, AStartOrAPositionJumpOfMoreThanAnEighthBeatCountsAsARestart)
{
    HostTransport transport;
    FakePlayHead head;
    head.bpm = 120.0;
    head.ppq = 4.0;

    // Shifts the reported position before the update, then advances the fake head by one block, so
    // with no extra jump the next position matches the prediction.
    const auto block = [&] (double extraJump)
    {
        *head.ppq += extraJump;
        transport.update (&head, 512, rate);
        head.advance (512, rate);
        return transport.restarted;
    };

    EXPECT_FALSE (block (0.0)) << "stopped";
    EXPECT_TRUE (std::isnan (transport.predictedPpq));

    head.playing = true;
    EXPECT_TRUE (block (0.0)) << "start";
    EXPECT_FALSE (block (0.0)) << "steady play";
    // The threshold is an eighth beat, 0.125: jumps of 0.1 and -0.12 pass as steady play, while
    // 0.2 and -1.0 count as restarts.
    EXPECT_FALSE (block (0.1));
    EXPECT_FALSE (block (-0.12));
    EXPECT_TRUE (block (0.2));
    EXPECT_TRUE (block (-1.0));
    EXPECT_FALSE (block (0.0));

    head.ppq = notANumber; // an unusable position is no position
    EXPECT_FALSE (block (0.0));
    EXPECT_FALSE (transport.ppqValid);
    EXPECT_TRUE (std::isnan (transport.predictedPpq));

    // The NaN block left predictedPpq NaN, so this large jump has no prediction to be compared
    // with.
    head.ppq = 100.0; // no prediction to compare with, so no jump either
    EXPECT_FALSE (block (0.0));
}

TEST (ExternalSources, MidiIntakeTakesModWheelVelocityAndBothAftertouches)
{
    ExternalSourceState sources;
    juce::MidiBuffer midi;

    // Controller 7 is ignored, while the mod wheel on channel 3 is taken, so the intake accepts
    // any channel.
    midi.addEvent (juce::MidiMessage::controllerEvent (1, 7, 99), 0); // not the mod wheel
    midi.addEvent (juce::MidiMessage::controllerEvent (3, 1, 64), 1);
    midi.addEvent (juce::MidiMessage::noteOn (1, 60, (juce::uint8) 100), 2);
    midi.addEvent (juce::MidiMessage::aftertouchChange (1, 60, 90), 3);
    sources.readMidi (midi);

    EXPECT_FLOAT_EQ (sources.modWheel, 64.0f / 127.0f);
    EXPECT_FLOAT_EQ (sources.velocity, 100.0f / 127.0f);
    EXPECT_FLOAT_EQ (sources.aftertouch, 90.0f / 127.0f);
    EXPECT_TRUE (sources.noteOnThisBlock);

    // A note-on with velocity 0 is a note-off; values are held while no MIDI arrives.
    midi.clear();
    midi.addEvent (juce::MidiMessage::noteOn (1, 60, (juce::uint8) 0), 0);
    // Channel pressure replaces the earlier polyphonic aftertouch, and the sysex message changes
    // nothing.
    midi.addEvent (juce::MidiMessage::channelPressureChange (16, 30), 5);
    const juce::uint8 sysex[] { 0x01, 0x02, 0x03 };
    midi.addEvent (juce::MidiMessage::createSysExMessage (sysex, 3), 6);
    sources.readMidi (midi);

    EXPECT_FLOAT_EQ (sources.velocity, 100.0f / 127.0f);
    EXPECT_FALSE (sources.noteOnThisBlock);
    EXPECT_FLOAT_EQ (sources.aftertouch, 30.0f / 127.0f);
    EXPECT_FLOAT_EQ (sources.modWheel, 64.0f / 127.0f);
}
