#pragma once
// JSON forms of graphics and source markup.
//
// A graphic is {"kind", "items", "w", "h"} with "source", "smartArt" and "chart" only when
// present (null reads as absent); only "kind" is required, and the positional array may
// end after it. Source markup is {"xml", "refs"} and a reference {"id", "kind", "target",
// "external"}, every key always written and required. Sharing is not recorded: every
// holder writes the whole record, and every read makes a record of its own.

#include "engine/base/json/json.h"
#include "engine/doc/drawing/chart_json.h"
#include "engine/doc/drawing/drawing_json.h"
#include "engine/doc/drawing/graphic.h"
#include "engine/doc/drawing/graphic_item_json.h"
#include "engine/doc/drawing/shared_json.h"
#include "engine/doc/drawing/smart_art_json.h"
#include "engine/doc/props/enum_json.h"

namespace vellomar::doc {

inline constexpr auto graphic_kind_json = make_enum_json<GraphicKind>("GraphicKind");
constexpr auto const& json_enum(GraphicKind const*) { return graphic_kind_json; }

inline constexpr auto embedded_ref_json = json::record<EmbeddedRef>("EmbeddedRef", json::field("id", &EmbeddedRef::id),
    json::field("kind", &EmbeddedRef::kind), json::field("target", &EmbeddedRef::target),
    json::field("external", &EmbeddedRef::external));
constexpr auto const& json_record(EmbeddedRef const*) { return embedded_ref_json; }

inline constexpr auto embedded_json
    = json::record<Embedded>("Embedded", json::field("xml", &Embedded::xml), json::field("refs", &Embedded::refs));
constexpr auto const& json_record(Embedded const*) { return embedded_json; }

inline constexpr auto graphic_json = json::record<Graphic>("Graphic", json::field("kind", &Graphic::kind),
    json::field("items", &Graphic::items, json::defaulted), json::field("w", &Graphic::w, json::defaulted),
    json::field("h", &Graphic::h, json::defaulted),
    json::field("source", &Graphic::source, json::omit_absent, json::defaulted),
    json::field("smartArt", &Graphic::smart_art, json::omit_absent, json::defaulted),
    json::field("chart", &Graphic::chart, json::omit_absent, json::defaulted));

}

namespace vellomar::json {

template <> struct Codec<doc::GraphicKind> : doc::UnitEnumCodec<doc::GraphicKind> {
};
template <> struct Codec<std::shared_ptr<doc::Embedded const>> : SharedNullableCodec<doc::Embedded> {
};
template <> struct Codec<std::shared_ptr<doc::ChartSpec const>> : SharedNullableCodec<doc::ChartSpec> {
};
template <> struct Codec<std::shared_ptr<doc::SmartArtSpec const>> : SharedNullableCodec<doc::SmartArtSpec> {
};
template <> struct Codec<doc::Graphic> : doc::FiniteFieldsCodec<doc::Graphic, doc::graphic_json> {
};
template <> struct Codec<std::shared_ptr<doc::Graphic const>> : SharedNullableCodec<doc::Graphic> {
};

}
