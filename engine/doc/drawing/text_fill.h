#pragma once
// How the inside of text glyphs is painted when a run carries text effects: not at all
// (hollow letters), with one colour, or with a linear gradient. Unlike a shape fill, a text
// fill owns its stops, and its gradient is always linear without tiling or flipping.

#include "engine/doc/drawing/grad_stop.h"
#include "engine/doc/props/color.h"

#include <optional>
#include <variant>
#include <vector>

namespace vellomar::doc {

struct TextFillNone {
    bool operator==(TextFillNone const&) const = default;
};

struct TextFillSolid {
    Rgb color;
    float transparency = 0; // percent: 0 opaque, 100 invisible
    bool operator==(TextFillSolid const&) const = default;
};

struct TextFillGradient {
    std::vector<GradStop> stops;
    float angle = 0; // degrees; the axis turned clockwise from left to right
    bool operator==(TextFillGradient const&) const = default;
};

struct TextFill : std::variant<TextFillNone, TextFillSolid, TextFillGradient> {
    using None = TextFillNone;
    using Solid = TextFillSolid;
    using Gradient = TextFillGradient;
    using variant::variant;

    // A copy with every value in range, or nothing when a gradient keeps no stop. The
    // angle is folded into [0, 360) like a shape gradient's: a file format that multiplies
    // it by 60000 cannot hold 360.
    std::optional<TextFill> sanitized() const;
    // The one colour that stands for the fill: a solid fill's colour, the stop at index
    // n / 2 of a gradient's stops in stored order; nothing for None or a gradient without
    // stops.
    std::optional<Rgb> main_color() const;
};

}
