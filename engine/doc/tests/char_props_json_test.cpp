#include "engine/doc/props/char_props_json.h"
#include "json_test_util.h"

#include <cmath>
#include <gtest/gtest.h>

namespace vellomar::doc {
namespace {

    using namespace doc::testing;

    TEST(CharValuesJson, EnumerationsReadBySpellingOrUnitObject)
    {
        for (size_t i = 0; i < variant_count<Highlight>(); ++i) {
            auto const h = static_cast<Highlight>(i);
            auto back = json::from_text<Highlight>(json::to_compact(h));
            ASSERT_TRUE(back);
            EXPECT_EQ(*back, h);
        }
        EXPECT_EQ(json::to_compact(Underline::DoubleWave), "\"doubleWave\"");
        EXPECT_EQ(json::count(Highlight::Gray50), 8u);
        CharProps none;
        none.underline = Underline::None;
        EXPECT_EQ(json::to_compact(none), "{\"underline\":\"none\"}"); // a set value, unlike an absent key
        std::string const underline_names = "expected one of `none`, `single`, `words`, `double`, `thick`, `dotted`, "
                                            "`dash`, `dotDash`, `dotDotDash`, `wave`, `doubleWave`";
        for (Input input : kAllInputs) {
            EXPECT_EQ(error_of<Underline>(input, "\"Double\""), "unknown variant `Double`, " + underline_names);
            EXPECT_EQ(error_of<Underline>(input, "\" double\""), "unknown variant ` double`, " + underline_names);
            EXPECT_EQ(error_of<Underline>(input, "{\"double\":null}"), "");
            EXPECT_NE(error_of<Underline>(input, "{\"double\":1}"), "");
            EXPECT_NE(error_of<Underline>(input, "{\"double\":null,\"single\":null}"), "");
            EXPECT_NE(error_of<Underline>(input, "1"), ""); // never by position
            EXPECT_EQ(error_of<CombineBrackets>(input, "\"braces\""),
                "unknown variant `braces`, expected one of `none`, `round`, `square`, `angle`, `curly`");
        }
    }

    TEST(CharValuesJson, LigaturesAndEastAsianLayout)
    {
        EXPECT_EQ(json::to_compact(Ligatures {}),
            "{\"standard\":false,\"contextual\":false,\"historical\":false,\"discretional\":false}");
        EXPECT_EQ(json::to_compact(EastAsianLayout {}), "{}");
        EastAsianLayout vert;
        vert.vert = true;
        EXPECT_EQ(json::to_compact(vert), "{\"vert\":true}");
        EastAsianLayout all { 1, true, CombineBrackets::Round, true, false };
        EXPECT_EQ(json::tree_to_compact(json::to_tree(all)),
            "{\"combine\":true,\"combineBrackets\":\"round\",\"id\":1,\"vert\":true,\"vertCompress\":false}");

        for (Input input : kAllInputs) {
            auto name = input_name(input);
            auto standard = read_as<Ligatures>(input, "{\"standard\":true,\"other\":[1,{}]}");
            ASSERT_TRUE(standard) << name;
            EXPECT_EQ(*standard, (Ligatures { true, false, false, false }));
            auto arr = read_as<Ligatures>(input, "[true,false,true]");
            ASSERT_TRUE(arr) << name;
            EXPECT_EQ(*arr, (Ligatures { true, false, true, false }));
            EXPECT_NE(error_of<Ligatures>(input, "[true,true,true,true,true]"), "") << name;
            EXPECT_EQ(error_of<Ligatures>(input, "{\"standard\":null}"), "invalid type: null, expected a boolean")
                << name;
            EXPECT_EQ(error_of<Ligatures>(input, "5"), "invalid type: integer `5`, expected struct Ligatures") << name;

            auto eal = read_as<EastAsianLayout>(input, "{\"id\":null,\"combine\":true}");
            ASSERT_TRUE(eal) << name;
            EXPECT_EQ(*eal, (EastAsianLayout { std::nullopt, true, std::nullopt, std::nullopt, std::nullopt }));
            auto pos = read_as<EastAsianLayout>(input, "[5,true]");
            ASSERT_TRUE(pos) << name;
            EXPECT_EQ(*pos, (EastAsianLayout { 5, true, std::nullopt, std::nullopt, std::nullopt }));
            EXPECT_EQ(error_of<EastAsianLayout>(input, "{\"id\":-1}"), "") << name;
            EXPECT_EQ(error_of<EastAsianLayout>(input, "{\"id\":2147483648}"),
                "invalid value: integer `2147483648`, expected i32")
                << name;
            EXPECT_EQ(read_as<EastAsianLayout>(input, "{\"combineBrackets\":\"angle\"}")->combine_brackets,
                CombineBrackets::Angle);
        }
        for (Input input : { Input::Text, Input::Content }) {
            EXPECT_EQ(
                error_of<Ligatures>(input, "{\"standard\":true,\"standard\":true}"), "duplicate field `standard`");
            EXPECT_EQ(error_of<EastAsianLayout>(input, "{\"vert\":null,\"vert\":true}"), "duplicate field `vert`");
        }
    }

    CharProps rich()
    {
        CharProps p;
        p.font = "Arial";
        p.size = 11;
        p.bold = true;
        p.underline = Underline::DotDash;
        p.color = TextColor::of({ 255, 0, 0 });
        p.border = Border { BorderStyle::Single, 0.5f, std::nullopt, 1 };
        p.ligatures = Ligatures { true, false, false, false };
        p.ins = 3;
        CharProps old;
        old.italic = false;
        p.fmt_change = PropChange<CharProps> { 2, old };
        return p;
    }

    TEST(CharPropsJson, WritesPresentFieldsInDeclarationOrder)
    {
        EXPECT_EQ(json::to_compact(CharProps {}), "{}");
        EXPECT_EQ(json::to_pretty(CharProps {}), "{}");
        EXPECT_EQ(json::count(CharProps {}), 2u);
        CharProps off;
        off.bold = false;
        EXPECT_EQ(json::to_compact(off), "{\"bold\":false}");
        CharProps two;
        two.italic = true;
        two.size = 12;
        EXPECT_EQ(json::to_compact(two), "{\"size\":12.0,\"italic\":true}");
        EXPECT_EQ(json::tree_to_compact(json::to_tree(two)), "{\"italic\":true,\"size\":12.0}");

        EXPECT_EQ(json::to_compact(rich()),
            "{\"font\":\"Arial\",\"size\":11.0,\"bold\":true,\"underline\":\"dotDash\",\"color\":{\"Rgb\":[255,0,0]},"
            "\"border\":{\"style\":\"single\",\"width\":0.5,\"color\":null,\"space\":1.0},\"ligatures\":{\"standard\":"
            "true,"
            "\"contextual\":false,\"historical\":false,\"discretional\":false},\"ins\":3,\"fmtChange\":{\"rev\":2,"
            "\"old\":"
            "{\"italic\":false}}}");
        EXPECT_EQ(json::count(rich()), json::to_compact(rich()).size());
        EXPECT_EQ(json::to_pretty(rich()), R"({
  "font": "Arial",
  "size": 11.0,
  "bold": true,
  "underline": "dotDash",
  "color": {
    "Rgb": [
      255,
      0,
      0
    ]
  },
  "border": {
    "style": "single",
    "width": 0.5,
    "color": null,
    "space": 1.0
  },
  "ligatures": {
    "standard": true,
    "contextual": false,
    "historical": false,
    "discretional": false
  },
  "ins": 3,
  "fmtChange": {
    "rev": 2,
    "old": {
      "italic": false
    }
  }
})");
        for (Input input : kAllInputs) {
            auto back = read_as<CharProps>(input, json::to_compact(rich()));
            ASSERT_TRUE(back) << back.error().message();
            EXPECT_EQ(*back, rich());
        }
    }

    TEST(CharPropsJson, NonFiniteSizesAreWrittenAsNullAndReadAsAbsent)
    {
        CharProps p;
        p.size = std::nanf("");
        p.kern = INFINITY;
        EXPECT_EQ(json::to_compact(p), "{\"size\":null,\"kern\":null}");
        auto back = json::from_text<CharProps>(json::to_compact(p));
        ASSERT_TRUE(back);
        EXPECT_TRUE(back->is_empty());
    }

    TEST(CharPropsJson, ReaderRules)
    {
        struct Case {
            std::string_view text;
            std::string error; // empty: the read succeeds
        };
        Case const cases[] = {
            { "{}", "" },
            { "[]", "" },
            { "{\"size\":11}", "" },
            { "{\"size\":\"11\"}", "invalid type: string \"11\", expected f32" },
            { "{\"bold\":1}", "invalid type: integer `1`, expected a boolean" },
            { "{\"font\":{}}", "invalid type: map, expected a string" },
            { "{\"Bold\":true,\"font_cs\":[1,[2]]}", "" },
            { "{\"ins\":4294967295}", "" },
            { "{\"ins\":4294967296}", "invalid value: integer `4294967296`, expected u32" },
            { "{\"ins\":-1}", "invalid value: integer `-1`, expected u32" },
            { "{\"ins\":2.0}", "invalid type: floating point `2.0`, expected u32" },
            { "{\"underline\":\"squiggle\"}",
                "unknown variant `squiggle`, expected one of `none`, `single`, `words`, `double`, `thick`, `dotted`, "
                "`dash`, `dotDash`, `dotDotDash`, `wave`, `doubleWave`" },
            { "\"bold\"", "invalid type: string \"bold\", expected struct CharProps" },
            { "7", "invalid type: integer `7`, expected struct CharProps" },
            { "null", "invalid type: null, expected struct CharProps" },
            { "{\"fmtChange\":null}", "" },
        };
        for (Input input : kAllInputs)
            for (auto const& c : cases)
                EXPECT_EQ(error_of<CharProps>(input, c.text), c.error) << input_name(input) << " " << c.text;

        EXPECT_EQ(json::from_text<CharProps>("{\"size\":11}")->size, 11.0f);
        EXPECT_TRUE(json::from_text<CharProps>("{\"Bold\":true}")->is_empty());
        EXPECT_EQ(json::from_text<CharProps>("{\"bold\":null}")->bold, std::nullopt);
        EXPECT_EQ(json::from_text<CharProps>("{\"bold\":null,\"bold\":true}").error().text, "duplicate field `bold`");
        EXPECT_EQ(json::from_text<CharProps>("{\"underlineColor\":null,\"underlineColor\":null}").error().text,
            "duplicate field `underlineColor`");

        std::string positional = "[null,\"Arial\"";
        for (int i = 2; i < 47; ++i)
            positional += ",null";
        positional += "]";
        for (Input input : kAllInputs) {
            auto arial = read_as<CharProps>(input, positional);
            ASSERT_TRUE(arial) << input_name(input) << ": " << arial.error().message();
            CharProps expected;
            expected.font = "Arial";
            EXPECT_EQ(*arial, expected);
            std::string too_long = "[null" + std::string(47 * 5, ' ') + "]";
            too_long = "[";
            for (int i = 0; i < 48; ++i)
                too_long += i ? ",null" : "null";
            too_long += "]";
            EXPECT_NE(error_of<CharProps>(input, too_long), "") << input_name(input);
        }
        auto optional = json::from_text<std::optional<CharProps>>("null");
        ASSERT_TRUE(optional);
        EXPECT_FALSE(*optional);
    }

    CharProps nested(int depth)
    {
        CharProps p;
        p.bold = depth % 2 == 0;
        if (depth > 0)
            p.fmt_change = PropChange<CharProps> { uint32_t(depth), nested(depth - 1) };
        return p;
    }

    int change_depth(CharProps const& p) { return p.fmt_change ? 1 + change_depth(p.fmt_change->old) : 0; }

    TEST(CharPropsJson, NestedChangesRoundTripWithinTheLimitAndAreCappedBeyondIt)
    {
        int const limit = base::limits::kPropChangeDepth;
        CharProps const within = nested(limit - 1);
        for (Input input : kAllInputs) {
            auto back = read_as<CharProps>(input, json::to_compact(within));
            ASSERT_TRUE(back) << back.error().message();
            EXPECT_EQ(*back, within);
        }
        // Built in memory deeper than the reader takes: the writer leaves out the changes below
        // the limit, so what it writes always reads back.
        std::string const deep = json::to_compact(nested(limit + 5));
        auto back = json::from_text<CharProps>(deep);
        ASSERT_TRUE(back) << back.error().message();
        EXPECT_EQ(change_depth(*back), limit - 1);
        EXPECT_EQ(json::count(nested(limit + 5)), deep.size());

        // Text nested deeper than the limit (but within the JSON reader's own) is refused.
        std::string text = "{}";
        for (int i = 0; i < limit + 2; ++i)
            text = "{\"fmtChange\":{\"rev\":0,\"old\":" + text + "}}";
        EXPECT_EQ(json::from_text<CharProps>(text).error().text, "recursion limit exceeded");
    }

    TEST(PropChangeJson, FormsAndErrors)
    {
        PropChange<CharProps> change { 3, {} };
        EXPECT_EQ(json::to_compact(change), "{\"rev\":3,\"old\":{}}");
        EXPECT_EQ(json::tree_to_compact(json::to_tree(change)), "{\"old\":{},\"rev\":3}");
        struct Case {
            std::string_view text;
            std::string error;
        };
        Case const cases[] = {
            { "{\"old\":{},\"rev\":3,\"x\":[1]}", "" },
            { "[3,{}]", "" },
            { "{\"rev\":3}", "missing field `old`" },
            { "{\"old\":{}}", "missing field `rev`" },
            { "{\"rev\":4294967296,\"old\":{}}", "invalid value: integer `4294967296`, expected u32" },
            { "{\"rev\":1.5,\"old\":{}}", "invalid type: floating point `1.5`, expected u32" },
            { "{\"rev\":-1,\"old\":{}}", "invalid value: integer `-1`, expected u32" },
            { "[3]", "invalid length 1, expected struct PropChange with 2 elements" },
            { "\"x\"", "invalid type: string \"x\", expected struct PropChange" },
        };
        for (Input input : kAllInputs)
            for (auto const& c : cases)
                EXPECT_EQ(error_of<PropChange<CharProps>>(input, c.text), c.error)
                    << input_name(input) << " " << c.text;
        EXPECT_NE(error_of<PropChange<CharProps>>(Input::Text, "[3,{},1]"), "");
        EXPECT_EQ(
            error_of<PropChange<CharProps>>(Input::Text, "{\"rev\":1,\"rev\":2,\"old\":{}}"), "duplicate field `rev`");

        for (Input input : kAllInputs) {
            for (std::string_view empty : { "{}", "[]", "{\"original\":\"1.\"}" }) {
                auto n = read_as<NumChange>(input, empty);
                ASSERT_TRUE(n) << empty;
                EXPECT_EQ(n->rev, 0u);
            }
            EXPECT_EQ(error_of<NumChange>(input, "{\"original\":null}"), "invalid type: null, expected a string");
        }
        EXPECT_EQ(json::to_compact(NumChange { 1, "a)" }), "{\"rev\":1,\"original\":\"a)\"}");
    }

}
}

namespace vellomar::doc {
namespace {

    TEST(CharPropsJson, FieldIndexFollowsTheKeyTable)
    {
        EXPECT_EQ(char_props_field_index("style"), 0u);
        EXPECT_EQ(char_props_field_index("underlineColor"), 7u);
        EXPECT_EQ(char_props_field_index("fmtChange"), 46u);
        EXPECT_EQ(char_props_field_index("underline_color"), std::nullopt);
        EXPECT_EQ(char_props_field_index("Bold"), std::nullopt);
    }

}
}
