#include "engine/doc/resolve/resolve.h"
#include "engine/doc/resolve/resolved_json.h"

#include <gtest/gtest.h>
#include <limits>

namespace vellomar::doc {
namespace {

    std::vector<std::string> keys_in_writing_order(std::string const& compact)
    {
        // Top-level keys of a compact object whose values hold no nested keys before them.
        auto tree = json::parse_tree(compact);
        std::vector<std::string> out;
        size_t at = 0;
        for (;;) {
            size_t const quote = compact.find("\":", at);
            if (quote == std::string::npos)
                break;
            size_t const open = compact.rfind('"', quote - 1);
            std::string key = compact.substr(open + 1, quote - open - 1);
            if (tree->contains(key) && std::find(out.begin(), out.end(), key) == out.end())
                out.push_back(key);
            at = quote + 2;
        }
        return out;
    }

    TEST(ResolvedJson, CharKeys)
    {
        ResolvedChar const r = resolve_char(StyleSheet::builtin_ref(), std::nullopt, CharProps {});
        json::Tree const v = to_value(r);
        for (char const* present :
            { "highlight", "link", "ins", "del", "fmt", "underlineColor", "border", "ligatures" })
            EXPECT_TRUE(v.contains(present) && v[present].is_null()) << present;
        EXPECT_FALSE(v.contains("textEffects"));
        EXPECT_FALSE(v.contains("fontEa"));
        EXPECT_EQ(v["lang"], "en-US");
        EXPECT_EQ(v["size"], 12.0);
        EXPECT_EQ(v["color"], "Auto");
        EXPECT_EQ(v.size(), 38u);
        std::vector<std::string> const order = keys_in_writing_order(json::to_compact(r));
        ASSERT_GE(order.size(), 3u);
        EXPECT_EQ(order.front(), "font");
        EXPECT_EQ(order.back(), "italicCs");
        CharProps ea;
        ea.font_ea = "MS Mincho";
        EXPECT_EQ(to_value(resolve_char(StyleSheet::empty(), std::nullopt, ea))["fontEa"], "MS Mincho");
    }

    TEST(ResolvedJson, ParaKeys)
    {
        ResolvedPara r = resolve_para(StyleSheet::builtin_ref(), ParaProps {});
        r.spaceBefore = std::numeric_limits<float>::quiet_NaN();
        json::Tree const v = to_value(r);
        EXPECT_TRUE(v["spaceBefore"].is_null());
        for (char const* key : { "beforeAuto", "afterAuto", "autoSpaceDe", "autoSpaceDn", "indentChars", "padding" })
            EXPECT_TRUE(v.contains(key)) << key;
        for (char const* key : { "autoSpaceDE", "autoSpaceDN", "spaceBeforeAuto", "dropCapFont", "frame" })
            EXPECT_FALSE(v.contains(key)) << key;
        EXPECT_TRUE(v["outlineLevel"].is_null());
        EXPECT_TRUE(v["numbering"].is_null());
        EXPECT_TRUE(v["borders"].is_null());
        EXPECT_EQ(v["padding"].size(), 4u);
        EXPECT_EQ(v["indentChars"].size(), 3u);
        EXPECT_EQ(v["tabs"], json::Tree::array());
        std::vector<std::string> const order = keys_in_writing_order(json::to_compact(r));
        EXPECT_EQ(order.front(), "style");
        EXPECT_EQ(order.back(), "indentChars");
    }

    TEST(ResolvedJson, EqualityOfValues)
    {
        auto tree = [](char const* text) { return json::parse_tree(text).value(); };
        struct Case {
            char const* a;
            char const* b;
            bool equal;
        };
        Case const cases[] = {
            { "null", "null", true },
            { "1", "1.0", false },
            { "1.0", "1.0", true },
            { "1", "1", true },
            { "-1", "-1", true },
            { "true", "1", false },
            { "\"a\"", "\"a\"", true },
            { "[1,2]", "[1,2]", true },
            { "[1,2]", "[2,1]", false },
            { "{\"a\":1,\"b\":[null]}", "{\"b\":[null],\"a\":1}", true },
            { "{\"a\":1}", "{\"a\":1,\"b\":2}", false },
            { "{\"a\":1.5}", "{\"a\":1}", false },
        };
        for (Case const& c : cases)
            EXPECT_EQ(json_equal(tree(c.a), tree(c.b)), c.equal) << c.a << " vs " << c.b;
        EXPECT_EQ(json_equal(json::Tree(uint64_t(3)), json::Tree(int64_t(3))), true);
    }

    TEST(ResolvedJson, DiffPatch)
    {
        CharProps none;
        CharProps bold;
        bold.bold = true;
        EXPECT_EQ(diff_patch(bold, bold), CharProps {});
        EXPECT_EQ(diff_patch(bold, none), bold);
        EXPECT_EQ(diff_patch(none, bold), CharProps {});
        CharProps italic_bold = bold;
        italic_bold.italic = true;
        CharProps bold_off;
        bold_off.bold = false;
        CharProps want;
        want.bold = true;
        want.italic = true;
        EXPECT_EQ(diff_patch(italic_bold, bold_off), want);

        ParaProps a;
        ParaProps b;
        Border line { BorderStyle::Single, 0.5f, Rgb { 1, 2, 3 }, 0 };
        a.borders = Borders {};
        a.borders->top = line;
        a.borders->bottom = line;
        b.borders = a.borders;
        b.borders->top->color = Rgb { 9, 9, 9 };
        a.spaceAfter = 4.0f;
        b.spaceAfter = 4.0f;
        ParaProps const patch = diff_patch(a, b);
        EXPECT_EQ(patch.borders, a.borders); // the whole box, not just the changed side
        EXPECT_FALSE(patch.spaceAfter);
    }

}
}
