#pragma once
// Conditional formats of table styles: which regions apply to a cell and in which order,
// the effective table style of an id, the outer borders the applying regions give a cell,
// and the character and paragraph patches a table style contributes to a cell's text.

#include "engine/doc/styles/style_sheet.h"
#include "engine/doc/tables/table_props.h"

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace vellomar::doc {

// A set of regions, one bit each, numbered in the order in which they apply: the whole
// table, column bands, row bands, first and last column, first and last row, corners. So a
// later region wins: rows over columns, first and last columns over bands, corners over
// everything.
struct PartSet {
    uint32_t bits = 0;

    // The regions that apply to the cell in row `row` of `rows` whose first grid column is
    // `first_col`, spanning `span` of `cols` grid columns. Band sizes are the style's (0
    // when it sets none: no bands then).
    static PartSet of_cell(TableLook const& look, uint32_t row_band_size, uint32_t col_band_size, size_t row,
        size_t rows, size_t first_col, size_t span, size_t cols);
    bool contains(TablePart p) const;
    void insert(TablePart p);

    // Every region in application order.
    static std::array<TablePart, 13> const& application_order();

    bool operator==(PartSet const&) const = default;
};

// The bit of a region in a PartSet.
uint32_t part_bit(TablePart p);

// A table style merged along its basedOn chain.
struct TableStyleProps {
    ParaProps para;
    CharProps chr;
    TableStyleParts parts;

    // The format of one region; the whole table's character formatting and alignment
    // are the merged `chr` and paragraph alignment.
    PartFormat part(TablePart p) const;

    bool operator==(TableStyleProps const&) const = default;
};

// The table styles of the chain of `id`, root first, merged; nothing when `id` is not a
// table style of the sheet.
std::optional<TableStyleProps> table_style(StyleSheet const& sheet, std::string_view id);

// The outer borders of a cell from the borders of its applying regions, in application
// order: a row region's inside vertical line separates its cells and its own left and
// right lines draw only at the table's edges; a column region likewise with its inside
// horizontal line.
Borders part_borders(
    std::span<std::pair<TablePart, Borders> const> parts, size_t row, size_t rows, bool first_col, bool last_col);

// What a table style gives one cell, the applying regions laid over each other in order:
// the patches for the cell's text (`para` with the regions' alignment, `chr`), the
// shading, the vertical alignment and the borders of the regions other than the whole
// table for part_borders.
struct CellFormat {
    ParaProps para;
    CharProps chr;
    std::optional<Rgb> fill;
    std::optional<VAlign> vAlign;
    std::vector<std::pair<TablePart, Borders>> borders;
};
CellFormat cell_format(TableStyleProps const& style, PartSet parts);

// The character properties that the table's formatting `table_chr` changes for a run with
// these paragraph and character styles, after the styles have had their say: for output
// forms without table styles, which store it under each run's own formatting.
CharProps table_char_patch(StyleSheet const& sheet, std::optional<std::string_view> para_style,
    std::optional<std::string_view> run_style, CharProps const& table_chr);
// The same for the paragraph properties.
ParaProps table_para_patch(
    StyleSheet const& sheet, std::optional<std::string_view> para_style, ParaProps const& table_para);

// What the two patches of a cell depend on besides the sheet, for callers that keep the
// patches of a table instead of computing them per cell.
struct TablePatchKey {
    std::string tableStyle;
    PartSet parts;
    std::optional<std::string> paraStyle;
    std::optional<std::string> runStyle;

    bool operator==(TablePatchKey const&) const = default;
};

struct TablePatchKeyHash {
    size_t operator()(TablePatchKey const& key) const;
};

}
