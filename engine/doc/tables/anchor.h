#pragma once
// What a floating object's position is measured from, and how it is aligned there. Floating
// tables use both; floating pictures and shapes will share them.

#include "engine/doc/props/enum_names.h"

#include <array>
#include <optional>
#include <string_view>

namespace vellomar::doc {

enum class Anchor {
    Column,
    Margin,
    Page,
    Paragraph,
    LeftMargin,
    RightMargin,
    TopMargin,
    BottomMargin,
    InsideMargin,
    OutsideMargin,
    Character,
    Line,
};

template <> struct EnumNames<Anchor> {
    static constexpr std::array<std::string_view, 12> names { "column", "margin", "page", "paragraph", "leftMargin",
        "rightMargin", "topMargin", "bottomMargin", "insideMargin", "outsideMargin", "character", "line" };
};

enum class FloatAlign { Start, Center, End, Inside, Outside };

template <> struct EnumNames<FloatAlign> {
    static constexpr std::array<std::string_view, 5> names { "start", "center", "end", "inside", "outside" };
};

namespace float_align {
    // The Word position-alignment words: "left" and "top" are the start, "right" and
    // "bottom" the end; "center", "inside" and "outside" are themselves; any other word
    // gives no alignment.
    std::optional<FloatAlign> from_ooxml(std::string_view word);
}

}
