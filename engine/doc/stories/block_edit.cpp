#include "engine/doc/stories/block_edit.h"

#include <algorithm>

namespace vellomar::doc::edit {

namespace {

    uint64_t add_sat(uint64_t a, uint64_t b) { return a + b < a ? UINT64_MAX : a + b; }

    // Tables at this depth and deeper are beyond the text walks.
    constexpr uint64_t kWalkDepth = 16;
    // restyle_block enters nested tables only above this depth.
    constexpr uint64_t kRestyleDepth = 15;

    bool para_uses(Paragraph const& p, std::string_view style)
    {
        auto const is = [&](std::optional<std::string> const& s) { return s && *s == style; };
        return is(p.props.style) || is(p.mark.style)
            || std::ranges::any_of(p.runs, [&](Run const& r) { return is(r.props.style); });
    }

    bool restyle_para(Paragraph& p, std::string_view from, std::optional<std::string> const& to)
    {
        bool changed = false;
        auto const rename = [&](std::optional<std::string>& s) {
            if (s && *s == from) {
                s = to;
                changed = true;
            }
        };
        rename(p.props.style);
        rename(p.mark.style);
        for (auto& r : p.runs)
            rename(r.props.style);
        if (changed) {
            p.normalize();
            p.rev = next_rev();
        }
        return changed;
    }

}

uint64_t table_height(Table const& table)
{
    uint64_t height = 0;
    std::vector<std::pair<Table const*, uint64_t>> stack { { &table, 1 } };
    while (!stack.empty()) {
        auto [t, level] = stack.back();
        stack.pop_back();
        height = std::max(height, level);
        for (auto const& row : t->rows)
            for (auto const& cell : row.cells)
                for (auto const& b : cell.blocks)
                    if (auto const* nested = b->table())
                        stack.push_back({ nested, add_sat(level, 1) });
    }
    return height;
}

void fit_tables(BlockPtr const& block, uint64_t limit, BlockList& out)
{
    Table const* table = block->table();
    if (!table || table_height(*table) <= limit) {
        out.push_back(block);
        return;
    }
    if (limit == 0) {
        each_para(*block, [&](Paragraph const& p) { out.push_back(para_block(p)); });
        return;
    }
    Table fitted = *table;
    for (auto& row : fitted.rows)
        for (auto& cell : row.cells) {
            BlockList blocks;
            blocks.reserve(cell.blocks.size());
            for (auto const& b : cell.blocks)
                fit_tables(b, limit - 1, blocks);
            cell.blocks = std::move(blocks);
        }
    out.push_back(table_block(std::move(fitted)));
}

bool uses_style(Block const& block, std::string_view style, uint64_t depth)
{
    if (auto const* p = block.para())
        return para_uses(*p, style);
    if (depth >= kWalkDepth)
        return false;
    for (auto const& row : block.table()->rows)
        for (auto const& cell : row.cells)
            for (auto const& b : cell.blocks)
                if (uses_style(*b, style, depth + 1))
                    return true;
    return false;
}

uint64_t restyle_block(Block& block, std::string_view from, std::optional<std::string> const& to, uint64_t depth)
{
    if (auto* p = block.para())
        return restyle_para(*p, from, to) ? 1 : 0;
    if (depth > kRestyleDepth)
        return 0;
    uint64_t changed = 0;
    for (auto& row : block.table()->rows)
        for (auto& cell : row.cells)
            for (auto& slot : cell.blocks) {
                bool const wanted = slot->para() ? uses_style(*slot, from, depth + 1)
                                                 : depth < kRestyleDepth && uses_style(*slot, from, depth + 1);
                if (wanted)
                    changed = add_sat(changed, restyle_block(make_mut(slot), from, to, depth + 1));
            }
    return changed;
}

bool deeper_than_walk(Block const& block, uint64_t depth)
{
    Table const* table = block.table();
    if (!table)
        return false;
    bool const has_cell = std::ranges::any_of(table->rows, [](Row const& r) { return !r.cells.empty(); });
    if (depth >= kWalkDepth)
        return has_cell;
    for (auto const& row : table->rows)
        for (auto const& cell : row.cells)
            for (auto const& b : cell.blocks)
                if (deeper_than_walk(*b, depth + 1))
                    return true;
    return false;
}

std::pair<Pos, Pos> order(Pos const& a, Pos const& b)
{
    if (b < a)
        return { b, a };
    return { a, b };
}

}
