#pragma once
// Border lines: the style of a line, one line (Border) and a box of six optional sides
// (Borders). Paragraphs, characters, sections, tables and cells all use them.

#include "engine/doc/props/color.h"
#include "engine/doc/props/enum_names.h"

#include <cstdint>
#include <optional>
#include <string_view>

namespace vellomar::doc {

enum class BorderStyle : uint8_t {
    None,
    Single,
    Double,
    Dotted,
    Dashed,
    Thick,
    Triple,
    DotDash,
    Wave,
    ThinThickSmallGap,
    ThickThinSmallGap,
    ThinThickThinSmallGap,
    ThinThickMediumGap,
    ThickThinMediumGap,
    ThinThickThinMediumGap,
    ThinThickLargeGap,
    ThickThinLargeGap,
    ThinThickThinLargeGap
};

template <> struct EnumNames<BorderStyle> {
    static constexpr std::array<std::string_view, 18> names { "none", "single", "double", "dotted", "dashed", "thick",
        "triple", "dotDash", "wave", "thinThickSmallGap", "thickThinSmallGap", "thinThickThinSmallGap",
        "thinThickMediumGap", "thickThinMediumGap", "thinThickThinMediumGap", "thinThickLargeGap", "thickThinLargeGap",
        "thinThickThinLargeGap" };
};

// Every OOXML border word gives a style: the words the model has no style for (art
// borders, 3-D, inset, outset, ...) draw as a single line.
BorderStyle border_style_from_ooxml(std::string_view word);

struct Border {
    BorderStyle style = BorderStyle::None;
    float width = 0; // points
    std::optional<Rgb> color; // absent: automatic colour
    float space = 0; // points between the line and the text

    // Present (the caller's concern), not None, and wider than 0.
    bool visible() const;

    bool operator==(Border const&) const = default;
};

struct Borders {
    std::optional<Border> top;
    std::optional<Border> left;
    std::optional<Border> bottom;
    std::optional<Border> right;
    std::optional<Border> between; // paragraphs: between border; tables: inside horizontal
    std::optional<Border> inside_v;

    bool any_visible() const;
    // Whether the box needs room beside its paragraph: a visible side, or an outer side
    // with a gap to the text.
    bool takes_room() const;

    bool operator==(Borders const&) const = default;
};

}
