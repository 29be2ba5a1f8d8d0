#pragma once
// JSON forms of graphic items, path segments and text alignments.
//
// An item is an object tagged by "type" ("shape", "path", "text", "image", or the index 0
// to 3), the tag written first and read from anywhere among the keys, or a positional
// array whose first element is the tag. Every field is written, an absent colour or font
// as null; in the positional form the colours have no default, so a shape or path array
// reaches at least its "stroke". A segment is {"move": [x, y]}, {"line": [x, y]},
// {"cubic": [x1, y1, x2, y2, x, y]} or the bare "close". Numbers are written finite.

#include "engine/base/json/counter.h"
#include "engine/base/json/json.h"
#include "engine/doc/drawing/drawing_json.h"
#include "engine/doc/drawing/graphic_item.h"
#include "engine/doc/props/color_json.h"
#include "engine/doc/props/enum_json.h"

namespace vellomar::doc {

template <> struct EnumNames<TextAlign> {
    static constexpr std::array<std::string_view, 3> names { "left", "center", "right" };
};
inline constexpr auto text_align_json = make_enum_json<TextAlign>("TextAlign");
constexpr auto const& json_enum(TextAlign const*) { return text_align_json; }

}

namespace vellomar::json {

template <> struct Codec<doc::TextAlign> {
    static Result<void> read(Source& in, doc::TextAlign& out, Hints = {});
    template <class Out> static void write(Out& w, doc::TextAlign v) { w.string(doc::spelling(v)); }
};

template <> struct Codec<doc::PathSeg> {
    static Result<void> read(Source& in, doc::PathSeg& out, Hints = {});
    template <class Out> static void write(Out& w, doc::PathSeg const& seg)
    {
        std::visit(
            [&](auto const& s) {
                using S = std::decay_t<decltype(s)>;
                if constexpr (std::is_same_v<S, doc::PathSegClose>) {
                    w.string("close");
                } else {
                    w.begin_object();
                    if constexpr (std::is_same_v<S, doc::PathSegCubic>) {
                        w.key("cubic");
                        numbers(w, { s.x1, s.y1, s.x2, s.y2, s.x, s.y });
                    } else {
                        w.key(std::is_same_v<S, doc::PathSegMove> ? "move" : "line");
                        numbers(w, { s.x, s.y });
                    }
                    w.end_object();
                }
            },
            static_cast<doc::PathSeg::variant const&>(seg));
    }

private:
    template <class Out> static void numbers(Out& w, std::initializer_list<float> values)
    {
        w.begin_array();
        for (float v : values)
            w.f32(doc::finite_for_writing(v));
        w.end_array();
    }
};

// The item's variants name the shape kind, whose JSON table lives with the inline objects;
// the codec is therefore compiled once, in its own file, for the three writers.
template <> struct Codec<doc::GraphicItem> {
    static Result<void> read(Source& in, doc::GraphicItem& out, Hints = {});
    static void write(Writer& w, doc::GraphicItem const& item);
    static void write(Counter& w, doc::GraphicItem const& item);
    static void write(TreeWriter& w, doc::GraphicItem const& item);
};

}
