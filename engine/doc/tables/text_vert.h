#pragma once
// How the text of a text box body is turned: horizontal, a quarter turn either way, or with
// its letters stacked.

#include "engine/doc/props/enum_json.h"
#include "engine/doc/props/enum_names.h"

namespace vellomar::doc {

enum class TextVert { Horz, Vert, Vert270, Stacked };

template <> struct EnumNames<TextVert> {
    static constexpr std::array<std::string_view, 4> names { "horz", "vert", "vert270", "stacked" };
};

inline constexpr auto text_vert_json = make_enum_json<TextVert>("TextVert");
constexpr auto const& json_enum(TextVert const*) { return text_vert_json; }

}
