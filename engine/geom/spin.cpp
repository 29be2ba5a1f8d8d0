#include "engine/geom/spin.h"

#include <algorithm>
#include <cmath>

namespace vellomar::geom {

namespace {

    // π/180 as a 32-bit float: rotations are computed in single precision throughout, so
    // that layout, display and hit-testing agree to the bit.
    constexpr float kRadiansPerDegree = 0.017453292f;

    float finite_or_zero(float v) { return std::isfinite(v) ? v : 0.0f; }

    struct Turn {
        float cos;
        float sin;
        float sx;
        float sy;
    };

    Turn turn_of(Spin const& s)
    {
        float const theta = normalize_degrees(s.angle) * kRadiansPerDegree;
        return Turn { std::cos(theta), std::sin(theta), s.flip_h ? -1.0f : 1.0f, s.flip_v ? -1.0f : 1.0f };
    }

}

float normalize_degrees(float angle)
{
    if (!std::isfinite(angle))
        return 0;
    float r = std::fmod(angle, 360.0f);
    if (r < 0)
        r += 360.0f;
    return (r >= 0 && r < 360.0f) ? r : 0.0f;
}

Spin Spin::make(float angle, bool flip_h, bool flip_v) { return Spin { normalize_degrees(angle), flip_h, flip_v }; }

bool Spin::is_identity() const { return normalize_degrees(angle) == 0 && !flip_h && !flip_v; }

std::pair<float, float> Spin::apply(float cx, float cy, float x, float y) const
{
    Turn const t = turn_of(*this);
    float const dx = x - cx;
    float const dy = y - cy;
    return { cx + t.cos * t.sx * dx - t.sin * t.sy * dy, cy + t.sin * t.sx * dx + t.cos * t.sy * dy };
}

std::pair<float, float> Spin::unapply(float cx, float cy, float x, float y) const
{
    Turn const t = turn_of(*this);
    float const dx = x - cx;
    float const dy = y - cy;
    return { cx + t.sx * (t.cos * dx + t.sin * dy), cy + t.sy * (-t.sin * dx + t.cos * dy) };
}

std::pair<float, float> Spin::extent(float w, float h) const
{
    Turn const t = turn_of(*this);
    float const aw = std::fabs(finite_or_zero(w));
    float const ah = std::fabs(finite_or_zero(h));
    float const c = std::fabs(t.cos);
    float const s = std::fabs(t.sin);
    return { aw * c + ah * s, aw * s + ah * c };
}

Rect Spin::bounds(Rect const& r) const
{
    auto const [w2, h2] = extent(r.w, r.h);
    float const w = finite_or_zero(std::max(w2, 0.0f));
    float const h = finite_or_zero(std::max(h2, 0.0f));
    return Rect { finite_or_zero(r.x + (r.w - w) / 2), finite_or_zero(r.y + (r.h - h) / 2), w, h };
}

std::array<float, 6> Spin::matrix(float cx, float cy) const
{
    Turn const t = turn_of(*this);
    cx = finite_or_zero(cx);
    cy = finite_or_zero(cy);
    float const a = t.cos * t.sx;
    float const b = t.sin * t.sx;
    float const c = -t.sin * t.sy;
    float const d = t.cos * t.sy;
    return { a, b, c, d, cx - (a * cx + c * cy), cy - (b * cx + d * cy) };
}

Spin Spin::within(Spin const& inner, Spin const& outer)
{
    // A mirrored group turns its members the other way round.
    bool const mirrored = outer.flip_h != outer.flip_v;
    float const inner_angle = normalize_degrees(inner.angle);
    float const outer_angle = normalize_degrees(outer.angle);
    float const sum = mirrored ? outer_angle - inner_angle : outer_angle + inner_angle;
    return Spin { normalize_degrees(sum), inner.flip_h != outer.flip_h, inner.flip_v != outer.flip_v };
}

}
