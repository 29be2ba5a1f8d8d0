#include "engine/doc/drawing/grad_stop.h"

#include "engine/doc/drawing/clean.h"

#include <algorithm>

namespace vellomar::doc {

std::vector<GradStop> sanitized_stops(std::vector<GradStop> const& stops)
{
    std::vector<GradStop> out(stops.begin(), stops.begin() + std::min(stops.size(), kMaxGradStops));
    for (auto& stop : out) {
        stop.pos = clamp_finite(stop.pos, 0, 0, 100);
        stop.transparency = clamp_finite(stop.transparency, 0, 0, 100);
    }
    std::stable_sort(out.begin(), out.end(), [](GradStop const& a, GradStop const& b) { return a.pos < b.pos; });
    return out;
}

}
