// Splitting cells into columns and rows.

#include "engine/doc/tables/table.h"
#include "engine/doc/tables/table_edit_support.h"

#include <algorithm>
#include <cmath>

namespace vellomar::doc {

using table_edit::add_saturating;

namespace {

    // The width given to grid columns added under a cell, and to columns under it whose
    // width is not a positive number.
    constexpr float kFallbackColumnWidth = 72.0f;
    // How near a column boundary must lie to a piece's ideal edge to be taken for it, in
    // points.
    constexpr float kBoundaryTolerance = 0.01f;

    float width_of(std::vector<float> const& grid, uint32_t from, uint32_t count)
    {
        float sum = 0;
        for (uint32_t g = from; g < from + count && g < grid.size(); ++g)
            sum += grid[g];
        return sum;
    }

    // The cell replaced by pieces of the given spans: the first piece is the cell itself,
    // the others new empty cells in the role `role` in a vertical merge; each piece takes
    // the width of its columns.
    void replace_by_pieces(
        Table& table, size_t row, size_t cell, uint32_t col, std::vector<uint32_t> const& spans, VMerge role)
    {
        auto& cells = table.rows[row].cells;
        uint32_t start = col;
        for (size_t j = 0; j < spans.size(); ++j) {
            float const width = width_of(table.grid, start, spans[j]);
            if (j == 0) {
                cells[cell].props.span = spans[j];
                cells[cell].props.width = width;
            } else {
                Cell piece = Cell::empty();
                piece.props.span = spans[j];
                piece.props.width = width;
                piece.props.vmerge = role;
                cells.insert(cells.begin() + std::ptrdiff_t(cell + j), std::move(piece));
            }
            start += spans[j];
        }
    }

}

std::vector<uint32_t> Table::split_cell(size_t row, size_t cell, uint32_t pieces)
{
    if (row >= rows.size() || cell >= rows[row].cells.size())
        return {};
    pieces = std::clamp(pieces, 1u, kMaxTableCols);
    uint32_t const f = rows[row].cells[cell].span();
    if (pieces == 1)
        return { f };
    uint32_t const h = grid_col(row, cell);
    uint32_t e = add_saturating(h, f);
    while (grid.size() < e && grid.size() < kMaxTableCols)
        grid.push_back(kFallbackColumnWidth);
    if (grid.size() < e)
        return { f };
    for (uint32_t g = h; g < e; ++g)
        if (!(std::isfinite(grid[g]) && grid[g] > 0))
            grid[g] = kFallbackColumnWidth;
    float const total = width_of(grid, h, f);

    std::vector<uint32_t> bounds;
    for (uint32_t k = 1; k < pieces; ++k) {
        float const target = float(k) * total / float(pieces);
        float x = 0;
        for (uint32_t g = h; g < e; ++g) {
            if (g > h && std::fabs(target - x) <= kBoundaryTolerance) {
                bounds.push_back(g);
                break;
            }
            float const w = grid[g];
            if (x + w - kBoundaryTolerance > target) {
                if (target > x + kBoundaryTolerance && grid.size() < kMaxTableCols) {
                    // The edge falls inside column g: split the column, and widen every cell
                    // that covers it by the new column.
                    for (size_t r = 0; r < rows.size(); ++r) {
                        if (g < rows[r].first_grid())
                            continue;
                        if (auto k = cell_at_grid(r, g))
                            rows[r].cells[*k].props.span = table_edit::span_plus_one(rows[r].cells[*k].props.span);
                    }
                    grid[g] = target - x;
                    grid.insert(grid.begin() + std::ptrdiff_t(g) + 1, w - (target - x));
                    ++e;
                    bounds.push_back(g + 1);
                }
                break;
            }
            x += w;
        }
    }
    bounds.erase(std::unique(bounds.begin(), bounds.end()), bounds.end());

    std::vector<uint32_t> spans;
    uint32_t start = h;
    for (uint32_t b : bounds) {
        if (b <= start)
            continue;
        spans.push_back(b - start);
        start = b;
    }
    spans.push_back(e - start);
    replace_by_pieces(*this, row, cell, h, spans, VMerge::None);
    return spans;
}

bool Table::split_cell_grid(size_t row, size_t cell, uint32_t cols, uint32_t row_count)
{
    auto extent = vertical_extent(row, cell);
    if (!extent)
        return false;
    uint32_t const c = grid_col(row, cell);
    row_count = std::clamp(row_count, 1u, kMaxTableRows);
    cols = std::clamp(cols, 1u, kMaxTableCols);
    size_t const s = extent->first;
    auto e_cell = cell_at_grid(s, c);
    if (!e_cell)
        return false;
    size_t const e = *e_cell;
    size_t group = extent->count;
    if (extent->count > 1) {
        if (extent->count % row_count != 0)
            return false;
        if (row_count >= 2) {
            size_t const run = extent->count / row_count;
            for (size_t j = 0; j < extent->count; ++j) {
                if (auto k = cell_at_grid(s + j, c))
                    rows[s + j].cells[*k].props.vmerge = run == 1 ? VMerge::None
                        : j % run == 0                            ? VMerge::Restart
                                                                  : VMerge::Continue;
            }
        }
    } else {
        if (rows.size() + row_count - 1 > kMaxTableRows)
            return false;
        if (row_count >= 2) {
            // The other cells of the row stretch over the new rows as vertical merges.
            Row shape;
            shape.props = rows[s].props;
            shape.props.header = false;
            for (size_t k = 0; k < rows[s].cells.size(); ++k) {
                CellProps& props = rows[s].cells[k].props;
                Cell fresh = Cell::empty();
                fresh.props = props;
                if (k == e) {
                    props.vmerge = VMerge::None;
                    fresh.props.vmerge = VMerge::None;
                } else {
                    if (props.vmerge == VMerge::None)
                        props.vmerge = VMerge::Restart;
                    fresh.props.vmerge = VMerge::Continue;
                }
                shape.cells.push_back(std::move(fresh));
            }
            // Each copy gets paragraphs of its own.
            std::vector<Row> added(row_count - 1, shape);
            for (Row& copy : added)
                for (Cell& fresh : copy.cells)
                    fresh.blocks = Cell::empty().blocks;
            rows.insert(rows.begin() + std::ptrdiff_t(s) + 1, std::make_move_iterator(added.begin()),
                std::make_move_iterator(added.end()));
        }
        group = row_count;
    }
    if (cols == 1)
        return true;

    std::vector<uint32_t> const spans = split_cell(s, e, cols);
    uint32_t total = 0;
    for (uint32_t span : spans)
        total = add_saturating(total, span);
    VMerge const role = rows[s].cells[e].props.vmerge;
    for (size_t j = 1; j < spans.size(); ++j)
        rows[s].cells[e + j].props.vmerge = role;
    for (size_t r = s + 1; r < s + group && r < rows.size(); ++r) {
        auto k = table_edit::aligned_cell(*this, r, c);
        if (k && rows[r].cells[*k].span() == total)
            replace_by_pieces(*this, r, *k, c, spans, rows[r].cells[*k].props.vmerge);
    }
    return true;
}

}
