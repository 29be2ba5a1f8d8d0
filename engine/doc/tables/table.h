#pragma once
// The table block: rows of cells, each cell holding a block list of its own, so tables
// nest. The table, row and cell properties come with the table area and are kept as the
// JSON objects they were read from; the structure (grid, rows, cells, their blocks and
// content controls) is modelled here because the document's navigation walks it.

#include "engine/doc/block_list.h"
#include "engine/doc/controls/control_wrap.h"
#include "engine/doc/tables/valign.h"

#include <vector>

namespace vellomar::doc {

struct TableProps : KeptRecord {
    bool operator==(TableProps const&) const = default;
};
constexpr std::string_view kept_record_name(TableProps const*) { return "TableProps"; }

struct RowProps : KeptRecord {
    bool operator==(RowProps const&) const = default;
};
constexpr std::string_view kept_record_name(RowProps const*) { return "RowProps"; }

struct CellProps : KeptRecord {
    bool operator==(CellProps const&) const = default;
};
constexpr std::string_view kept_record_name(CellProps const*) { return "CellProps"; }

// Text direction in a cell or text box.
enum class TextVert { Horz, Vert, Vert270, Stacked };

struct Cell {
    CellProps props;
    BlockList blocks;
    ControlWrap controls;
    // Blocks compare as the shared-block comparison does: the same shared block is equal
    // without being read.
    friend bool operator==(Cell const& a, Cell const& b);
};

struct Row {
    RowProps props;
    std::vector<Cell> cells;
    ControlWrap controls;
    bool operator==(Row const&) const = default;
};

struct Table {
    TableProps props;
    std::vector<float> grid; // column widths
    std::vector<Row> rows;
    ControlWrap controls;
    bool operator==(Table const&) const = default;
};

}
