#pragma once
// The colour stop of gradients, shared by shape fills and text fills, and the rule that
// cleans a list of stops.

#include "engine/doc/props/color.h"

#include <vector>

namespace vellomar::doc {

struct GradStop {
    float pos = 0; // along the gradient, percent: 0 the start, 100 the end
    Rgb color;
    float transparency = 0; // percent: 0 opaque, 100 fully transparent

    bool operator==(GradStop const&) const = default;
};

// The most stops a cleaned gradient keeps.
inline constexpr size_t kMaxGradStops = 10;

// The first ten stops in stored order (the rest are dropped whatever their positions),
// each position and transparency clamped to 0..100 (not finite: 0), then sorted by
// position; stops at equal positions keep their order.
std::vector<GradStop> sanitized_stops(std::vector<GradStop> const& stops);

}
