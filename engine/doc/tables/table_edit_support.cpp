#include "engine/doc/tables/table_edit_support.h"

#include "engine/doc/root/block.h"

#include <iterator>

namespace vellomar::doc::table_edit {

std::optional<size_t> aligned_cell(Table const& table, size_t row, uint32_t col)
{
    auto k = table.cell_at_grid(row, col);
    if (k && table.grid_col(row, *k) == col)
        return k;
    return std::nullopt;
}

bool survives_merge(BlockPtr const& block)
{
    if (!block)
        return false;
    Paragraph const* p = block->para();
    return !p || !p->text.empty();
}

void LooseEnds::take(ControlWrap& wrap)
{
    opens.insert(opens.end(), std::make_move_iterator(wrap.open.begin()), std::make_move_iterator(wrap.open.end()));
    wrap.open.clear();
    uint32_t n = wrap.close;
    wrap.close = 0;
    while (n > 0 && !opens.empty()) {
        opens.pop_back();
        --n;
    }
    closes = add_saturating(closes, n);
}

void LooseEnds::take_row(Row& row)
{
    ControlWrap closing { {}, row.controls.close };
    row.controls.close = 0;
    take(row.controls);
    for (Cell& cell : row.cells)
        take(cell.controls);
    take(closing);
}

void hand_over(LooseEnds ends, ControlWrap* before, ControlWrap* after, ControlWrap& outer)
{
    if (!ends.opens.empty()) {
        if (after)
            after->open.insert(after->open.begin(), std::make_move_iterator(ends.opens.begin()),
                std::make_move_iterator(ends.opens.end()));
        else {
            ControlWrap& to = before ? *before : outer;
            to.open.insert(
                to.open.end(), std::make_move_iterator(ends.opens.begin()), std::make_move_iterator(ends.opens.end()));
        }
    }
    if (ends.closes > 0) {
        ControlWrap& to = before ? *before : after ? *after : outer;
        to.close = add_saturating(to.close, ends.closes);
    }
}

}
