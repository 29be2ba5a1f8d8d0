#include "engine/doc/drawing/smart_art_json.h"

#include "engine/doc/tests/json_test_util.h"

#include <gtest/gtest.h>

namespace vellomar::doc {
namespace {

    using testing::error_of;
    using testing::kAllInputs;
    using testing::read_as;

    using Opt = std::optional<size_t>;
    using Accent = std::optional<uint8_t>;

    SmartArtSpec with_levels(SmartArtLayout layout, std::vector<uint8_t> const& levels)
    {
        SmartArtSpec s;
        s.layout = layout;
        for (auto level : levels)
            s.items.push_back({ "item", level, std::nullopt });
        return s;
    }

    std::vector<uint8_t> levels_of(SmartArtSpec const& s)
    {
        std::vector<uint8_t> out;
        for (auto const& item : s.items)
            out.push_back(item.level);
        return out;
    }

    TEST(SmartArtSpec, FromIdTakesNamesLabelsAndTheListAlias)
    {
        struct Case {
            char const* id;
            std::optional<SmartArtLayout> want;
        } const cases[] = {
            { "Basic Process", SmartArtLayout::Process },
            { "BASIC PROCESS", SmartArtLayout::Process },
            { "basic-process", SmartArtLayout::Process },
            { "basic_process", SmartArtLayout::Process },
            { "process", SmartArtLayout::Process },
            { "basic list", SmartArtLayout::BasicList },
            { "LIST", SmartArtLayout::BasicList },
            { " hier archy ", SmartArtLayout::Hierarchy },
            { "Basic Venn", SmartArtLayout::Venn },
            { "organization chart", std::nullopt },
            { "", std::nullopt },
        };
        for (auto const& c : cases)
            EXPECT_EQ(smart_art_layout_from_id(c.id), c.want) << c.id;
        EXPECT_EQ(smart_art_colors_from_id("Accent 3"), SmartArtColors::Accent3);
        EXPECT_EQ(smart_art_colors_from_id("colorful"), SmartArtColors::Colorful);
        EXPECT_FALSE(smart_art_colors_from_id("list"));
        EXPECT_EQ(label(SmartArtLayout::Pyramid), "Basic Pyramid");
        EXPECT_EQ(label(SmartArtColors::Accent6), "Accent 6");
    }

    TEST(SmartArtSpec, SanitizeKeepsTheOutlineWithinItsLimits)
    {
        auto s = with_levels(SmartArtLayout::BasicList, { 3, 5, 0, 9 });
        s.sanitize();
        EXPECT_EQ(levels_of(s), (std::vector<uint8_t> { 0, 1, 0, 1 }));
        s = with_levels(SmartArtLayout::BasicList, { 0, 1, 2, 3, 4, 5, 6, 7, 8, 9 });
        s.sanitize();
        EXPECT_EQ(levels_of(s), (std::vector<uint8_t> { 0, 1, 2, 3, 4, 5, 6, 7, 7, 7 }));
        s = with_levels(SmartArtLayout::BasicList, { 0, 255, 255 });
        s.sanitize();
        EXPECT_EQ(levels_of(s), (std::vector<uint8_t> { 0, 1, 2 }));
        s = with_levels(SmartArtLayout::BasicList, std::vector<uint8_t>(150, 0));
        s.sanitize();
        EXPECT_EQ(s.items.size(), 100u);
        s = SmartArtSpec {};
        s.sanitize();
        EXPECT_TRUE(s.items.empty());
        for (int l = 0; l <= int(SmartArtLayout::Venn); ++l)
            EXPECT_EQ(SmartArtSpec::sanitized(SmartArtSpec::sample(SmartArtLayout(l))),
                SmartArtSpec::sample(SmartArtLayout(l)));
    }

    TEST(SmartArtSpec, CleanTextSkipsLeadingSpaceBeforeCounting)
    {
        struct Case {
            std::string in, want;
        } const cases[] = {
            { " \t\r\n ", "" },
            { "two\nlines", "two lines" },
            { "\x01\x02  \xc2\xa0start", "start" },
            { std::string(5000, ' ') + std::string(300, 'y'), std::string(255, 'y') },
            { std::string(250, 'a') + "      bcd", std::string(250, 'a') },
            { "end\t\x7f", "end" },
        };
        for (auto const& c : cases)
            EXPECT_EQ(smart_art::clean_text(c.in), c.want) << c.in.substr(0, 30);
    }

    TEST(SmartArtSpec, OutlineArithmetic)
    {
        auto const h = SmartArtSpec::sample(SmartArtLayout::Hierarchy);
        EXPECT_EQ(h.parents(), (std::vector<Opt> { {}, 0, 1, 0, 3, 3 }));
        EXPECT_EQ(with_levels(SmartArtLayout::BasicList, { 2, 0, 3 }).parents(), (std::vector<Opt> { {}, {}, 1 }));
        using Range = std::pair<size_t, size_t>;
        EXPECT_EQ(h.descendants(0), (Range { 1, 6 }));
        EXPECT_EQ(h.descendants(1), (Range { 2, 3 }));
        EXPECT_EQ(h.descendants(3), (Range { 4, 6 }));
        EXPECT_EQ(h.descendants(5), (Range { 6, 6 }));
        EXPECT_EQ(h.descendants(9), (Range { 0, 0 }));
    }

    TEST(SmartArtSpec, StyleAccentByLayoutAndColours)
    {
        auto accents = [](SmartArtSpec const& s) {
            std::vector<Accent> out;
            for (size_t i = 0; i < s.items.size(); ++i)
                out.push_back(s.style_accent(i));
            return out;
        };
        auto radial = SmartArtSpec::sample(SmartArtLayout::Radial);
        radial.colors = SmartArtColors::Colorful;
        EXPECT_EQ(accents(radial), (std::vector<Accent> { 1, 2, 3, 4, 5 }));
        radial.colors = SmartArtColors::Accent2;
        EXPECT_EQ(accents(radial), (std::vector<Accent> { 2, 2, 2, 2, 2 }));
        auto nested = with_levels(SmartArtLayout::Radial, { 0, 1, 2, 1 });
        nested.colors = SmartArtColors::Colorful;
        EXPECT_EQ(accents(nested), (std::vector<Accent> { 1, 2, {}, 3 }));

        auto list = with_levels(SmartArtLayout::BasicList, { 0, 1, 0, 0 });
        list.colors = SmartArtColors::Colorful;
        EXPECT_EQ(accents(list), (std::vector<Accent> { 1, {}, 2, 3 }));
        list.colors = SmartArtColors::Accent3;
        EXPECT_EQ(accents(list), (std::vector<Accent> { 3, {}, 3, 3 }));

        auto tree = with_levels(SmartArtLayout::Hierarchy, { 0, 1, 1, 1, 1, 1, 1, 1 });
        tree.colors = SmartArtColors::Colorful;
        EXPECT_EQ(accents(tree), (std::vector<Accent> { 1, 2, 3, 4, 5, 6, 1, 2 }));
        EXPECT_FALSE(tree.style_accent(8));
    }

    TEST(SmartArtSpec, JsonForm)
    {
        auto s = SmartArtSpec::sample(SmartArtLayout::Process);
        s.items[1].color = Rgb { 1, 2, 3 };
        auto const compact = json::to_compact(s);
        EXPECT_TRUE(compact.starts_with(
            R"({"layout":"process","items":[{"text":"Plan","level":0},{"text":"Build","level":0,"color":[1,2,3]})"))
            << compact;
        EXPECT_TRUE(compact.ends_with(R"(],"colors":"accent1"})"));
        EXPECT_EQ(json::from_text<SmartArtSpec>(compact).value(), s);
        for (auto input : kAllInputs) {
            auto venn = read_as<SmartArtSpec>(input, R"({"layout":"venn"})").value();
            EXPECT_EQ(venn, (SmartArtSpec { SmartArtLayout::Venn, {}, SmartArtColors::Accent1 }));
            auto arr = read_as<SmartArtSpec>(input, R"(["cycle",[["a",9,"#010203"],["b"]],{"colorful":null}])").value();
            EXPECT_EQ(arr.items[0], (SmartArtItem { "a", 9, Rgb { 1, 2, 3 } }));
            EXPECT_EQ(arr.items[1], (SmartArtItem { "b", 0, std::nullopt }));
            EXPECT_EQ(arr.colors, SmartArtColors::Colorful);
            EXPECT_NE(
                error_of<SmartArtSpec>(input, R"({"layout":"Basic List"})").find("unknown variant"), std::string::npos);
            EXPECT_NE(
                error_of<SmartArtSpec>(input, R"({"items":[]})").find("missing field `layout`"), std::string::npos);
            for (auto bad : { R"({"layout":"venn","items":[{"text":"a","level":256}]})",
                     R"({"layout":"venn","items":[{"text":"a","level":1.5}]})",
                     R"({"layout":"venn","items":[{"text":"a","level":-1}]})",
                     R"({"layout":"venn","items":[{"level":1}]})",
                     R"({"layout":"venn","items":[{"text":"a","color":"red"}]})", R"(["venn",[],"accent1",1])",
                     R"([])" })
                EXPECT_FALSE(error_of<SmartArtSpec>(input, bad).empty()) << bad;
        }
    }

}
}
