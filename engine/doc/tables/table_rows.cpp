// Inserting and deleting rows and columns.

#include "engine/doc/tables/table.h"
#include "engine/doc/tables/table_edit_support.h"

#include <algorithm>

namespace vellomar::doc {

using table_edit::add_saturating;

namespace {

    // The width of a grid column inserted into an empty grid.
    constexpr float kNewColumnWidth = 72.0f;

    // Removes row `r`, handing the control ends it holds to the rows beside it.
    void remove_row(Table& table, size_t r)
    {
        table_edit::LooseEnds ends;
        ends.take_row(table.rows[r]);
        table.rows.erase(table.rows.begin() + std::ptrdiff_t(r));
        ControlWrap* before = r > 0 ? &table.rows[r - 1].controls : nullptr;
        ControlWrap* after = r < table.rows.size() ? &table.rows[r].controls : nullptr;
        table_edit::hand_over(std::move(ends), before, after, table.controls);
    }

}

void Table::insert_row(size_t at, size_t template_row)
{
    if (rows.empty() || rows.size() >= kMaxTableRows)
        return;
    Row const& shape = rows[std::min(template_row, rows.size() - 1)];
    Row row;
    row.props = shape.props;
    row.props.header = false;
    row.cells.reserve(shape.cells.size());
    for (Cell const& cell : shape.cells) {
        Cell fresh = Cell::empty();
        fresh.props = cell.props;
        if (fresh.props.vmerge == VMerge::Restart)
            fresh.props.vmerge = VMerge::None;
        row.cells.push_back(std::move(fresh));
    }
    rows.insert(rows.begin() + std::ptrdiff_t(std::min(at, rows.size())), std::move(row));
}

void Table::insert_col(uint32_t at)
{
    if (grid.size() >= kMaxTableCols)
        return;
    size_t const pos = std::min<size_t>(at, grid.size());
    float const width = grid.empty() ? kNewColumnWidth : grid[std::min(pos, grid.size() - 1)];
    grid.insert(grid.begin() + std::ptrdiff_t(pos), width);
    auto new_cell = [width] {
        Cell cell = Cell::empty();
        cell.props.width = width;
        return cell;
    };
    for (Row& row : rows) {
        bool placed = false;
        uint32_t running = row.first_grid();
        for (size_t i = 0; i < row.cells.size() && !placed; ++i) {
            if (pos <= running) {
                row.cells.insert(row.cells.begin() + std::ptrdiff_t(i), new_cell());
                placed = true;
                break;
            }
            running = add_saturating(running, row.cells[i].span());
            if (pos < running) {
                uint32_t& span = row.cells[i].props.span;
                span = span == 0 ? 2 : span >= kMaxTableCols - 1 ? kMaxTableCols : span + 1;
                placed = true;
            }
        }
        if (!placed)
            row.cells.push_back(new_cell());
    }
}

void Table::delete_row(size_t row)
{
    if (row >= rows.size())
        return;
    // The next row takes over the top of each merge this row starts.
    if (row + 1 < rows.size()) {
        for (size_t i = 0; i < rows[row].cells.size(); ++i) {
            if (rows[row].cells[i].props.vmerge != VMerge::Restart)
                continue;
            uint32_t const c = grid_col(row, i);
            auto below = cell_at_grid(row + 1, c);
            if (!below || rows[row + 1].cells[*below].props.vmerge != VMerge::Continue)
                continue;
            auto further = cell_at_grid(row + 2, c);
            bool const goes_on = further && rows[row + 2].cells[*further].props.vmerge == VMerge::Continue;
            rows[row + 1].cells[*below].props.vmerge = goes_on ? VMerge::Restart : VMerge::None;
        }
    }
    remove_row(*this, row);
}

void Table::delete_col(uint32_t col)
{
    if (col >= grid.size() || grid.size() < 2)
        return;
    grid.erase(grid.begin() + std::ptrdiff_t(col));
    for (Row& row : rows) {
        // A column in the empty grid columns before the first cell is covered by no cell
        // of the row, which then stays as it is.
        uint32_t running = row.first_grid();
        if (col < running)
            continue;
        for (size_t i = 0; i < row.cells.size(); ++i) {
            running = add_saturating(running, row.cells[i].span());
            if (running <= col)
                continue;
            Cell& cell = row.cells[i];
            if (cell.span() > 1) {
                cell.props.span = cell.span() - 1;
                break;
            }
            table_edit::LooseEnds ends;
            ends.take(cell.controls);
            row.cells.erase(row.cells.begin() + std::ptrdiff_t(i));
            ControlWrap* before = i > 0 ? &row.cells[i - 1].controls : nullptr;
            ControlWrap* after = i < row.cells.size() ? &row.cells[i].controls : nullptr;
            table_edit::hand_over(std::move(ends), before, after, row.controls);
            break;
        }
    }
    for (size_t r = rows.size(); r-- > 0;)
        if (rows[r].cells.empty())
            remove_row(*this, r);
}

}
