#pragma once
// JSON forms of fills and gradient stops.
//
// A fill is written as its bare colour ([r, g, b]) when it is solid and opaque, otherwise
// as an object tagged by "type": {"type": "solid", "color", "transparency"} or
// {"type": "gradient", "stops", "kind", "tile", "rotWithShape", "flip"}. It is read from a
// colour in any form the colour reader takes, or from the tagged form (the tag anywhere,
// or first in a positional array; the variant's position 0 or 1 also serves as tag). Any
// fault inside a fill fails it with the single text "data did not match any variant of
// untagged enum AnyForm".

#include "engine/doc/drawing/drawing_json.h"
#include "engine/doc/drawing/fill.h"
#include "engine/doc/props/color_json.h"
#include "engine/doc/props/enum_json.h"

namespace vellomar::doc {

template <> struct EnumNames<PathShape> {
    static constexpr std::array<std::string_view, 3> names { "circle", "rect", "shape" };
};
template <> struct EnumNames<GradientFlip> {
    static constexpr std::array<std::string_view, 4> names { "none", "x", "y", "xy" };
};
inline constexpr auto path_shape_json = make_enum_json<PathShape>("PathShape");
inline constexpr auto gradient_flip_json = make_enum_json<GradientFlip>("GradientFlip");
constexpr auto const& json_enum(PathShape const*) { return path_shape_json; }
constexpr auto const& json_enum(GradientFlip const*) { return gradient_flip_json; }

// "pos" and "color" are required; a missing "transparency" reads as 0.
inline constexpr auto grad_stop_json = json::record<GradStop>("GradStop", json::field("pos", &GradStop::pos),
    json::field("color", &GradStop::color), json::field("transparency", &GradStop::transparency, json::defaulted));

inline constexpr auto linear_gradient_json = json::record<LinearGradient>("variant GradientKind::Linear",
    json::field("angle", &LinearGradient::angle), json::field("scaled", &LinearGradient::scaled, json::defaulted));
inline constexpr auto path_gradient_json = json::record<PathGradient>("variant GradientKind::Path",
    json::field("shape", &PathGradient::shape), json::field("focus", &PathGradient::focus));
constexpr auto const& json_record(LinearGradient const*) { return linear_gradient_json; }
constexpr auto const& json_record(PathGradient const*) { return path_gradient_json; }

inline constexpr auto gradient_kind_json = json::tagged_union<GradientKind>(
    "GradientKind", "type", json::alternative<LinearGradient>("linear"), json::alternative<PathGradient>("path"));

inline constexpr auto gradient_json = json::record<Gradient>("Gradient", json::field("stops", &Gradient::stops),
    json::field("kind", &Gradient::kind), json::field("tile", &Gradient::tile, json::omit_absent),
    json::field("rotWithShape", &Gradient::rot_with_shape, json::defaulted),
    json::field("flip", &Gradient::flip, json::omit_default, json::defaulted));

// The tagged solid form: "color" required, "transparency" 0 when missing.
inline constexpr auto solid_fill_json = json::record<SolidFill>("variant Tagged::Solid",
    json::field("color", &SolidFill::color), json::field("transparency", &SolidFill::transparency, json::defaulted));
constexpr auto const& json_record(SolidFill const*) { return solid_fill_json; }

inline constexpr std::string_view kAnyFormError = "data did not match any variant of untagged enum AnyForm";

}

namespace vellomar::json {

template <> struct Codec<doc::PathShape> : doc::UnitEnumCodec<doc::PathShape> {
};
template <> struct Codec<doc::GradientFlip> : doc::UnitEnumCodec<doc::GradientFlip> {
};
template <> struct Codec<doc::GradStop> : doc::FiniteRecordCodec<doc::GradStop, doc::grad_stop_json> {
};
template <>
struct Codec<doc::GradientKind>
    : doc::TaggedCodec<doc::GradientKind, doc::gradient_kind_json, doc::TagNumbers::Accepted> {
};
template <> struct Codec<doc::Gradient> : doc::FiniteRecordCodec<doc::Gradient, doc::gradient_json> {
};

template <> struct Codec<doc::Fill> {
    static Result<void> read(Source& in, doc::Fill& out, Hints = {});
    template <class Out> static void write(Out& w, doc::Fill const& fill)
    {
        if (auto const* solid = fill.as_solid()) {
            auto const written = doc::finite_copy(doc::solid_fill_json, *solid);
            if (written.transparency == 0)
                return Codec<doc::Rgb>::write(w, written.color);
            w.begin_object();
            w.key("type");
            w.string("solid");
            detail::write_fields(w, doc::solid_fill_json, written);
            w.end_object();
            return;
        }
        static doc::Gradient const no_stops {};
        doc::Gradient const* gradient = fill.as_gradient();
        w.begin_object();
        w.key("type");
        w.string("gradient");
        doc::write_finite_fields(w, doc::gradient_json, gradient ? *gradient : no_stops);
        w.end_object();
    }
};

}
