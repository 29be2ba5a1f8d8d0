// The structural table edits: rows and columns, merges and splits, slices and split tables,
// and the content-control ends that removed cells and rows hand over.

#include "document_test_util.h"

#include <gtest/gtest.h>

#include <string>

namespace vellomar::doc {
namespace {

    // A table of `rows` × `cols` cells over 72-point columns, each cell holding "rRcC".
    Table grid_table(uint32_t rows, uint32_t cols)
    {
        Table t = Table::create(rows, cols, 72.0f * float(cols));
        for (size_t r = 0; r < t.rows.size(); ++r)
            for (size_t c = 0; c < t.rows[r].cells.size(); ++c)
                t.rows[r].cells[c].blocks = { testing::para("r" + std::to_string(r) + "c" + std::to_string(c)) };
        return t;
    }

    char role(VMerge v) { return v == VMerge::None ? 'n' : v == VMerge::Restart ? 'r' : 'c'; }

    // Each row's cells as span and merge role ("2r 1n"), rows separated by " | ".
    std::string shape(Table const& t)
    {
        std::string out;
        for (size_t r = 0; r < t.rows.size(); ++r) {
            if (r)
                out += " | ";
            for (size_t c = 0; c < t.rows[r].cells.size(); ++c) {
                if (c)
                    out += ' ';
                out += std::to_string(t.rows[r].cells[c].props.span) + role(t.rows[r].cells[c].props.vmerge);
            }
        }
        return out;
    }

    // A cell's blocks: paragraph texts, "T" for a table, "-" for an empty paragraph.
    std::string content(Cell const& cell)
    {
        std::string out;
        for (auto const& b : cell.blocks) {
            if (!out.empty())
                out += ',';
            out += b->table() ? "T" : b->para()->text.empty() ? "-" : b->para()->text;
        }
        return out;
    }

    void set_roles(Table& t, size_t col, std::string const& roles)
    {
        for (size_t r = 0; r < roles.size(); ++r)
            t.rows[r].cells[col].props.vmerge = roles[r] == 'r' ? VMerge::Restart
                : roles[r] == 'c'                               ? VMerge::Continue
                                                                : VMerge::None;
    }

    ContentControl control(int id)
    {
        ContentControl c;
        c.id = id;
        return c;
    }

    // Opens minus closes over the whole table in document order, never below zero on the
    // way: 0 when every control has both ends.
    int control_balance(Table const& t)
    {
        int depth = 0;
        bool underflow = false;
        auto close = [&](uint32_t n) {
            depth -= int(n);
            underflow = underflow || depth < 0;
        };
        depth += int(t.controls.open.size());
        for (Row const& row : t.rows) {
            depth += int(row.controls.open.size());
            for (Cell const& cell : row.cells) {
                depth += int(cell.controls.open.size());
                close(cell.controls.close);
            }
            close(row.controls.close);
        }
        close(t.controls.close);
        return underflow ? -1000 : depth;
    }

    TEST(TableEdits, InsertRow)
    {
        Table t = grid_table(2, 3);
        set_roles(t, 0, "rc");
        set_roles(t, 1, "cn");
        t.rows[1].props.header = true;
        t.rows[1].cells[2].props.span = 2;
        t.insert_row(99, 99); // past the end: appends a copy of the last row's shape
        EXPECT_EQ(shape(t), "1r 1c 1n | 1c 1n 2n | 1c 1n 2n");
        EXPECT_FALSE(t.rows[2].props.header);
        EXPECT_EQ(content(t.rows[2].cells[0]), "-");
        EXPECT_EQ(t.rows[2].cells[0].props.width, 72.0f);
        t.insert_row(0, 0); // a restart becomes none, a continue stays
        EXPECT_EQ(shape(t), "1n 1c 1n | 1r 1c 1n | 1c 1n 2n | 1c 1n 2n");

        Table empty;
        empty.insert_row(0, 0);
        EXPECT_TRUE(empty.rows.empty());
        Table full = Table::create(32766, 1, 10);
        full.insert_row(0, 0);
        EXPECT_EQ(full.rows.size(), 32767u);
        full.insert_row(0, 0);
        EXPECT_EQ(full.rows.size(), 32767u);
    }

    TEST(TableEdits, InsertCol)
    {
        struct Case {
            uint32_t at;
            std::vector<float> grid;
            std::string shape;
        };
        Case const cases[] = {
            { 0, { 100, 100, 50, 50 }, "1n 2n 1n" },
            { 1, { 100, 50, 50, 50 }, "3n 1n" },
            { 2, { 100, 50, 50, 50 }, "2n 1n 1n" },
            { 3, { 100, 50, 50, 50 }, "2n 1n 1n" },
            { 9, { 100, 50, 50, 50 }, "2n 1n 1n" },
        };
        for (auto const& c : cases) {
            Table t = grid_table(1, 3);
            t.grid = { 100, 50, 50 };
            t.merge_right(0, 0, 1); // spans 2 and 1
            t.insert_col(c.at);
            EXPECT_EQ(t.grid, c.grid) << c.at;
            EXPECT_EQ(shape(t), c.shape) << c.at;
        }
        // A row without cells gets one; a stored span of 0 counts as one column.
        Table zero = grid_table(1, 1);
        zero.rows[0].cells[0].props.span = 0;
        zero.rows.push_back(Row {});
        zero.grid.clear();
        zero.insert_col(0);
        EXPECT_EQ(zero.grid, std::vector<float> { 72 });
        EXPECT_EQ(shape(zero), "1n 0n | 1n");
        zero.insert_col(1);
        EXPECT_EQ(shape(zero), "1n 1n 0n | 1n 1n");

        // Widening a cell of stored span 62 or more gives 63.
        Table big = grid_table(1, 1);
        big.grid.assign(62, 10);
        big.rows[0].cells[0].props.span = 62;
        big.insert_col(1);
        EXPECT_EQ(shape(big), "63n");

        Table wide = grid_table(1, 62);
        wide.insert_col(0);
        EXPECT_EQ(wide.grid.size(), 63u);
        wide.insert_col(0);
        EXPECT_EQ(wide.grid.size(), 63u);
    }

    TEST(TableEdits, DeleteRowHandsOverTheTopOfAMerge)
    {
        Table three = grid_table(4, 2);
        set_roles(three, 1, "rccn");
        three.delete_row(0);
        EXPECT_EQ(shape(three), "1n 1r | 1n 1c | 1n 1n");
        EXPECT_EQ(content(three.rows[0].cells[1]), "r1c1"); // the top's content is not moved

        Table two = grid_table(3, 1);
        set_roles(two, 0, "rcn");
        two.delete_row(0);
        EXPECT_EQ(shape(two), "1n | 1n");

        two.delete_row(5);
        EXPECT_EQ(two.rows.size(), 2u);
        two.delete_row(0);
        two.delete_row(0);
        EXPECT_TRUE(two.rows.empty());
    }

    TEST(TableEdits, DeleteCol)
    {
        Table t = grid_table(1, 3);
        t.merge_right(0, 1, 2); // spans 1 and 2
        Table a = t;
        a.delete_col(1);
        EXPECT_EQ(shape(a), "1n 1n");
        EXPECT_EQ(a.grid.size(), 2u);
        Table b = t;
        b.delete_col(0);
        EXPECT_EQ(shape(b), "2n");
        EXPECT_EQ(content(b.rows[0].cells[0]), "r0c1,r0c2");

        Table only = grid_table(2, 2);
        only.rows[1].cells.pop_back();
        only.delete_col(0);
        EXPECT_EQ(shape(only), "1n"); // the row left without cells goes

        Table one = grid_table(2, 1);
        one.delete_col(0);
        one.delete_col(5);
        EXPECT_EQ(shape(one), "1n | 1n");

        // A column in the empty columns before a row's first cell leaves that row alone.
        Table before = grid_table(2, 2);
        before.rows[1].props.grid_before = 1;
        before.rows[1].cells.pop_back();
        before.delete_col(0);
        EXPECT_EQ(shape(before), "1n | 1n");
        EXPECT_EQ(content(before.rows[1].cells[0]), "r1c0");
    }

    TEST(TableEdits, MergeRight)
    {
        Table t = grid_table(1, 4);
        for (auto [a, b] : { std::pair<size_t, size_t> { 1, 1 }, { 2, 1 }, { 0, 4 } }) {
            Table same = t;
            same.merge_right(0, a, b);
            EXPECT_EQ(same, t);
        }
        t.rows[0].cells[0].props.span = 40;
        t.rows[0].cells[1].props.span = 40;
        t.merge_right(0, 0, 1);
        EXPECT_EQ(shape(t), "63n 1n 1n");

        struct Case {
            std::vector<BlockList> cells;
            std::string merged;
        };
        BlockPtr const empty = para_block(Paragraph());
        BlockPtr const nested = testing::table({ { { testing::para("in") } } });
        Case const cases[] = {
            { { { empty }, { testing::para("abc") } }, "abc" },
            { { { empty }, { empty } }, "-" },
            { { { testing::para("a") }, { empty, testing::para("b"), empty, nested } }, "a,b,T" },
            { { { empty }, { nested } }, "T" },
        };
        for (auto const& c : cases) {
            Table m = grid_table(1, uint32_t(c.cells.size()));
            for (size_t i = 0; i < c.cells.size(); ++i)
                m.rows[0].cells[i].blocks = c.cells[i];
            m.merge_right(0, 0, c.cells.size() - 1);
            EXPECT_EQ(content(m.rows[0].cells[0]), c.merged);
        }
    }

    TEST(TableEdits, MergeRectangle)
    {
        Table t = grid_table(4, 2);
        t.merge(1, 3, 0, 1);
        EXPECT_EQ(shape(t), "1n 1n | 2r | 2c | 2c");
        EXPECT_EQ(content(t.rows[1].cells[0]), "r1c0,r1c1,r2c0,r2c1,r3c0,r3c1");
        EXPECT_EQ(content(t.rows[2].cells[0]), "-");
        EXPECT_EQ(content(t.rows[0].cells[1]), "r0c1");

        Table flat = grid_table(2, 3);
        flat.merge(1, 1, 0, 2);
        EXPECT_EQ(shape(flat), "1n 1n 1n | 3n");

        // A row that does not reach the right column is skipped.
        Table ragged = grid_table(3, 2);
        ragged.rows[1].cells.pop_back();
        ragged.merge(0, 2, 0, 1);
        EXPECT_EQ(shape(ragged), "2r | 1n | 2c");

        Table none;
        none.merge(0, 3, 0, 3);
        EXPECT_TRUE(none.rows.empty());
    }

    TEST(TableEdits, VerticalExtent)
    {
        Table t = grid_table(6, 2);
        set_roles(t, 0, "ncrccn");
        set_roles(t, 1, "cccncr");
        EXPECT_EQ(t.vertical_extent(0, 0), (VerticalExtent { 0, 1 }));
        EXPECT_EQ(t.vertical_extent(3, 0), (VerticalExtent { 2, 3 }));
        EXPECT_EQ(t.vertical_extent(2, 0), (VerticalExtent { 2, 3 }));
        EXPECT_EQ(t.vertical_extent(4, 0), (VerticalExtent { 2, 3 }));
        EXPECT_EQ(t.vertical_extent(1, 0), (VerticalExtent { 1, 1 })); // a continue below a none
        EXPECT_EQ(t.vertical_extent(2, 1), (VerticalExtent { 0, 3 })); // continues from the first row
        EXPECT_EQ(t.vertical_extent(4, 1), (VerticalExtent { 4, 1 }));
        EXPECT_EQ(t.vertical_extent(9, 0), std::nullopt);
        EXPECT_EQ(t.vertical_extent(0, 5), std::nullopt);
    }

    TEST(TableEdits, SplitCell)
    {
        Table t = grid_table(2, 2);
        t.grid = { 100, 100 };
        t.merge_right(0, 0, 1);
        EXPECT_EQ(t.split_cell(0, 0, 1), std::vector<uint32_t> { 2 });
        EXPECT_EQ(t.split_cell(0, 5, 2), std::vector<uint32_t> {});

        Table halves = t;
        EXPECT_EQ(halves.split_cell(0, 0, 2), (std::vector<uint32_t> { 1, 1 }));
        EXPECT_EQ(halves.grid, (std::vector<float> { 100, 100 }));
        EXPECT_EQ(shape(halves), "1n 1n | 1n 1n");
        EXPECT_EQ(content(halves.rows[0].cells[0]), "r0c0,r0c1");
        EXPECT_EQ(content(halves.rows[0].cells[1]), "-");
        EXPECT_EQ(halves.rows[0].cells[1].props.width, 100.0f);

        Table quarters = t;
        quarters.rows[1].cells[1].props.span = 0; // widens to a stored 2 like a span of 1
        EXPECT_EQ(quarters.split_cell(0, 0, 4), (std::vector<uint32_t> { 1, 1, 1, 1 }));
        EXPECT_EQ(quarters.grid, (std::vector<float> { 50, 50, 50, 50 }));
        EXPECT_EQ(shape(quarters), "1n 1n 1n 1n | 2n 2n"); // the other row's cells widen

        Table bad = grid_table(1, 1);
        bad.grid = { 0 };
        EXPECT_EQ(bad.split_cell(0, 0, 2), (std::vector<uint32_t> { 1, 1 }));
        EXPECT_EQ(bad.grid, (std::vector<float> { 36, 36 }));

        Table many = grid_table(1, 1);
        auto spans = many.split_cell(0, 0, 100);
        EXPECT_EQ(spans.size(), 63u);
        EXPECT_EQ(many.grid.size(), 63u);

        // With 63 columns and no boundary near a piece's edge, that piece is dropped.
        Table full = grid_table(1, 63);
        full.merge_right(0, 0, 1);
        EXPECT_EQ(full.split_cell(0, 0, 4), (std::vector<uint32_t> { 1, 1 }));
        EXPECT_EQ(full.grid.size(), 63u);
    }

    TEST(TableEdits, SplitCellGrid)
    {
        struct Case {
            uint32_t rows;
            bool result;
            std::string shape;
        };
        Case const cases[] = {
            { 2, true, "1r 1n | 1c 1n | 1r 1n | 1c 1n" },
            { 4, true, "1n 1n | 1n 1n | 1n 1n | 1n 1n" },
            { 3, false, "1r 1n | 1c 1n | 1c 1n | 1c 1n" },
            { 1, true, "1r 1n | 1c 1n | 1c 1n | 1c 1n" },
        };
        for (auto const& c : cases) {
            Table t = grid_table(4, 2);
            set_roles(t, 0, "rccc");
            EXPECT_EQ(t.split_cell_grid(2, 0, 1, c.rows), c.result) << c.rows;
            EXPECT_EQ(shape(t), c.shape) << c.rows;
        }

        Table single = grid_table(1, 3);
        single.rows[0].props.header = true;
        EXPECT_TRUE(single.split_cell_grid(0, 1, 2, 3));
        EXPECT_EQ(shape(single), "1r 1n 1n 1r | 1c 1n 1n 1c | 1c 1n 1n 1c");
        EXPECT_EQ(single.grid.size(), 4u);
        EXPECT_FALSE(single.rows[1].props.header);
        EXPECT_EQ(content(single.rows[0].cells[1]), "r0c1");
        EXPECT_NE(single.rows[1].cells[1].blocks[0], single.rows[2].cells[1].blocks[0]);

        Table full = Table::create(32767, 1, 10);
        EXPECT_FALSE(full.split_cell_grid(0, 0, 1, 2));
        EXPECT_EQ(full.rows.size(), 32767u);
        EXPECT_FALSE(full.split_cell_grid(0, 3, 1, 2));

        // A merged cell split into columns splits every row of the merge alike.
        Table merged = grid_table(2, 1);
        merged.grid = { 100 };
        set_roles(merged, 0, "rc");
        EXPECT_TRUE(merged.split_cell_grid(1, 0, 2, 1));
        EXPECT_EQ(shape(merged), "1r 1r | 1c 1c");
    }

    TEST(TableEdits, SliceBoundsAndSlice)
    {
        Table t = grid_table(2, 4);
        t.merge_right(0, 0, 1);
        t.merge_right(0, 1, 2); // row 0: spans 2 and 2
        EXPECT_EQ(t.slice_bounds(0, 0, 1, 2), (SliceBounds { 0, 4, true }));
        EXPECT_EQ(t.slice_bounds(0, 1, 7, 9), (SliceBounds { 7, 10, false }));
        EXPECT_TRUE(t.slice(0, 1, 7, 9).rows.empty());
        EXPECT_EQ(t.slice_bounds(5, 9, 0, 0), (SliceBounds { 0, 1, false }));

        Table m = grid_table(4, 4);
        m.props.width_pct = 50;
        set_roles(m, 0, "rccn");
        Table cut = m.slice(2, 3, 1, 2);
        EXPECT_EQ(shape(cut), "1n 1n | 1n 1n");
        EXPECT_EQ(cut.grid, (std::vector<float> { 72, 72 }));
        EXPECT_EQ(cut.props.width, 144.0f);
        EXPECT_FALSE(cut.props.width_pct);
        // The slice shares its blocks; a change to the copy's paragraph copies it first.
        EXPECT_EQ(cut.rows[0].cells[0].blocks[0], m.rows[2].cells[1].blocks[0]);
        make_mut(cut.rows[0].cells[0].blocks[0]).para()->text = "changed";
        EXPECT_EQ(content(m.rows[2].cells[1]), "r2c1");

        Table mid = m.slice(2, 3, 0, 3);
        EXPECT_EQ(shape(mid), "1r 1n 1n 1n | 1n 1n 1n 1n");
        EXPECT_EQ(mid.grid, m.grid);
        EXPECT_EQ(mid.props, m.props);
    }

    TEST(TableEdits, SplitOff)
    {
        Table t = grid_table(5, 1);
        set_roles(t, 0, "nrccn");
        Table at2 = t;
        Table rest = at2.split_off(2);
        EXPECT_EQ(shape(at2), "1n | 1n");
        EXPECT_EQ(shape(rest), "1r | 1c | 1n");
        Table at3 = t;
        rest = at3.split_off(3);
        EXPECT_EQ(shape(at3), "1n | 1r | 1c");
        EXPECT_EQ(shape(rest), "1n | 1n");

        Table all = t;
        rest = all.split_off(0);
        EXPECT_TRUE(all.rows.empty());
        EXPECT_EQ(rest.rows.size(), 5u);
        Table none = t;
        none.props.style = "X";
        rest = none.split_off(9);
        EXPECT_TRUE(rest.rows.empty());
        EXPECT_EQ(rest.grid, none.grid);
        EXPECT_EQ(rest.props.style, "X");

        // A row-level control from row 0 to after row 3 is closed after row 1 and opened
        // again, without its id, at the front of the new table.
        Table c = grid_table(4, 1);
        c.rows[0].controls.open = { control(7) };
        c.rows[2].controls.open = { control(8) };
        c.rows[3].controls.close = 1;
        c.controls.close = 2;
        rest = c.split_off(2);
        EXPECT_EQ(c.rows[1].controls.close, 1u);
        ASSERT_EQ(rest.rows[0].controls.open.size(), 2u);
        EXPECT_EQ(rest.rows[0].controls.open[0].id, std::nullopt);
        EXPECT_EQ(rest.rows[0].controls.open[1].id, 8);
        EXPECT_EQ(rest.controls.close, 2u);
        EXPECT_EQ(c.controls.close, 0u);

        // Split at the end, the controls still open after the last row keep the ends they
        // had: the close that ended one after the table ends it after the last row instead,
        // and is not also carried by the new table.
        Table end = grid_table(2, 1);
        end.rows[0].controls.open = { control(1), control(2) };
        end.controls.close = 1;
        Table after = end.split_off(2);
        EXPECT_EQ(end.rows[1].controls.close, 1u);
        EXPECT_EQ(after.controls.close, 0u);
        EXPECT_EQ(control_balance(end) + control_balance(after), 1); // one control was open after the table before
    }

    // Cells and rows that go take the ends of the controls they hold only one end of to
    // their neighbours; whole pairs go with them.
    TEST(TableEdits, RemovedCellsAndRowsLeaveNoControlWithOneEnd)
    {
        struct Case {
            char const* name;
            void (*arrange)(Table&);
            void (*edit)(Table&);
        };
        Case const cases[] = {
            { "merge across a close",
                [](Table& t) {
                    t.rows[0].cells[0].controls.open = { control(1) };
                    t.rows[0].cells[1].controls.close = 1;
                },
                [](Table& t) { t.merge_right(0, 0, 1); } },
            { "merge across an open",
                [](Table& t) {
                    t.rows[0].cells[1].controls.open = { control(1) };
                    t.rows[1].cells[0].controls.close = 1;
                },
                [](Table& t) { t.merge(0, 0, 0, 2); } },
            { "merge of a whole pair",
                [](Table& t) {
                    t.rows[0].cells[1].controls.open = { control(1) };
                    t.rows[0].cells[2].controls.close = 1;
                },
                [](Table& t) { t.merge_right(0, 0, 2); } },
            { "delete a row that opens",
                [](Table& t) {
                    t.rows[1].controls.open = { control(1) };
                    t.rows[2].controls.close = 1;
                },
                [](Table& t) { t.delete_row(1); } },
            { "delete a row that closes",
                [](Table& t) {
                    t.rows[0].cells[2].controls.open = { control(1) };
                    t.rows[1].cells[0].controls.close = 1;
                },
                [](Table& t) { t.delete_row(1); } },
            { "delete the only rows",
                [](Table& t) {
                    t.controls.open = { control(1) };
                    t.rows[0].controls.open = { control(2) };
                    t.rows[2].controls.close = 2;
                },
                [](Table& t) {
                    t.delete_row(2);
                    t.delete_row(0);
                    t.delete_row(0);
                } },
            { "delete a column",
                [](Table& t) {
                    t.rows[0].cells[0].controls.open = { control(1) };
                    t.rows[0].cells[1].controls.close = 1;
                    t.rows[1].cells[1].controls.open = { control(2) };
                    t.rows[1].cells[2].controls.close = 1;
                },
                [](Table& t) { t.delete_col(1); } },
            { "delete the columns of a row",
                [](Table& t) {
                    t.rows[1].cells.resize(1);
                    t.rows[1].cells[0].controls.open = { control(1) };
                    t.rows[2].controls.close = 1;
                },
                [](Table& t) { t.delete_col(0); } },
        };
        for (auto const& c : cases) {
            Table t = grid_table(3, 3);
            c.arrange(t);
            ASSERT_EQ(control_balance(t), 0) << c.name;
            c.edit(t);
            EXPECT_EQ(control_balance(t), 0) << c.name;
        }
        // The whole pair went with the merged-in cells.
        Table pair = grid_table(1, 3);
        pair.rows[0].cells[1].controls.open = { control(1) };
        pair.rows[0].cells[2].controls.close = 1;
        pair.merge_right(0, 0, 2);
        EXPECT_TRUE(pair.rows[0].cells[0].controls.empty());
    }

}
}
