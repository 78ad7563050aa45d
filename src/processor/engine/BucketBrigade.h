#pragma once

#include "processor/engine/LastResult.h"
#include "processor/engine/NoiseDraws.h"
#include "processor/engine/StereoSample.h"

#include <juce_core/juce_core.h>

// One side's memory of the bucket-brigade model. Everything is zero after prepare, after
// a panic and after the side produced a non-finite output.
struct BucketBrigadeState
{
    float heldSample = 0.0f;                // output of the sample-and-hold
    float lowPass1 = 0.0f, lowPass2 = 0.0f; // the darkening one-poles
    float lowPart = 0.0f;                   // low part of the last output, taken out of the feedback
    float antiAlias1[2] {}, antiAlias2[2] {};
    float compressorEnvelope = 0.0f;
    float expanderEnvelope = 0.0f;
    float dcInput = 0.0f, dcOutput = 0.0f;  // DC blocker memory of the feedback path
    float limiterEnvelope = 0.0f;
    int holdCounter = 0;                    // samples since the last sample-and-hold refresh
};

// The sample-and-hold clock of both sides for one sample: which sides renew their held
// sample, and the noise value each renewal drew.
struct HoldClock
{
    bool refresh[2] {};
    float noise[2] {};
};

// Plain parameter values from which the per-block constants of the stage are derived.
struct BucketBrigadeParameters
{
    float clockRate = 0.22f;
    float bbdAge = 0.35f;
    float saturation = 0.0f;
    float noise = 0.0f;
    float bucketLoss = 0.0f;
    float stages = 3.0f; // choice index 0..6 (128 .. 8192 buckets)
};

// Constants of the stage for one block; they step at block boundaries.
struct BucketBrigadeConstants
{
    int hold = 1;                // samples per sample-and-hold refresh
    float antiAliasGain = 1.0f;  // tan of the anti-alias corner
    float antiAliasH = 1.0f / (1.0f + 1.0f * (1.0f + 1.41421f)); // 1 / (1 + g (g + k)), k = 1.41421
    float drive = 1.0f, inverseDrive = 1.0f;
    float noiseAmount = 0.0f;
    float pole1 = 0.0f, pole2 = 0.0f;
    float loss = 1.0f;

    static BucketBrigadeConstants fromParameters (const BucketBrigadeParameters&, double sampleRate) noexcept;
};

//==============================================================================
// Model of an analogue bucket-brigade delay on both sides of the feedback loop: compander,
// clocked sample-and-hold with noise and drive, anti-alias filters, darkening one-poles and
// loss, the limiter of the line input, and the level compensation that eases the loudness
// back after the mode is switched off. The clock jitter of the read position lives in
// DelayMotion, the minimum delay in DelayLines, the DC blocker and boost in FeedbackPath
// (the blocker's memory is here, in each side's state, so a reset clears it too).
//
// Per block (audio thread), before the per-sample loop:
//   setConstants (BucketBrigadeConstants::fromParameters (params, sampleRate));
//   if (beginBlock (bucketBrigadeSwitchOn, bucketBrigadeRamp.current))  // before advancing
//       delayMotion.resetJitter();
// Per sample, b = bucket-brigade ramp value after this sample's advance, c = ramped
// compander block value, T = ramped bbdLimiterGain block value:
//   1. after diffusion: process (x, b, c, bbdNoiseRandom, outputPair, feedbackPair), every
//      sample whatever b is (while b is 0 it passes x and runs the level compensation);
//      draws bbdNoiseRandom left then right, after the drift and jitter draws;
//   2. routing removes b * lowParts() from the feedback pair;
//   3. DC blocker memory: getState (side).dcInput / .dcOutput;
//   4. after the line input is assembled: line = limitLine (side, line, T, b).
// prepare() sizes nothing; it derives the coefficients and resets everything. reset() is
// the panic reset: both side states, the level followers, compensation 1.
class BucketBrigadeStage
{
public:
    void prepare (double sampleRate) noexcept;
    void reset() noexcept;

    void setConstants (const BucketBrigadeConstants& newConstants) noexcept { constants = newConstants; }
    const BucketBrigadeConstants& getConstants() const noexcept { return constants; }

    // Switch edges: switching on restarts the use count; switching off after more than
    // 300 ms of use starts the plain path at the measured output-to-input level ratio (at
    // least 0.2). Returns true when the clock jitter must be zeroed: the switch came on
    // while the ramp was still at 0.
    bool beginBlock (bool switchOn, float rampCurrentValue) noexcept;

    // One sample of both sides; x is the diffused pair.
    void process (StereoSample x, float b, float c, juce::Random& random,
                  StereoSample& outputPair, StereoSample& feedbackPair) noexcept;

    // The same in two steps, so that the draws can be made ahead of the samples: clockHold
    // moves both sides' sample-and-hold clocks on by one sample and draws the noise of each
    // renewal (left, then right); call it for the samples where b > 0, in their order. The
    // process overload then runs the sample with those draws. A side whose output is not
    // finite is reset and flagged in reset; its DC blocker and line limiter memory are left
    // for the caller to clear (clearLoopMemory) when it reaches that sample.
    void clockHold (NoiseDraws& random, HoldClock& clock) noexcept;
    void process (StereoSample x, float b, float c, const HoldClock& clock, StereoSample& outputPair,
                  StereoSample& feedbackPair, bool (&reset)[2]) noexcept;
    void clearLoopMemory (int side) noexcept;

    // process() with the draws made over count (at most longestRun) samples where b > 0,
    // the inputs, b and c given per sample; each sample's pairs and low parts land in the
    // arrays. Each side works through the run one step of the model at a time, so the maths
    // calls of neighbouring samples overlap; the sums per sample are those of process().
    // Returns false, with every state as it was, when a side's output would not be finite
    // (it would reset mid-run): then process() must take the samples one by one.
    static constexpr int longestRun = 128;
    bool processRun (const float* const (&x)[2], const float* b, const float* c, const HoldClock* clock, int count,
                     StereoSample* outputPair, StereoSample* feedbackPair, StereoSample* lowParts) noexcept;

    // The model for one side: its output for input x. A non-finite output resets the side
    // (its hold clock runs on) and gives 0.
    float processSide (int side, float x, float c, juce::Random& random) noexcept;

    StereoSample lowParts() const noexcept { return { states[0].lowPart, states[1].lowPart }; }

    // Limiter of the value written into a line; does nothing while b is 0.
    float limitLine (int side, float line, float threshold, float b) noexcept;

    float getLevelCompensation() const noexcept { return (float) levelCompensation; }

    // True when process() at b = 0 hands x on untouched: the level compensation has eased back.
    bool passesUnchangedWhileOff() const noexcept { return ! (levelCompensation < 0.9999); }
    BucketBrigadeState& getState (int side) noexcept { return states[side]; }
    const BucketBrigadeState& getState (int side) const noexcept { return states[side]; }

private:
    bool clockSide (int side) noexcept;
    // The level followers and both pairs of a sample where b > 0, from the input x and the
    // model's output s.
    void mixPairs (StereoSample x, StereoSample s, float b, StereoSample& outputPair, StereoSample& feedbackPair) noexcept;
    // processSide without the clock; reset is set when the side's output was not finite
    // (the side's memory is then cleared, except the clock and the loop memory).
    float modelSide (int side, float x, float c, bool refresh, float noise, bool& reset) noexcept;
    // The model's steps for count samples of a side: outputs y and low parts, unchecked.
    void modelRun (int side, const float* x, const float* c, const HoldClock* clock, int count, float* y,
                   float* low) noexcept;

    BucketBrigadeState states[2];
    BucketBrigadeConstants constants;

    // The last gain of each side's compressor and expander: in silence both envelopes rest at
    // their floor, and the same powf would be worked out again every sample.
    LastResult<float, float, float> compressorGain[2], expanderGain[2];

    double sampleRate = 44100.0;
    float compressorAttack = 0.0f, compressorRelease = 0.0f;
    float limiterRelease = 0.0f;
    float levelFollower = 0.0f;
    // The recovery runs in double: in single precision its step (1 - c) * k drops below
    // half an ulp of 1 at about 0.998 (48 kHz), so the output would stay low for good.
    double compensationRecovery = 0.0;

    float bbdOutputLevel = 0.0f, bbdInputLevel = 0.0f;
    double levelCompensation = 1.0;
    bool bbdWasEnabled = false;
    juce::int64 bbdEnabledSamples = 0;
};
