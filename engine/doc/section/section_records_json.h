#pragma once
// JSON forms of the section sub-records. Every key may be missing (it takes the default
// record's value); note settings write only what they set, the others write every key.
// Lengths that are not finite are written as the finite value that reads back.

#include "engine/doc/json_support.h"
#include "engine/doc/section/section_records.h"

namespace vellomar::doc {

inline constexpr auto note_props_json
    = json::record<NoteProps>("NoteProps", json::defaults, json::field("pos", &NoteProps::pos, json::omit_absent),
        json::field("numFmt", &NoteProps::num_fmt, json::omit_absent),
        json::field("numStart", &NoteProps::num_start, json::omit_absent),
        json::field("numRestart", &NoteProps::num_restart, json::omit_absent));
constexpr auto const& json_record(NoteProps const*) { return note_props_json; }

inline constexpr auto note_options_json = json::record<NoteOptions>("NoteOptions", json::defaults,
    json::field("pos", &NoteOptions::pos), json::field("numFmt", &NoteOptions::num_fmt),
    json::field("numStart", &NoteOptions::num_start), json::field("numRestart", &NoteOptions::num_restart));
constexpr auto const& json_record(NoteOptions const*) { return note_options_json; }

inline constexpr auto header_set_json
    = json::record<HeaderSet>("HeaderSet", json::defaults, json::field("default", &HeaderSet::default_),
        json::field("first", &HeaderSet::first), json::field("even", &HeaderSet::even));
constexpr auto const& json_record(HeaderSet const*) { return header_set_json; }

inline constexpr auto columns_json = json::record<Columns>("Columns", json::defaults,
    json::field("count", &Columns::count), json::field("space", &Columns::space),
    json::field("separator", &Columns::separator), json::field("widths", &Columns::widths));

inline constexpr auto line_numbering_json = json::record<LineNumbering>("LineNumbering", json::defaults,
    json::field("countBy", &LineNumbering::count_by), json::field("start", &LineNumbering::start),
    json::field("distance", &LineNumbering::distance), json::field("restart", &LineNumbering::restart));

inline constexpr auto doc_grid_json
    = json::record<DocGrid>("DocGrid", json::defaults, json::field("type", &DocGrid::kind),
        json::field("linePitch", &DocGrid::line_pitch), json::field("charSpace", &DocGrid::char_space));

}

namespace vellomar::json {

// A listed column is a two-element array: its width, then the gap after it.
template <> struct Codec<doc::ColumnWidth> {
    static Result<void> read(Source& in, doc::ColumnWidth& out, Hints = {});
    template <class Out> static void write(Out& w, doc::ColumnWidth const& v)
    {
        w.begin_array();
        w.f32(doc::finite_for_writing(v.width));
        w.f32(doc::finite_for_writing(v.space));
        w.end_array();
    }
};

// The records with lengths write a copy whose lengths are finite; the copy is made only
// when one is not.
template <class R, auto const& Table, float R::*... Lengths> struct LengthRecordCodec {
    static Result<void> read(Source& in, R& out, Hints = {}) { return detail::read_record(in, Table, out); }
    template <class Out> static void write(Out& w, R const& v)
    {
        if ((std::isfinite(v.*Lengths) && ...))
            return write_plain(w, v);
        R written = v;
        ((written.*Lengths = doc::finite_for_writing(v.*Lengths)), ...);
        write_plain(w, written);
    }
    template <class Out> static void write_plain(Out& w, R const& v)
    {
        w.begin_object();
        detail::write_fields(w, Table, v);
        w.end_object();
    }
};

template <> struct Codec<doc::Columns> : LengthRecordCodec<doc::Columns, doc::columns_json, &doc::Columns::space> {
};
template <>
struct Codec<doc::LineNumbering>
    : LengthRecordCodec<doc::LineNumbering, doc::line_numbering_json, &doc::LineNumbering::distance> {
};
template <>
struct Codec<doc::DocGrid> : LengthRecordCodec<doc::DocGrid, doc::doc_grid_json, &doc::DocGrid::line_pitch> {
};

}
