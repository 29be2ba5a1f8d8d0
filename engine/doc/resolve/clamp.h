#pragma once
// The bounds and fallbacks of resolved values, shared by the resolver and the records.

#include <algorithm>
#include <cmath>
#include <optional>

namespace vellomar::doc {

inline constexpr float kMaxIndent = 1584; // indents and spacing: 22 inches either way
inline constexpr float kMinFontSize = 1;
inline constexpr float kMaxFontSize = 1638;
inline constexpr float kDefaultFontSize = 11;
inline constexpr float kDefaultCharUnit = 12;

// The value of a layer field, or `unset` when no layer sets it. A value that is not a
// number a layout can use (NaN or an infinity) counts as unset, so it can never pass
// through a clamp, which lets NaN through.
inline float finite_or(std::optional<float> v, float unset) { return v && std::isfinite(*v) ? *v : unset; }

inline float clamped(std::optional<float> v, float unset, float low, float high)
{
    return std::clamp(finite_or(v, unset), low, high);
}

}
