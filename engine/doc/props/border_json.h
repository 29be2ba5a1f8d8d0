#pragma once
// JSON forms of border lines. Border and Borders always write every key (absent colour
// and absent sides as null); every key is optional on reading.

#include "engine/doc/json_support.h"
#include "engine/doc/props/border.h"
#include "engine/doc/props/color_json.h"
#include "engine/doc/props/enum_json.h"

namespace vellomar::doc {

inline constexpr auto border_style_json = make_enum_json<BorderStyle>("BorderStyle");
constexpr auto const& json_enum(BorderStyle const*) { return border_style_json; }

inline constexpr auto border_json = json::record<Border>("Border", json::defaults, json::field("style", &Border::style),
    json::field("width", &Border::width), json::field("color", &Border::color), json::field("space", &Border::space));

inline constexpr auto borders_json = json::record<Borders>("Borders", json::defaults, json::field("top", &Borders::top),
    json::field("left", &Borders::left), json::field("bottom", &Borders::bottom), json::field("right", &Borders::right),
    json::field("between", &Borders::between), json::field("inside_v", &Borders::inside_v));
constexpr auto const& json_record(Borders const*) { return borders_json; }

}

namespace vellomar::json {

template <> struct Codec<doc::Border> {
    static Result<void> read(Source& in, doc::Border& out, Hints = {})
    {
        return detail::read_record(in, doc::border_json, out);
    }
    template <class Out> static void write(Out& w, doc::Border const& v)
    {
        doc::Border written = v;
        written.width = doc::finite_for_writing(v.width);
        written.space = doc::finite_for_writing(v.space);
        w.begin_object();
        detail::write_fields(w, doc::border_json, written);
        w.end_object();
    }
};

}
