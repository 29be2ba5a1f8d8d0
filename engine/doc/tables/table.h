#pragma once
// The table block: rows of cells, each cell holding a block list of its own, so tables
// nest. Cells are tied to grid columns: a row covers, from the left, its grid_before empty
// columns, then each cell's span, then its grid_after empty columns. Spans and grid counts
// are read through clamps (at most 63 columns), and a table has at most 32767 rows.

#include "engine/base/limits.h"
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
// the engine holds can be saved as its JSON and read again; pasted content keeps to the
// same depth.
inline constexpr int kMaxTableNesting = base::limits::kPasteTableDepth;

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

// Whether any cell lies in a rectangle, and the rectangle's grid columns widened to whole
// cells.
struct SliceBounds {
    uint32_t left = 0;
    uint32_t right = 0; // exclusive
    bool found = false;
    bool operator==(SliceBounds const&) const = default;
};

// The rows a vertically merged cell covers.
struct VerticalExtent {
    size_t first = 0;
    size_t count = 1;
    bool operator==(VerticalExtent const&) const = default;
};

// The structural edits change a table in place and keep spans and vertical merges
// consistent. Arguments that do not fit make them do nothing or clamp; none of them fails.
// Cells and rows they remove hand the content-control ends they hold to their neighbours,
// so that no control keeps only one end: an open that the removed cells do not close moves
// to the open list of a neighbour, a close that they do not open moves to a close count.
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

    // Rows and columns. New grid columns are as wide as the column at their place (72
    // points in an empty grid); new rows are never header rows and start no vertical merge.
    void insert_row(size_t at, size_t template_row);
    void insert_col(uint32_t at);
    // The next row takes over the top of each vertical merge the row starts.
    void delete_row(size_t row);
    // Cells spanning the column narrow by one; cells covering only it go, and so do rows
    // left without cells.
    void delete_col(uint32_t col);

    // Merging and splitting cells. A merged cell keeps its own content, then the content of
    // the merged cells that survives (tables, and paragraphs whose text is not empty).
    void merge_right(size_t row, size_t first, size_t last);
    void merge(size_t top, size_t bottom, uint32_t left, uint32_t right);
    std::optional<VerticalExtent> vertical_extent(size_t row, size_t cell) const;
    // Splits a cell into `pieces` pieces of near-equal width, splitting grid columns where
    // no column boundary lies near enough; answers the pieces' spans.
    std::vector<uint32_t> split_cell(size_t row, size_t cell, uint32_t pieces);
    // False, with nothing changed, when the cell is not there, its merged rows do not
    // divide by `rows`, or the table would pass its row limit.
    bool split_cell_grid(size_t row, size_t cell, uint32_t cols, uint32_t rows);

    // Slicing and splitting tables. Rows and columns of a rectangle are inclusive.
    SliceBounds slice_bounds(size_t top, size_t bottom, uint32_t left, uint32_t right) const;
    // A new table of the rectangle's cells, sharing their blocks.
    Table slice(size_t top, size_t bottom, uint32_t left, uint32_t right) const;
    // Keeps the rows before `at` and answers a table of the rest. Row-level controls open
    // across the cut close at the end of this table and open again, without their ids, at
    // the start of the new one.
    Table split_off(size_t at);

    bool operator==(Table const&) const = default;
};

}
