#include "engine/doc/resolve/table_parts.h"

#include "engine/doc/resolve/resolved_json.h"

#include <algorithm>
#include <functional>
#include <limits>

namespace vellomar::doc {

namespace {

    // The bit of each region after the whole table, by TablePart value minus one.
    constexpr std::array<uint8_t, 12> kPartBits { 7, 8, 5, 6, 1, 2, 3, 4, 9, 10, 11, 12 };
    constexpr uint32_t kMaxBandSize = 1000;

    uint32_t band_divisor(uint32_t size) { return std::clamp<uint32_t>(size, 1, kMaxBandSize); }

    size_t saturating_add(size_t a, size_t b)
    {
        return a > std::numeric_limits<size_t>::max() - b ? std::numeric_limits<size_t>::max() : a + b;
    }

    bool is_row_part(TablePart p)
    {
        return p == TablePart::FirstRow || p == TablePart::LastRow || p == TablePart::Band1Horz
            || p == TablePart::Band2Horz;
    }

    bool is_column_part(TablePart p)
    {
        return p == TablePart::FirstCol || p == TablePart::LastCol || p == TablePart::Band1Vert
            || p == TablePart::Band2Vert;
    }

    template <class T> void take(std::optional<T>& target, std::optional<T> const& top)
    {
        if (top)
            target = top;
    }

}

uint32_t part_bit(TablePart p)
{
    size_t const v = size_t(p);
    return v >= 1 && v <= kPartBits.size() ? kPartBits[v - 1] : 0;
}

std::array<TablePart, 13> const& PartSet::application_order()
{
    static constexpr std::array<TablePart, 13> order = [] {
        std::array<TablePart, 13> out {};
        for (size_t v = 0; v < 13; ++v)
            out[v == 0 ? 0 : kPartBits[v - 1]] = TablePart(v);
        return out;
    }();
    return order;
}

bool PartSet::contains(TablePart p) const { return (bits >> part_bit(p)) & 1u; }

void PartSet::insert(TablePart p) { bits |= 1u << part_bit(p); }

PartSet PartSet::of_cell(TableLook const& look, uint32_t row_band_size, uint32_t col_band_size, size_t row, size_t rows,
    size_t first_col, size_t span, size_t cols)
{
    PartSet set;
    set.insert(TablePart::WholeTable);
    bool const first_row = row == 0 && look.header_row;
    bool const first_column = first_col == 0 && look.first_column;
    bool const last_row = rows >= 2 && row == rows - 1 && look.total_row;
    bool const last_column = cols >= 2 && saturating_add(first_col, span) >= cols && look.last_column;
    if (first_row)
        set.insert(TablePart::FirstRow);
    if (first_column)
        set.insert(TablePart::FirstCol);
    if (last_row)
        set.insert(TablePart::LastRow);
    if (last_column)
        set.insert(TablePart::LastCol);
    if (row_band_size != 0 && look.banded_rows && !first_row) {
        size_t const index = (look.header_row && row >= 1 ? row - 1 : row) / band_divisor(row_band_size);
        set.insert(index % 2 == 0 ? TablePart::Band1Horz : TablePart::Band2Horz);
    }
    if (col_band_size != 0 && look.banded_columns && !first_column) {
        size_t const index
            = (look.first_column && first_col >= 1 ? first_col - 1 : first_col) / band_divisor(col_band_size);
        set.insert(index % 2 == 0 ? TablePart::Band1Vert : TablePart::Band2Vert);
    }
    if (first_row && last_column)
        set.insert(TablePart::NeCell);
    if (first_row && first_column)
        set.insert(TablePart::NwCell);
    if (last_row && last_column)
        set.insert(TablePart::SeCell);
    if (last_row && first_column)
        set.insert(TablePart::SwCell);
    return set;
}

PartFormat TableStyleProps::part(TablePart p) const
{
    PartFormat out = parts.part(p);
    if (p == TablePart::WholeTable) {
        out.chr = chr;
        out.align = para.align;
    }
    return out;
}

std::optional<TableStyleProps> table_style(StyleSheet const& sheet, std::string_view id)
{
    std::array<Style const*, kMaxStyleChain> chain {};
    size_t const n = sheet.chain_into(id, chain);
    Style const* last_table = nullptr;
    for (size_t i = 0; i < n; ++i)
        if (chain[i]->kind == StyleKind::Table)
            last_table = chain[i];
    if (!last_table || last_table != sheet.get(id))
        return std::nullopt;
    TableStyleProps out;
    for (size_t i = 0; i < n; ++i) {
        Style const& s = *chain[i];
        if (s.kind != StyleKind::Table)
            continue;
        out.para.overlay(s.para);
        out.chr.overlay(s.chr);
        if (s.table)
            out.parts.overlay(*s.table);
    }
    out.para.style.reset();
    out.chr.style.reset();
    return out;
}

Borders part_borders(
    std::span<std::pair<TablePart, Borders> const> parts, size_t row, size_t rows, bool first_col, bool last_col)
{
    Borders out;
    bool const top_row = row == 0;
    bool const bottom_row = rows == 0 || row >= rows - 1;
    for (auto const& [part, b] : parts) {
        if (is_row_part(part)) {
            take(out.top, b.top);
            take(out.bottom, b.bottom);
            take(out.left, first_col ? b.left : b.inside_v);
            take(out.right, last_col ? b.right : b.inside_v);
        } else if (is_column_part(part)) {
            take(out.left, b.left);
            take(out.right, b.right);
            take(out.top, top_row ? b.top : b.between);
            take(out.bottom, bottom_row ? b.bottom : b.between);
        } else {
            take(out.top, b.top);
            take(out.left, b.left);
            take(out.bottom, b.bottom);
            take(out.right, b.right);
        }
    }
    return out;
}

CellFormat cell_format(TableStyleProps const& style, PartSet parts)
{
    CellFormat out;
    out.para = style.para;
    for (TablePart p : PartSet::application_order()) {
        if (!parts.contains(p))
            continue;
        PartFormat const f = style.part(p);
        out.chr.overlay(f.chr);
        take(out.fill, f.fill);
        take(out.para.align, f.align);
        take(out.vAlign, f.vAlign);
        if (p != TablePart::WholeTable && f.borders)
            out.borders.emplace_back(p, *f.borders);
    }
    return out;
}

CharProps table_char_patch(StyleSheet const& sheet, std::optional<std::string_view> para_style,
    std::optional<std::string_view> run_style, CharProps const& table_chr)
{
    CharProps with_table = sheet.defaultChr;
    with_table.overlay(table_chr);
    with_table.style = sheet.defaultChr.style;
    CharProps const a = char_style_props_over(sheet, para_style, run_style, std::move(with_table));
    CharProps const b = char_style_props_over(sheet, para_style, run_style, sheet.defaultChr);
    return diff_patch(a, b);
}

ParaProps table_para_patch(
    StyleSheet const& sheet, std::optional<std::string_view> para_style, ParaProps const& table_para)
{
    std::string_view const id = para_style.value_or("Normal");
    ParaProps with_table = sheet.defaultPara;
    with_table.overlay(table_para);
    ParaProps const a = sheet.para_style_props_over(id, std::move(with_table), CharProps {}).first;
    ParaProps const b = sheet.para_style_props_over(id, sheet.defaultPara, CharProps {}).first;
    return diff_patch(a, b);
}

size_t TablePatchKeyHash::operator()(TablePatchKey const& key) const
{
    std::hash<std::string_view> text;
    size_t h = text(key.tableStyle);
    auto mix = [&h](size_t v) { h ^= v + 0x9e3779b97f4a7c15ull + (h << 6) + (h >> 2); };
    mix(key.parts.bits);
    mix(key.paraStyle ? text(*key.paraStyle) : 1);
    mix(key.runStyle ? text(*key.runStyle) : 2);
    return h;
}

}
