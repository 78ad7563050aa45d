#include "processor/engine/DelayLines.h"

#include "processor/ParameterTables.h"

#include <algorithm>
#include <cmath>

namespace
{
constexpr double halfPi = 1.5707963267948966;
constexpr double maximumHeadSpeed = 0.75; // samples per sample: the Repitch bend limit
} // namespace

void DelayLines::prepare (double newSampleRate, double initialDelayLeft, double initialDelayRight)
{
    sampleRate = newSampleRate;
    delayLineLength = (int) std::ceil (10.0 * sampleRate) + 16;
    positionGrid = std::ldexp (1.0, std::ilogb ((double) delayLineLength) + 1 - 52);

    for (auto& line : lines)
        line.assign ((size_t) delayLineLength, 0.0f);

    delayWriteIndex = 0;
    writtenSinceClear[0] = writtenSinceClear[1] = delayLineLength;
    repitchRate = 2.0 * 3.141592653589793 * 20.0 / sampleRate;
    lastGlideSeconds = -1.0;
    activeTimeChangeMode = -1;
    blockFadeLength = std::max (0.03 * sampleRate, 32.0);

    const double initial[2] { initialDelayLeft, initialDelayRight };

    for (int side = 0; side < 2; ++side)
    {
        repitchGlide[side].jump (initial[side]);
        repitchPosition[side] = initial[side];
        repitchVelocity[side] = 0.0;
        timeChangeFade[side] = { initial[side], initial[side], initial[side], 1.0, -1.0, 64.0 };
    }
}

void DelayLines::clear() noexcept
{
    clearSide (0);
    clearSide (1);
}

void DelayLines::clearSide (int side) noexcept
{
    // Zeroing 10 s of memory would cost a small block several times its deadline at high
    // rates; forgetting what is older than the clear sounds the same and costs nothing.
    writtenSinceClear[side] = 0;
}

double DelayLines::minimumDelaySamples (bool bucketBrigade, int stages, double rate) noexcept
{
    if (! bucketBrigade)
        return 1.0;

    const auto buckets = 128.0 * std::exp2 ((double) std::clamp (stages, 0, 6));
    return std::max (1.0, buckets / 200000.0 * rate);
}

double DelayLines::targetDelaySamples (double milliseconds, double minimumSamples) const noexcept
{
    const auto samples = milliseconds * 0.001 * sampleRate;

    if (! std::isfinite (samples) || samples < minimumSamples)
        return minimumSamples;

    return std::min (samples, (double) delayLineLength - 3.0);
}

void DelayLines::setGlideSeconds (double glideSeconds) noexcept
{
    if (lastGlideSeconds >= 0.0 && std::abs (glideSeconds - lastGlideSeconds) <= 0.0005)
        return;

    for (auto& glide : repitchGlide)
    {
        // Restart a running glide from where it stands over the new length.
        const auto destination = glide.target;
        glide.steps = (int) std::floor (glideSeconds * sampleRate);
        glide.setTarget (glide.current);
        glide.setTarget (destination);
    }

    lastGlideSeconds = glideSeconds;
}

double DelayLines::currentPosition (int side) const noexcept
{
    if (activeTimeChangeMode == timeChangeRepitch)
        return repitchPosition[side];

    const auto& fade = timeChangeFade[side];

    if (fade.progress >= 1.0)
        return fade.to;

    return fade.from + (fade.to - fade.from) * std::clamp (fade.progress, 0.0, 1.0);
}

void DelayLines::settle (int side, double position) noexcept
{
    repitchGlide[side].jump (position);
    repitchPosition[side] = position;
    repitchVelocity[side] = 0.0;

    auto& fade = timeChangeFade[side];
    fade.from = fade.to = fade.pending = position;
    fade.progress = 1.0;
    fade.queued = -1.0;
}

void DelayLines::setTargets (const double (&targets)[2], int timeChangeMode, bool stateRestored) noexcept
{
    const auto mode = std::clamp (timeChangeMode, 0, 2);

    if (mode != activeTimeChangeMode)
    {
        for (int side = 0; side < 2; ++side)
            settle (side, activeTimeChangeMode < 0 ? targets[side] : currentPosition (side));

        activeTimeChangeMode = mode;
    }

    if (stateRestored)
    {
        // A restored delay time arrives as a short crossfade in every mode, never as a jump.
        for (int side = 0; side < 2; ++side)
        {
            const auto position = currentPosition (side);
            const auto d = targets[side];
            auto& fade = timeChangeFade[side];
            fade.from = position;
            fade.to = fade.pending = d;
            fade.progress = 0.0;
            fade.queued = -1.0;
            fade.length = std::max (0.015 * sampleRate, 32.0);
            repitchGlide[side].jump (d);
            repitchPosition[side] = d;
            repitchVelocity[side] = 0.0;
        }
    }

    blockFadeLength = std::max ((mode == timeChangeJump ? 0.01 : 0.03) * sampleRate, 32.0);

    if (mode == timeChangeRepitch)
    {
        for (int side = 0; side < 2; ++side)
            repitchGlide[side].setTarget (targets[side]);

        return;
    }

    for (int side = 0; side < 2; ++side)
    {
        const auto d = targets[side];
        auto& fade = timeChangeFade[side];
        fade.pending = d;

        if (fade.progress < 1.0)
        {
            // The newest target waits for the running fade; returning to its destination
            // cancels the wait.
            fade.queued = std::abs (d - fade.to) > 0.5 ? d : -1.0;
        }
        else if (std::abs (d - fade.to) > 0.5)
        {
            fade.from = fade.to;
            fade.to = d;
            fade.progress = 0.0;
            fade.queued = -1.0;
            fade.length = blockFadeLength;
        }
    }
}

bool DelayLines::isSettled() const noexcept
{
    for (int side = 0; side < 2; ++side)
    {
        const auto& fade = timeChangeFade[side];

        if (fade.progress < 1.0)
            return false;

        if (activeTimeChangeMode != timeChangeRepitch)
        {
            if (fade.queued >= 0.0)
                return false;
        }
        else if (repitchGlide[side].isRamping() || repitchVelocity[side] != 0.0
                 || repitchGlide[side].target != repitchPosition[side])
        {
            return false;
        }
    }

    return true;
}

double DelayLines::settledPosition (int side) const noexcept
{
    // On the grid, write index minus position is exact for every write index, so every
    // sample of a settled read has the same fraction (and readRun works it out once). The
    // grid's step is below 1e-9 samples at any rate.
    const auto position = limitPosition (activeTimeChangeMode == timeChangeRepitch ? repitchPosition[side]
                                                                                   : timeChangeFade[side].to);
    return std::round (position / positionGrid) * positionGrid;
}

double DelayLines::limitPosition (double position) const noexcept
{
    // A position that is not a finite number must never become an index.
    if (! std::isfinite (position))
        return 1.0;

    return std::clamp (position, 1.0, (double) delayLineLength - 3.0);
}

[[gnu::noinline, gnu::cold]] void DelayLines::silenceOlderThanClear (int writeIndex, int written, int i, int j, float& a,
                                                                      float& b) const noexcept
{
    // Since a clear only the samples written after it hold sound. The sample k places
    // behind the write index was written k samples ago (k = 0 is the oldest one).
    const auto ageOf = [this, writeIndex] (int index) { return index < writeIndex ? writeIndex - index
                                                                                 : writeIndex - index + delayLineLength; };
    const auto ageA = ageOf (i);
    const auto ageB = ageOf (j);
    a = ageA <= written ? a : 0.0f;
    b = ageB <= written ? b : 0.0f;
}

double DelayLines::lowestReadPosition (int samples, double offsetBound) const noexcept
{
    auto lowest = (double) delayLineLength;
    auto finite = true;
    const auto consider = [&lowest, &finite] (double position)
    {
        finite = finite && std::isfinite (position);
        lowest = std::min (lowest, position);
    };

    for (int side = 0; side < 2; ++side)
    {
        const auto& fade = timeChangeFade[side];
        consider (fade.from);
        consider (fade.to);

        if (fade.queued >= 0.0)
            consider (fade.queued);

        // The Repitch head moves at most maximumHeadSpeed per sample, and a head that lost
        // its way restarts on the glide, which runs between its present value and target.
        if (activeTimeChangeMode == timeChangeRepitch)
        {
            consider (repitchPosition[side] - maximumHeadSpeed * (samples + 1));
            consider (repitchGlide[side].current);
            consider (repitchGlide[side].target);
        }
    }

    // A position that is not a finite number reads at 1.
    lowest -= offsetBound;
    return finite && std::isfinite (lowest) ? std::max (lowest, 1.0) : 1.0;
}

float DelayLines::read (int side, double offset, double& delayRead, int ahead) noexcept
{
    const auto tapAhead = [this, side, ahead] (double position) { return tapAt (side, position, ahead); };

    auto& fade = timeChangeFade[side];

    if (activeTimeChangeMode != timeChangeRepitch || fade.progress < 1.0)
    {
        if (fade.progress >= 1.0 && fade.queued >= 0.0)
        {
            fade.from = fade.to;
            fade.to = fade.pending = fade.queued;
            fade.progress = 0.0;
            fade.queued = -1.0;
            fade.length = blockFadeLength;
        }

        if (fade.progress < 1.0)
        {
            const auto t = std::clamp (fade.progress, 0.0, 1.0);
            const auto gainOut = (float) std::cos (halfPi * t);
            const auto gainIn = (float) std::sin (halfPi * t);
            const auto a = limitPosition (fade.from + offset);
            const auto b = limitPosition (fade.to + offset);
            delayRead = a + (b - a) * t;
            fade.progress = std::min (1.0, fade.progress + 1.0 / std::max (fade.length, 1.0));
            return gainOut * tapAhead (a) + gainIn * tapAhead (b);
        }

        const auto p = limitPosition (fade.to + offset);
        delayRead = p;
        return tapAhead (p);
    }

    // Repitch: a critically damped follower of the glide with a speed limit, so the
    // repeats bend in pitch by at most 0.75 samples per sample.
    const auto g = repitchGlide[side].advance();
    const auto w = repitchRate;
    auto& velocity = repitchVelocity[side];
    auto& position = repitchPosition[side];
    velocity += w * w * (g - position) - 2.0 * w * velocity;
    velocity = std::clamp (velocity, -maximumHeadSpeed, maximumHeadSpeed);
    position += velocity;

    if (! std::isfinite (position) || ! std::isfinite (velocity))
    {
        position = g;
        velocity = 0.0;
    }

    const auto p = limitPosition (position + offset);
    delayRead = p;
    return tapAhead (p);
}
