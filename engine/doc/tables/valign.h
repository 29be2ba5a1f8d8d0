#pragma once
// Vertical alignment of content in a table cell or a text box, with its JSON names. Table
// styles name it for their regions, so it lives apart from the table block itself.

#include "engine/base/json/json.h"

namespace vellomar::doc {

enum class VAlign { Top, Center, Bottom };

inline constexpr auto valign_json = json::enumeration<VAlign>("VAlign", json::spelling(VAlign::Top, "top"),
    json::spelling(VAlign::Center, "center"), json::spelling(VAlign::Bottom, "bottom"));
constexpr auto const& json_enum(VAlign const*) { return valign_json; }

}
