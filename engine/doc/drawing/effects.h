#pragma once
// The effects a drawing shape carries around its outline: an outer shadow, a glow and a
// soft edge. Shadow and glow are also effects of WordArt text. Lengths are points,
// transparencies percent (0 opaque), angles degrees clockwise on a page whose y axis grows
// downwards. Also `bands`, which splits a soft effect into a few outlines of growing
// opacity, so that painters draw blurs with plain fills.

#include "engine/doc/props/color.h"

#include <array>
#include <optional>
#include <string_view>
#include <vector>

namespace vellomar::doc {

// A shadow's move from its object, in points; y points down.
struct ShadowOffset {
    float dx = 0;
    float dy = 0;
};

struct Shadow {
    Rgb color;
    float transparency = 60;
    float blur = 4; // radius of the blurred edge
    float distance = 3; // how far the shadow is moved
    float angle = 45; // direction of the move: 0 right, 90 down
    bool rot_with_shape = false;

    // The shadow of a named preset ("offsetRight" ... "offsetCenter"), exact case; nothing
    // for another name.
    static std::optional<Shadow> preset(std::string_view name);
    // A copy with transparency, blur and distance clamped and the angle folded into
    // [0, 360); values that are not finite take the defaults of the fields' ranges.
    Shadow sanitized() const;
    float opacity() const;
    ShadowOffset offset() const;

    bool operator==(Shadow const&) const = default;
};

struct Glow {
    Rgb color { 21, 96, 130 };
    float size = 5; // radius in points
    float transparency = 60;

    Glow sanitized() const;
    float opacity() const;

    bool operator==(Glow const&) const = default;
};

struct ShapeEffects {
    std::optional<Shadow> shadow;
    std::optional<Glow> glow;
    std::optional<float> soft_edge; // width over which the edge fades out

    // Every present effect cleaned; a glow or soft edge that ends at 0 is dropped.
    ShapeEffects sanitized() const;
    // How far the cleaned effects reach beyond the shape's box: left, top, right, bottom,
    // rounded to hundredths of a point. The soft edge reaches nothing.
    std::array<float, 4> extent() const;

    bool operator==(ShapeEffects const&) const = default;
};

// One outline of a soft effect: how far it lies from the shape's outline, and its opacity.
struct Band {
    float offset = 0;
    float alpha = 0;
    bool operator==(Band const&) const = default;
};

// The most bands one effect is drawn with.
inline constexpr int kMaxBands = 12;

// Spreads an effect of the given strength (opacity 0..1) over the distance from `from` to
// `to`: one band under a quarter point, else 3 to 12 bands, the first nearest `to`, that
// painted over one another build up the coverage evenly. No band for a strength that is
// not finite or not above 0.
std::vector<Band> bands(float from, float to, float strength);

}
