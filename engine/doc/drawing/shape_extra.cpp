#include "engine/doc/drawing/shape_extra.h"

#include "engine/doc/drawing/shared.h"

#include <algorithm>
#include <cmath>

namespace vellomar::doc {

std::pair<float, float> ArrowStyle::dims(float line_width) const
{
    float const w = std::isfinite(line_width) ? std::clamp(line_width, 2.0f, 200.0f) : 2.0f;
    return { w * factor(length), w * factor(width) };
}

float HorizontalRule::width(float available, float own) const
{
    float const room = std::max(available, 0.0f);
    if (std::isfinite(pct) && pct > 0)
        return room * std::min(pct, 100.0f) / 100.0f;
    return std::min(room, std::max(own, 0.0f));
}

bool ShapeExtra::is_empty() const
{
    static ShapeExtra const empty;
    return *this == empty;
}

bool operator==(ShapeExtra const& a, ShapeExtra const& b)
{
    return a.id == b.id && a.warp == b.warp && a.start == b.start && a.end == b.end && a.arrow_start == b.arrow_start
        && a.arrow_end == b.arrow_end && a.start_style == b.start_style && a.end_style == b.end_style
        && a.corner == b.corner && a.dash == b.dash && a.cap == b.cap && a.outline_fill == b.outline_fill
        && shared_equal(a.odf_geometry, b.odf_geometry) && a.hr == b.hr;
}

}
