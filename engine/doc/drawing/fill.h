#pragma once
// The paint of an area (a shape, a text box, a canvas background): one colour with a
// transparency, or a gradient of colour stops along a line or outwards from a focus.
// Copies of a gradient fill share one gradient, which is never changed once built: an
// operation that changes it builds a new one.

#include "engine/doc/drawing/grad_stop.h"
#include "engine/doc/props/color.h"

#include <array>
#include <memory>
#include <optional>
#include <variant>
#include <vector>

namespace vellomar::doc {

// The DrawingML path kinds: radial, rectangular, following the shape's outline.
enum class PathShape : uint8_t { Circle, Rect, Shape };
enum class GradientFlip : uint8_t { None, X, Y, Xy };

struct LinearGradient {
    float angle = 0; // degrees, clockwise: 0 runs left to right, 90 top to bottom
    bool scaled = false; // the axis follows the area's proportions
    bool operator==(LinearGradient const&) const = default;
};

struct PathGradient {
    PathShape shape = PathShape::Circle;
    std::array<float, 4> focus {}; // insets of where the gradient starts, percent: left, top, right, bottom
    bool operator==(PathGradient const&) const = default;
};

struct GradientKind : std::variant<LinearGradient, PathGradient> {
    using Linear = LinearGradient;
    using Path = PathGradient;
    using variant::variant;
};

struct Gradient {
    std::vector<GradStop> stops; // in stored order, not necessarily sorted
    GradientKind kind;
    std::optional<std::array<float, 4>> tile; // insets in percent: left, top, right, bottom
    bool rot_with_shape = false;
    GradientFlip flip = GradientFlip::None;

    bool operator==(Gradient const&) const = default;
};

struct SolidFill {
    Rgb color;
    float transparency = 0; // percent: 0 opaque, 100 invisible
    bool operator==(SolidFill const&) const = default;
};

struct Fill : std::variant<SolidFill, std::shared_ptr<Gradient const>> {
    using Solid = SolidFill;
    using variant::variant;

    static Fill solid(Rgb color, float transparency = 0) { return Fill(SolidFill { color, transparency }); }
    static Fill gradient(Gradient g) { return Fill(std::make_shared<Gradient const>(std::move(g))); }

    SolidFill const* as_solid() const { return std::get_if<SolidFill>(this); }
    // The shared gradient, or nothing for a solid fill.
    Gradient const* as_gradient() const;

    // A copy with every value in range, or nothing when a gradient keeps no stop. A
    // gradient left with one stop becomes a solid fill of that stop. Never changes the
    // shared gradient.
    std::optional<Fill> sanitized() const;
    // The one colour that stands for the fill: a solid fill's colour; the stop at index
    // n / 2 of a gradient's n stops in stored order; black for a gradient without stops.
    Rgb main_color() const;

    // Gradients compare by value, not by identity.
    friend bool operator==(Fill const& a, Fill const& b);
};

}
