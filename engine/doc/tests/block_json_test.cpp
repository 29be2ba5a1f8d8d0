// JSON forms of blocks, tables, parts, text-box bodies, note separators and the parts map.

#include "document_test_util.h"
#include "json_test_util.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace vellomar::doc {
namespace {

    using testing::error_of;
    using ::testing::HasSubstr;
    using testing::Input;
    using testing::kAllInputs;
    using testing::read_as;

    // The default property records in compact form.
    std::string const kTableProps = R"({"style":null,"width":null,"widthPct":null,"align":null,"indent":null,)"
                                    R"("borders":null,"cellMargins":null,"fixed":false,"look":{"headerRow":true,)"
                                    R"("totalRow":false,"bandedRows":true,"firstColumn":true,"lastColumn":false,)"
                                    R"("bandedColumns":false},"shading":null,"caption":null})";
    std::string const kRowProps = R"({"height":null,"heightRule":"auto","header":false,"cantSplit":false})";
    std::string const kCellProps = R"({"width":null,"span":0,"vmerge":"none","shading":null,"borders":null,)"
                                   R"("margins":null,"textDirection":"horizontal","noWrap":false})";

    TEST(BlockJson, WritesTagFirstAndTheVariantsOwnKeys)
    {
        Block empty { Paragraph() };
        EXPECT_EQ(json::to_compact(empty), R"({"kind":"para","text":"","runs":[]})");

        BlockList list { testing::table({ { { testing::para("x") } } }), testing::para("y") };
        EXPECT_EQ(json::to_compact(list),
            R"([{"kind":"table","props":)" + kTableProps + R"(,"grid":[72.0],"rows":[{"props":)" + kRowProps
                + R"(,"cells":[{"props":)" + kCellProps + R"(,"blocks":[)"
                + R"({"kind":"para","text":"x","runs":[{"len":1}]}]}]}]},{"kind":"para","text":"y","runs":[{"len":1}]}])");
        EXPECT_EQ(json::to_compact(BlockList {}), "[]");
    }

    TEST(BlockJson, ReadsTagAnywhereAndTheArrayForm)
    {
        for (Input input : kAllInputs) {
            auto first = read_as<Block>(input, R"({"kind":"para","text":"hi","runs":[{"len":2}]})");
            auto last = read_as<Block>(input, R"({"text":"hi","runs":[{"len":2}],"kind":"para"})");
            auto array = read_as<Block>(input, R"(["para","hi",[{"len":2}]])");
            ASSERT_TRUE(first && last && array) << testing::input_name(input);
            EXPECT_EQ(*first, *last);
            EXPECT_EQ(*first, *array);
            EXPECT_EQ(first->para()->text, "hi");

            auto t = read_as<Block>(input, R"({"kind":"table","grid":[10],"rows":[{"cells":[{"blocks":[]}]}]})");
            ASSERT_TRUE(t) << t.error().text;
            ASSERT_NE(t->table(), nullptr);
            EXPECT_TRUE(t->table()->controls.empty());
            EXPECT_EQ(t->table()->rows[0].cells.size(), 1u);
        }
    }

    // A unit value may be an empty object only where the block was buffered, which the
    // members before a table's tag are, and the members of a tag-first paragraph are not.
    TEST(BlockJson, BufferedBlocksTakeAnEmptyObjectAsAUnitValue)
    {
        std::string const para = R"({"kind":"para","text":"x","runs":[{"len":1,"props":{"underline":{"double":{}}}}]})";
        EXPECT_EQ(error_of<Block>(Input::Text, para), "invalid type: map, expected unit");
        auto t = read_as<Block>(
            Input::Text, R"({"grid":[72],"rows":[{"cells":[{"blocks":[)" + para + R"(]}]}],"kind":"table"})");
        ASSERT_TRUE(t) << t.error().message();
        Block const& cell_block = *t->table()->rows[0].cells[0].blocks[0];
        EXPECT_EQ(cell_block.para()->runs[0].props.underline, Underline::Double);
        EXPECT_EQ(read_as<Block>(Input::Content, para).value().para()->runs[0].props.underline, Underline::Double);
    }

    TEST(BlockJson, TableControlsAreWrittenOnlyWhenPresent)
    {
        auto t = json::from_text<Block>(R"({"kind":"table","grid":[],"rows":[]})");
        ASSERT_TRUE(t);
        EXPECT_EQ(json::to_compact(*t), R"({"kind":"table","props":)" + kTableProps + R"(,"grid":[],"rows":[]})");
        t->table()->controls.close = 2;
        EXPECT_EQ(json::to_compact(*t),
            R"({"kind":"table","props":)" + kTableProps + R"(,"grid":[],"rows":[],"controls":{"open":[],"close":2}})");
    }

    TEST(BlockJson, Errors)
    {
        struct Case {
            std::string text;
            std::string error;
        };
        Case const cases[] = {
            { R"({"text":"","runs":[]})", "missing field `kind`" },
            { R"({"kind":"para","kind":"para","text":"","runs":[]})", "duplicate field `kind`" },
            { R"({"kind":"Para","text":"","runs":[]})", "unknown variant `Para`, expected `para` or `table`" },
            { R"("para")", "expected internally tagged enum Block" },
            { R"(5)", "expected internally tagged enum Block" },
            { R"(null)", "expected internally tagged enum Block" },
            { R"([])", "invalid length 0" },
            { R"({"kind":"table","rows":[]})", "missing field `grid`" },
            { R"({"kind":"table","grid":[]})", "missing field `rows`" },
        };
        for (auto const& c : cases) {
            for (Input input : kAllInputs) {
                // A value tree keeps one member per key, so it cannot show a repeated tag.
                if (input == Input::Tree && c.error.starts_with("duplicate"))
                    continue;
                EXPECT_THAT(error_of<Block>(input, c.text), HasSubstr(c.error))
                    << c.text << " " << testing::input_name(input);
            }
        }
        EXPECT_THAT(error_of<BlockList>(Input::Text, R"({})"), HasSubstr("expected a sequence"));
    }

    TEST(PartJson, DefaultBodyIsLeftOut)
    {
        auto part = json::from_text<Part>(R"({"kind":"header","blocks":[]})");
        ASSERT_TRUE(part);
        EXPECT_TRUE(part->blocks.empty());
        EXPECT_TRUE(part->body.is_default());
        EXPECT_EQ(json::to_compact(*part), R"({"kind":"header","blocks":[]})");

        part->kind = PartKind::TextBox;
        part->body.autoFit = true;
        EXPECT_EQ(json::to_compact(*part),
            R"({"kind":"textBox","blocks":[],"body":{"vert":"horz","anchor":"top","next":null,"inset":null,"autoFit":true}})");
        part->body.autoColor = Rgb { 255, 0, 16 };
        part->body.inset = std::array<uint32_t, 4> { 1, 2, 3, 4 };
        EXPECT_EQ(json::to_compact(part->body),
            R"({"vert":"horz","anchor":"top","next":null,"inset":[1,2,3,4],"autoFit":true,"autoColor":[255,0,16]})");
        // As a value tree, members sort by key.
        EXPECT_EQ(json::tree_to_compact(json::to_tree(part->body)),
            R"({"anchor":"top","autoColor":[255,0,16],"autoFit":true,"inset":[1,2,3,4],"next":null,"vert":"horz"})");
        EXPECT_EQ(json::to_compact(PartKind::TextBox), R"("textBox")");
    }

    TEST(PartJson, ReaderForms)
    {
        for (Input input : kAllInputs) {
            auto body = read_as<TextBody>(input, R"({"next":5})");
            ASSERT_TRUE(body);
            TextBody expected;
            expected.next = 5;
            EXPECT_EQ(*body, expected);
            auto empty = read_as<TextBody>(input, R"({"autoColor":null,"inset":null})");
            ASSERT_TRUE(empty);
            EXPECT_TRUE(empty->is_default());

            auto object_kind = read_as<Part>(input, R"({"kind":{"footer":null},"blocks":[]})");
            ASSERT_TRUE(object_kind) << object_kind.error().text;
            EXPECT_EQ(object_kind->kind, PartKind::Footer);
            auto array = read_as<Part>(input, R"(["endnote",[],{"anchor":"bottom"}])");
            ASSERT_TRUE(array);
            EXPECT_EQ(array->kind, PartKind::Endnote);
            EXPECT_EQ(array->body.anchor, VAlign::Bottom);
            EXPECT_TRUE(read_as<Part>(input, R"(["comment",[]])"));
        }
    }

    TEST(PartJson, Errors)
    {
        struct Case {
            std::string text;
            std::string error;
        };
        Case const cases[] = {
            { R"({"blocks":[]})", "missing field `kind`" },
            { R"({"kind":"header"})", "missing field `blocks`" },
            { R"({"kind":"title","blocks":[]})",
                "unknown variant `title`, expected one of `header`, `footer`, `footnote`, `endnote`, `comment`, "
                "`textBox`" },
            { R"({"kind":"header","kind":"footer","blocks":[]})", "duplicate field `kind`" },
            { R"("header")", "expected struct Part" },
            { R"(["header"])", "invalid length 1, expected struct Part with 3 elements" },
            { R"({"kind":"textBox","blocks":[],"body":{"inset":[1,2,3]}})",
                "invalid length 3, expected an array of length 4" },
            { R"({"kind":"textBox","blocks":[],"body":{"inset":[1,2,3,4,5]}})", "trailing characters" },
            { R"({"kind":"textBox","blocks":[],"body":5})", "expected struct TextBody" },
            { R"({"kind":"textBox","blocks":[],"body":{"vert":"sideways"}})", "unknown variant `sideways`" },
            { R"({"kind":"textBox","blocks":[],"body":{"next":1,"next":2}})", "duplicate field `next`" },
        };
        for (auto const& c : cases)
            EXPECT_THAT(error_of<Part>(Input::Text, c.text), HasSubstr(c.error)) << c.text;
        EXPECT_THAT(error_of<NoteSeparators>(Input::Text, "[1]"), HasSubstr("expected a sequence"));
        EXPECT_THAT(error_of<NoteSeparators>(Input::Text, "true"), HasSubstr("expected struct NoteSeparators"));
    }

    TEST(NoteSeparatorsJson, AbsentStories)
    {
        for (std::string text :
            { R"({})", R"({"separator":null,"continuationSeparator":null,"continuationNotice":null})" }) {
            auto s = json::from_text<NoteSeparators>(text);
            ASSERT_TRUE(s);
            EXPECT_TRUE(s->empty());
        }
        NoteSeparators s;
        s.continuationNotice = BlockList {};
        EXPECT_EQ(json::to_compact(s), R"({"separator":null,"continuationSeparator":null,"continuationNotice":[]})");
    }

    TEST(PartsMapJson, IdsInDecimalAscending)
    {
        auto map = json::from_text<PartMap>(
            R"({"3":{"kind":"footer","blocks":[]},"1":{"kind":"header","blocks":[]},"10":{"kind":"comment","blocks":[]}})");
        ASSERT_TRUE(map);
        EXPECT_EQ(json::to_compact(*map),
            R"({"1":{"kind":"header","blocks":[]},"3":{"kind":"footer","blocks":[]},"10":{"kind":"comment","blocks":[]}})");
        // A repeated id: the later member wins.
        auto repeated
            = json::from_text<PartMap>(R"({"2":{"kind":"header","blocks":[]},"2":{"kind":"footer","blocks":[]}})");
        ASSERT_TRUE(repeated);
        EXPECT_EQ(repeated->at(2).kind, PartKind::Footer);

        struct Case {
            std::string text;
            std::string error;
        };
        Case const cases[] = {
            { R"({"x":{"kind":"header","blocks":[]}})", "expected key to be a number in quotes" },
            { R"({"":{"kind":"header","blocks":[]}})", "expected key to be a number in quotes" },
            { R"({"-1":{"kind":"header","blocks":[]}})", "expected u32" },
            { R"({"4294967296":{"kind":"header","blocks":[]}})", "expected u32" },
            { R"([])", "expected a map" },
        };
        for (auto const& c : cases)
            EXPECT_THAT(error_of<PartMap>(Input::Text, c.text), HasSubstr(c.error)) << c.text;
        EXPECT_TRUE(json::from_text<PartMap>(R"({"4294967295":{"kind":"header","blocks":[]}})"));
    }

    using PartList = std::vector<std::pair<uint32_t, Part>>;

    TEST(PartListJson, PairsOfIdAndPart)
    {
        PartList list;
        list.emplace_back(1, Part { PartKind::Header, {}, {} });
        list.emplace_back(4, Part { PartKind::Footnote, { testing::para("n") }, {} });
        std::string const text = json::to_compact(list);
        EXPECT_EQ(text,
            R"([[1,{"kind":"header","blocks":[]}],[4,{"kind":"footnote","blocks":[{"kind":"para","text":"n","runs":[{"len":1}]}]}]])");
        auto back = json::from_text<PartList>(text);
        ASSERT_TRUE(back);
        EXPECT_EQ(*back, list);
        EXPECT_THAT(error_of<PartList>(Input::Text, "[[1]]"), HasSubstr("invalid length 1"));
    }

}
}
