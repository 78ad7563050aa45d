#pragma once

#include <algorithm>
#include <cmath>
#include <limits>

// A value that moves in a straight line to a new target over a fixed number of steps.
// juce::SmoothedValue is not used: it compares targets exactly and jumps on a new length,
// while the engine's toggle ramps, bypass fades and Repitch glide need this exact rule.
template <typename Type>
struct LinearRamp
{
    Type current {};
    Type target {};
    int countdown = 0;
    Type step {};
    int steps = 0;

    // A target equal to the present one (within a relative epsilon) changes nothing, so a
    // running ramp is not restarted by the same request every block.
    void setTarget (Type newTarget) noexcept
    {
        const auto scale = std::max (std::abs (newTarget), std::abs (target));

        if (std::abs (newTarget - target) <= std::numeric_limits<Type>::epsilon() * scale)
            return;

        if (steps <= 0)
        {
            jump (newTarget);
            return;
        }

        target = newTarget;
        countdown = steps;
        step = (target - current) / (Type) steps;
    }

    Type advance() noexcept
    {
        if (countdown <= 0)
            return target;

        if (--countdown == 0)
            current = target;
        else
            current += step;

        return current;
    }

    void jump (Type value) noexcept
    {
        current = value;
        target = value;
        countdown = 0;
        step = {};
    }

    bool isRamping() const noexcept { return countdown > 0; }
};
