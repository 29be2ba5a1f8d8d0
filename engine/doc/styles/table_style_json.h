#pragma once
// JSON forms of table style parts. Every key but "regions" is always written (absent values
// as null); "regions" is an object from region names to formats, in region order, left out
// when empty. Every key is optional on reading.

#include "engine/doc/json_support.h"
#include "engine/doc/props/border_json.h"
#include "engine/doc/props/char_props_json.h"
#include "engine/doc/props/color_json.h"
#include "engine/doc/props/para_props_json.h"
#include "engine/doc/styles/table_style.h"

#include <array>
#include <map>

namespace vellomar::doc {

inline constexpr auto table_part_json = make_enum_json<TablePart>("TablePart");
constexpr auto const& json_enum(TablePart const*) { return table_part_json; }

inline constexpr auto part_format_json
    = json::record<PartFormat>("PartFormat", json::defaults, json::field("chr", &PartFormat::chr),
        json::field("fill", &PartFormat::fill), json::field("borders", &PartFormat::borders),
        json::field("align", &PartFormat::align), json::field("vAlign", &PartFormat::vAlign));
constexpr auto const& json_record(PartFormat const*) { return part_format_json; }

inline constexpr auto table_style_parts_json = json::record<TableStyleParts>("TableStyleParts", json::defaults,
    json::field("borders", &TableStyleParts::borders), json::field("fill", &TableStyleParts::fill),
    json::field("cellMargins", &TableStyleParts::cellMargins), json::field("headerFill", &TableStyleParts::headerFill),
    json::field("headerChr", &TableStyleParts::headerChr),
    json::field("headerBorders", &TableStyleParts::headerBorders), json::field("bandFill", &TableStyleParts::bandFill),
    json::field("bandChr", &TableStyleParts::bandChr), json::field("bandBorders", &TableStyleParts::bandBorders),
    json::field("bandSize", &TableStyleParts::bandSize), json::field("colBandSize", &TableStyleParts::colBandSize),
    json::field("firstColChr", &TableStyleParts::firstColChr), json::field("totalChr", &TableStyleParts::totalChr),
    json::field("totalBorderTop", &TableStyleParts::totalBorderTop),
    json::field("firstColFill", &TableStyleParts::firstColFill),
    json::field("firstColBorders", &TableStyleParts::firstColBorders),
    json::field("lastColFill", &TableStyleParts::lastColFill), json::field("lastColChr", &TableStyleParts::lastColChr),
    json::field("lastColBorders", &TableStyleParts::lastColBorders),
    json::field("totalFill", &TableStyleParts::totalFill), json::field("totalBorders", &TableStyleParts::totalBorders),
    json::field("colBandFill", &TableStyleParts::colBandFill), json::field("colBandChr", &TableStyleParts::colBandChr),
    json::field("colBandBorders", &TableStyleParts::colBandBorders),
    json::field("regions", &TableStyleParts::regions, json::omit_empty));
constexpr auto const& json_record(TableStyleParts const*) { return table_style_parts_json; }

}

namespace vellomar::json {

// Four cell margins: exactly four numbers. The form has no spelling for a margin that is
// not finite, so such a value is written as the nearest finite one.
template <> struct Codec<std::array<float, 4>> {
    static Result<void> read(Source& in, std::array<float, 4>& out, Hints = {});
    template <class Out> static void write(Out& w, std::array<float, 4> const& v)
    {
        w.begin_array();
        for (float x : v)
            w.f32(doc::finite_for_writing(x));
        w.end_array();
    }
};

// The region formats: an object keyed by region name. A name given twice keeps the later
// value.
template <> struct Codec<std::map<doc::TablePart, doc::PartFormat>> {
    static Result<void> read(Source& in, std::map<doc::TablePart, doc::PartFormat>& out, Hints = {});
    template <class Out> static void write(Out& w, std::map<doc::TablePart, doc::PartFormat> const& v)
    {
        w.begin_object();
        for (auto const& [part, format] : v) {
            w.key(doc::spelling(part));
            Codec<doc::PartFormat>::write(w, format);
        }
        w.end_object();
    }
};

}
