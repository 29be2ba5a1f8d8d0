#pragma once
// JSON form of SmartArt specs: {"layout", "items", "colors"}, all three always written; an
// item is {"text", "level"} with "color" only when it has its own. Only "layout" and an
// item's "text" are required; the positional arrays take the fields in that order. Levels
// are read as they are (0 to 255) and brought within the outline's limits by `sanitize`.

#include "engine/base/json/json.h"
#include "engine/doc/drawing/drawing_json.h"
#include "engine/doc/drawing/smart_art.h"
#include "engine/doc/props/color_json.h"
#include "engine/doc/props/enum_json.h"

namespace vellomar::doc {

inline constexpr auto smart_art_layout_json = make_enum_json<SmartArtLayout>("SmartArtLayout");
inline constexpr auto smart_art_colors_json = make_enum_json<SmartArtColors>("SmartArtColors");
constexpr auto const& json_enum(SmartArtLayout const*) { return smart_art_layout_json; }
constexpr auto const& json_enum(SmartArtColors const*) { return smart_art_colors_json; }

inline constexpr auto smart_art_item_json = json::record<SmartArtItem>("SmartArtItem",
    json::field("text", &SmartArtItem::text), json::field("level", &SmartArtItem::level, json::defaulted),
    json::field("color", &SmartArtItem::color, json::omit_absent, json::defaulted));
constexpr auto const& json_record(SmartArtItem const*) { return smart_art_item_json; }

inline constexpr auto smart_art_spec_json = json::record<SmartArtSpec>("SmartArtSpec",
    json::field("layout", &SmartArtSpec::layout), json::field("items", &SmartArtSpec::items, json::defaulted),
    json::field("colors", &SmartArtSpec::colors, json::defaulted));
constexpr auto const& json_record(SmartArtSpec const*) { return smart_art_spec_json; }

}

namespace vellomar::json {

template <> struct Codec<doc::SmartArtLayout> : doc::UnitEnumCodec<doc::SmartArtLayout> {
};
template <> struct Codec<doc::SmartArtColors> : doc::UnitEnumCodec<doc::SmartArtColors> {
};

}
