#pragma once
// The direction in which the text of a section or of a table cell flows. Both records pair
// it with a flag that tells an explicitly given "horizontal" from an absent one.

#include "engine/base/json/json.h"
#include "engine/doc/props/enum_json.h"
#include "engine/doc/props/enum_names.h"

#include <string_view>

namespace vellomar::doc {

enum class TextDirection {
    Horizontal, // lines run horizontally
    Down, // turned a quarter turn clockwise: lines run from top to bottom
    Up, // turned a quarter turn counter-clockwise: lines run from bottom to top
};

template <> struct EnumNames<TextDirection> {
    static constexpr std::array<std::string_view, 3> names { "horizontal", "down", "up" };
};

inline constexpr auto text_direction_json = make_enum_json<TextDirection>("TextDirection");
constexpr auto const& json_enum(TextDirection const*) { return text_direction_json; }

namespace text_direction {
    // The Word text-direction words, compared byte for byte: the transitional and strict
    // words for top-to-bottom and bottom-to-top text; every other word, the empty one
    // included, is horizontal.
    TextDirection from_ooxml(std::string_view word);
    // The transitional word: "lrTb", "tbRl" or "btLr".
    std::string_view ooxml(TextDirection value);
}

}
