#pragma once
// Small helpers shared by the caret, editing and structure-action code: caret units of
// nodes and lists, and the cells of a matrix counted row by row.

#include "engine/doc/math/math_edit.h"

namespace vellomar::doc::math_edit {

// The characters of UTF-8 text.
uint64_t char_count(std::string_view text);
uint64_t node_units(MNode const& node);
// The caret units of the first `count` nodes of the list.
uint64_t units_before(MNodes const& list, size_t count);

// The node that holds caret unit `off` of a list, and the unit it starts at.
struct Unit {
    size_t index;
    uint64_t start;
};
std::optional<Unit> unit_at(MNodes const& list, uint64_t off);

// The number of nodes whose caret units add up exactly to `off`, or nothing when `off`
// falls inside a run or past the end of the list.
std::optional<size_t> nodes_before(MNodes const& list, uint64_t off);

Path extended(Path path, uint64_t node, uint64_t arg);

// The row and column of a matrix cell given by its index counted row by row; past the last
// cell, the row count and column 0.
std::pair<size_t, uint64_t> matrix_cell(std::vector<std::vector<MNodes>> const& rows, uint64_t index);
// The cells of the rows before `row`.
uint64_t cells_before(std::vector<std::vector<MNodes>> const& rows, size_t row);

}
