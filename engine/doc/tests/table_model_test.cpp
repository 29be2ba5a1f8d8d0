// The table records: new tables at their limits, clamped readings and grid addressing.

#include "document_test_util.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace vellomar::doc {
namespace {

    Cell cell_of_span(uint32_t span)
    {
        Cell c = Cell::empty();
        c.props.span = span;
        return c;
    }

    Row row_of(std::vector<uint32_t> spans, uint32_t grid_before = 0, uint32_t grid_after = 0)
    {
        Row r;
        r.props.grid_before = grid_before;
        r.props.grid_after = grid_after;
        for (uint32_t s : spans)
            r.cells.push_back(cell_of_span(s));
        return r;
    }

    TEST(TableModel, NewTablesKeepToTheLimits)
    {
        struct Case {
            uint32_t rows, cols;
            float width;
            size_t want_rows, want_cols;
            float want_width;
        };
        float const nan = std::numeric_limits<float>::quiet_NaN();
        float const inf = std::numeric_limits<float>::infinity();
        Case const cases[] = {
            { 0, 0, 400, 1, 1, 400 },
            { 2, 100, 630, 2, 63, 10 },
            { 1, 3, 12, 1, 3, 6 }, // 4 points a column is raised to the minimum
            { 40000, 1, 100, 32767, 1, 100 },
            { 1, 2, nan, 1, 2, 6 },
            { 1, 2, -50, 1, 2, 6 },
            { 1, 2, inf, 1, 2, 6 },
        };
        for (auto const& c : cases) {
            Table t = Table::create(c.rows, c.cols, c.width);
            SCOPED_TRACE(::testing::Message() << c.rows << "x" << c.cols << " over " << c.width);
            ASSERT_EQ(t.rows.size(), c.want_rows);
            EXPECT_EQ(t.grid, std::vector<float>(c.want_cols, c.want_width));
            EXPECT_EQ(t.props.style, "TableGrid");
            EXPECT_TRUE(t.controls.empty());
            EXPECT_EQ(t.rows.back().props, RowProps {});
            ASSERT_EQ(t.rows.back().cells.size(), c.want_cols);
            Cell const& cell = t.rows.back().cells.back();
            EXPECT_EQ(cell.props.width, c.want_width);
            EXPECT_EQ(cell.props.span, 1u);
            EXPECT_EQ(cell.props.vmerge, VMerge::None);
            ASSERT_EQ(cell.blocks.size(), 1u);
            ASSERT_NE(cell.blocks[0]->para(), nullptr);
            EXPECT_TRUE(cell.blocks[0]->para()->text.empty());
        }
        // Each cell has a paragraph of its own.
        Table t = Table::create(1, 2, 100);
        EXPECT_NE(t.rows[0].cells[0].blocks[0], t.rows[0].cells[1].blocks[0]);
    }

    TEST(TableModel, ClampedReadings)
    {
        struct Case {
            uint32_t stored, span;
        };
        for (auto c : { Case { 0, 1 }, Case { 1, 1 }, Case { 63, 63 }, Case { 200, 63 }, Case { UINT32_MAX, 63 } })
            EXPECT_EQ(cell_of_span(c.stored).span(), c.span) << c.stored;
        Row r = row_of({}, 100, 64);
        EXPECT_EQ(r.first_grid(), 63u);
        EXPECT_EQ(r.grid_after(), 63u);
        EXPECT_EQ(row_of({}, 2, 5).first_grid(), 2u);
    }

    TEST(TableModel, GridAddressing)
    {
        Table t;
        t.grid = { 10, 10, 10 };
        t.rows.push_back(row_of({ 1, 3 }, 2));
        EXPECT_EQ(t.grid_col(0, 0), 2u);
        EXPECT_EQ(t.grid_col(0, 1), 3u);
        EXPECT_EQ(t.grid_col(0, 2), 6u);
        EXPECT_EQ(t.grid_col(0, 99), 6u);
        EXPECT_EQ(t.grid_col(5, 0), 0u);

        std::optional<size_t> const none;
        std::optional<size_t> const want[] = { none, none, 0, 1, 1, 1, none, none };
        for (uint32_t col = 0; col < std::size(want); ++col)
            EXPECT_EQ(t.cell_at_grid(0, col), want[col]) << "column " << col;
        EXPECT_EQ(t.cell_at_grid(1, 2), none);
    }

    TEST(TableModel, ColsIsTheWiderOfGridAndRows)
    {
        Table t;
        t.grid = { 10, 10, 10, 10 };
        EXPECT_EQ(t.cols(), 4u);
        t.rows.push_back(row_of({ 1, 1 }));
        EXPECT_EQ(t.cols(), 4u);
        t.rows.push_back(row_of({ 2, 0 }, 1, 2)); // 1 + 2 + 1 + 2
        EXPECT_EQ(t.cols(), 6u);
        t.rows.push_back(row_of({ 200 }, 100, 100)); // every reading clamped
        EXPECT_EQ(t.cols(), 189u);
    }

}
}
