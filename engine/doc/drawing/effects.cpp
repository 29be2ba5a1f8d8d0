#include "engine/doc/drawing/effects.h"

#include "engine/doc/drawing/clean.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace vellomar::doc {

namespace {

    // Degrees to radians as the file formats' consumers compute it, in single precision.
    constexpr float kRadiansPerDegree = 0.017453292f;

    float opacity_of(float transparency) { return 1 - clamp_finite(transparency, 60, 0, 100) / 100; }

    // Rounds to hundredths of a point, halves away from zero.
    float hundredths(float v) { return std::round(v * 100) / 100; }

    struct ShadowPreset {
        std::string_view name;
        float blur;
        float distance;
        float angle;
    };

    constexpr ShadowPreset kShadowPresets[] = {
        { "offsetRight", 4, 3, 0 },
        { "offsetBottomRight", 4, 3, 45 },
        { "offsetBottom", 4, 3, 90 },
        { "offsetBottomLeft", 4, 3, 135 },
        { "offsetLeft", 4, 3, 180 },
        { "offsetTopLeft", 4, 3, 225 },
        { "offsetTop", 4, 3, 270 },
        { "offsetTopRight", 4, 3, 315 },
        { "offsetCenter", 5, 0, 45 },
    };

}

std::optional<Shadow> Shadow::preset(std::string_view name)
{
    for (auto const& p : kShadowPresets)
        if (p.name == name)
            return Shadow { Rgb {}, 60, p.blur, p.distance, p.angle, false };
    return std::nullopt;
}

Shadow Shadow::sanitized() const
{
    return Shadow { color, clamp_finite(transparency, 60, 0, 100), clamp_finite(blur, 0, 0, 100),
        clamp_finite(distance, 0, 0, 200), fold_degrees(angle, 45), rot_with_shape };
}

float Shadow::opacity() const { return opacity_of(transparency); }

ShadowOffset Shadow::offset() const
{
    float const d = clamp_finite(distance, 0, 0, 200);
    float const a = fold_degrees(angle, 45) * kRadiansPerDegree;
    return { d * std::cos(a), d * std::sin(a) };
}

Glow Glow::sanitized() const
{
    return Glow { color, clamp_finite(size, 0, 0, 150), clamp_finite(transparency, 60, 0, 100) };
}

float Glow::opacity() const { return opacity_of(transparency); }

ShapeEffects ShapeEffects::sanitized() const
{
    ShapeEffects out;
    if (shadow)
        out.shadow = shadow->sanitized();
    if (glow)
        if (Glow clean = glow->sanitized(); clean.size > 0)
            out.glow = clean;
    if (soft_edge)
        if (float clean = clamp_finite(*soft_edge, 0, 0, 100); clean > 0)
            out.soft_edge = clean;
    return out;
}

std::array<float, 4> ShapeEffects::extent() const
{
    ShapeEffects const clean = sanitized();
    float const g = clean.glow ? clean.glow->size : 0;
    std::array<float, 4> out { g, g, g, g };
    if (clean.shadow) {
        auto const [dx, dy] = clean.shadow->offset();
        float const h = clean.shadow->blur / 2;
        std::array<float, 4> const reach { h - dx, h - dy, dx + h, dy + h };
        for (size_t i = 0; i < 4; ++i)
            out[i] = std::max({ 0.0f, reach[i], g });
    }
    for (float& v : out)
        v = hundredths(v);
    return out;
}

std::vector<Band> bands(float from, float to, float strength)
{
    from = clamp_finite(from, 0, -1000, 1000);
    to = clamp_finite(to, 0, -1000, 1000);
    if (!std::isfinite(strength))
        return {};
    strength = std::min(strength, 1.0f);
    if (strength <= 0)
        return {};
    float const span = std::max(to - from, 0.0f);
    if (span < 0.25f)
        return { Band { (from + to) / 2, strength } };
    int const n = std::clamp(int(std::ceil(span / 1.5f)), 3, kMaxBands);
    std::vector<Band> out;
    out.reserve(size_t(n));
    for (int i = 1; i <= n; ++i) {
        float const offset = to - (float(i) - 0.5f) * span / float(n);
        float const g = 1 - float(i - 1) * strength / float(n);
        float const alpha = g > 0 ? 1 - (1 - strength * float(i) / float(n)) / g : 1;
        out.push_back({ offset, std::clamp(alpha, 0.0f, 1.0f) });
    }
    return out;
}

}
