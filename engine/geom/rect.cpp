#include "engine/geom/rect.h"

#include <algorithm>
#include <cmath>

namespace vellomar::geom {

namespace {

    float finite_or_zero(float v) { return std::isfinite(v) ? v : 0.0f; }

}

Rect Rect::expand(float margin) const
{
    return Rect {
        finite_or_zero(x - margin),
        finite_or_zero(y - margin),
        finite_or_zero(std::max(w + 2 * margin, 0.0f)),
        finite_or_zero(std::max(h + 2 * margin, 0.0f)),
    };
}

}
