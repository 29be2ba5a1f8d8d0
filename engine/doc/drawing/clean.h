#pragma once
// The two rules by which drawing values are brought into range. Both give a value that is
// not finite a fixed replacement, so a NaN never passes a clamp.

#include <algorithm>
#include <cmath>

namespace vellomar::doc {

// `v` clamped to lo..hi; `fallback` when it is not finite.
inline float clamp_finite(float v, float fallback, float lo, float hi)
{
    if (!std::isfinite(v))
        return fallback;
    return std::clamp(v, lo, hi);
}

// An angle in degrees folded into [0, 360): `fallback` when not finite, clamped to
// ±1,000,000 (so the remainder stays exact), then the remainder by 360 made positive. A
// tiny negative remainder rounds up to exactly 360 on the addition; that becomes 0, since
// 360 is outside the range that the file formats accept.
inline float fold_degrees(float angle, float fallback)
{
    float r = std::fmod(clamp_finite(angle, fallback, -1'000'000.0f, 1'000'000.0f), 360.0f);
    if (r < 0)
        r += 360.0f;
    if (!(r < 360.0f))
        r = 0;
    return r;
}

}
