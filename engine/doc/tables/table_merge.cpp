// Merging cells and finding the rows of a vertical merge.

#include "engine/doc/root/block.h"
#include "engine/doc/tables/table.h"
#include "engine/doc/tables/table_edit_support.h"

#include <algorithm>

namespace vellomar::doc {

namespace {

    void append_surviving(BlockList& to, BlockList const& from)
    {
        std::copy_if(from.begin(), from.end(), std::back_inserter(to), table_edit::survives_merge);
    }

}

void Table::merge_right(size_t row, size_t first, size_t last)
{
    if (row >= rows.size() || first >= last || last >= rows[row].cells.size())
        return;
    auto& cells = rows[row].cells;
    std::vector<Cell> taken(std::make_move_iterator(cells.begin() + std::ptrdiff_t(first) + 1),
        std::make_move_iterator(cells.begin() + std::ptrdiff_t(last) + 1));
    cells.erase(cells.begin() + std::ptrdiff_t(first) + 1, cells.begin() + std::ptrdiff_t(last) + 1);
    Cell& merged = cells[first];
    // The taken cells' own settings go; the control ends they hold stay with the cell that
    // now holds their content.
    table_edit::LooseEnds ends;
    for (Cell& cell : taken) {
        merged.props.span = std::min(kMaxTableCols, merged.span() + cell.span());
        append_surviving(merged.blocks, cell.blocks);
        ends.take(cell.controls);
    }
    table_edit::hand_over(std::move(ends), &merged.controls, nullptr, rows[row].controls);
    if (merged.blocks.size() >= 2) {
        Paragraph const* lead = merged.blocks.front() ? merged.blocks.front()->para() : nullptr;
        if (lead && lead->text.empty())
            merged.blocks.erase(merged.blocks.begin());
    }
}

void Table::merge(size_t top, size_t bottom, uint32_t left, uint32_t right)
{
    if (rows.empty() || top >= rows.size())
        return;
    size_t const last = std::min(bottom, rows.size() - 1);
    for (size_t r = top; r <= last; ++r) {
        auto a = cell_at_grid(r, left);
        auto b = cell_at_grid(r, right);
        if (!a || !b)
            continue;
        merge_right(r, *a, *b);
        rows[r].cells[*a].props.vmerge = top == bottom ? VMerge::None : r == top ? VMerge::Restart : VMerge::Continue;
    }
    if (top >= bottom)
        return;
    auto target = cell_at_grid(top, left);
    if (!target)
        return;
    BlockList collected;
    for (size_t r = top + 1; r <= last; ++r) {
        auto k = cell_at_grid(r, left);
        if (!k)
            continue;
        BlockList old = std::exchange(rows[r].cells[*k].blocks, BlockList { para_block(Paragraph()) });
        append_surviving(collected, old);
    }
    BlockList& blocks = rows[top].cells[*target].blocks;
    blocks.insert(blocks.end(), collected.begin(), collected.end());
}

std::optional<VerticalExtent> Table::vertical_extent(size_t row, size_t cell) const
{
    if (row >= rows.size() || cell >= rows[row].cells.size())
        return std::nullopt;
    uint32_t const c = grid_col(row, cell);
    size_t first = row;
    if (rows[row].cells[cell].props.vmerge == VMerge::Continue) {
        while (first > 0) {
            auto above = table_edit::aligned_cell(*this, first - 1, c);
            if (!above)
                break;
            VMerge const role = rows[first - 1].cells[*above].props.vmerge;
            if (role == VMerge::None)
                break;
            --first;
            if (role == VMerge::Restart)
                break;
        }
    }
    auto head = table_edit::aligned_cell(*this, first, c);
    if (!head || rows[first].cells[*head].props.vmerge == VMerge::None)
        return VerticalExtent { first, 1 };
    size_t count = 1;
    for (size_t r = first + 1; r < rows.size(); ++r) {
        auto k = table_edit::aligned_cell(*this, r, c);
        if (!k || rows[r].cells[*k].props.vmerge != VMerge::Continue)
            break;
        ++count;
    }
    return VerticalExtent { first, count };
}

}
