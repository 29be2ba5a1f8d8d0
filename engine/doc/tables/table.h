#pragma once
// The table block: rows of cells, each cell holding a block list of its own, so tables
// nest. Cells are tied to grid columns: a row covers, from the left, its grid_before empty
// columns, then each cell's span, then its grid_after empty columns. Spans and grid counts
// are read through clamps (at most 63 columns), and a table has at most 32767 rows.

#include "engine/doc/block_list.h"
#include "engine/doc/controls/control_wrap.h"
#include "engine/doc/tables/table_props.h"
#include "engine/doc/tables/text_vert.h"

#include <cstdint>
#include <optional>
#include <vector>

namespace vellomar::doc {

inline constexpr uint32_t kMaxTableCols = 63;
inline constexpr uint32_t kMaxTableRows = 32767;
// Tables nest at most this deep (a table in a story is level 1), so that every document
// the engine holds can be saved as its JSON and read again.
inline constexpr int kMaxTableNesting = 18;

struct Cell {
    CellProps props;
    BlockList blocks;
    ControlWrap controls;

    // A cell with one new empty paragraph, span 1 and no other properties.
    static Cell empty();
    // The grid columns the cell covers: a stored 0 reads as 1, and at most 63.
    uint32_t span() const;

    // Blocks compare as the shared-block comparison does: the same shared block is equal
    // without being read.
    friend bool operator==(Cell const& a, Cell const& b);
};

struct Row {
    RowProps props;
    std::vector<Cell> cells;
    ControlWrap controls;

    // The empty grid columns before the first cell and after the last, at most 63 each.
    uint32_t first_grid() const;
    uint32_t grid_after() const;

    bool operator==(Row const&) const = default;
};

struct Table {
    TableProps props;
    std::vector<float> grid; // column widths in points
    std::vector<Row> rows;
    ControlWrap controls;

    // `rows` × `cols` cells of equal width (at least 6 points) in the style "TableGrid";
    // counts are kept within 1 to 32767 rows and 1 to 63 columns.
    static Table create(uint32_t rows, uint32_t cols, float width);

    // Grid addressing.
    // The number of grid columns in use: the widest row or the grid, whichever is wider.
    uint32_t cols() const;
    // The grid column where cell `cell` of row `row` starts (0 for a row that is not there).
    uint32_t grid_col(size_t row, size_t cell) const;
    // The cell of row `row` that covers grid column `col`.
    std::optional<size_t> cell_at_grid(size_t row, uint32_t col) const;

    bool operator==(Table const&) const = default;
};

}
