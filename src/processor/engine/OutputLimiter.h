#pragma once

#include "processor/engine/StereoSample.h"

#include <algorithm>
#include <cmath>

// The stereo-linked output limiter: one envelope follows the louder side, jumps to every new
// peak, holds it for 15 ms and then releases over about 120 ms; both sides get the same gain
// threshold / envelope whenever the envelope is above the (150 ms smoothed) threshold, so
// the stereo image never shifts.
//
// prepare: envelope and hold 0; hold length and coefficients for the rate; the smoothed
//          threshold starts at the current linear threshold (no glide after a restart).
// reset:   envelope and hold 0 (panic).
// process: once per sample, after the output gain, with the ramped linear threshold
//          (the block value `limiterThreshold`); limits y in place. A non-finite sample
//          comes out as 0, so the state stays finite whatever the limiter is fed.
class OutputLimiter
{
public:
    void prepare (double sampleRate, float linearThreshold);
    void reset() noexcept;

    void process (StereoSample& y, float linearThreshold) noexcept;

    // process() on count samples of each side in place, with one threshold.
    void processRun (float* left, float* right, int count, float linearThreshold) noexcept;

    // True when the run holds only finite samples and the threshold's smoothing rests at
    // this threshold: then limitResting() on each sample pair is process().
    bool isRestingRun (const float* left, const float* right, int count, float linearThreshold) const noexcept;

    void limitResting (float& left, float& right) noexcept
    {
        follow (std::max (std::abs (left), std::abs (right)));

        if (envelope > smoothedThreshold)
        {
            const auto gain = smoothedThreshold / envelope;
            left *= gain;
            right *= gain;
        }
    }

    float getEnvelope() const noexcept { return envelope; }
    int getHoldLength() const noexcept { return holdLength; }

private:
    // The envelope jumps to a new peak and holds it, then releases.
    void follow (float peak) noexcept
    {
        if (peak >= envelope)
        {
            envelope = peak;
            hold = holdLength;
        }
        else if (hold > 0)
        {
            --hold;
        }
        else
        {
            envelope += releaseCoefficient * (peak - envelope);
        }
    }

    float envelope = 0.0f, smoothedThreshold = 1.0f;
    int hold = 0, holdLength = 720;
    float releaseCoefficient = 0.0f, thresholdSmoothing = 0.0f;
};
