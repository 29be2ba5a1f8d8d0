#include "engine/doc/resolve/resolve.h"
#include "engine/doc/resolve/table_parts.h"

#include <gtest/gtest.h>
#include <set>
#include <unordered_map>

namespace vellomar::doc {
namespace {

    using enum TablePart;

    TableLook const all { true, true, true, true, true, true };

    std::set<TablePart> parts_of(PartSet s)
    {
        std::set<TablePart> out;
        for (TablePart p : PartSet::application_order())
            if (s.contains(p))
                out.insert(p);
        return out;
    }

    TEST(PartSet, BitsFollowTheApplicationOrder)
    {
        EXPECT_EQ(part_bit(WholeTable), 0u);
        EXPECT_EQ(part_bit(FirstRow), 7u);
        EXPECT_EQ(part_bit(LastRow), 8u);
        EXPECT_EQ(part_bit(FirstCol), 5u);
        EXPECT_EQ(part_bit(Band1Vert), 1u);
        EXPECT_EQ(part_bit(Band2Horz), 4u);
        EXPECT_EQ(part_bit(SwCell), 12u);
        EXPECT_EQ(part_bit(TablePart(200)), 0u);
        std::array<TablePart, 13> const order { WholeTable, Band1Vert, Band2Vert, Band1Horz, Band2Horz, FirstCol,
            LastCol, FirstRow, LastRow, NeCell, NwCell, SeCell, SwCell };
        EXPECT_EQ(PartSet::application_order(), order);
        EXPECT_TRUE((PartSet { 1u << 7 }).contains(FirstRow));
        EXPECT_FALSE((PartSet { 1u << 7 }).contains(WholeTable));
    }

    TEST(PartSet, OfCell)
    {
        struct Case {
            char const* what;
            TableLook look;
            uint32_t row_band;
            uint32_t col_band;
            size_t row, rows, col, span, cols;
            std::set<TablePart> want;
        };
        TableLook const none { false, false, false, false, false, false };
        TableLook rows_only = none;
        rows_only.banded_rows = true;
        TableLook header_rows = rows_only;
        header_rows.header_row = true;
        TableLook last_col = none;
        last_col.last_column = true;
        Case const cases[] = {
            { "1x1, all flags", all, 1, 1, 0, 1, 0, 1, 1, { WholeTable, FirstRow, FirstCol, NwCell } },
            { "3x3 top right", all, 1, 1, 0, 3, 2, 1, 3, { WholeTable, FirstRow, LastCol, NeCell, Band2Vert } },
            { "3x3 middle", all, 1, 1, 1, 3, 1, 1, 3, { WholeTable, Band1Horz, Band1Vert } },
            { "3x3 bottom left", all, 1, 1, 2, 3, 0, 1, 3, { WholeTable, LastRow, FirstCol, SwCell, Band2Horz } },
            { "3x3 bottom right", all, 1, 1, 2, 3, 2, 1, 3,
                { WholeTable, LastRow, LastCol, SeCell, Band2Horz, Band2Vert } },
            { "no header: row 0 in band 1", rows_only, 1, 0, 0, 4, 0, 1, 1, { WholeTable, Band1Horz } },
            { "no header: row 1 in band 2", rows_only, 1, 0, 1, 4, 0, 1, 1, { WholeTable, Band2Horz } },
            { "header: row 1 in band 1", header_rows, 1, 0, 1, 4, 0, 1, 1, { WholeTable, Band1Horz } },
            { "band size 0: no bands", rows_only, 0, 0, 1, 4, 0, 1, 1, { WholeTable } },
            { "band size 2, row 2", rows_only, 2, 0, 2, 6, 0, 1, 1, { WholeTable, Band2Horz } },
            { "band size 2, row 1", rows_only, 2, 0, 1, 6, 0, 1, 1, { WholeTable, Band1Horz } },
            { "band size 5000 acts as 1000", rows_only, 5000, 0, 1500, 2000, 0, 1, 1, { WholeTable, Band2Horz } },
            { "span reaching the last column", last_col, 0, 0, 0, 2, 1, 2, 3, { WholeTable, LastCol } },
            { "one grid column has no last column", last_col, 0, 0, 0, 2, 0, 1, 1, { WholeTable } },
            { "huge span saturates", last_col, 0, 0, 0, 2, 1, SIZE_MAX, 3, { WholeTable, LastCol } },
            { "no look", none, 1, 1, 0, 3, 0, 1, 3, { WholeTable } },
        };
        for (Case const& c : cases) {
            SCOPED_TRACE(c.what);
            PartSet const s = PartSet::of_cell(c.look, c.row_band, c.col_band, c.row, c.rows, c.col, c.span, c.cols);
            EXPECT_EQ(parts_of(s), c.want);
            EXPECT_EQ(s.bits >> 13, 0u);
        }
    }

    PartFormat format(std::optional<Rgb> fill, std::optional<VAlign> v_align)
    {
        PartFormat f;
        f.fill = fill;
        f.vAlign = v_align;
        return f;
    }

    Style table(std::string id, std::optional<std::string> based_on)
    {
        Style s;
        s.id = id;
        s.name = id;
        s.kind = StyleKind::Table;
        s.basedOn = std::move(based_on);
        return s;
    }

    TEST(TableStyle, MergedAlongTheChain)
    {
        StyleSheet const& g = StyleSheet::builtin_ref();
        EXPECT_FALSE(table_style(g, "Normal"));
        EXPECT_FALSE(table_style(g, "Nope"));
        auto blue = table_style(g, "GridTable4AccentBlue");
        ASSERT_TRUE(blue);
        EXPECT_EQ(blue->parts.bandSize, 1u);
        EXPECT_EQ(blue->para.spaceAfter, 0.0f);
        EXPECT_EQ(blue->part(FirstRow).fill, (Rgb { 0x15, 0x60, 0x82 }));
        EXPECT_EQ(blue->part(FirstRow).chr.bold, true);

        StyleSheet sheet = StyleSheet::empty();
        Style base = table("Base", std::nullopt);
        base.chr.italic = true;
        base.para.align = Align::Right;
        base.set_table_part(Band1Horz, format(Rgb { 1, 1, 1 }, std::nullopt));
        Style para;
        para.id = "Para";
        para.basedOn = "Base";
        para.chr.bold = true;
        Style top = table("Top", "Para");
        top.set_table_part(FirstRow, format(std::nullopt, VAlign::Center));
        sheet.styles = { base, para, top };
        auto merged = table_style(sheet, "Top");
        ASSERT_TRUE(merged);
        EXPECT_FALSE(merged->chr.bold); // the paragraph style in the chain adds nothing
        EXPECT_EQ(merged->chr.italic, true);
        EXPECT_EQ(merged->parts.bandFill, (Rgb { 1, 1, 1 }));
        EXPECT_EQ(merged->part(FirstRow).vAlign, VAlign::Center);
        PartFormat const whole = merged->part(WholeTable);
        EXPECT_EQ(whole.chr.italic, true);
        EXPECT_EQ(whole.align, Align::Right);
        EXPECT_FALSE(table_style(sheet, "Para"));
    }

    TEST(TableStyle, SetTablePart)
    {
        Style s = table("T", std::nullopt);
        s.set_table_part(FirstRow, PartFormat {});
        EXPECT_FALSE(s.table);
        PartFormat whole;
        whole.chr.bold = true;
        whole.align = Align::Center;
        s.set_table_part(WholeTable, whole);
        EXPECT_EQ(s.chr.bold, true);
        EXPECT_EQ(s.para.align, Align::Center);
        EXPECT_FALSE(s.table); // nothing left for the parts
        PartFormat const read = s.table_part(WholeTable);
        EXPECT_EQ(read.chr.bold, true);
        EXPECT_EQ(read.align, Align::Center);
        s.set_table_part(LastRow, format(Rgb { 3, 3, 3 }, VAlign::Bottom));
        ASSERT_TRUE(s.table);
        EXPECT_EQ(s.table_part(LastRow).vAlign, VAlign::Bottom);
        s.set_table_part(LastRow, PartFormat {});
        EXPECT_FALSE(s.table);
        EXPECT_EQ(table("U", std::nullopt).table_part(NeCell), PartFormat {});
    }

    TEST(TableStyle, PartBorders)
    {
        Border const single { BorderStyle::Single, 0.5f, std::nullopt, 0 };
        Border const dbl { BorderStyle::Double, 0.5f, std::nullopt, 0 };
        Border const thick { BorderStyle::Thick, 1, std::nullopt, 0 };
        Borders header;
        header.inside_v = single;
        header.left = dbl;
        std::vector<std::pair<TablePart, Borders>> list { { FirstRow, header } };
        Borders b = part_borders(list, 0, 3, false, false);
        EXPECT_EQ(b.left, single);
        EXPECT_EQ(b.right, single);
        b = part_borders(list, 0, 3, true, false);
        EXPECT_EQ(b.left, dbl);
        EXPECT_EQ(b.right, single);
        b = part_borders(list, 0, 3, false, true);
        EXPECT_FALSE(b.right); // the region sets no right line of its own

        Borders column;
        column.between = single;
        column.top = thick;
        column.left = dbl;
        list = { { FirstCol, column } };
        b = part_borders(list, 0, 3, true, false);
        EXPECT_EQ(b.top, thick);
        EXPECT_EQ(b.bottom, single);
        EXPECT_EQ(b.left, dbl);
        b = part_borders(list, 2, 3, true, false);
        EXPECT_EQ(b.top, single);
        EXPECT_FALSE(b.bottom);

        // Later regions win where they set a side; between and inside_v never come out.
        Borders corner;
        corner.top = dbl;
        corner.between = thick;
        list = { { FirstCol, column }, { NwCell, corner } };
        b = part_borders(list, 0, 3, true, false);
        EXPECT_EQ(b.top, dbl);
        EXPECT_EQ(b.left, dbl);
        EXPECT_FALSE(b.between);
        EXPECT_FALSE(b.inside_v);
    }

    TEST(TableStyle, CellFormatAppliesRegionsInOrder)
    {
        StyleSheet const& g = StyleSheet::builtin_ref();
        auto list = table_style(g, "ListTable3AccentGreen").value();
        PartSet const header = PartSet::of_cell(all, 1, 1, 0, 3, 0, 1, 3);
        CellFormat const f = cell_format(list, header);
        EXPECT_EQ(f.fill, (Rgb { 0x19, 0x6B, 0x24 }));
        EXPECT_EQ(f.chr.bold, true);
        EXPECT_EQ(f.chr.color, TextColor::of(Rgb { 0xFF, 0xFF, 0xFF }));
        EXPECT_EQ(f.para.spaceAfter, 0.0f);
        PartSet const total = PartSet::of_cell(all, 1, 1, 2, 3, 1, 1, 3);
        CellFormat const t = cell_format(list, total);
        ASSERT_EQ(t.borders.size(), 1u);
        EXPECT_EQ(t.borders[0].first, LastRow);
        EXPECT_TRUE(part_borders(t.borders, 2, 3, false, false).top);
        EXPECT_FALSE(t.fill);
    }

    TEST(TableStyle, LaterRegionsWin)
    {
        auto colored = [](uint8_t shade) {
            PartFormat f;
            f.chr.color = TextColor::of(Rgb { shade, shade, shade });
            f.fill = Rgb { shade, 0, 0 };
            return f;
        };
        Style s = table("T", std::nullopt);
        s.set_table_part(Band1Horz, colored(1));
        s.set_table_part(Band1Vert, colored(2));
        s.set_table_part(FirstCol, colored(3));
        s.set_table_part(FirstRow, colored(4));
        s.set_table_part(NwCell, colored(5));
        s.table->bandSize = 1;
        s.table->colBandSize = 1;
        StyleSheet sheet = StyleSheet::empty();
        sheet.styles = { s };
        TableStyleProps const style = table_style(sheet, "T").value();
        struct Case {
            size_t row, col;
            uint8_t want;
        };
        // Corner over row, row over column, column over bands, row bands over column bands.
        for (Case c : { Case { 0, 0, 5 }, Case { 0, 1, 4 }, Case { 1, 0, 3 }, Case { 1, 1, 1 } }) {
            CellFormat const f = cell_format(style, PartSet::of_cell(all, 1, 1, c.row, 3, c.col, 1, 3));
            EXPECT_EQ(f.chr.color, TextColor::of(Rgb { c.want, c.want, c.want })) << c.row << "," << c.col;
            EXPECT_EQ(f.fill, (Rgb { c.want, 0, 0 }));
        }
    }

    TEST(TableStyle, Patches)
    {
        StyleSheet sheet = StyleSheet::builtin();
        CharProps table_chr;
        table_chr.bold = true;
        table_chr.color = TextColor::of(Rgb { 1, 2, 3 });
        // Strong sets bold itself: only the colour remains.
        CharProps patch = table_char_patch(sheet, std::nullopt, "Strong", table_chr);
        EXPECT_FALSE(patch.bold);
        EXPECT_EQ(patch.color, TextColor::of(Rgb { 1, 2, 3 }));
        patch = table_char_patch(sheet, "Normal", std::nullopt, table_chr);
        EXPECT_EQ(patch.bold, true);
        // Heading 1 sets its own colour over the table's.
        patch = table_char_patch(sheet, "Heading1", std::nullopt, table_chr);
        EXPECT_FALSE(patch.color);
        table_chr.size = 12.0f; // the document default already
        EXPECT_FALSE(table_char_patch(sheet, std::nullopt, std::nullopt, table_chr).size);

        ParaProps table_para;
        table_para.spaceAfter = 0.0f;
        table_para.lineSpacing = LineSpacing::multiple(1);
        table_para.style = "Ignored";
        ParaProps p = table_para_patch(sheet, std::nullopt, table_para);
        EXPECT_EQ(p.spaceAfter, 0.0f);
        EXPECT_EQ(p.lineSpacing, LineSpacing::multiple(1));
        EXPECT_FALSE(p.style);
        p = table_para_patch(sheet, "Heading1", table_para);
        EXPECT_FALSE(p.spaceAfter); // the heading's own 4 points stay
        EXPECT_EQ(p.lineSpacing, LineSpacing::multiple(1));
    }

    TEST(TableStyle, PatchKeysHashAndCompare)
    {
        TablePatchKey const a { "GridTable4AccentBlue", PartSet { 0x81 }, "Normal", std::nullopt };
        TablePatchKey b = a;
        EXPECT_EQ(a, b);
        EXPECT_EQ(TablePatchKeyHash {}(a), TablePatchKeyHash {}(b));
        b.runStyle = "Strong";
        EXPECT_NE(a, b);
        std::unordered_map<TablePatchKey, int, TablePatchKeyHash> memo { { a, 1 }, { b, 2 } };
        EXPECT_EQ(memo.at(a), 1);
        EXPECT_EQ(memo.at(b), 2);
    }

}
}
