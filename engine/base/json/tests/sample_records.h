#pragma once
// Small records that exercise every kind of field table entry.

#include "engine/base/json/json.h"

#include <optional>
#include <string>
#include <variant>
#include <vector>

namespace sample {

namespace json = vellomar::json;

enum class Align { Left, Center, Right, DotDotDash };
inline constexpr auto align_json
    = json::enumeration<Align>("Align", json::spelling(Align::Left, "left"), json::spelling(Align::Center, "center"),
        json::spelling(Align::Right, "right"), json::spelling(Align::DotDotDash, "dotDotDash"));
constexpr auto const& json_enum(Align const*) { return align_json; }

enum class Side { Before, After };
inline constexpr auto side_json
    = json::enumeration<Side>("Side", json::spelling(Side::Before, "before"), json::spelling(Side::After, "after"));
constexpr auto const& json_enum(Side const*) { return side_json; }

// Required number, enumeration left out at its default, optional left out when absent,
// list left out when empty.
struct Stop {
    float pos = 0;
    Align align = Align::Left;
    std::optional<std::string> leader;
    std::vector<uint32_t> marks;
    bool operator==(Stop const&) const = default;
};
inline constexpr auto stop_json = json::record<Stop>("Stop", json::field("pos", &Stop::pos),
    json::field("align", &Stop::align, json::omit_default, json::defaulted),
    json::field("leader", &Stop::leader, json::omit_absent),
    json::field("marks", &Stop::marks, json::omit_empty, json::defaulted));
constexpr auto const& json_record(Stop const*) { return stop_json; }

// Two required integers, no defaults.
struct Pair {
    uint8_t a = 0;
    int32_t b = 0;
    bool operator==(Pair const&) const = default;
};
inline constexpr auto pair_json = json::record<Pair>("Pair", json::field("a", &Pair::a), json::field("b", &Pair::b));
constexpr auto const& json_record(Pair const*) { return pair_json; }

// Every field has a default; absent optionals are written as null.
struct Frame {
    std::optional<float> w;
    std::optional<Side> side;
    bool on = true;
    bool operator==(Frame const&) const = default;
};
inline constexpr auto frame_json = json::record<Frame>("Frame", json::defaults, json::field("w", &Frame::w),
    json::field("side", &Frame::side), json::field("on", &Frame::on));
constexpr auto const& json_record(Frame const*) { return frame_json; }

struct Para {
    std::string text;
    std::optional<Side> side;
    bool operator==(Para const&) const = default;
};
inline constexpr auto para_json
    = json::record<Para>("Para", json::field("text", &Para::text), json::field("side", &Para::side, json::omit_absent));
constexpr auto const& json_record(Para const*) { return para_json; }

struct Grid {
    uint32_t rows = 0;
    std::vector<Stop> stops;
    bool operator==(Grid const&) const = default;
};
inline constexpr auto grid_json
    = json::record<Grid>("Grid", json::defaults, json::field("rows", &Grid::rows), json::field("stops", &Grid::stops));
constexpr auto const& json_record(Grid const*) { return grid_json; }

using Block = std::variant<Para, Grid>;
inline constexpr auto block_json
    = json::tagged_union<Block>("Block", "kind", json::alternative<Para>("para"), json::alternative<Grid>("grid"));
constexpr auto const& json_union(Block const*) { return block_json; }

struct Doc {
    std::vector<Block> blocks;
    std::optional<Frame> frame;
    bool operator==(Doc const&) const = default;
};
inline constexpr auto doc_json
    = json::record<Doc>("Doc", json::field("blocks", &Doc::blocks), json::field("frame", &Doc::frame));
constexpr auto const& json_record(Doc const*) { return doc_json; }

// A union by variant name: a unit variant and two with values.
struct Auto {
    bool operator==(Auto const&) const = default;
};
using Shade = std::variant<Auto, Pair, uint32_t>;
inline constexpr auto shade_json = json::external_union<Shade>("Shade", json::unit_variant<Auto>("Auto"),
    json::newtype_variant<Pair>("Pair"), json::newtype_variant<uint32_t>("Index"));
constexpr auto const& json_external_union(Shade const*) { return shade_json; }

}
