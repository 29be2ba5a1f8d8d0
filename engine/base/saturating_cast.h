#pragma once
// Float-to-integer conversion that is defined for every input. A plain cast of a NaN or
// of a value outside the target's range is undefined behaviour in C++, and layout and the
// page-setup commands convert lengths and pitches that come from documents, so every such
// conversion goes through here: the value is cut towards zero, a value beyond the type's
// range gives the nearest bound, and NaN gives 0.

#include <cmath>
#include <concepts>
#include <limits>

namespace vellomar::base {

template <std::integral I, std::floating_point F> constexpr I saturating_cast(F value)
{
    if (std::isnan(value))
        return 0;
    // The bounds as floats: the lowest of a signed type is a power of two and exact; the
    // highest + 1 is a power of two and exact too, so compare against that.
    constexpr F lowest = F(std::numeric_limits<I>::lowest());
    constexpr F above = F(std::numeric_limits<I>::max() / 2 + 1) * F(2);
    if (value <= lowest)
        return std::numeric_limits<I>::lowest();
    if (value >= above)
        return std::numeric_limits<I>::max();
    return static_cast<I>(value);
}

}
