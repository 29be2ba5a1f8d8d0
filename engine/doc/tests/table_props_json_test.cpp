// The JSON forms of the table, row and cell records and their property records.

#include "document_test_util.h"
#include "json_test_util.h"

#include "engine/doc/root/block_json.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace vellomar::doc {
namespace {

    using testing::error_of;
    using ::testing::HasSubstr;
    using testing::Input;
    using testing::kAllInputs;
    using testing::read_as;

    float const kNan = std::numeric_limits<float>::quiet_NaN();
    float const kInf = std::numeric_limits<float>::infinity();

    TEST(TablePropsJson, DefaultFormsByteForByte)
    {
        EXPECT_EQ(json::to_compact(TableProps {}),
            R"({"style":null,"width":null,"widthPct":null,"align":null,"indent":null,"borders":null,)"
            R"("cellMargins":null,"fixed":false,"look":{"headerRow":true,"totalRow":false,"bandedRows":true,)"
            R"("firstColumn":true,"lastColumn":false,"bandedColumns":false},"shading":null,"caption":null})");
        EXPECT_EQ(
            json::to_compact(RowProps {}), R"({"height":null,"heightRule":"auto","header":false,"cantSplit":false})");
        EXPECT_EQ(json::to_compact(CellProps {}),
            R"({"width":null,"span":0,"vmerge":"none","shading":null,"borders":null,"margins":null,)"
            R"("textDirection":"horizontal","noWrap":false})");
        EXPECT_EQ(json::to_compact(TableFloat {}),
            R"({"hRel":"column","vRel":"column","x":0.0,"y":0.0,"hAlign":null,"vAlign":null,)"
            R"("dist":[0.0,0.0,0.0,0.0],"overlap":false})");
        EXPECT_EQ(json::to_compact(CellPicture { "media/a.png" }),
            R"({"media":"media/a.png","size":[0.0,0.0],"repeat":"none","align":[0.0,0.0]})");
        // The count is the compact text's length, and the tree holds the same values.
        EXPECT_EQ(json::count(TableProps {}), json::to_compact(TableProps {}).size());
        EXPECT_EQ(json::tree_to_compact(json::to_tree(RowProps {})),
            R"({"cantSplit":false,"header":false,"height":null,"heightRule":"auto"})");

        for (Input input : kAllInputs) {
            EXPECT_EQ(read_as<TableProps>(input, "{}").value(), TableProps {});
            EXPECT_EQ(read_as<RowProps>(input, "{}").value(), RowProps {});
            EXPECT_EQ(read_as<CellProps>(input, "{}").value(), CellProps {});
        }
    }

    TEST(TablePropsJson, KeysWrittenOnlyWhenSet)
    {
        TableProps t;
        t.description = "d";
        t.float_ = TableFloat {};
        t.bidi_visual = true;
        t.space_before = 1;
        t.space_after = 2;
        t.fmt_change = PropChange<TableProps> { 3, TableProps {} };
        std::string const text = json::to_compact(t);
        for (auto key : { "\"description\":\"d\"", "\"float\":{", "\"bidiVisual\":true", "\"spaceBefore\":1.0",
                 "\"spaceAfter\":2.0", "\"fmtChange\":{\"rev\":3,\"old\":{\"style\":null" })
            EXPECT_THAT(text, HasSubstr(key));
        EXPECT_EQ(json::from_text<TableProps>(text).value(), t);

        RowProps r;
        r.grid_before = 2;
        EXPECT_EQ(json::to_compact(r),
            R"({"height":null,"heightRule":"auto","header":false,"cantSplit":false,"gridBefore":2})");
        r.exceptions = TableProps {};
        r.exceptions->width = 10;
        r.w_after = 4;
        r.grid_after = 100;
        auto back = json::from_text<RowProps>(json::to_compact(r));
        ASSERT_TRUE(back);
        EXPECT_EQ(*back, r);

        CellProps c;
        c.text_direction_set = true;
        c.hide_mark = true;
        c.valign = VAlign::Bottom;
        c.width_pct = 250;
        c.partial_margins = std::array<std::optional<float>, 4> { std::nullopt, 2.0f, std::nullopt, std::nullopt };
        c.picture = CellPicture { "m", { 1, 2 }, PictureRepeat::Tile, { 0.5f, 1 } };
        c.fmt_change = PropChange<CellProps> { 1, CellProps {} };
        EXPECT_EQ(json::from_text<CellProps>(json::to_compact(c)).value(), c);
        EXPECT_THAT(json::to_compact(c), HasSubstr(R"("partialMargins":[null,2.0,null,null])"));
    }

    TEST(TablePropsJson, Reading)
    {
        for (Input input : kAllInputs) {
            SCOPED_TRACE(testing::input_name(input));
            auto look = read_as<TableProps>(input, R"({"look":{"totalRow":true}})");
            ASSERT_TRUE(look);
            EXPECT_EQ(look->look, (TableLook { true, true, true, true, false, false }));

            auto floating = read_as<TableProps>(input, R"({"float":{}})");
            ASSERT_TRUE(floating);
            EXPECT_EQ(floating->float_, TableFloat {});
            EXPECT_EQ(floating->float_->v_rel, Anchor::Column);
            EXPECT_FALSE(read_as<TableProps>(input, R"({"float":null})").value().float_);

            auto array = read_as<TableProps>(input, "[null, 300]");
            ASSERT_TRUE(array);
            TableProps want;
            want.width = 300;
            EXPECT_EQ(*array, want);

            EXPECT_EQ(read_as<TableProps>(input, R"({"bidiVisual":false,"unknown":[1,{}]})").value(), TableProps {});
            auto aligned = read_as<TableFloat>(input, R"({"hAlign":{"center":null},"dist":[-3,2000,1.5,0]})");
            ASSERT_TRUE(aligned);
            EXPECT_EQ(aligned->h_align, FloatAlign::Center);
            EXPECT_EQ(aligned->dist, (std::array<float, 4> { -3, 2000, 1.5f, 0 })); // taken unchanged

            EXPECT_EQ(
                read_as<RowProps>(input, R"({"heightRule":{"exact":null}})").value().height_rule, HeightRule::Exact);
            EXPECT_EQ(read_as<RowProps>(input, R"({"gridAfter":100})").value().grid_after, 100u);
            EXPECT_FALSE(read_as<RowProps>(input, R"({"height":null})").value().height);

            auto picture = read_as<CellProps>(input, R"({"picture":{"media":"x"}})");
            ASSERT_TRUE(picture);
            EXPECT_EQ(*picture->picture, CellPicture { "x" });
            EXPECT_EQ(read_as<CellProps>(input, R"({"picture":{"repeat":{"tile":null}}})").value().picture->repeat,
                PictureRepeat::Tile);
            EXPECT_EQ(read_as<CellProps>(input, R"({"span":1000,"widthPct":250})").value().span, 1000u);
            EXPECT_FALSE(read_as<CellProps>(input, R"({"valign":null})").value().valign);
            EXPECT_EQ(read_as<CellProps>(input, R"({"textDirection":{"up":null}})").value().text_direction,
                TextDirection::Up);
        }
    }

    TEST(TablePropsJson, Errors)
    {
        struct Case {
            std::string_view type;
            std::string text;
            std::string error;
        };
        Case const cases[] = {
            { "TableProps", R"({"float":{"dist":[1,2,3]}})", "invalid length 3, expected an array of length 4" },
            { "TableProps", R"({"cellMargins":[1,2,3,4,5]})", "trailing characters" },
            { "TableProps", R"({"fixed":null})", "expected a boolean" },
            { "TableProps", R"({"look":null})", "expected struct TableLook" },
            { "TableProps", R"({"style":"a","style":"b"})", "duplicate field `style`" },
            { "TableProps", R"({"float":{"hRel":"text"}})", "unknown variant `text`" },
            { "TableProps", "[" + std::string(17 * 5, ' ') + "]", "" },
            { "TableProps", "7", "expected struct TableProps" },
            { "RowProps", R"({"heightRule":"AtLeast"})",
                "unknown variant `AtLeast`, expected one of `auto`, `atLeast`, `exact`" },
            { "RowProps", R"({"heightRule":null})", "expected value" },
            { "RowProps", R"({"header":null})", "expected a boolean" },
            { "RowProps", R"({"gridAfter":-1})", "invalid value" },
            { "RowProps", R"({"gridAfter":1.5})", "invalid type" },
            { "RowProps", "[null,\"auto\",false,false,null,0,null,0,null,null,1]", "trailing characters" },
            { "CellProps", R"({"margins":[1,2,3]})", "invalid length 3" },
            { "CellProps", R"({"partialMargins":[null,2]})", "invalid length 2" },
            { "CellProps", R"({"margins":[1,null,3,4]})", "expected f32" },
            { "CellProps", R"({"vmerge":null})", "expected value" },
            { "CellProps", R"({"vmerge":"merged"})", "expected one of `none`, `restart`, `continue`" },
            { "CellProps", R"({"noWrap":null})", "expected a boolean" },
            { "CellProps", R"({"valign":"middle"})", "expected one of `top`, `center`, `bottom`" },
            { "CellProps", R"({"picture":{"repeat":"Tile"}})", "expected one of `none`, `tile`, `stretch`" },
            { "CellProps", R"({"picture":5})", "expected struct CellPicture" },
            { "CellProps", R"({"textDirection":"Down"})",
                "unknown variant `Down`, expected one of `horizontal`, `down`, `up`" },
            { "CellProps", "[" + std::string(16 * 5, ' ') + "]", "" },
        };
        for (auto const& c : cases) {
            std::string got = c.type == "TableProps" ? error_of<TableProps>(Input::Text, c.text)
                : c.type == "RowProps"               ? error_of<RowProps>(Input::Text, c.text)
                                                     : error_of<CellProps>(Input::Text, c.text);
            if (c.error.empty())
                EXPECT_EQ(got, "") << c.text;
            else
                EXPECT_THAT(got, HasSubstr(c.error)) << c.text;
        }
        // More values than keys, through each input (the text reader stops at the first
        // value too many).
        for (Input input : { Input::Tree, Input::Content }) {
            EXPECT_THAT(error_of<TableProps>(input,
                            "[null,null,null,null,null,null,null,false,{},null,null,null,null,null,false,null,null,1]"),
                HasSubstr("invalid length 18"));
            EXPECT_THAT(error_of<TableFloat>(input, R"(["column","column",0,0,null,null,[0,0,0,0],false,1])"),
                HasSubstr("invalid length 9"));
            EXPECT_THAT(
                error_of<TableLook>(input, "[true,true,true,true,true,true,true]"), HasSubstr("invalid length 7"));
            EXPECT_THAT(error_of<CellPicture>(input, R"(["m",[0,0],"none",[0,0],1])"), HasSubstr("invalid length 5"));
        }
    }

    TEST(TablePropsJson, NonFiniteNumbersStillReadBack)
    {
        // Optional numbers become absent; required ones become the nearest finite value.
        TableProps t;
        t.width = kNan;
        t.cell_margins = std::array<float, 4> { kNan, 1, kInf, -kInf };
        t.float_ = TableFloat {};
        t.float_->x = kInf;
        t.float_->y = kNan;
        t.float_->dist = { kNan, 1, 2, kInf };
        auto back = json::from_text<TableProps>(json::to_compact(t));
        ASSERT_TRUE(back) << back.error().message();
        EXPECT_FALSE(back->width);
        EXPECT_EQ(*back->cell_margins, (std::array<float, 4> { 0, 1, FLT_MAX, -FLT_MAX }));
        EXPECT_EQ(back->float_->x, FLT_MAX);
        EXPECT_EQ(back->float_->y, 0);
        EXPECT_EQ(back->float_->dist, (std::array<float, 4> { 0, 1, 2, FLT_MAX }));

        RowProps r;
        r.height = kInf;
        EXPECT_FALSE(json::from_text<RowProps>(json::to_compact(r)).value().height);

        CellProps c;
        c.width = kNan;
        c.margins = std::array<float, 4> { kNan, 0, 0, 0 };
        c.partial_margins = std::array<std::optional<float>, 4> { kNan, 1, std::nullopt, 2 };
        c.picture = CellPicture { "m", { kNan, kInf }, PictureRepeat::None, { kNan, 0 } };
        auto cell = json::from_text<CellProps>(json::to_compact(c));
        ASSERT_TRUE(cell) << cell.error().message();
        EXPECT_FALSE(cell->width);
        EXPECT_EQ((*cell->margins)[0], 0);
        EXPECT_EQ((*cell->partial_margins)[0], std::nullopt);
        EXPECT_EQ(cell->picture->size, (std::array<float, 2> { 0, FLT_MAX }));

        Table table = Table::create(1, 2, 100);
        table.grid[1] = kNan;
        auto read = json::from_text<Table>(json::to_compact(table));
        ASSERT_TRUE(read) << read.error().message();
        EXPECT_EQ(read->grid, (std::vector<float> { 50, 0 }));
    }

    TEST(TablePropsJson, ChangesNestOnlyAsDeepAsTheReaderTakes)
    {
        CellProps c;
        for (int i = 0; i < 12; ++i) {
            CellProps outer;
            outer.fmt_change = PropChange<CellProps> { uint32_t(i), c };
            c = outer;
        }
        auto back = json::from_text<CellProps>(json::to_compact(c));
        ASSERT_TRUE(back) << back.error().message();
        int depth = 0;
        for (CellProps const* p = &*back; p->fmt_change; p = &p->fmt_change->old)
            ++depth;
        EXPECT_EQ(depth, 7);
    }

    TEST(TableValues, FromOoxmlAndDistances)
    {
        struct Word {
            std::string_view word;
            TextDirection want;
        };
        Word const words[]
            = { { "tbRl", TextDirection::Down }, { "rl", TextDirection::Down }, { "tbRlV", TextDirection::Down },
                  { "rlV", TextDirection::Down }, { "tbLrV", TextDirection::Down }, { "lrV", TextDirection::Down },
                  { "btLr", TextDirection::Up }, { "lr", TextDirection::Up }, { "lrTb", TextDirection::Horizontal },
                  { "lrTbV", TextDirection::Horizontal }, { "TBRL", TextDirection::Horizontal },
                  { " tbRl", TextDirection::Horizontal }, { "", TextDirection::Horizontal } };
        for (auto const& w : words)
            EXPECT_EQ(text_direction::from_ooxml(w.word), w.want) << w.word;

        EXPECT_EQ(float_align::from_ooxml("left"), FloatAlign::Start);
        EXPECT_EQ(float_align::from_ooxml("top"), FloatAlign::Start);
        EXPECT_EQ(float_align::from_ooxml("bottom"), FloatAlign::End);
        EXPECT_EQ(float_align::from_ooxml("outside"), FloatAlign::Outside);
        EXPECT_EQ(float_align::from_ooxml("Left"), std::nullopt);

        TableFloat f;
        f.dist = { kNan, -3, 2000, 12.5f };
        EXPECT_EQ(f.dist_from_text(), (std::array<float, 4> { 0, 0, 1584, 12.5f }));
        f.dist = { kInf, 1584, 0, 5000 };
        EXPECT_EQ(f.dist_from_text(), (std::array<float, 4> { 0, 1584, 0, 1584 }));

        CellProps c;
        EXPECT_EQ(c.resolved_margins(DEFAULT_CELL_MARGINS), DEFAULT_CELL_MARGINS);
        c.partial_margins = std::array<std::optional<float>, 4> { std::nullopt, 9, std::nullopt, std::nullopt };
        EXPECT_EQ(c.resolved_margins(DEFAULT_CELL_MARGINS), (std::array<float, 4> { 0, 9, 0, 5.4f }));
        c.margins = std::array<float, 4> { 2, 3, 4, 5 };
        EXPECT_EQ(c.resolved_margins(DEFAULT_CELL_MARGINS), (std::array<float, 4> { 2, 3, 4, 5 }));
    }

    TEST(TableValues, EnumerationNames)
    {
        EXPECT_EQ(json::to_compact(TextDirection::Down), "\"down\"");
        EXPECT_EQ(json::count(TextDirection::Down), 6u);
        EXPECT_EQ(json::from_text<TextVert>(R"("stacked")").value(), TextVert::Stacked);
        EXPECT_THAT(error_of<TextVert>(Input::Text, R"("wordArtVert")"),
            HasSubstr("expected one of `horz`, `vert`, `vert270`, `stacked`"));
        EXPECT_THAT(error_of<TextDirection>(Input::Text, R"({"up":null,"down":null})"), HasSubstr(""));
        EXPECT_FALSE(json::from_text<TextDirection>(R"({"up":1})"));
        EXPECT_EQ(json::to_compact(Anchor::OutsideMargin), "\"outsideMargin\"");
        EXPECT_THAT(error_of<Anchor>(Input::Text, R"("text")"), HasSubstr("`column`, `margin`, `page`"));
        EXPECT_EQ(json::from_text<FloatAlign>(R"({"inside":null})").value(), FloatAlign::Inside);
    }

    TEST(TableJson, RequiredKeysAndTheControlsWrapper)
    {
        struct Case {
            std::string_view type;
            std::string text;
            std::string error;
        };
        Case const cases[] = {
            { "Table", R"({"rows":[]})", "missing field `grid`" },
            { "Table", R"({"grid":[]})", "missing field `rows`" },
            { "Table", R"({"grid":[],"rows":[{}]})", "missing field `cells`" },
            { "Table", R"({"grid":[],"rows":[{"cells":[{"props":{}}]}]})", "missing field `blocks`" },
            { "Table", R"([{}])", "invalid length 1" },
            { "Table", R"([{},[],[],{"open":[],"close":0},1])", "trailing characters" },
            { "Table", "5", "expected struct Table" },
            { "Table", R"({"grid":[],"rows":[5]})", "expected struct Row" },
            { "Table", R"({"grid":[],"rows":[{"cells":[true]}]})", "expected struct Cell" },
            { "Table", R"({"grid":[],"grid":[],"rows":[]})", "duplicate field `grid`" },
        };
        for (auto const& c : cases)
            EXPECT_THAT(error_of<Table>(Input::Text, c.text), HasSubstr(c.error)) << c.text;

        for (Input input : kAllInputs) {
            auto t = read_as<Table>(input, R"({"other":1,"grid":[5],"rows":[{"cells":[{"blocks":[],"x":2}]}]})");
            ASSERT_TRUE(t) << t.error().message();
            EXPECT_EQ(t->rows[0].cells[0].props, CellProps {});
            EXPECT_TRUE(t->controls.empty());
            auto array = read_as<Table>(input, R"([{},[5],[[{},[[{},[]]]]]])");
            ASSERT_TRUE(array) << array.error().message();
            EXPECT_EQ(*array, *t);
        }

        Table t = Table::create(1, 1, 72);
        std::string const plain = json::to_compact(t);
        EXPECT_EQ(plain.find("controls"), std::string::npos);
        t.controls.close = 1;
        ContentControl control;
        control.id = 7;
        t.rows[0].controls.open.push_back(control);
        t.rows[0].cells[0].controls.close = 2;
        std::string const text = json::to_compact(t);
        EXPECT_THAT(text, HasSubstr(R"("controls":{"open":[],"close":1})"));
        EXPECT_THAT(text, HasSubstr(R"("controls":{"open":[{"id":7,"tag":"",)"));
        EXPECT_THAT(text, HasSubstr(R"("block":false}],"close":0})"));
        auto back = json::from_text<Table>(text);
        ASSERT_TRUE(back);
        EXPECT_EQ(*back, t);
    }

}
}
