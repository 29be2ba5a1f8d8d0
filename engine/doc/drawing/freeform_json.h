#pragma once
// JSON forms of freeform drawings: {"w", "h", "paths", "alpha"} with "ink" and "order"
// only when present; a path is {"pts": [[x, y], ...], "closed"}, both always written. Every
// key may be missing and takes the default drawing's value; numbers are written finite.

#include "engine/base/json/json.h"
#include "engine/doc/drawing/drawing_json.h"
#include "engine/doc/drawing/freeform.h"
#include "engine/doc/drawing/shared_json.h"
#include "engine/doc/props/enum_json.h"

namespace vellomar::doc {

inline constexpr auto ink_tool_json = make_enum_json<InkTool>("InkTool");
constexpr auto const& json_enum(InkTool const*) { return ink_tool_json; }

inline constexpr auto free_path_json = json::record<FreePath>(
    "FreePath", json::defaults, json::field("pts", &FreePath::pts), json::field("closed", &FreePath::closed));
constexpr auto const& json_record(FreePath const*) { return free_path_json; }

inline constexpr auto freeform_json = json::record<Freeform>("Freeform", json::defaults, json::field("w", &Freeform::w),
    json::field("h", &Freeform::h), json::field("paths", &Freeform::paths), json::field("alpha", &Freeform::alpha),
    json::field("ink", &Freeform::ink, json::omit_absent), json::field("order", &Freeform::order, json::omit_absent));

}

namespace vellomar::json {

template <> struct Codec<doc::InkTool> : doc::UnitEnumCodec<doc::InkTool> {
};
template <> struct Codec<doc::Freeform> : doc::FiniteFieldsCodec<doc::Freeform, doc::freeform_json> {
};
template <> struct Codec<std::shared_ptr<doc::Freeform const>> : SharedNullableCodec<doc::Freeform> {
};

}
