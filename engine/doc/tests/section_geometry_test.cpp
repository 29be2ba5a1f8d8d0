#include "engine/doc/props/section_props.h"
#include "engine/doc/section/section_defaults.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

namespace vellomar::doc {
namespace {

    constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
    constexpr float kInf = std::numeric_limits<float>::infinity();

    SectionProps with_columns(uint32_t count, float space, std::vector<ColumnWidth> widths = {}, bool rtl = false)
    {
        SectionProps s;
        s.columns = { count, space, false, std::move(widths) };
        s.rtl = rtl;
        return s;
    }

    TEST(SectionGeometry, ColumnBoxes)
    {
        struct Case {
            char const* what;
            SectionProps section;
            std::vector<ColumnBox> want;
        };
        SectionProps wide_margins;
        wide_margins.margin_left = 400;
        wide_margins.margin_right = 400;
        SectionProps nan_page;
        nan_page.page_w = kNaN;
        Case const cases[] = {
            { "default", SectionProps {}, { { 0, 468 } } },
            { "three equal", with_columns(3, 36), { { 0, 132 }, { 168, 132 }, { 336, 132 } } },
            { "three right to left", with_columns(3, 36, {}, true), { { 336, 132 }, { 168, 132 }, { 0, 132 } } },
            { "count 0 is one", with_columns(0, 36), { { 0, 468 } } },
            { "listed", with_columns(2, 36, { { 200, 20 }, { 100, 0 } }), { { 0, 200 }, { 220, 100 } } },
            { "listed below the floor", with_columns(2, 36, { { 10, 5 }, { 50, 0 } }), { { 0, 18 }, { 15, 50 } } },
            { "listed with negative space", with_columns(2, 36, { { 100, -30 }, { 100, 0 } }),
                { { 0, 100 }, { 70, 100 } } },
            { "list of the wrong length", with_columns(3, 36, { { 200, 20 }, { 100, 0 } }),
                { { 0, 132 }, { 168, 132 }, { 336, 132 } } },
            { "negative space", with_columns(2, -10), { { 0, 234 }, { 234, 234 } } },
            { "space not a number", with_columns(2, kNaN), { { 0, 234 }, { 234, 234 } } },
            { "listed right to left", with_columns(2, 36, { { 200, 20 }, { 100, 0 } }, true),
                { { 268, 200 }, { 148, 100 } } },
            { "margins wider than the page", wide_margins, { { 0, 18 } } },
            { "page width not a number", nan_page, { { 0, 18 } } },
        };
        for (auto const& c : cases)
            EXPECT_EQ(c.section.column_boxes(), c.want) << c.what;

        auto many = with_columns(100, 36).column_boxes();
        ASSERT_EQ(many.size(), 45u);
        EXPECT_EQ(many[0], (ColumnBox { 0, 18 }));
        EXPECT_EQ(many[44], (ColumnBox { 44 * 54, 18 })); // far beyond the text width
    }

    SectionProps with_grid(DocGridType kind, float line_pitch, int32_t char_space = 0)
    {
        SectionProps s;
        s.doc_grid = DocGrid { kind, line_pitch, char_space };
        return s;
    }

    TEST(SectionGeometry, GridCounts)
    {
        SectionProps const plain;
        EXPECT_EQ(plain.grid_chars_per_line(10.5f), 44u);
        EXPECT_EQ(plain.grid_chars_per_line(12), 39u);
        EXPECT_EQ(plain.grid_chars_per_line(kNaN), 44u);
        EXPECT_EQ(plain.grid_lines_per_page(), 36u);
        EXPECT_FALSE(plain.grid_line_pitch());
        EXPECT_FALSE(plain.grid_char_pitch(12));

        struct Case {
            char const* what;
            SectionProps section;
            uint32_t lines;
        };
        Case const cases[] = {
            { "15.6", with_grid(DocGridType::Lines, 15.6f), 41 },
            { "0 is 1", with_grid(DocGridType::Lines, 0), 648 },
            { "not a number is 18", with_grid(DocGridType::Lines, kNaN), 36 },
            { "infinite is 18", with_grid(DocGridType::Lines, kInf), 36 },
            { "default kind counts too", with_grid(DocGridType::Default, 24), 27 },
            // 648 / 21.6 is 30 up to float error; the tolerance keeps the 30th line.
            { "tolerance", with_grid(DocGridType::Lines, 21.6f), 30 },
            { "huge pitch", with_grid(DocGridType::Lines, 1e30f), 1 },
        };
        for (auto const& c : cases)
            EXPECT_EQ(c.section.grid_lines_per_page(), c.lines) << c.what;

        auto const defaults = with_grid(DocGridType::Default, 24, 4096);
        EXPECT_FALSE(defaults.grid_line_pitch());
        EXPECT_FALSE(defaults.grid_char_pitch(12));
        EXPECT_EQ(defaults.grid_chars_per_line(12), 36u); // 468 / 13

        auto const lines = with_grid(DocGridType::Lines, 15.6f);
        EXPECT_EQ(lines.grid_line_pitch(), 15.6f);
        EXPECT_FALSE(lines.grid_char_pitch(12));

        auto const chars = with_grid(DocGridType::SnapToChars, 2000, 43008);
        EXPECT_EQ(chars.grid_line_pitch(), 1584.0f);
        EXPECT_EQ(chars.grid_char_pitch(10.5f), 21.0f);
        EXPECT_EQ(chars.grid_chars_per_line(10.5f), 22u);
        EXPECT_EQ(with_grid(DocGridType::Lines, 18, -6488064).grid_chars_per_line(12), 468u);
    }

    TEST(SectionGeometry, GridPitches)
    {
        EXPECT_EQ(doc_grid::line_pitch(DocGrid { DocGridType::Lines, 0.2f, 0 }), 1.0f);
        EXPECT_EQ(doc_grid::line_pitch(DocGrid { DocGridType::Lines, 5000, 0 }), 1584.0f);
        EXPECT_EQ(doc_grid::line_pitch(DocGrid { DocGridType::Lines, -kInf, 0 }), 18.0f);
        EXPECT_EQ(doc_grid::char_pitch(DocGrid { DocGridType::Lines, 18, 0 }, kInf), 10.5f);
        EXPECT_EQ(doc_grid::char_pitch(DocGrid { DocGridType::Lines, 18, 6488064 }, 12), 1584.0f);
        EXPECT_EQ(doc_grid::char_pitch(DocGrid { DocGridType::Lines, 18, -6488064 }, 12), 1.0f);
        EXPECT_EQ(doc_grid::char_pitch(DocGrid { DocGridType::Lines, 18, INT32_MAX }, 12), 1584.0f);
        EXPECT_EQ(doc_grid::char_pitch(DocGrid { DocGridType::Lines, 18, INT32_MIN }, 12), 1.0f);

        struct Case {
            float pitch;
            float size;
            int32_t want;
        };
        for (auto [pitch, size, want] : std::initializer_list<Case> {
                 { 21, 10.5f, 43008 },
                 { 2000, 10.5f, 6445056 },
                 { kNaN, 10.5f, 0 },
                 { kInf, 12, 0 },
                 { 10.5f + 1.0f / 8192, 10.5f, 1 }, // a half rounds away from zero
                 { 10.5f - 1.0f / 8192, 10.5f, -1 },
                 { 1, 1584, -6483968 },
                 { 1584, kNaN, 6445056 },
                 { kNaN, kNaN, 0 },
                 { 1584, -kInf, 6445056 },
             })
            EXPECT_EQ(doc_grid::char_space_for(pitch, size), want) << pitch << " " << size;

        // The space found gives back the pitch asked for.
        for (float pitch : { 1.0f, 7.25f, 21.0f, 100.3f, 1584.0f }) {
            DocGrid grid { DocGridType::LinesAndChars, 18, doc_grid::char_space_for(pitch, 12) };
            EXPECT_NEAR(doc_grid::char_pitch(grid, 12), pitch, 1.0 / 8192) << pitch;
        }
    }

    TEST(SectionGeometry, AbsorbFillsOnlyMissingReferences)
    {
        SectionProps mine;
        mine.headers.first = 1;
        mine.footers.even = 7;
        mine.gutter = 3;
        SectionProps other;
        other.headers = { 2, 3, std::nullopt };
        other.footers = { 5, std::nullopt, 8 };
        other.gutter = 9;
        mine.absorb(other);
        EXPECT_EQ(mine.headers, (HeaderSet { 2, 1, std::nullopt }));
        EXPECT_EQ(mine.footers, (HeaderSet { 5, std::nullopt, 7 }));
        EXPECT_EQ(mine.gutter, 3);

        // A later section does not replace what an earlier one filled in.
        SectionProps later;
        later.headers = { 10, 11, 12 };
        absorb(mine, later);
        EXPECT_EQ(mine.headers, (HeaderSet { 2, 1, 12 }));
        EXPECT_EQ(header_ref(mine, HeaderFooter::Header, HeaderSlot::Even), 12u);
    }

}
}
