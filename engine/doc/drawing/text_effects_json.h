#pragma once
// JSON forms of text effects, text outlines and reflections. TextEffects writes only its
// present members ({} when none is) and reads null as an absent member. An outline writes
// every key, an absent colour as null; a missing "color" reads as black, null as no colour.
// A reflection writes every key; a missing one takes its default. All three also read the
// positional array form.

#include "engine/doc/drawing/effects_json.h"
#include "engine/doc/drawing/text_effects.h"
#include "engine/doc/drawing/text_fill_json.h"

namespace vellomar::doc {

inline constexpr auto text_outline_json
    = json::record<TextOutline>("TextOutline", json::defaults, json::field("color", &TextOutline::color),
        json::field("width", &TextOutline::width), json::field("transparency", &TextOutline::transparency));

inline constexpr auto reflection_json = json::record<Reflection>("Reflection", json::defaults,
    json::field("transparency", &Reflection::transparency), json::field("size", &Reflection::size),
    json::field("distance", &Reflection::distance), json::field("blur", &Reflection::blur));

inline constexpr auto text_effects_json = json::record<TextEffects>("TextEffects", json::defaults,
    json::field("fill", &TextEffects::fill, json::omit_absent),
    json::field("outline", &TextEffects::outline, json::omit_absent),
    json::field("shadow", &TextEffects::shadow, json::omit_absent),
    json::field("glow", &TextEffects::glow, json::omit_absent),
    json::field("reflection", &TextEffects::reflection, json::omit_absent));
constexpr auto const& json_record(TextEffects const*) { return text_effects_json; }

}

namespace vellomar::json {

template <> struct Codec<doc::TextOutline> : doc::FiniteRecordCodec<doc::TextOutline, doc::text_outline_json> {
};
template <> struct Codec<doc::Reflection> : doc::FiniteRecordCodec<doc::Reflection, doc::reflection_json> {
};

}
