#pragma once
// Helpers the structural table edits share; private to the table area.

#include "engine/doc/tables/table.h"

#include <cstdint>
#include <limits>
#include <optional>
#include <vector>

namespace vellomar::doc::table_edit {

inline uint32_t add_saturating(uint32_t a, uint32_t b)
{
    return b > std::numeric_limits<uint32_t>::max() - a ? std::numeric_limits<uint32_t>::max() : a + b;
}

// A stored span widened by one grid column, without the clamp to 63: a stored 0 (one
// column) becomes 2.
inline uint32_t span_plus_one(uint32_t stored) { return stored == 0 ? 2 : add_saturating(stored, 1); }

// The cell of `row` that covers grid column `col` and starts exactly there.
std::optional<size_t> aligned_cell(Table const& table, size_t row, uint32_t col);

// A block survives a merge when it is a table or a paragraph whose text is not empty.
bool survives_merge(BlockPtr const& block);

// The content-control ends of a run of removed cells or rows, taken in document order:
// pairs opened and closed inside the run cancel out; what is left are the controls the run
// opens without closing them and the number of controls it closes that it did not open.
struct LooseEnds {
    std::vector<ContentControl> opens;
    uint32_t closes = 0;

    void take(ControlWrap& wrap);
    // A whole row: its own wrapper around its cells' wrappers.
    void take_row(Row& row);
    bool empty() const { return opens.empty() && closes == 0; }
};

// Hands loose ends over to the neighbours of what was removed. Opens move to the front of
// the following element's open list, else to the end of the preceding one's; closes move
// to the preceding element's close count, else to the following one's. Both are adjacent
// to the removed run, or move opens earlier and closes later, so every close still finds an
// open. `before` and `after` may be null; with neither the ends go to `outer`.
void hand_over(LooseEnds ends, ControlWrap* before, ControlWrap* after, ControlWrap& outer);

}
