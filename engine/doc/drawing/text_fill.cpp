#include "engine/doc/drawing/text_fill.h"

#include "engine/doc/drawing/clean.h"

namespace vellomar::doc {

std::optional<TextFill> TextFill::sanitized() const
{
    if (auto const* solid = std::get_if<Solid>(this))
        return TextFill(Solid { solid->color, clamp_finite(solid->transparency, 0, 0, 100) });
    if (auto const* gradient = std::get_if<Gradient>(this)) {
        auto stops = sanitized_stops(gradient->stops);
        if (stops.empty())
            return std::nullopt;
        return TextFill(Gradient { std::move(stops), fold_degrees(gradient->angle, 0) });
    }
    return *this;
}

std::optional<Rgb> TextFill::main_color() const
{
    if (auto const* solid = std::get_if<Solid>(this))
        return solid->color;
    if (auto const* gradient = std::get_if<Gradient>(this); gradient && !gradient->stops.empty())
        return gradient->stops[gradient->stops.size() / 2].color;
    return std::nullopt;
}

}
