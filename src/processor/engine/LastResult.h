#pragma once

#include <cstring>
#include <tuple>
#include <utility>

// Keeps the last result of a pure function and its arguments, so that a block value whose
// inputs did not change since the last block costs a comparison instead of maths-library
// calls. Arguments are compared bit for bit: -0 and +0, or two NaNs, count as different
// inputs only when their bits differ, so a cached result is always the one the function
// would return.
template <typename Result, typename... Arguments>
class LastResult
{
public:
    template <typename Function>
    const Result& get (Function&& function, Arguments... arguments) noexcept
    {
        if (! valid || ! sameBits (std::index_sequence_for<Arguments...>{}, arguments...))
        {
            stored = std::tuple<Arguments...> { arguments... };
            result = function (arguments...);
            valid = true;
        }

        return result;
    }

private:
    template <size_t... Index>
    bool sameBits (std::index_sequence<Index...>, const Arguments&... arguments) const noexcept
    {
        return (... && (std::memcmp (&std::get<Index> (stored), &arguments, sizeof (Arguments)) == 0));
    }

    std::tuple<Arguments...> stored {};
    Result result {};
    bool valid = false;
};
