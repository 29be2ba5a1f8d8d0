// Slicing a rectangle of cells out of a table, and splitting a table in two.

#include "engine/doc/tables/table.h"
#include "engine/doc/tables/table_edit_support.h"

#include <algorithm>

namespace vellomar::doc {

using table_edit::add_saturating;

namespace {

    // Widening passes stop here even when the bounds still change; each pass can only move
    // a bound outwards by whole cells, so this is more than any table within its limits needs.
    constexpr int kMaxWideningPasses = 65;

}

SliceBounds Table::slice_bounds(size_t top, size_t bottom, uint32_t left, uint32_t right) const
{
    SliceBounds bounds { left, add_saturating(right, 1), false };
    if (top >= rows.size())
        return bounds;
    size_t const last = std::min(bottom, rows.size() - 1);
    for (int pass = 0; pass < kMaxWideningPasses; ++pass) {
        SliceBounds next { bounds.left, bounds.right, false };
        for (size_t r = top; r <= last; ++r) {
            uint32_t start = rows[r].first_grid();
            for (Cell const& cell : rows[r].cells) {
                uint32_t const end = add_saturating(start, cell.span());
                if (start < bounds.right && end > bounds.left) {
                    next.left = std::min(next.left, start);
                    next.right = std::max(next.right, end);
                    next.found = true;
                }
                start = end;
            }
        }
        bool const settled = next.left == bounds.left && next.right == bounds.right;
        bounds = next;
        if (settled)
            break;
    }
    return bounds;
}

Table Table::slice(size_t top, size_t bottom, uint32_t left, uint32_t right) const
{
    SliceBounds const bounds = slice_bounds(top, bottom, left, right);
    Table out;
    if (bounds.found) {
        size_t const last = std::min(bottom, rows.size() - 1);
        for (size_t r = top; r <= last; ++r) {
            Row copy;
            uint32_t start = rows[r].first_grid();
            for (Cell const& cell : rows[r].cells) {
                uint32_t const end = add_saturating(start, cell.span());
                if (start < bounds.right && end > bounds.left)
                    copy.cells.push_back(cell);
                start = end;
            }
            if (copy.cells.empty())
                continue;
            copy.props = rows[r].props;
            out.rows.push_back(std::move(copy));
        }
        if (!out.rows.empty())
            for (Cell& cell : out.rows.front().cells)
                if (cell.props.vmerge == VMerge::Continue)
                    cell.props.vmerge = VMerge::Restart;
    }
    out.props = props;
    if (bounds.left == 0 && bounds.right >= grid.size()) {
        out.grid = grid;
    } else {
        size_t const end = std::min<size_t>(bounds.right, grid.size());
        if (end > bounds.left)
            out.grid.assign(grid.begin() + std::ptrdiff_t(bounds.left), grid.begin() + std::ptrdiff_t(end));
        if (out.props.width || out.props.width_pct) {
            float sum = 0;
            for (float w : out.grid)
                sum += w;
            out.props.width = sum;
        }
        out.props.width_pct.reset();
    }
    return out;
}

Table Table::split_off(size_t at)
{
    size_t const k = std::min(at, rows.size());
    // The row-level controls still open after the last kept row.
    std::vector<ContentControl> open;
    for (size_t r = 0; r < k; ++r) {
        open.insert(open.end(), rows[r].controls.open.begin(), rows[r].controls.open.end());
        for (uint32_t n = rows[r].controls.close; n > 0 && !open.empty(); --n)
            open.pop_back();
    }

    Table out;
    out.props = props;
    out.grid = grid;
    out.rows.assign(std::make_move_iterator(rows.begin() + std::ptrdiff_t(k)), std::make_move_iterator(rows.end()));
    rows.erase(rows.begin() + std::ptrdiff_t(k), rows.end());
    out.controls.close = controls.close;
    controls.close = 0;

    uint32_t closing = uint32_t(std::min<size_t>(open.size(), UINT32_MAX));
    if (out.rows.empty()) {
        // Nothing opens the controls again, so the close count the new table carries must
        // not close them a second time: the closes that ended them after the last row now
        // end them in the kept part, and only the rest go with the new table.
        closing = std::min(closing, out.controls.close);
        out.controls.close -= closing;
    }
    if (!rows.empty()) {
        Row& last = rows.back();
        last.controls.close = add_saturating(last.controls.close, closing);
        for (Cell& cell : last.cells)
            if (cell.props.vmerge == VMerge::Restart)
                cell.props.vmerge = VMerge::None;
    }
    // A control opened again is a new control: its identifier stays with the first one.
    for (ContentControl& control : open)
        control.id.reset();
    if (out.rows.empty())
        return out;
    auto& reopened = out.rows.front().controls.open;
    reopened.insert(reopened.begin(), std::make_move_iterator(open.begin()), std::make_move_iterator(open.end()));
    for (size_t j = 0; j < out.rows.front().cells.size(); ++j) {
        Cell& cell = out.rows.front().cells[j];
        if (cell.props.vmerge != VMerge::Continue)
            continue;
        uint32_t const c = out.grid_col(0, j);
        auto below = out.cell_at_grid(1, c);
        bool const goes_on = below && out.rows[1].cells[*below].props.vmerge == VMerge::Continue;
        cell.props.vmerge = goes_on ? VMerge::Restart : VMerge::None;
    }
    return out;
}

}
