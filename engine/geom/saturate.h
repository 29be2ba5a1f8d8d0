#pragma once

#include <cmath>
#include <concepts>
#include <limits>

namespace vellomar::geom {

// Converts a floating-point value to an integer type, clamping it to the type's range;
// NaN gives 0. A plain cast of an out-of-range float is undefined behaviour, and values
// read from files or computed from them can be anything.
template <std::integral To, std::floating_point From> constexpr To saturating_cast(From v)
{
    if (std::isnan(v))
        return 0;
    // The bounds are compared in long double, which holds every 64-bit integer exactly.
    long double const x = v;
    if (x <= static_cast<long double>(std::numeric_limits<To>::min()))
        return std::numeric_limits<To>::min();
    if (x >= static_cast<long double>(std::numeric_limits<To>::max()))
        return std::numeric_limits<To>::max();
    return static_cast<To>(v);
}

}
