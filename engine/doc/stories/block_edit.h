#pragma once
// Block-level helpers of the editing primitives: paragraph walks over a block, keeping
// tables within a nesting limit, style use and renaming, and the order of two positions.
// The walks use explicit stacks, so the nesting depth of tables is not limited by the call
// stack; the style helpers stop at the depths the text walks reach.

#include "engine/doc/pos.h"
#include "engine/doc/root/block.h"

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace vellomar::doc::edit {

// Calls `visit` with every paragraph of the block in document order: the block itself, or
// for a table row by row, cell by cell and block by block, nested tables where they stand.
template <class Visit> void each_para(Block const& block, Visit&& visit)
{
    // Most blocks are paragraphs; they need no stack.
    if (auto const* p = block.para())
        return (void)visit(*p);
    std::vector<Block const*> stack { &block };
    while (!stack.empty()) {
        Block const* b = stack.back();
        stack.pop_back();
        if (auto const* p = b->para()) {
            visit(*p);
            continue;
        }
        auto const& rows = b->table()->rows;
        for (auto row = rows.rbegin(); row != rows.rend(); ++row)
            for (auto cell = row->cells.rbegin(); cell != row->cells.rend(); ++cell)
                for (auto it = cell->blocks.rbegin(); it != cell->blocks.rend(); ++it)
                    stack.push_back(it->get());
    }
}

// As each_para over every block of the list.
template <class Visit> void each_para(BlockList const& blocks, Visit&& visit)
{
    for (auto const& b : blocks)
        each_para(*b, visit);
}

// As each_para with paragraphs for change; every nested block is made private to its cell
// before it is visited, so other holders of a shared block keep the old content.
template <class Visit> void each_para_mut(Block& block, Visit&& visit)
{
    if (auto* p = block.para())
        return (void)visit(*p);
    std::vector<Block*> stack { &block };
    while (!stack.empty()) {
        Block* b = stack.back();
        stack.pop_back();
        if (auto* p = b->para()) {
            visit(*p);
            continue;
        }
        auto& rows = b->table()->rows;
        for (auto row = rows.rbegin(); row != rows.rend(); ++row)
            for (auto cell = row->cells.rbegin(); cell != row->cells.rend(); ++cell)
                for (auto it = cell->blocks.rbegin(); it != cell->blocks.rend(); ++it)
                    stack.push_back(&make_mut(*it));
    }
}

// Whether any paragraph of the block satisfies `test`; stops at the first.
template <class Test> bool any_para(Block const& block, Test&& test)
{
    if (auto const* p = block.para())
        return test(*p);
    bool found = false;
    std::vector<Block const*> stack { &block };
    while (!stack.empty() && !found) {
        Block const* b = stack.back();
        stack.pop_back();
        if (auto const* p = b->para()) {
            found = test(*p);
            continue;
        }
        for (auto const& row : b->table()->rows)
            for (auto const& cell : row.cells)
                for (auto const& nested : cell.blocks)
                    stack.push_back(nested.get());
    }
    return found;
}

// The levels of tables in the table: 1 without nested tables, one more for each level
// nested in its cells along the deepest path.
uint64_t table_height(Table const& table);

// Appends the block to `out` with no more than `limit` levels of tables: tables nested
// deeper are replaced, inside their cells, by their paragraphs; with limit 0 a table
// becomes its paragraphs.
void fit_tables(BlockPtr const& block, uint64_t limit, BlockList& out);

// Whether a paragraph of the block names the style as its paragraph style, its mark's or a
// run's character style. Tables at depth 16 or more are not examined.
bool uses_style(Block const& block, std::string_view style, uint64_t depth);

// Renames the style where uses_style finds it (removes it when `to` is absent) and merges
// the runs that become equal; the number of paragraphs changed. Blocks that do not use the
// style stay shared.
uint64_t restyle_block(Block& block, std::string_view from, std::optional<std::string> const& to, uint64_t depth);

// Whether the block, standing at table depth `depth`, holds a table with a cell at depth
// 16 or more, where the text walks do not reach.
bool deeper_than_walk(Block const& block, uint64_t depth);

// The two positions, the earlier first; equal positions stay in the order given.
std::pair<Pos, Pos> order(Pos const& a, Pos const& b);

}
