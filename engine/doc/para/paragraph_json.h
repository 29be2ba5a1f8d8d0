#pragma once
// JSON forms of paragraphs, runs and the inline-object enumerations. A paragraph is
// written with "text" and "runs" always, and "props", "mark", "objects" and "section"
// only when they hold something; its edit stamp is never written, and a paragraph read
// takes a fresh one.

#include "engine/doc/json_support.h"
#include "engine/doc/para/inline_kinds.h"
#include "engine/doc/para/paragraph.h"
#include "engine/doc/props/char_props_json.h"
#include "engine/doc/props/enum_json.h"
#include "engine/doc/props/para_props_json.h"
#include "engine/doc/section/section_json.h"

namespace vellomar::doc {

inline constexpr auto note_kind_json = make_enum_json<NoteKind>("NoteKind");
inline constexpr auto ptab_align_json = make_enum_json<PTabAlign>("PTabAlign");
inline constexpr auto ptab_base_json = make_enum_json<PTabBase>("PTabBase");
inline constexpr auto ruby_align_json = make_enum_json<RubyAlign>("RubyAlign");
inline constexpr auto shape_kind_json = make_enum_json<ShapeKind>("ShapeKind");
constexpr auto const& json_enum(NoteKind const*) { return note_kind_json; }
constexpr auto const& json_enum(PTabAlign const*) { return ptab_align_json; }
constexpr auto const& json_enum(PTabBase const*) { return ptab_base_json; }
constexpr auto const& json_enum(RubyAlign const*) { return ruby_align_json; }
constexpr auto const& json_enum(ShapeKind const*) { return shape_kind_json; }

inline constexpr auto run_json = json::record<Run>(
    "Run", json::field("len", &Run::len), json::field("props", &Run::props, json::omit_default, json::defaulted));
constexpr auto const& json_record(Run const*) { return run_json; }

inline constexpr auto paragraph_json = json::record<Paragraph>("Paragraph", json::field("text", &Paragraph::text),
    json::field("runs", &Paragraph::runs), json::field("props", &Paragraph::props, json::omit_default, json::defaulted),
    json::field("mark", &Paragraph::mark, json::omit_default, json::defaulted),
    json::field("objects", &Paragraph::objects, json::omit_empty, json::defaulted),
    json::field("section", &Paragraph::section, json::omit_absent, json::defaulted));

}

namespace vellomar::json {

// Inline objects are kept as the JSON objects they were read from.
template <> struct Codec<doc::InlineObject> {
    static Result<void> read(Source& in, doc::InlineObject& out, Hints = {});
    template <class Out> static void write(Out& w, doc::InlineObject const& v) { doc::write_any(w, v.value); }
};

// The record form, and one check the form itself cannot make: every placeholder in the
// text needs its object and every object its placeholder, or later edits would pair
// objects with the wrong places.
template <> struct Codec<doc::Paragraph> {
    static Result<void> read(Source& in, doc::Paragraph& out, Hints = {});
    template <class Out> static void write(Out& w, doc::Paragraph const& v)
    {
        w.begin_object();
        detail::write_fields(w, doc::paragraph_json, v);
        w.end_object();
    }
};

}
