#pragma once
// JSON forms of blocks, block lists, tables with their rows and cells, parts, text-box
// bodies, note separators, glossary entries and id-keyed maps.
//
// A block is an object tagged by "kind" ("para" or "table", written first, found anywhere
// on reading) followed by the paragraph's or the table's own members; the array
// [tag, field...] is read too. A block list is an array of blocks. A map keyed by id is an
// object whose member names are the ids in decimal, written in ascending order.

#include "engine/base/try.h"
#include "engine/doc/controls/building_block.h"
#include "engine/doc/para/paragraph_json.h"
#include "engine/doc/props/color_json.h"
#include "engine/doc/root/block.h"
#include "engine/doc/root/part.h"
#include "engine/doc/tables/table_json.h"
#include "engine/doc/tables/table_props_json.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <fmt/format.h>
#include <map>
#include <string>

namespace vellomar::doc {

inline constexpr auto part_kind_json = json::enumeration<PartKind>("PartKind",
    json::spelling(PartKind::Header, "header"), json::spelling(PartKind::Footer, "footer"),
    json::spelling(PartKind::Footnote, "footnote"), json::spelling(PartKind::Endnote, "endnote"),
    json::spelling(PartKind::Comment, "comment"), json::spelling(PartKind::TextBox, "textBox"));
constexpr auto const& json_enum(PartKind const*) { return part_kind_json; }

// The tag values of the block union, in the order of Block's alternatives.
inline constexpr std::array<std::string_view, 2> kBlockTags { "para", "table" };

}

namespace vellomar::json {

template <> struct Codec<doc::Block> {
    static Result<void> read(Source& in, doc::Block& out, Hints = {});
    template <class Out> static void write(Out& w, doc::Block const& v);
};

template <> struct Codec<doc::BlockPtr> {
    static Result<void> read(Source& in, doc::BlockPtr& out, Hints hints = {})
    {
        TRY(in.charge(sizeof(doc::Block) + 2 * sizeof(void*)));
        doc::Block block;
        TRY(Codec<doc::Block>::read(in, block, hints));
        out = std::make_shared<doc::Block const>(std::move(block));
        return {};
    }
    template <class Out> static void write(Out& w, doc::BlockPtr const& v)
    {
        if (v)
            Codec<doc::Block>::write(w, *v);
        else
            w.null();
    }
};

// Four EMU insets: exactly four numbers.
template <> struct Codec<std::array<uint32_t, 4>> {
    static Result<void> read(Source& in, std::array<uint32_t, 4>& out, Hints = {});
    template <class Out> static void write(Out& w, std::array<uint32_t, 4> const& v)
    {
        w.begin_array();
        for (uint32_t x : v)
            w.u64(x);
        w.end_array();
    }
};

// One entry of a list of parts, as [id, part]; a list of them is an array of such pairs.
template <> struct Codec<std::pair<uint32_t, doc::Part>> {
    static Result<void> read(Source& in, std::pair<uint32_t, doc::Part>& out, Hints = {});
    template <class Out> static void write(Out& w, std::pair<uint32_t, doc::Part> const& v);
};

// How strictly the decimal member names of an id-keyed map are read: leading zeros are
// taken unless the map's records ask for canonical names (canonical_id_keys()).
enum class IdKeys { Lenient, Canonical };

// The decimal member name of an id-keyed map, or the error that names what is wrong.
Result<uint32_t> read_id_key(Source& in, std::string const& name, IdKeys rule = IdKeys::Lenient);

template <class T> struct Codec<std::map<uint32_t, T>> {
    static Result<void> read(Source& in, std::map<uint32_t, T>& out, Hints = {})
    {
        auto shape = TRY(in.peek());
        if (shape != Shape::Object)
            return std::unexpected(in.invalid_type("a map"));
        TRY(in.begin_object());
        std::map<uint32_t, T> items;
        for (;;) {
            auto key = TRY(in.next_key());
            if (!key)
                break;
            uint32_t id = 0;
            if (key->index) {
                if (*key->index > UINT32_MAX)
                    return std::unexpected(in.fail(text::invalid_value(found::unsigned_integer(*key->index), "u32")));
                id = uint32_t(*key->index);
            } else {
                constexpr IdKeys rule = requires(T const* p) { canonical_id_keys(p); }
                ? IdKeys::Canonical : IdKeys::Lenient;
                auto parsed = TRY(read_id_key(in, key->name, rule));
                id = parsed;
            }
            // A node of the map: the entry and four words of the tree's links.
            TRY(in.charge(sizeof(typename std::map<uint32_t, T>::value_type) + 4 * sizeof(void*)));
            T value {};
            TRY(Codec<T>::read(in, value));
            items.insert_or_assign(id, std::move(value));
        }
        TRY(in.end_object());
        out = std::move(items);
        return {};
    }
    template <class Out> static void write(Out& w, std::map<uint32_t, T> const& v)
    {
        w.begin_object();
        for (auto const& [id, item] : v) {
            w.key(std::to_string(id));
            Codec<T>::write(w, item);
        }
        w.end_object();
    }
};

}

namespace vellomar::doc {

inline constexpr auto cell_json = json::record<Cell>("Cell", json::field("props", &Cell::props, json::defaulted),
    json::field("blocks", &Cell::blocks),
    json::field("controls", &Cell::controls, json::omit_default, json::defaulted));

inline constexpr auto row_json = json::record<Row>("Row", json::field("props", &Row::props, json::defaulted),
    json::field("cells", &Row::cells), json::field("controls", &Row::controls, json::omit_default, json::defaulted));
constexpr auto const& json_record(Row const*) { return row_json; }

inline constexpr auto table_json = json::record<Table>("Table", json::field("props", &Table::props, json::defaulted),
    json::field("grid", &Table::grid), json::field("rows", &Table::rows),
    json::field("controls", &Table::controls, json::omit_default, json::defaulted));

}

namespace vellomar::json {

// A table read deeper than the nesting limit is refused; its members are written under the
// write's count of open tables. The grid widths are required numbers, so a width that is
// not finite is written as the finite value that reads back (from a copy, made only then).
template <> struct Codec<doc::Table> {
    static Result<void> read(Source& in, doc::Table& out, Hints = {})
    {
        doc::ReadTableDepth depth(in);
        if (depth.exceeded())
            return std::unexpected(in.fail(
                fmt::format("recursion limit exceeded: tables nested more than {} deep", doc::kMaxTableNesting)));
        return detail::read_record(in, doc::table_json, out);
    }
    template <class Out> static void write(Out& w, doc::Table const& v)
    {
        w.begin_object();
        write_members(w, v);
        w.end_object();
    }
    template <class Out> static void write_members(Out& w, doc::Table const& v)
    {
        doc::WriteTableDepth depth;
        if (std::all_of(v.grid.begin(), v.grid.end(), [](float x) { return std::isfinite(x); }))
            return detail::write_fields(w, doc::table_json, v);
        doc::Table written = v;
        for (float& x : written.grid)
            x = doc::finite_for_writing(x);
        detail::write_fields(w, doc::table_json, written);
    }
};

// A cell of a table at the nesting limit writes the tables among its blocks as their
// paragraphs.
template <> struct Codec<doc::Cell> {
    static Result<void> read(Source& in, doc::Cell& out, Hints = {})
    {
        return detail::read_record(in, doc::cell_json, out);
    }
    template <class Out> static void write(Out& w, doc::Cell const& v)
    {
        if (doc::WriteTableDepth::at_limit() && doc::holds_table(v.blocks)) {
            doc::Cell flat { v.props, doc::without_tables(v.blocks), v.controls };
            return write_plain(w, flat);
        }
        write_plain(w, v);
    }
    template <class Out> static void write_plain(Out& w, doc::Cell const& v)
    {
        w.begin_object();
        detail::write_fields(w, doc::cell_json, v);
        w.end_object();
    }
};

}

namespace vellomar::doc {

inline constexpr auto text_body_json = json::record<TextBody>("TextBody", json::defaults,
    json::field("vert", &TextBody::vert), json::field("anchor", &TextBody::anchor),
    json::field("next", &TextBody::next), json::field("inset", &TextBody::inset),
    json::field("autoFit", &TextBody::autoFit), json::field("autoColor", &TextBody::autoColor, json::omit_absent));
constexpr auto const& json_record(TextBody const*) { return text_body_json; }

inline constexpr auto part_json = json::record<Part>("Part", json::field("kind", &Part::kind),
    json::field("blocks", &Part::blocks), json::field("body", &Part::body, json::omit_default, json::defaulted));
constexpr auto const& json_record(Part const*) { return part_json; }

inline constexpr auto note_separators_json = json::record<NoteSeparators>("NoteSeparators", json::defaults,
    json::field("separator", &NoteSeparators::separator),
    json::field("continuationSeparator", &NoteSeparators::continuationSeparator),
    json::field("continuationNotice", &NoteSeparators::continuationNotice));
constexpr auto const& json_record(NoteSeparators const*) { return note_separators_json; }

inline constexpr auto building_block_json
    = json::record<BuildingBlock>("BuildingBlock", json::defaults, json::field("name", &BuildingBlock::name),
        json::field("gallery", &BuildingBlock::gallery), json::field("category", &BuildingBlock::category),
        json::field("description", &BuildingBlock::description, json::omit_empty),
        json::field("guid", &BuildingBlock::guid, json::omit_empty),
        json::field("style", &BuildingBlock::style, json::omit_empty),
        json::field("types", &BuildingBlock::types, json::omit_empty),
        json::field("behaviors", &BuildingBlock::behaviors, json::omit_empty),
        json::field("blocks", &BuildingBlock::blocks));
constexpr auto const& json_record(BuildingBlock const*) { return building_block_json; }

}

namespace vellomar::json {

template <class Out> void Codec<doc::Block>::write(Out& w, doc::Block const& v)
{
    w.begin_object();
    w.key("kind");
    w.string(doc::kBlockTags[v.value.index()]);
    if (auto const* p = v.para())
        detail::write_fields(w, doc::paragraph_json, *p);
    else
        Codec<doc::Table>::write_members(w, *v.table());
    w.end_object();
}

template <class Out> void Codec<std::pair<uint32_t, doc::Part>>::write(Out& w, std::pair<uint32_t, doc::Part> const& v)
{
    w.begin_array();
    w.u64(v.first);
    Codec<doc::Part>::write(w, v.second);
    w.end_array();
}

}
