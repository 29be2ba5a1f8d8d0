#pragma once
// JSON forms of the table, row and cell properties. Absent optional values are written as
// null except for the keys that are left out when absent or at their default ("description",
// "float", "fmtChange", "bidiVisual", "spaceBefore" and "spaceAfter" of a table; "exceptions",
// "gridBefore", "wBefore", "gridAfter", "wAfter" and "fmtChange" of a row; "widthPct",
// "valign", "partialMargins", "textDirectionSet", "hideMark", "fmtChange" and "picture" of a
// cell). Every key may be missing on reading.
//
// Optional numbers that are not finite are written as null and read back as absent; the
// required ones (margins, floating offsets and distances, picture sizes) are written as the
// finite value that reads back, so a saved document always opens again.

#include "engine/doc/json_support.h"
#include "engine/doc/props/border_json.h"
#include "engine/doc/props/char_props_json.h"
#include "engine/doc/props/color_json.h"
#include "engine/doc/props/enum_json.h"
#include "engine/doc/props/para_props_json.h"
#include "engine/doc/section/page_background.h"
#include "engine/doc/section/section_records_json.h"
#include "engine/doc/styles/table_style_json.h"
#include "engine/doc/tables/table_props.h"

namespace vellomar::doc {

inline constexpr auto anchor_json = make_enum_json<Anchor>("Anchor");
constexpr auto const& json_enum(Anchor const*) { return anchor_json; }
inline constexpr auto float_align_json = make_enum_json<FloatAlign>("FloatAlign");
constexpr auto const& json_enum(FloatAlign const*) { return float_align_json; }
inline constexpr auto height_rule_json = make_enum_json<HeightRule>("HeightRule");
constexpr auto const& json_enum(HeightRule const*) { return height_rule_json; }
inline constexpr auto vmerge_json = make_enum_json<VMerge>("VMerge");
constexpr auto const& json_enum(VMerge const*) { return vmerge_json; }
inline constexpr auto picture_repeat_json = make_enum_json<PictureRepeat>("PictureRepeat");
constexpr auto const& json_enum(PictureRepeat const*) { return picture_repeat_json; }

inline constexpr auto table_float_json
    = json::record<TableFloat>("TableFloat", json::defaults, json::field("hRel", &TableFloat::h_rel),
        json::field("vRel", &TableFloat::v_rel), json::field("x", &TableFloat::x), json::field("y", &TableFloat::y),
        json::field("hAlign", &TableFloat::h_align), json::field("vAlign", &TableFloat::v_align),
        json::field("dist", &TableFloat::dist), json::field("overlap", &TableFloat::overlap));

inline constexpr auto table_look_json = json::record<TableLook>("TableLook", json::defaults,
    json::field("headerRow", &TableLook::header_row), json::field("totalRow", &TableLook::total_row),
    json::field("bandedRows", &TableLook::banded_rows), json::field("firstColumn", &TableLook::first_column),
    json::field("lastColumn", &TableLook::last_column), json::field("bandedColumns", &TableLook::banded_columns));
constexpr auto const& json_record(TableLook const*) { return table_look_json; }

inline constexpr auto table_props_json
    = json::record<TableProps>("TableProps", json::defaults, json::field("style", &TableProps::style),
        json::field("width", &TableProps::width), json::field("widthPct", &TableProps::width_pct),
        json::field("align", &TableProps::align), json::field("indent", &TableProps::indent),
        json::field("borders", &TableProps::borders), json::field("cellMargins", &TableProps::cell_margins),
        json::field("fixed", &TableProps::fixed), json::field("look", &TableProps::look),
        json::field("shading", &TableProps::shading), json::field("caption", &TableProps::caption),
        json::field("description", &TableProps::description, json::omit_absent),
        json::field("float", &TableProps::float_, json::omit_absent),
        json::field("fmtChange", &TableProps::fmt_change, json::omit_absent),
        json::field("bidiVisual", &TableProps::bidi_visual, json::omit_default),
        json::field("spaceBefore", &TableProps::space_before, json::omit_absent),
        json::field("spaceAfter", &TableProps::space_after, json::omit_absent));

inline constexpr auto row_props_json = json::record<RowProps>("RowProps", json::defaults,
    json::field("height", &RowProps::height), json::field("heightRule", &RowProps::height_rule),
    json::field("header", &RowProps::header), json::field("cantSplit", &RowProps::cant_split),
    json::field("exceptions", &RowProps::exceptions, json::omit_absent),
    json::field("gridBefore", &RowProps::grid_before, json::omit_default),
    json::field("wBefore", &RowProps::w_before, json::omit_absent),
    json::field("gridAfter", &RowProps::grid_after, json::omit_default),
    json::field("wAfter", &RowProps::w_after, json::omit_absent),
    json::field("fmtChange", &RowProps::fmt_change, json::omit_absent));

inline constexpr auto cell_picture_json = json::record<CellPicture>("CellPicture", json::defaults,
    json::field("media", &CellPicture::media), json::field("size", &CellPicture::size),
    json::field("repeat", &CellPicture::repeat), json::field("align", &CellPicture::align));
constexpr auto const& json_record(CellPicture const*) { return cell_picture_json; }

inline constexpr auto cell_props_json = json::record<CellProps>("CellProps", json::defaults,
    json::field("width", &CellProps::width), json::field("widthPct", &CellProps::width_pct, json::omit_absent),
    json::field("span", &CellProps::span), json::field("vmerge", &CellProps::vmerge),
    json::field("shading", &CellProps::shading), json::field("borders", &CellProps::borders),
    json::field("valign", &CellProps::valign, json::omit_absent), json::field("margins", &CellProps::margins),
    json::field("partialMargins", &CellProps::partial_margins, json::omit_absent),
    json::field("textDirection", &CellProps::text_direction),
    json::field("textDirectionSet", &CellProps::text_direction_set, json::omit_default),
    json::field("noWrap", &CellProps::no_wrap), json::field("hideMark", &CellProps::hide_mark, json::omit_default),
    json::field("fmtChange", &CellProps::fmt_change, json::omit_absent),
    json::field("picture", &CellProps::picture, json::omit_absent));

}

namespace vellomar::json {

// The floating offsets are required numbers; the distances are written finite by the
// codec of four-number arrays.
template <>
struct Codec<doc::TableFloat>
    : LengthRecordCodec<doc::TableFloat, doc::table_float_json, &doc::TableFloat::x, &doc::TableFloat::y> {
};

// The property records hold their tracked change, which holds the whole record as it was:
// the nesting guard of the formatting records applies to them as to character formatting.
template <>
struct Codec<doc::TableProps>
    : ChangeNestingCodec<doc::TableProps, doc::table_props_json, &doc::TableProps::fmt_change> {
};
template <>
struct Codec<doc::RowProps> : ChangeNestingCodec<doc::RowProps, doc::row_props_json, &doc::RowProps::fmt_change> {
};
template <>
struct Codec<doc::CellProps> : ChangeNestingCodec<doc::CellProps, doc::cell_props_json, &doc::CellProps::fmt_change> {
};

}
