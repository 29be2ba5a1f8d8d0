#include "engine/doc/tables/table.h"

#include "engine/doc/root/block.h"
#include "engine/doc/tables/table_json.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace vellomar::doc {

namespace {

    uint32_t add_saturating(uint32_t a, uint32_t b)
    {
        return b > std::numeric_limits<uint32_t>::max() - a ? std::numeric_limits<uint32_t>::max() : a + b;
    }

    constexpr float kMinColumnWidth = 6.0f;

}

Cell Cell::empty()
{
    Cell cell;
    cell.props.span = 1;
    cell.blocks.push_back(para_block(Paragraph()));
    return cell;
}

uint32_t Cell::span() const { return props.span == 0 ? 1 : std::min(props.span, kMaxTableCols); }

uint32_t Row::first_grid() const { return std::min(props.grid_before, kMaxTableCols); }

uint32_t Row::grid_after() const { return std::min(props.grid_after, kMaxTableCols); }

Table Table::create(uint32_t rows, uint32_t cols, float width)
{
    rows = std::clamp(rows, 1u, kMaxTableRows);
    cols = std::clamp(cols, 1u, kMaxTableCols);
    // An infinite width would make every column infinite, which no layout can place; it
    // counts as no width, like a width that is not a number.
    float const share = width / float(cols);
    float const col_width = std::isfinite(share) ? std::max(share, kMinColumnWidth) : kMinColumnWidth;

    Table table;
    table.props.style = "TableGrid";
    table.grid.assign(cols, col_width);
    table.rows.resize(rows);
    for (Row& row : table.rows) {
        row.cells.reserve(cols);
        for (uint32_t c = 0; c < cols; ++c) {
            Cell cell = Cell::empty();
            cell.props.width = col_width;
            row.cells.push_back(std::move(cell));
        }
    }
    return table;
}

uint32_t Table::cols() const
{
    uint32_t widest = 0;
    for (Row const& row : rows) {
        uint32_t end = row.first_grid();
        for (Cell const& cell : row.cells)
            end = add_saturating(end, cell.span());
        widest = std::max(widest, add_saturating(end, row.grid_after()));
    }
    uint64_t const grid_len = grid.size();
    return uint32_t(std::min<uint64_t>(std::max<uint64_t>(widest, grid_len), std::numeric_limits<uint32_t>::max()));
}

uint32_t Table::grid_col(size_t row, size_t cell) const
{
    if (row >= rows.size())
        return 0;
    Row const& r = rows[row];
    uint32_t col = r.first_grid();
    size_t const end = std::min(cell, r.cells.size());
    for (size_t i = 0; i < end; ++i)
        col = add_saturating(col, r.cells[i].span());
    return col;
}

std::optional<size_t> Table::cell_at_grid(size_t row, uint32_t col) const
{
    if (row >= rows.size())
        return std::nullopt;
    Row const& r = rows[row];
    uint32_t end = r.first_grid();
    if (col < end)
        return std::nullopt;
    for (size_t i = 0; i < r.cells.size(); ++i) {
        end = add_saturating(end, r.cells[i].span());
        if (end > col)
            return i;
    }
    return std::nullopt;
}

BlockList without_tables(BlockList const& blocks)
{
    BlockList out;
    // Lists still to walk, each with the index of its next block; a table's cells are
    // pushed in reverse so that they come off in reading order.
    std::vector<std::pair<BlockList const*, size_t>> stack { { &blocks, 0 } };
    while (!stack.empty()) {
        auto& [list, next] = stack.back();
        if (next == list->size()) {
            stack.pop_back();
            continue;
        }
        BlockPtr const& block = (*list)[next++];
        Table const* table = block ? block->table() : nullptr;
        if (!table) {
            if (block)
                out.push_back(block);
            continue;
        }
        for (auto row = table->rows.rbegin(); row != table->rows.rend(); ++row)
            for (auto cell = row->cells.rbegin(); cell != row->cells.rend(); ++cell)
                stack.emplace_back(&cell->blocks, 0);
    }
    return out;
}

bool holds_table(BlockList const& blocks)
{
    return std::any_of(blocks.begin(), blocks.end(), [](BlockPtr const& b) { return b && b->table(); });
}

}
