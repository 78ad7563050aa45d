#pragma once

#include "processor/engine/NoiseDraws.h"

// The per-sample wobble of the read positions: spin (opposite on the two sides), wow,
// flutter, a random drift and, in bucket-brigade mode, clock jitter. Amounts are smoothed
// over 40 ms, so block-rate parameter steps never click.
class DelayMotion
{
public:
    struct Amounts
    {
        float spin = 0.0f, wow = 0.0f, flutter = 0.0f, drift = 0.0f, clockInstability = 0.0f;
    };

    // Resets phases, walks and jitter and starts the smoothed amounts at the given values.
    void prepare (double sampleRate, const Amounts& initial) noexcept;

    void setTargets (const Amounts& amounts) noexcept { targets = amounts; }

    // One sample's read offsets in samples for both sides. Drift and jitter draw from
    // random, left before right, only while they are active.
    void process (float bucketBrigadeRamp, NoiseDraws& random, double (&offsets)[2]) noexcept;
    void process (float bucketBrigadeRamp, juce::Random& random, double (&offsets)[2]) noexcept
    {
        NoiseDraws draws (random);
        process (bucketBrigadeRamp, draws, offsets);
    }

    // True when process() would give offsets of 0 and change no state on every sample of a
    // block: every motion amount and target at 0, the clock-instability smoothing settled
    // and, with bucketBrigadeSilent, no jitter. The phases must still advance.
    bool isIdle (bool bucketBrigadeSilent) const noexcept;

    // A bound (in samples) of the size of every offset process() can give while the targets
    // stay as they are: the smoothed amounts stay between their present values and targets,
    // the sines, walks and jitter within +-1.
    double offsetBound() const noexcept;

    // Moves the spin, wow and flutter phases on by one sample (after the sample).
    void advancePhases() noexcept;

    // The same for a whole idle block in one step: nothing reads the phases until the motion
    // wakes, so they only need to stand where the block leaves them (to within rounding).
    void advanceIdlePhases (int count) noexcept;

    void resetJitter() noexcept { jitterState[0] = jitterState[1] = 0.0f; }

    const float* getMotionAmounts() const noexcept { return motionAmounts; }
    float getSmoothedClockInstability() const noexcept { return smoothedClockInstability; }

private:
    Amounts targets;
    float motionAmounts[4] {}; // smoothed spin, wow, flutter, drift
    float smoothedClockInstability = 0.0f;
    double spinPhase = 0.0, wowPhase = 0.0, flutterPhase = 0.0;
    float driftWalk[2] {};
    float driftSmoothed[2] {};
    float jitterState[2] {};

    float sampleRateFloat = 44100.0f;
    float smoothingCoefficient = 0.0f; // 40 ms one-pole
    float driftCoefficient = 0.0005f;  // 4 Hz low-pass
    float jitterPole = 0.0f;           // 18 Hz low-pass pole
    double spinIncrement = 0.0, wowIncrement = 0.0, flutterIncrement = 0.0;

    // The sines of the three phases come from unit phasors that process() turns on by one
    // sample each time, so a sample costs multiplications instead of four sin calls. They
    // are set from the phases again whenever a sample went by without process() and every
    // few thousand samples, so they never drift from the phases by more than rounding.
    struct Phasor
    {
        double cos = 1.0, sin = 0.0;       // of the phase
        double stepCos = 1.0, stepSin = 0.0; // of the increment
    };

    void syncPhasors() noexcept;

    Phasor spinPhasor, wowPhasor, flutterPhasor;
    double flutterOffsetCos = 1.0, flutterOffsetSin = 0.0; // of the +-0.7 rad flutter offset
    bool phasorsCurrent = false;  // the phasors belong to the present phases
    bool turnedThisSample = false;
    int samplesSinceSync = 0;
};
