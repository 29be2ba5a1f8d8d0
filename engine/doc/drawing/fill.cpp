#include "engine/doc/drawing/fill.h"

#include "engine/doc/drawing/clean.h"

namespace vellomar::doc {

namespace {

    // Focus and tile insets may reach beyond the area, within reason.
    std::array<float, 4> clean_insets(std::array<float, 4> insets)
    {
        for (float& v : insets)
            v = clamp_finite(v, 0, -1000, 1000);
        return insets;
    }

}

Gradient const* Fill::as_gradient() const
{
    auto const* ref = std::get_if<std::shared_ptr<Gradient const>>(this);
    return ref ? ref->get() : nullptr;
}

std::optional<Fill> Fill::sanitized() const
{
    if (auto const* solid = as_solid())
        return Fill::solid(solid->color, clamp_finite(solid->transparency, 0, 0, 100));
    Gradient const* shared = as_gradient();
    if (!shared)
        return std::nullopt;
    Gradient const& g = *shared;
    auto stops = sanitized_stops(g.stops);
    if (stops.empty())
        return std::nullopt;
    if (stops.size() == 1)
        return Fill::solid(stops[0].color, stops[0].transparency);
    Gradient out;
    out.stops = std::move(stops);
    if (auto const* linear = std::get_if<LinearGradient>(&g.kind))
        out.kind = LinearGradient { fold_degrees(linear->angle, 0), linear->scaled };
    else if (auto const* path = std::get_if<PathGradient>(&g.kind))
        out.kind = PathGradient { path->shape, clean_insets(path->focus) };
    if (g.tile)
        out.tile = clean_insets(*g.tile);
    out.rot_with_shape = g.rot_with_shape;
    out.flip = g.flip;
    return Fill::gradient(std::move(out));
}

Rgb Fill::main_color() const
{
    if (auto const* solid = as_solid())
        return solid->color;
    Gradient const* g = as_gradient();
    if (!g || g->stops.empty())
        return Rgb {};
    return g->stops[g->stops.size() / 2].color;
}

bool operator==(Fill const& a, Fill const& b)
{
    if (a.index() != b.index())
        return false;
    if (auto const* solid = a.as_solid())
        return *solid == *b.as_solid();
    Gradient const* ga = a.as_gradient();
    Gradient const* gb = b.as_gradient();
    return ga == gb || (ga && gb && *ga == *gb);
}

}
