#include "engine/doc/tables/table_props.h"

#include <algorithm>
#include <cmath>

namespace vellomar::doc {

namespace {

    // The largest distance from text, in points: 22 inches, the most Word accepts.
    constexpr float kMaxDistFromText = 1584.0f;

}

std::array<float, 4> TableFloat::dist_from_text() const
{
    std::array<float, 4> out {};
    for (size_t i = 0; i < 4; ++i)
        out[i] = std::isfinite(dist[i]) ? std::clamp(dist[i], 0.0f, kMaxDistFromText) : 0.0f;
    return out;
}

std::array<float, 4> CellProps::resolved_margins(std::array<float, 4> const& fallback) const
{
    if (margins)
        return *margins;
    if (!partial_margins)
        return fallback;
    std::array<float, 4> out {};
    for (size_t i = 0; i < 4; ++i)
        out[i] = (*partial_margins)[i].value_or(fallback[i]);
    return out;
}

namespace float_align {

    std::optional<FloatAlign> from_ooxml(std::string_view word)
    {
        if (word == "left" || word == "top")
            return FloatAlign::Start;
        if (word == "center")
            return FloatAlign::Center;
        if (word == "right" || word == "bottom")
            return FloatAlign::End;
        if (word == "inside")
            return FloatAlign::Inside;
        if (word == "outside")
            return FloatAlign::Outside;
        return std::nullopt;
    }

}

}
