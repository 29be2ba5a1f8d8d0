#pragma once
// The conditional formatting of a table style: the formats of the whole table and of its
// regions (header and total rows, first and last columns, row and column bands, corner
// cells). The whole table and six regions keep their character formatting, shading and
// borders in fixed fields; everything else, and the alignments of those regions, lives in
// the ordered map `regions`. The whole table's character formatting and paragraph
// alignment belong to the style record itself, not to these parts.

#include "engine/doc/props/border.h"
#include "engine/doc/props/char_props.h"
#include "engine/doc/props/color.h"
#include "engine/doc/props/para_values.h"
#include "engine/doc/tables/valign.h"

#include <array>
#include <cstdint>
#include <map>
#include <optional>
#include <string_view>

namespace vellomar::doc {

// The regions of a table style, in the order of their OOXML override types; the order is
// also the key order of `regions`.
enum class TablePart : uint8_t {
    WholeTable,
    FirstRow,
    LastRow,
    FirstCol,
    LastCol,
    Band1Vert,
    Band2Vert,
    Band1Horz,
    Band2Horz,
    NeCell,
    NwCell,
    SeCell,
    SwCell,
};

template <> struct EnumNames<TablePart> {
    static constexpr std::array<std::string_view, 13> names { "wholeTable", "firstRow", "lastRow", "firstCol",
        "lastCol", "band1Vert", "band2Vert", "band1Horz", "band2Horz", "neCell", "nwCell", "seCell", "swCell" };
};

namespace table_part {
    // The region whose OOXML name is exactly `name` (case and all); nothing for any other text.
    std::optional<TablePart> from_ooxml(std::string_view name);
}

// The formatting of one region.
struct PartFormat {
    CharProps chr;
    std::optional<Rgb> fill;
    std::optional<Borders> borders; // between: inside horizontal line; inside_v: inside vertical
    std::optional<Align> align;
    std::optional<VAlign> vAlign;

    bool is_empty() const;
    // What `other` sets wins; borders merge side by side.
    void overlay(PartFormat const& other);

    bool operator==(PartFormat const&) const = default;
};

struct TableStyleParts {
    std::optional<Borders> borders;
    std::optional<Rgb> fill;
    std::optional<std::array<float, 4>> cellMargins; // top, left, bottom, right in points
    std::optional<Rgb> headerFill;
    CharProps headerChr;
    std::optional<Borders> headerBorders;
    std::optional<Rgb> bandFill;
    CharProps bandChr;
    std::optional<Borders> bandBorders;
    std::optional<uint32_t> bandSize;
    std::optional<uint32_t> colBandSize;
    CharProps firstColChr;
    CharProps totalChr;
    std::optional<Border> totalBorderTop;
    std::optional<Rgb> firstColFill;
    std::optional<Borders> firstColBorders;
    std::optional<Rgb> lastColFill;
    CharProps lastColChr;
    std::optional<Borders> lastColBorders;
    std::optional<Rgb> totalFill;
    std::optional<Borders> totalBorders; // the last row's lines but its top (totalBorderTop)
    std::optional<Rgb> colBandFill;
    CharProps colBandChr;
    std::optional<Borders> colBandBorders;
    std::map<TablePart, PartFormat> regions;

    // The format of one region; the empty format where nothing is stored. The whole
    // table's character formatting and alignment are never set here.
    PartFormat part(TablePart p) const;
    // Makes `format` the region's whole format: what it leaves absent is cleared.
    void set_part(TablePart p, PartFormat format);
    // What `other` sets wins; borders merge side by side, region formats are laid over.
    void overlay(TableStyleParts const& other);

    bool operator==(TableStyleParts const&) const = default;
};

// Lays `top` over `target` side by side: each side that `top` has replaces the target's.
void merge_borders(std::optional<Borders>& target, std::optional<Borders> const& top);

}
