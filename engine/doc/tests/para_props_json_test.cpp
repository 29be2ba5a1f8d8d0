#include "engine/doc/props/para_props_json.h"
#include "json_test_util.h"

#include <cmath>
#include <gtest/gtest.h>

namespace vellomar::doc {
namespace {

    using namespace doc::testing;

    struct Case {
        std::string_view text;
        std::string error; // empty: the read succeeds
    };

    template <class T> void expect_errors(std::initializer_list<Input> inputs, std::initializer_list<Case> cases)
    {
        for (Input input : inputs)
            for (auto const& c : cases)
                EXPECT_EQ(error_of<T>(input, c.text), c.error) << input_name(input) << " " << c.text;
    }

    TEST(BorderJson, WritesEveryKeyAndReadsWithDefaults)
    {
        EXPECT_EQ(json::to_compact(Border { BorderStyle::Single, 0.5f, std::nullopt, 1 }),
            "{\"style\":\"single\",\"width\":0.5,\"color\":null,\"space\":1.0}");
        EXPECT_EQ(json::count(Border { BorderStyle::Single, 0.5f, std::nullopt, 1 }), 55u);
        EXPECT_EQ(json::to_compact(Borders {}),
            "{\"top\":null,\"left\":null,\"bottom\":null,\"right\":null,\"between\":null,\"inside_v\":null}");
        EXPECT_EQ(json::count(Borders {}), 82u);

        for (Input input : kAllInputs) {
            EXPECT_EQ(
                read_as<Border>(input, "{\"style\":\"wave\"}"), (Border { BorderStyle::Wave, 0, std::nullopt, 0 }));
            EXPECT_EQ(read_as<Border>(input, "{}"), Border {});
            EXPECT_EQ(read_as<Border>(input, "[\"dotted\",3]"), (Border { BorderStyle::Dotted, 3, std::nullopt, 0 }));
            EXPECT_EQ(read_as<Border>(input, "{\"style\":{\"dotted\":null}}")->style, BorderStyle::Dotted);
            EXPECT_EQ(read_as<Borders>(input, "{\"bar\":1,\"top\":{}}")->top, Border {});
        }
        expect_errors<Border>({ Input::Text, Input::Tree, Input::Content },
            {
                { "{\"width\":null}", "invalid type: null, expected f32" },
                { "{\"style\":\"Single\"}",
                    "unknown variant `Single`, expected one of `none`, `single`, `double`, `dotted`, `dashed`, "
                    "`thick`, "
                    "`triple`, `dotDash`, `wave`, `thinThickSmallGap`, `thickThinSmallGap`, `thinThickThinSmallGap`, "
                    "`thinThickMediumGap`, `thickThinMediumGap`, `thinThickThinMediumGap`, `thinThickLargeGap`, "
                    "`thickThinLargeGap`, `thinThickThinLargeGap`" },
                { "true", "invalid type: boolean `true`, expected struct Border" },
            });
        EXPECT_EQ(
            error_of<Border>(Input::Text, "{\"style\":\"single\",\"style\":\"double\"}"), "duplicate field `style`");
        EXPECT_NE(error_of<Borders>(Input::Tree, "[null,null,null,null,null,null,null]"), "");
        EXPECT_NE(error_of<Borders>(Input::Text, "[null,null,null,null,null,null,null]"), "");
    }

    TEST(BorderJson, NonFiniteLengthsAreWrittenReadably)
    {
        // The border form has no null for its lengths, so a NaN or infinity must not reach the
        // written document as null.
        Border odd { BorderStyle::Single, std::nanf(""), Rgb { 1, 2, 3 }, INFINITY };
        std::string const text = json::to_compact(odd);
        EXPECT_EQ(text, "{\"style\":\"single\",\"width\":0.0,\"color\":[1,2,3],\"space\":3.4028235e38}");
        auto back = json::from_text<Border>(text);
        ASSERT_TRUE(back) << back.error().message();
        EXPECT_EQ(back->space, FLT_MAX);
    }

    TEST(LineSpacingJson, AdjacentlyTaggedForms)
    {
        EXPECT_EQ(json::to_compact(LineSpacing::at_least(14.5f)), "{\"rule\":\"atLeast\",\"value\":14.5}");
        EXPECT_EQ(json::count(LineSpacing::multiple(1.5f)), 31u);
        EXPECT_EQ(json::to_compact(LineSpacing::exactly(NAN)), "{\"rule\":\"exactly\",\"value\":0.0}");
        for (Input input : kAllInputs) {
            auto name = input_name(input);
            EXPECT_EQ(read_as<LineSpacing>(input, "{\"value\":12,\"rule\":\"exactly\"}"), LineSpacing::exactly(12))
                << name;
            EXPECT_EQ(read_as<LineSpacing>(input, "{\"rule\":\"exactly\",\"value\":12}"), LineSpacing::exactly(12))
                << name;
            EXPECT_EQ(read_as<LineSpacing>(input, "{\"rule\":\"atLeast\",\"value\":14,\"note\":[1,2]}"),
                LineSpacing::at_least(14))
                << name;
            EXPECT_EQ(read_as<LineSpacing>(input, "[\"multiple\",1.5]"), LineSpacing::multiple(1.5f)) << name;
            EXPECT_EQ(
                read_as<LineSpacing>(input, "{\"rule\":{\"exactly\":null},\"value\":12}"), LineSpacing::exactly(12))
                << name;
        }
        expect_errors<LineSpacing>({ Input::Text, Input::Tree, Input::Content },
            {
                { "{\"rule\":\"multiple\"}", "missing field `value`" },
                { "{\"value\":2}", "missing field `rule`" },
                { "{}", "missing field `rule`" },
                { "[\"multiple\"]", "invalid length 1, expected adjacently tagged enum LineSpacing" },
                { "[]", "invalid length 0, expected adjacently tagged enum LineSpacing" },
                { "{\"rule\":\"exact\",\"value\":1}",
                    "unknown variant `exact`, expected one of `multiple`, `atLeast`, `exactly`" },
                { "{\"rule\":\"auto\",\"value\":1}",
                    "unknown variant `auto`, expected one of `multiple`, `atLeast`, `exactly`" },
                { "{\"rule\":\"multiple\",\"value\":\"2\"}", "invalid type: string \"2\", expected f32" },
                { "{\"value\":\"2\",\"rule\":\"multiple\"}", "invalid type: string \"2\", expected f32" },
                { "[true,1]", "invalid type: boolean `true`, expected variant identifier" },
                { "\"multiple\"", "invalid type: string \"multiple\", expected adjacently tagged enum LineSpacing" },
            });
        EXPECT_EQ(error_of<LineSpacing>(Input::Text, "{\"rule\":\"multiple\",\"value\":1,\"rule\":\"exactly\"}"),
            "duplicate field `rule`");
        EXPECT_EQ(error_of<LineSpacing>(Input::Text, "[\"multiple\",1,2]"), "trailing characters");
        EXPECT_EQ(error_of<LineSpacing>(Input::Tree, "[\"multiple\",1,2]"),
            "invalid length 3, expected fewer elements in array");
        EXPECT_EQ(error_of<LineSpacing>(Input::Content, "[\"multiple\",1,2]"),
            "invalid length 3, expected 2 elements in sequence");
        EXPECT_EQ(read_as<LineSpacing>(Input::Content, "[2,12]"), LineSpacing::exactly(12));
        EXPECT_EQ(error_of<LineSpacing>(Input::Content, "[3,12]"),
            "invalid value: integer `3`, expected variant index 0 <= i < 3");
        EXPECT_EQ(
            error_of<LineSpacing>(Input::Tree, "[2,12]"), "invalid type: integer `2`, expected variant identifier");
    }

    TEST(TabStopJson, FormsDefaultsAndErrors)
    {
        EXPECT_EQ(json::to_compact(TabStop { 72.5f, TabAlign::Decimal, TabLeader::Dot }),
            "{\"pos\":72.5,\"align\":\"decimal\",\"leader\":\"dot\"}");
        EXPECT_EQ(json::count(TabLeader::MiddleDot), 11u);
        EXPECT_EQ(json::count(TabLeader::None), 6u);
        EXPECT_EQ(json::count(Align::Distribute), 12u);
        for (Input input : kAllInputs) {
            EXPECT_EQ(read_as<TabStop>(input, "{\"pos\":36}"), (TabStop { 36 }));
            EXPECT_EQ(read_as<TabStop>(input, "{\"pos\":36,\"kind\":\"x\"}"), (TabStop { 36 }));
            EXPECT_EQ(read_as<TabStop>(input, "[36,\"right\"]"), (TabStop { 36, TabAlign::Right }));
            EXPECT_EQ(read_as<TabStop>(input, "{\"pos\":1,\"align\":{\"decimal\":null}}")->align, TabAlign::Decimal);
            auto list = read_as<std::vector<TabStop>>(input, "[{\"pos\":200},{\"pos\":100},{\"pos\":100}]");
            ASSERT_TRUE(list);
            EXPECT_EQ(*list, (std::vector<TabStop> { { 200 }, { 100 }, { 100 } }));
        }
        expect_errors<TabStop>({ Input::Text, Input::Tree, Input::Content },
            {
                { "{\"align\":\"center\"}", "missing field `pos`" },
                { "{\"pos\":null}", "invalid type: null, expected f32" },
                { "[]", "invalid length 0, expected struct TabStop with 3 elements" },
                { "{\"pos\":1,\"align\":\"start\"}",
                    "unknown variant `start`, expected one of `left`, `center`, `right`, `decimal`, `bar`, `clear`" },
                { "{\"pos\":1,\"leader\":\"heavy\"}",
                    "unknown variant `heavy`, expected one of `none`, `dot`, `hyphen`, `underscore`, `middleDot`" },
                { "{\"pos\":1,\"align\":\"Left\"}",
                    "unknown variant `Left`, expected one of `left`, `center`, `right`, `decimal`, `bar`, `clear`" },
                { "\"x\"", "invalid type: string \"x\", expected struct TabStop" },
            });
        EXPECT_NE(error_of<TabStop>(Input::Tree, "{\"pos\":1,\"align\":{\"decimal\":1}}"), "");
        EXPECT_NE(error_of<TabStop>(Input::Text, "[36,\"right\",\"dot\",1]"), "");
        EXPECT_EQ(error_of<TabStop>(Input::Text, "{\"pos\":36,\"pos\":72}"), "duplicate field `pos`");
        EXPECT_EQ(json::to_compact(TabStop { NAN }), "{\"pos\":0.0,\"align\":\"left\",\"leader\":\"none\"}");
    }

    TEST(NumRefAndFrameJson, Forms)
    {
        EXPECT_EQ(json::to_compact(NumRef { 3, 1 }), "{\"num\":3,\"level\":1}");
        expect_errors<NumRef>({ Input::Text, Input::Tree, Input::Content },
            {
                { "{\"level\":1}", "missing field `num`" },
                { "{}", "missing field `num`" },
                { "{\"num\":1}", "missing field `level`" },
                { "[1]", "invalid length 1, expected struct NumRef with 2 elements" },
                { "{\"num\":1,\"level\":256}", "invalid value: integer `256`, expected u8" },
                { "{\"num\":3.0,\"level\":1}", "invalid type: floating point `3.0`, expected u32" },
                { "true", "invalid type: boolean `true`, expected struct NumRef" },
            });

        TextFrame const blank;
        EXPECT_EQ(json::to_compact(blank),
            "{\"w\":null,\"h\":null,\"hExact\":false,\"x\":0.0,\"y\":0.0,\"xAlign\":null,\"yAlign\":null,\"hAnchor\":"
            "\"\","
            "\"vAnchor\":\"\",\"wrap\":\"\",\"hSpace\":0.0,\"vSpace\":0.0}");
        for (Input input : kAllInputs) {
            EXPECT_EQ(read_as<TextFrame>(input, "{}"), blank);
            EXPECT_EQ(read_as<TextFrame>(input, "[]"), blank);
            EXPECT_EQ(read_as<TextFrame>(input, json::to_compact(blank)), blank);
            EXPECT_EQ(read_as<TextFrame>(input, "{\"anchorLock\":false}")->anchorLock, false);
            EXPECT_EQ(read_as<TextFrame>(input, "{\"anchorLock\":null}")->anchorLock, std::nullopt);
            EXPECT_EQ(read_as<TextFrame>(input, "{\"W\":72}")->w, std::nullopt);
            EXPECT_EQ(read_as<TextFrame>(input, "{\"w\":72,\"extra\":[1,2]}")->w, 72.0f);
            EXPECT_EQ(read_as<TextFrame>(input, "{\"wrap\":\"square\"}")->wrap, "square");
            EXPECT_EQ(read_as<TextFrame>(input, "[72]")->w, 72.0f);
            EXPECT_EQ(error_of<TextFrame>(input, "{\"x\":\"10\"}"), "invalid type: string \"10\", expected f32");
            EXPECT_EQ(error_of<TextFrame>(input, "{\"x\":null}"), "invalid type: null, expected f32");
            EXPECT_EQ(error_of<TextFrame>(input, "{\"wrap\":null}"), "invalid type: null, expected a string");
            EXPECT_EQ(error_of<TextFrame>(input, "1"), "invalid type: integer `1`, expected struct TextFrame");
            EXPECT_NE(error_of<TextFrame>(input, "[null,null,false,0,0,null,null,\"\",\"\",\"\",null,0,0,1]"), "");
        }
        TextFrame lock;
        lock.anchorLock = false;
        lock.xAlign = "a\"b";
        EXPECT_EQ(json::count(lock), json::to_compact(lock).size());
    }

    ParaProps rich()
    {
        ParaProps p;
        p.style = "Heading1";
        p.align = Align::Justify;
        p.indentLeft = 36;
        p.lineSpacing = LineSpacing::multiple(1.5f);
        p.keepNext = false;
        p.numbering = NumRef { 2, 0 };
        p.tabs = std::vector<TabStop> { { 72, TabAlign::Right, TabLeader::Dot } };
        p.shading = Rgb { 255, 255, 0 };
        p.numChange = NumChange { 1, "1." };
        ParaProps old;
        old.align = Align::Left;
        p.fmtChange = PropChange<ParaProps> { 0, old };
        p.textAlignment = TextAlignment::Baseline;
        return p;
    }

    TEST(ParaPropsJson, WritesPresentFieldsAndReadsBack)
    {
        EXPECT_EQ(json::to_compact(ParaProps {}), "{}");
        EXPECT_EQ(json::to_pretty(ParaProps {}), "{}");
        EXPECT_EQ(json::to_compact(rich()),
            "{\"style\":\"Heading1\",\"align\":\"justify\",\"indentLeft\":36.0,\"lineSpacing\":{\"rule\":\"multiple\","
            "\"value\":1.5},\"keepNext\":false,\"numbering\":{\"num\":2,\"level\":0},\"tabs\":[{\"pos\":72.0,\"align\":"
            "\"right\",\"leader\":\"dot\"}],\"shading\":[255,255,0],\"numChange\":{\"rev\":1,\"original\":\"1.\"},"
            "\"fmtChange\":{\"rev\":0,\"old\":{\"align\":\"left\"}},\"textAlignment\":\"baseline\"}");
        EXPECT_EQ(json::to_pretty(rich()), R"({
  "style": "Heading1",
  "align": "justify",
  "indentLeft": 36.0,
  "lineSpacing": {
    "rule": "multiple",
    "value": 1.5
  },
  "keepNext": false,
  "numbering": {
    "num": 2,
    "level": 0
  },
  "tabs": [
    {
      "pos": 72.0,
      "align": "right",
      "leader": "dot"
    }
  ],
  "shading": [
    255,
    255,
    0
  ],
  "numChange": {
    "rev": 1,
    "original": "1."
  },
  "fmtChange": {
    "rev": 0,
    "old": {
      "align": "left"
    }
  },
  "textAlignment": "baseline"
})");
        EXPECT_EQ(json::count(rich()), json::to_compact(rich()).size());
        auto tree = json::tree_to_compact(json::to_tree(rich()));
        EXPECT_TRUE(tree.starts_with("{\"align\":\"justify\",\"fmtChange\":")) << tree;
        for (Input input : kAllInputs) {
            auto back = read_as<ParaProps>(input, json::to_compact(rich()));
            ASSERT_TRUE(back) << back.error().message();
            EXPECT_EQ(*back, rich());
        }
    }

    TEST(ParaPropsJson, ReaderRules)
    {
        for (Input input : kAllInputs) {
            EXPECT_TRUE(read_as<ParaProps>(input, "{}")->is_empty());
            EXPECT_TRUE(read_as<ParaProps>(input, "[]")->is_empty());
            auto tabs = read_as<ParaProps>(input, "{\"tabs\":[]}");
            ASSERT_TRUE(tabs);
            ASSERT_TRUE(tabs->tabs);
            EXPECT_TRUE(tabs->tabs->empty());
            EXPECT_FALSE(read_as<ParaProps>(input, "{\"tabs\":null}")->tabs);
            EXPECT_TRUE(read_as<ParaProps>(input, "{\"IndentLeft\":5}")->is_empty());
            EXPECT_EQ(read_as<ParaProps>(input, "{\"indentLeft\":10,\"other\":[1,2]}")->indentLeft, 10.0f);
            EXPECT_EQ(read_as<ParaProps>(input, "[null,\"center\"]")->align, Align::Center);
            EXPECT_EQ(read_as<ParaProps>(input, "{\"outlineLevel\":9}")->outlineLevel, 9);
            EXPECT_EQ(
                error_of<ParaProps>(input, "{\"outlineLevel\":256}"), "invalid value: integer `256`, expected u8");
            EXPECT_EQ(error_of<ParaProps>(input, "{\"align\":\"both\"}"),
                "unknown variant `both`, expected one of `left`, `center`, `right`, `justify`, `distribute`");
            EXPECT_EQ(error_of<ParaProps>(input, "\"x\""), "invalid type: string \"x\", expected struct ParaProps");
            std::string nulls = "[null";
            for (int i = 1; i < 43; ++i)
                nulls += ",null";
            EXPECT_TRUE(read_as<ParaProps>(input, nulls + "]")->is_empty());
            EXPECT_NE(error_of<ParaProps>(input, nulls + ",null]"), "");
        }
        EXPECT_EQ(
            error_of<ParaProps>(Input::Text, "{\"indentLeft\":1,\"indentLeft\":2}"), "duplicate field `indentLeft`");
        std::string nulls = "[null";
        for (int i = 1; i < 44; ++i)
            nulls += ",null";
        nulls += "]";
        EXPECT_EQ(error_of<ParaProps>(Input::Tree, nulls), "invalid length 44, expected fewer elements in array");
        EXPECT_EQ(error_of<ParaProps>(Input::Content, nulls), "invalid length 44, expected 43 elements in sequence");
        EXPECT_EQ(error_of<ParaProps>(Input::Text, nulls), "trailing characters");

        ParaProps nan;
        nan.spaceBefore = NAN;
        EXPECT_EQ(json::to_compact(nan), "{\"spaceBefore\":null}");
        EXPECT_TRUE(json::from_text<ParaProps>(json::to_compact(nan))->is_empty());
    }

}
}
