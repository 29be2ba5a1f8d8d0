#include "engine/doc/styles/table_style_json.h"
#include "json_test_util.h"

#include <gtest/gtest.h>

namespace vellomar::doc {
namespace {

    using namespace doc::testing;

    Border line(float width) { return Border { BorderStyle::Single, width, std::nullopt, 0 }; }

    PartFormat rich_format()
    {
        PartFormat f;
        f.chr.bold = true;
        f.fill = Rgb { 1, 2, 3 };
        f.borders = Borders {};
        f.borders->bottom = line(1);
        f.borders->top = line(2);
        f.align = Align::Center;
        f.vAlign = VAlign::Bottom;
        return f;
    }

    constexpr TablePart kAllParts[] = { TablePart::WholeTable, TablePart::FirstRow, TablePart::LastRow,
        TablePart::FirstCol, TablePart::LastCol, TablePart::Band1Vert, TablePart::Band2Vert, TablePart::Band1Horz,
        TablePart::Band2Horz, TablePart::NeCell, TablePart::NwCell, TablePart::SeCell, TablePart::SwCell };

    TEST(TableStyleParts, FromOoxmlTakesExactNames)
    {
        EXPECT_EQ(table_part::from_ooxml("firstRow"), TablePart::FirstRow);
        EXPECT_EQ(table_part::from_ooxml("swCell"), TablePart::SwCell);
        for (auto name : { "FirstRow", "headerRow", "" })
            EXPECT_EQ(table_part::from_ooxml(name), std::nullopt) << name;
    }

    TEST(TableStyleParts, StoredFormatsReadBack)
    {
        for (TablePart p : kAllParts)
            EXPECT_TRUE(TableStyleParts {}.part(p).is_empty());
        for (TablePart p : kAllParts) {
            if (p == TablePart::WholeTable || p == TablePart::LastRow)
                continue;
            TableStyleParts parts;
            parts.set_part(p, rich_format());
            EXPECT_EQ(parts.part(p), rich_format()) << spelling(p);
        }
        // The whole table's character formatting and alignment belong to the style.
        TableStyleParts whole;
        whole.set_part(TablePart::WholeTable, rich_format());
        PartFormat expected = rich_format();
        expected.chr = {};
        expected.align.reset();
        EXPECT_EQ(whole.part(TablePart::WholeTable), expected);
        EXPECT_EQ(whole.regions.at(TablePart::WholeTable), (PartFormat { {}, {}, {}, {}, VAlign::Bottom }));
        // The total row's top line lives apart and comes back.
        TableStyleParts total;
        total.set_part(TablePart::LastRow, rich_format());
        EXPECT_EQ(total.totalBorderTop, line(2));
        EXPECT_FALSE(total.totalBorders->top);
        EXPECT_EQ(total.part(TablePart::LastRow), rich_format());
    }

    TEST(TableStyleParts, LastRowBorders)
    {
        TableStyleParts parts;
        PartFormat empty_box;
        empty_box.borders = Borders {};
        parts.set_part(TablePart::LastRow, empty_box);
        EXPECT_FALSE(parts.totalBorderTop);
        EXPECT_FALSE(parts.totalBorders);
        EXPECT_FALSE(parts.part(TablePart::LastRow).borders);

        PartFormat top_only;
        top_only.borders = Borders {};
        top_only.borders->top = line(3);
        parts.set_part(TablePart::LastRow, top_only);
        EXPECT_EQ(parts.totalBorderTop, line(3));
        EXPECT_FALSE(parts.totalBorders);
        EXPECT_EQ(parts.part(TablePart::LastRow).borders, top_only.borders);

        // A box read with a top line of its own keeps it over the separate top line.
        TableStyleParts read;
        read.totalBorders = Borders {};
        read.totalBorders->top = line(4);
        read.totalBorderTop = line(5);
        EXPECT_EQ(read.part(TablePart::LastRow).borders->top, line(4));
    }

    TEST(TableStyleParts, SetPartReplacesTheWholeRegion)
    {
        TableStyleParts parts;
        parts.set_part(TablePart::FirstRow, rich_format());
        PartFormat valign_only;
        valign_only.vAlign = VAlign::Center;
        parts.set_part(TablePart::FirstRow, valign_only);
        EXPECT_EQ(parts.headerChr, CharProps {});
        EXPECT_FALSE(parts.headerFill);
        EXPECT_FALSE(parts.headerBorders);
        EXPECT_EQ(parts.regions.at(TablePart::FirstRow), valign_only);
        parts.set_part(TablePart::FirstRow, PartFormat {});
        EXPECT_TRUE(parts.regions.empty());
        parts.set_part(TablePart::NeCell, PartFormat {}); // nothing there: no change
        EXPECT_EQ(parts, TableStyleParts {});

        // What a simple-field region's map entry holds besides alignments is not used.
        TableStyleParts read;
        read.headerFill = Rgb { 9, 9, 9 };
        read.regions[TablePart::FirstRow].fill = Rgb { 1, 1, 1 };
        EXPECT_EQ(read.part(TablePart::FirstRow).fill, (Rgb { 9, 9, 9 }));
    }

    TEST(TableStyleParts, OverlayMergesBordersSideBySide)
    {
        TableStyleParts below;
        below.borders = Borders {};
        below.borders->top = line(1);
        below.bandSize = 2;
        below.headerChr.bold = true;
        TableStyleParts above;
        above.borders = Borders {};
        above.borders->left = line(2);
        above.headerChr.italic = true;
        above.regions[TablePart::NeCell] = rich_format();
        below.overlay(above);
        EXPECT_EQ(below.borders->top, line(1));
        EXPECT_EQ(below.borders->left, line(2));
        EXPECT_EQ(below.bandSize, 2u);
        EXPECT_EQ(below.headerChr.bold, true);
        EXPECT_EQ(below.headerChr.italic, true);
        EXPECT_EQ(below.regions.at(TablePart::NeCell), rich_format());

        PartFormat f;
        f.fill = Rgb { 1, 1, 1 };
        PartFormat top;
        top.borders = Borders {};
        top.align = Align::Right;
        f.overlay(top);
        EXPECT_EQ(f.fill, (Rgb { 1, 1, 1 }));
        EXPECT_EQ(f.borders, Borders {});
        EXPECT_EQ(f.align, Align::Right);
    }

    TableStyleParts rich_parts()
    {
        TableStyleParts parts;
        parts.cellMargins = std::array<float, 4> { 0, 5.4f, 0, 5.4f };
        parts.bandSize = 1;
        parts.set_part(TablePart::FirstRow, rich_format());
        PartFormat corner;
        corner.fill = Rgb { 255, 0, 0 };
        parts.set_part(TablePart::SwCell, corner);
        return parts;
    }

    TEST(TableStylePartsJson, WritesEveryKeyAndRegionsInPartOrder)
    {
        EXPECT_EQ(json::to_compact(TableStyleParts {}),
            R"({"borders":null,"fill":null,"cellMargins":null,"headerFill":null,"headerChr":{},)"
            R"("headerBorders":null,"bandFill":null,"bandChr":{},"bandBorders":null,"bandSize":null,)"
            R"("colBandSize":null,"firstColChr":{},"totalChr":{},"totalBorderTop":null,"firstColFill":null,)"
            R"("firstColBorders":null,"lastColFill":null,"lastColChr":{},"lastColBorders":null,"totalFill":null,)"
            R"("totalBorders":null,"colBandFill":null,"colBandChr":{},"colBandBorders":null})");
        EXPECT_EQ(
            json::to_compact(PartFormat {}), R"({"chr":{},"fill":null,"borders":null,"align":null,"vAlign":null})");
        TableStyleParts two;
        two.regions[TablePart::FirstRow].vAlign = VAlign::Top;
        two.regions[TablePart::WholeTable].vAlign = VAlign::Center;
        std::string const text = json::to_compact(two);
        EXPECT_LT(text.find("\"wholeTable\""), text.find("\"firstRow\""));
        for (auto const& parts : { TableStyleParts {}, rich_parts() }) {
            for (auto const& write : { json::to_compact<TableStyleParts>, json::to_pretty<TableStyleParts> }) {
                auto back = json::from_text<TableStyleParts>(write(parts));
                ASSERT_TRUE(back);
                EXPECT_EQ(*back, parts);
                EXPECT_EQ(write(*back), write(parts));
            }
            EXPECT_EQ(json::count(parts), json::to_compact(parts).size());
        }
    }

    TEST(TableStylePartsJson, RichPrettyForm)
    {
        TableStyleParts parts = rich_parts();
        parts.cellMargins = std::array<float, 4> { 0, 5.4f, 0, 5.4f };
        std::string const pretty = json::to_pretty(parts);
        std::string_view const head = R"({
  "borders": null,
  "fill": null,
  "cellMargins": [
    0.0,
    5.4,
    0.0,
    5.4
  ],
  "headerFill": [
    1,
    2,
    3
  ],
  "headerChr": {
    "bold": true
  },
  "headerBorders": {
    "top": {
      "style": "single",
      "width": 2.0,
      "color": null,
      "space": 0.0
    },
    "left": null,
    "bottom": {
      "style": "single",
      "width": 1.0,
      "color": null,
      "space": 0.0
    },
    "right": null,
    "between": null,
    "inside_v": null
  },
  "bandFill": null,
  "bandChr": {},
  "bandBorders": null,
  "bandSize": 1,
  "colBandSize": null,)";
        EXPECT_EQ(pretty.substr(0, head.size()), head);
        std::string_view const tail = R"(  "colBandBorders": null,
  "regions": {
    "firstRow": {
      "chr": {},
      "fill": null,
      "borders": null,
      "align": "center",
      "vAlign": "bottom"
    },
    "swCell": {
      "chr": {},
      "fill": [
        255,
        0,
        0
      ],
      "borders": null,
      "align": null,
      "vAlign": null
    }
  }
})";
        ASSERT_GT(pretty.size(), tail.size());
        EXPECT_EQ(pretty.substr(pretty.size() - tail.size()), tail);
    }

    TEST(TableStylePartsJson, Reading)
    {
        TableStyleParts band;
        band.bandSize = 2;
        for (Input input : kAllInputs) {
            SCOPED_TRACE(input_name(input));
            EXPECT_EQ(read_as<TableStyleParts>(input, "{}"), TableStyleParts {});
            EXPECT_EQ(read_as<TableStyleParts>(input, "[]"), TableStyleParts {});
            EXPECT_EQ(read_as<TableStyleParts>(input, R"({"bandSize":2,"other":[1]})"), band);
            EXPECT_EQ(read_as<PartFormat>(input, R"(["chr" , null])").error().text,
                "invalid type: string \"chr\", expected struct CharProps");
            EXPECT_EQ(read_as<PartFormat>(input, R"([{},null,null,"left"])")->align, Align::Left);
            EXPECT_EQ(error_of<TableStyleParts>(input, R"({"regions":{"headerRow":{}}})"),
                "unknown variant `headerRow`, expected one of `wholeTable`, `firstRow`, `lastRow`, `firstCol`, "
                "`lastCol`, `band1Vert`, `band2Vert`, `band1Horz`, `band2Horz`, `neCell`, `nwCell`, `seCell`, "
                "`swCell`");
            EXPECT_EQ(error_of<TableStyleParts>(input, R"({"headerChr":null})"),
                "invalid type: null, expected struct CharProps");
            EXPECT_EQ(error_of<TableStyleParts>(input, R"({"regions":null})"), "invalid type: null, expected a map");
            EXPECT_EQ(error_of<TableStyleParts>(input, R"({"cellMargins":[1,2,3]})"),
                "invalid length 3, expected an array of length 4");
            EXPECT_EQ(error_of<TableStyleParts>(input, R"({"cellMargins":[1,2,null,3]})"),
                "invalid type: null, expected f32");
            EXPECT_EQ(
                error_of<TableStyleParts>(input, "5"), "invalid type: integer `5`, expected struct TableStyleParts");
            EXPECT_EQ(error_of<PartFormat>(input, "\"x\""), "invalid type: string \"x\", expected struct PartFormat");
            EXPECT_EQ(error_of<PartFormat>(input, R"({"vAlign":"middle"})"),
                "unknown variant `middle`, expected one of `top`, `center`, `bottom`");
            EXPECT_NE(error_of<PartFormat>(input, "[{},null,null,null,null,null]"), "");
        }
        EXPECT_EQ(error_of<TableStyleParts>(Input::Text, R"({"fill":null,"fill":null})"), "duplicate field `fill`");
        EXPECT_EQ(error_of<PartFormat>(Input::Text, "[{},null,null,null,null,null]"), "trailing characters");
        auto later = json::from_text<TableStyleParts>(R"({"regions":{"neCell":{"align":"left"},"neCell":{}}})");
        ASSERT_TRUE(later);
        EXPECT_EQ(later->regions.at(TablePart::NeCell), PartFormat {});
    }

    TEST(TableStylePartsJson, NonFiniteMarginsStillReadBack)
    {
        TableStyleParts parts;
        parts.cellMargins = std::array<float, 4> { NAN, INFINITY, 1, 2 };
        auto back = json::from_text<TableStyleParts>(json::to_compact(parts));
        ASSERT_TRUE(back);
        EXPECT_EQ(back->cellMargins, (std::array<float, 4> { 0, FLT_MAX, 1, 2 }));
    }

}
}
