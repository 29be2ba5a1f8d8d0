#pragma once
// JSON forms of shape effects. Shadow and Glow write every key and read every key as
// optional, a missing one taking its default; ShapeEffects writes only the effects that
// are set, and reads null as an absent effect. Each also reads the positional array form.

#include "engine/doc/drawing/drawing_json.h"
#include "engine/doc/drawing/effects.h"
#include "engine/doc/props/color_json.h"

namespace vellomar::doc {

inline constexpr auto shadow_json = json::record<Shadow>("Shadow", json::defaults, json::field("color", &Shadow::color),
    json::field("transparency", &Shadow::transparency), json::field("blur", &Shadow::blur),
    json::field("distance", &Shadow::distance), json::field("angle", &Shadow::angle),
    json::field("rotWithShape", &Shadow::rot_with_shape));

inline constexpr auto glow_json = json::record<Glow>("Glow", json::defaults, json::field("color", &Glow::color),
    json::field("size", &Glow::size), json::field("transparency", &Glow::transparency));

inline constexpr auto shape_effects_json = json::record<ShapeEffects>("ShapeEffects", json::defaults,
    json::field("shadow", &ShapeEffects::shadow, json::omit_absent),
    json::field("glow", &ShapeEffects::glow, json::omit_absent),
    json::field("softEdge", &ShapeEffects::soft_edge, json::omit_absent));

}

namespace vellomar::json {

template <> struct Codec<doc::Shadow> : doc::FiniteRecordCodec<doc::Shadow, doc::shadow_json> {
};
template <> struct Codec<doc::Glow> : doc::FiniteRecordCodec<doc::Glow, doc::glow_json> {
};
template <> struct Codec<doc::ShapeEffects> : doc::FiniteRecordCodec<doc::ShapeEffects, doc::shape_effects_json> {
};

}
