#pragma once
// The less common settings of a drawing shape, kept apart from its main ones: its id for
// connector glue, a text warp, the glued ends of a connector, the arrowheads, the corner
// rounding, the dash, the line cap, a paint for the outline, an OpenDocument geometry and
// the settings of a horizontal rule. A shape writes them only when they differ from the
// default record.

#include "engine/base/cow.h"
#include "engine/doc/drawing/fill.h"
#include "engine/doc/drawing/line_dash.h"
#include "engine/doc/drawing/text_warp.h"
#include "engine/doc/props/enum_names.h"
#include "engine/doc/props/para_values.h"

#include <cstdint>
#include <optional>
#include <string>
#include <utility>

namespace vellomar::doc {

// Where one end of a connector is glued: a site of the shape whose id is `id`. Id 0 is no
// id, so such an end never resolves.
struct ConnEnd {
    uint32_t id = 0;
    uint32_t site = 0;
    bool operator==(ConnEnd const&) const = default;
};

enum class ArrowKind : uint8_t { Triangle, Stealth, Diamond, Oval, Arrow };
enum class ArrowSize : uint8_t { Small, Medium, Large };
enum class LineCap : uint8_t { Flat, Square, Round };

template <> struct EnumNames<ArrowKind> {
    static constexpr std::array<std::string_view, 5> names { "triangle", "stealth", "diamond", "oval", "arrow" };
};
template <> struct EnumNames<ArrowSize> {
    static constexpr std::array<std::string_view, 3> names { "small", "medium", "large" };
};
template <> struct EnumNames<LineCap> {
    static constexpr std::array<std::string_view, 3> names { "flat", "square", "round" };
};

// How many line widths an arrowhead of the size spans.
constexpr float factor(ArrowSize size) { return size == ArrowSize::Small ? 2 : size == ArrowSize::Medium ? 3 : 5; }

struct ArrowStyle {
    ArrowKind kind = ArrowKind::Triangle;
    ArrowSize width = ArrowSize::Medium;
    ArrowSize length = ArrowSize::Medium;

    // (length along the line, width across it) in points for a line of `line_width`, taken
    // within 2..200 (2 when not finite).
    std::pair<float, float> dims(float line_width) const;

    bool operator==(ArrowStyle const&) const = default;
};

struct HorizontalRule {
    float pct = 0; // percent of the available width; not positive or not finite: the shape's own width
    Align align = Align::Left; // center and right place it so; every other value at the left
    bool standard = false; // the standard appearance, carried as data

    // The rule's width in `available` for a shape `own` wide.
    float width(float available, float own) const;

    bool operator==(HorizontalRule const&) const = default;
};

struct ShapeExtra {
    uint32_t id = 0; // 0: no id
    std::optional<TextWarp> warp;
    std::optional<ConnEnd> start;
    std::optional<ConnEnd> end;
    bool arrow_start = false;
    bool arrow_end = false;
    ArrowStyle start_style;
    ArrowStyle end_style;
    std::optional<uint32_t> corner; // hundred-thousandths of the shorter side; absent: the default rounding
    LineDash dash;
    LineCap cap = LineCap::Flat;
    std::optional<Fill> outline_fill;
    base::Shared<std::string> odf_geometry;
    std::optional<HorizontalRule> hr;

    // True when the record equals the default record.
    bool is_empty() const;

    // The OpenDocument geometry is compared by value.
    friend bool operator==(ShapeExtra const& a, ShapeExtra const& b);
};

}
