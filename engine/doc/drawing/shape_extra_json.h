#pragma once
// JSON forms of shape extras, connector ends, arrowheads and horizontal rules.
//
// Shape extras are written with only the keys whose fields differ from the default record
// ({} for a default one) and read with every key optional, so a round trip is exact. An
// arrowhead style and a horizontal rule always write all their keys and read each as
// optional; a connector end needs both "id" and "site".

#include "engine/base/json/json.h"
#include "engine/doc/drawing/drawing_json.h"
#include "engine/doc/drawing/fill_json.h"
#include "engine/doc/drawing/line_dash_json.h"
#include "engine/doc/drawing/shape_extra.h"
#include "engine/doc/drawing/shared_json.h"
#include "engine/doc/drawing/text_warp_json.h"
#include "engine/doc/props/enum_json.h"
#include "engine/doc/props/para_props_json.h"

namespace vellomar::doc {

inline constexpr auto arrow_kind_json = make_enum_json<ArrowKind>("ArrowKind");
inline constexpr auto arrow_size_json = make_enum_json<ArrowSize>("ArrowSize");
inline constexpr auto line_cap_json = make_enum_json<LineCap>("LineCap");
constexpr auto const& json_enum(ArrowKind const*) { return arrow_kind_json; }
constexpr auto const& json_enum(ArrowSize const*) { return arrow_size_json; }
constexpr auto const& json_enum(LineCap const*) { return line_cap_json; }

inline constexpr auto conn_end_json
    = json::record<ConnEnd>("ConnEnd", json::field("id", &ConnEnd::id), json::field("site", &ConnEnd::site));
constexpr auto const& json_record(ConnEnd const*) { return conn_end_json; }

inline constexpr auto arrow_style_json
    = json::record<ArrowStyle>("ArrowStyle", json::defaults, json::field("kind", &ArrowStyle::kind),
        json::field("width", &ArrowStyle::width), json::field("length", &ArrowStyle::length));
constexpr auto const& json_record(ArrowStyle const*) { return arrow_style_json; }

inline constexpr auto horizontal_rule_json
    = json::record<HorizontalRule>("HorizontalRule", json::defaults, json::field("pct", &HorizontalRule::pct),
        json::field("align", &HorizontalRule::align), json::field("standard", &HorizontalRule::standard));

inline constexpr auto shape_extra_json = json::record<ShapeExtra>("ShapeExtra", json::defaults,
    json::field("id", &ShapeExtra::id, json::omit_default), json::field("warp", &ShapeExtra::warp, json::omit_absent),
    json::field("start", &ShapeExtra::start, json::omit_absent),
    json::field("end", &ShapeExtra::end, json::omit_absent),
    json::field("arrowStart", &ShapeExtra::arrow_start, json::omit_default),
    json::field("arrowEnd", &ShapeExtra::arrow_end, json::omit_default),
    json::field("startStyle", &ShapeExtra::start_style, json::omit_default),
    json::field("endStyle", &ShapeExtra::end_style, json::omit_default),
    json::field("corner", &ShapeExtra::corner, json::omit_absent),
    json::field("dash", &ShapeExtra::dash, json::omit_default),
    json::field("cap", &ShapeExtra::cap, json::omit_default),
    json::field("outlineFill", &ShapeExtra::outline_fill, json::omit_absent),
    json::field("odfGeometry", &ShapeExtra::odf_geometry, json::omit_absent),
    json::field("hr", &ShapeExtra::hr, json::omit_absent));
constexpr auto const& json_record(ShapeExtra const*) { return shape_extra_json; }

}

namespace vellomar::json {

template <> struct Codec<doc::ArrowKind> : doc::UnitEnumCodec<doc::ArrowKind> {
};
template <> struct Codec<doc::ArrowSize> : doc::UnitEnumCodec<doc::ArrowSize> {
};
template <> struct Codec<doc::LineCap> : doc::UnitEnumCodec<doc::LineCap> {
};
template <> struct Codec<doc::HorizontalRule> : doc::FiniteFieldsCodec<doc::HorizontalRule, doc::horizontal_rule_json> {
};

}
