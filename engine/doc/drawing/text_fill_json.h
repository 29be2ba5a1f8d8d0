#pragma once
// JSON form of text fills: an object tagged by "type" ("none", "solid", "gradient"), the
// tag written first and read anywhere among the keys, or a positional array with the tag
// first. Only the tag names are taken, never the variants' positions.

#include "engine/doc/drawing/fill_json.h"
#include "engine/doc/drawing/text_fill.h"

namespace vellomar::doc {

inline constexpr auto text_fill_solid_json
    = json::record<TextFillSolid>("variant TextFill::Solid", json::field("color", &TextFillSolid::color),
        json::field("transparency", &TextFillSolid::transparency, json::defaulted));
inline constexpr auto text_fill_gradient_json = json::record<TextFillGradient>("variant TextFill::Gradient",
    json::field("stops", &TextFillGradient::stops), json::field("angle", &TextFillGradient::angle, json::defaulted));
constexpr auto const& json_record(TextFillSolid const*) { return text_fill_solid_json; }
constexpr auto const& json_record(TextFillGradient const*) { return text_fill_gradient_json; }

inline constexpr auto text_fill_json
    = json::tagged_union<TextFill>("TextFill", "type", json::alternative<TextFillNone>("none"),
        json::alternative<TextFillSolid>("solid"), json::alternative<TextFillGradient>("gradient"));

}

namespace vellomar::json {

// The variant without fields: any object (its keys are passed over) or an empty array.
template <> struct Codec<doc::TextFillNone> {
    static Result<void> read(Source& in, doc::TextFillNone& out, Hints = {});
    template <class Out> static void write(Out& w, doc::TextFillNone)
    {
        w.begin_object();
        w.end_object();
    }
};

template <>
struct Codec<doc::TextFill> : doc::TaggedCodec<doc::TextFill, doc::text_fill_json, doc::TagNumbers::Refused> {
};

}
