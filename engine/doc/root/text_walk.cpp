#include "engine/doc/root/text_walk.h"

#include "engine/base/limits.h"
#include "engine/doc/root/block.h"

namespace vellomar::doc::text_walk {

namespace {

    // Compares two paths over their common length only.
    int compare_common(Path const& a, Path const& b)
    {
        size_t const n = std::min(a.size(), b.size());
        for (size_t i = 0; i < n; ++i) {
            if (a.ix[i] != b.ix[i])
                return a.ix[i] < b.ix[i] ? -1 : 1;
        }
        return 0;
    }

    template <class OnCell> void for_each_cell(Table const& table, Path& prefix, OnCell&& on_cell)
    {
        for (size_t r = 0; r < table.rows.size(); ++r) {
            auto const& row = table.rows[r];
            for (size_t c = 0; c < row.cells.size(); ++c) {
                prefix.ix.push_back(uint32_t(r));
                prefix.ix.push_back(uint32_t(c));
                on_cell(row.cells[c]);
                prefix.ix.pop_back();
                prefix.ix.pop_back();
            }
        }
    }

}

void walk(BlockList const& blocks, Path& prefix, std::vector<Path>& out, int depth)
{
    if (depth > base::limits::kWalkTableDepth)
        return;
    for (size_t i = 0; i < blocks.size(); ++i) {
        prefix.ix.push_back(uint32_t(i));
        if (blocks[i]->para())
            out.push_back(prefix);
        else if (auto const* t = blocks[i]->table())
            for_each_cell(*t, prefix, [&](Cell const& cell) { walk(cell.blocks, prefix, out, depth + 1); });
        prefix.ix.pop_back();
    }
}

void walk_between(
    BlockList const& blocks, Path& prefix, std::vector<Path>& out, int depth, Path const& from, Path const& to)
{
    if (depth > base::limits::kWalkTableDepth)
        return;
    for (size_t i = 0; i < blocks.size(); ++i) {
        prefix.ix.push_back(uint32_t(i));
        if (compare_common(prefix, to) > 0) {
            prefix.ix.pop_back();
            return;
        }
        if (compare_common(prefix, from) >= 0) {
            if (blocks[i]->para()) {
                if (!(prefix < from) && !(prefix > to))
                    out.push_back(prefix);
            } else if (auto const* t = blocks[i]->table()) {
                for_each_cell(
                    *t, prefix, [&](Cell const& cell) { walk_between(cell.blocks, prefix, out, depth + 1, from, to); });
            }
        }
        prefix.ix.pop_back();
    }
}

uint64_t count_paragraphs(BlockList const& blocks, int depth)
{
    if (depth > base::limits::kWalkTableDepth)
        return 0;
    uint64_t n = 0;
    for (auto const& b : blocks) {
        if (b->para()) {
            ++n;
        } else if (auto const* t = b->table()) {
            for (auto const& row : t->rows)
                for (auto const& cell : row.cells)
                    n += count_paragraphs(cell.blocks, depth + 1);
        }
    }
    return n;
}

}
