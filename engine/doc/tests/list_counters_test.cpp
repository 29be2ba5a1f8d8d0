#include "engine/doc/styles/counters.h"
#include "engine/doc/styles/list_kind.h"

#include <functional>
#include <gtest/gtest.h>

namespace vellomar::doc {
namespace {

    std::string join(std::vector<std::string> const& parts)
    {
        std::string out;
        for (auto const& p : parts)
            out += (out.empty() ? "" : " | ") + p;
        return out;
    }

    // One definition (id 0) with level 0 "%1." and level 1 "%1.%2.", both decimal from 1,
    // used by instances 1 (A) and 2 (B).
    Numbering two_levels()
    {
        Numbering n;
        AbstractNum def;
        def.levels.resize(2);
        def.levels[1].text = "%1.%2.";
        n.abstracts.push_back(def);
        n.nums.push_back(Num { 1, 0, {}, {} });
        n.nums.push_back(Num { 2, 0, {}, {} });
        return n;
    }

    struct Ref {
        uint32_t num;
        uint8_t level;
    };

    std::string labels_of(Numbering const& n, std::vector<Ref> const& refs, Counters& counters)
    {
        std::vector<std::string> out;
        for (auto const& r : refs) {
            auto label = counters.next_label(n, r.num, r.level);
            out.push_back(label ? label->first : "-");
        }
        return join(out);
    }

    TEST(ListCounters, LabelSequences)
    {
        struct Row {
            std::vector<Ref> refs;
            std::function<void(Numbering&)> settings;
            std::string labels;
        };
        auto defaults = [](Numbering&) {};
        Row const rows[] = {
            { { { 1, 0 }, { 1, 0 }, { 1, 0 } }, defaults, "1. | 2. | 3." },
            { { { 1, 1 }, { 1, 0 } }, defaults, "1.1. | 2." },
            { { { 1, 0 }, { 1, 1 }, { 1, 1 }, { 1, 0 }, { 1, 1 } }, defaults, "1. | 1.1. | 1.2. | 2. | 2.1." },
            { { { 1, 0 }, { 1, 1 }, { 1, 0 }, { 1, 1 } },
                [](Numbering& n) { n.abstracts[0].levels[1].restart = false; }, "1. | 1.1. | 2. | 2.2." },
            { { { 1, 0 }, { 1, 1 } },
                [](Numbering& n) {
                    n.abstracts[0].levels[1].legal = true;
                    n.abstracts[0].levels[0].format = NumFormat::UpperRoman;
                },
                "I. | 1.1." },
            { { { 1, 0 }, { 1, 0 }, { 2, 0 } }, defaults, "1. | 2. | 3." },
            { { { 1, 0 }, { 2, 0 }, { 2, 0 } },
                [](Numbering& n) {
                    n.nums[1].startOverrides = { { 0, 10 } };
                },
                "1. | 10. | 11." },
            // A start override applies once per instance and level.
            { { { 2, 0 }, { 1, 0 }, { 2, 0 } },
                [](Numbering& n) {
                    n.nums[1].startOverrides = { { 0, 10 } };
                },
                "10. | 11. | 12." },
            // A parent's start override fills the parent when a deeper level opens the list.
            { { { 2, 1 } },
                [](Numbering& n) {
                    n.nums[1].startOverrides = { { 0, 4 } };
                },
                "4.1." },
            { { { 1, 0 }, { 1, 0 } }, [](Numbering& n) { n.abstracts[0].levels[0].start = 0; }, "0. | 1." },
            { { { 1, 0 }, { 1, 12 }, { 0, 0 }, { 9, 0 } }, defaults, "1. | - | - | -" },
        };
        for (auto const& row : rows) {
            Numbering n = two_levels();
            row.settings(n);
            Counters counters;
            EXPECT_EQ(labels_of(n, row.refs, counters), row.labels);
        }
    }

    TEST(ListCounters, RestartAfterAndDeepLevels)
    {
        Numbering n;
        n.abstracts.push_back(AbstractNum { 0, {}, levels_for(*ListKind::parse("legal")), {}, {}, {} });
        n.abstracts[0].levels[2].restartAfter = 1;
        n.nums.push_back(Num { 1, 0, {}, {} });
        Counters c;
        EXPECT_EQ(labels_of(n, { { 1, 0 }, { 1, 1 }, { 1, 2 }, { 1, 2 }, { 1, 1 }, { 1, 2 }, { 1, 0 }, { 1, 2 } }, c),
            "1. | 1.1. | 1.1.1. | 1.1.2. | 1.2. | 1.2.3. | 2. | 2.1.1.");
        n.abstracts[0].levels[2].restartAfter = 0; // never restarts
        Counters never;
        EXPECT_EQ(labels_of(n, { { 1, 2 }, { 1, 0 }, { 1, 2 } }, never), "1.1.1. | 2. | 2.1.2.");
        EXPECT_EQ(never.values(n, 1), (LevelValues { 2, 1, 2, 0, 0, 0, 0, 0, 0 }));
    }

    TEST(ListCounters, StateQueries)
    {
        Numbering n = two_levels();
        Counters c;
        EXPECT_EQ(c.values(n, 1), LevelValues {});
        EXPECT_EQ(c.started(n, 1), (std::array<bool, 9> {}));
        EXPECT_EQ(c.values(n, 7), std::nullopt);
        EXPECT_EQ(c.started(n, 7), std::nullopt);
        EXPECT_EQ(c.current_label(n, 1, 0), "1."); // not counted yet: the start
        EXPECT_EQ(c.current_template_levels(n, 1, 1), (std::vector<size_t> { 0, 1 }));

        c.next_label(n, 1, 1);
        // Level 0 took its start but has no label of its own yet.
        EXPECT_EQ(c.values(n, 1), (LevelValues { 1, 1, 0, 0, 0, 0, 0, 0, 0 }));
        EXPECT_EQ((*c.started(n, 1))[0], false);
        EXPECT_EQ((*c.started(n, 1))[1], true);
        EXPECT_EQ(c.current_label(n, 1, 1), "1.1.");
        c.next_label(n, 1, 0);
        EXPECT_EQ((*c.started(n, 1))[0], true);
        EXPECT_EQ((*c.started(n, 1))[1], false); // reset since
        EXPECT_EQ(c.current_label(n, 1, 12), std::nullopt); // level 8: no such level
        EXPECT_EQ(c.current_label(n, 1, 0), "2.");
    }

    TEST(ListCounters, BulletAndNoneLevels)
    {
        Numbering n = two_levels();
        n.abstracts[0].levels[0].format = NumFormat::None;
        n.abstracts[0].levels[1].format = NumFormat::Bullet;
        n.abstracts[0].levels[1].text = "%1\u2022";
        Counters c;
        EXPECT_EQ(c.next_label(n, 1, 0), std::nullopt);
        EXPECT_EQ(c.values(n, 1), LevelValues {});
        EXPECT_EQ(c.current_label(n, 1, 0), std::nullopt);
        auto bullet = c.next_label(n, 1, 1);
        ASSERT_TRUE(bullet);
        EXPECT_EQ(bullet->first, "%1\u2022");
        EXPECT_EQ(bullet->second.format, NumFormat::Bullet);
        EXPECT_EQ(c.current_label(n, 1, 1), std::nullopt);
        EXPECT_EQ(c.started(n, 1), (std::array<bool, 9> {}));
    }

    TEST(ListCounters, CountsSaturate)
    {
        Numbering n = two_levels();
        n.abstracts[0].levels[0].start = UINT32_MAX;
        Counters c;
        EXPECT_EQ(labels_of(n, { { 1, 0 }, { 1, 0 } }, c), "4294967295. | 4294967295.");
    }

    TEST(ListCounters, RenderTemplates)
    {
        Numbering n = two_levels();
        n.abstracts[0].levels.resize(4);
        n.abstracts[0].levels[2].format = NumFormat::DecimalZero;
        n.abstracts[0].levels[3].format = NumFormat::Bullet;
        LevelValues values { 3, 4, 5, 6, 0, 0, 0, 0, 0 };
        LevelFlagSet flags {};
        for (auto& f : flags)
            f.counted = true;
        struct Case {
            std::string text;
            bool legal;
            std::string expected;
        };
        Case const cases[] = {
            { "%0-%1", false, "3-3" },
            { "%a", false, "%a" },
            { "%%1", false, "%3" },
            { "x%", false, "x%" },
            { "(%4)", false, "()" },
            { "%3", true, "05" },
            { "%9", false, "0" },
            { std::string(63, 'x') + "%1", false, std::string(63, 'x') + "%" },
            { std::string(70, 'y') + "%1", false, std::string(64, 'y') },
            { "\u00e9%2\u00e9", false,
                "\u00e9"
                "4\u00e9" },
        };
        for (auto const& c : cases) {
            Level l;
            l.text = c.text;
            l.legal = c.legal;
            EXPECT_EQ(render_label(n, 1, l, values, flags), c.expected) << c.text;
        }
        // A level that has not counted shows its start.
        Level l;
        l.text = "%2";
        EXPECT_EQ(render_label(n, 1, l, values, LevelFlagSet {}), "1");
        // Filling stops once the text passes 256 bytes.
        n.abstracts[0].levels[0].format = NumFormat::CardinalText;
        l.text = std::string(30, '%').replace(0, 30, "%1%1%1%1%1%1%1%1%1%1%1%1%1%1%1");
        values[0] = 777777;
        std::string long_label = render_label(n, 1, l, values, flags);
        EXPECT_GT(long_label.size(), kMaxLabelBytes);
        EXPECT_LT(long_label.size(), kMaxLabelBytes + 80);
    }

    // ---- Kinds and their levels ----

    TEST(ListKinds, Parse)
    {
        using V = ListKind::Variant;
        struct Case {
            std::string_view text;
            std::optional<ListKind> kind;
        };
        Case const cases[] = {
            { "bullet", ListKind { V::Bullet, 0 } },
            { "number", ListKind { V::Numbered, 0 } },
            { "numbered", ListKind { V::Numbered, 0 } },
            { "numberedParen", ListKind { V::NumberedParen, 0 } },
            { "outline", ListKind { V::Outline, 0 } },
            { "lowerLetterDot", ListKind { V::LowerLetterDot, 0 } },
            { "legal", ListKind { V::Legal, 0 } },
            { "multilevel", ListKind { V::Legal, 0 } },
            { "-", ListKind { V::BulletChar, U'-' } },
            { "\u00e9", ListKind { V::BulletChar, U'\u00e9' } },
            { "", std::nullopt },
            { "upperRoman", std::nullopt },
            { "Numbered", std::nullopt },
            { "numbered ", std::nullopt },
            { "ab", std::nullopt },
        };
        for (auto const& c : cases)
            EXPECT_EQ(ListKind::parse(c.text), c.kind) << c.text;
    }

    TEST(ListKinds, PresetLevels)
    {
        auto kind = [](std::string_view name) { return levels_for(*ListKind::parse(name)); };
        auto bullets = kind("bullet");
        ASSERT_EQ(bullets.size(), 9u);
        char const* const cycle[] = { "\u2022", "\u25CB", "\u25AA" };
        for (size_t i = 0; i < 9; ++i) {
            EXPECT_EQ(bullets[i].text, cycle[i % 3]);
            EXPECT_EQ(bullets[i].chr.font, "Arial");
            EXPECT_EQ(bullets[i].format, NumFormat::Bullet);
            EXPECT_EQ(bullets[i].indent, 36.0f * float(i + 1));
            EXPECT_EQ(bullets[i].hanging, 18.0f);
        }
        EXPECT_EQ(kind("-")[0].text, "-");
        EXPECT_FALSE(kind("-")[0].chr.font);
        EXPECT_EQ(kind("-")[1], bullets[1]);
        EXPECT_EQ(kind("\u27A2")[0].chr.font, "Segoe UI Symbol");
        EXPECT_FALSE(kind("\u2013")[0].chr.font);
        EXPECT_EQ(kind("\u2713")[1].text, "\u25CB");

        struct Case {
            std::string_view kind;
            size_t level;
            std::string text;
            NumFormat format;
            float indent;
            float hanging;
        };
        using F = NumFormat;
        Case const cases[] = {
            { "number", 0, "%1.", F::Decimal, 36, 18 },
            { "number", 1, "%2.", F::LowerLetter, 72, 18 },
            { "number", 8, "%9.", F::LowerRoman, 324, 18 },
            { "numberedParen", 2, "%3)", F::LowerRoman, 108, 18 },
            { "upperLetter", 0, "%1.", F::UpperLetter, 36, 18 },
            { "lowerLetter", 0, "%1)", F::LowerLetter, 36, 18 },
            { "lowerLetter", 2, "%3)", F::Decimal, 108, 18 },
            { "lowerLetterDot", 0, "%1.", F::LowerLetter, 36, 18 },
            { "lowerRoman", 1, "%2.", F::LowerLetter, 72, 18 },
            { "outline", 0, "%1.", F::UpperRoman, 36, 18 },
            { "outline", 4, "%5.", F::LowerRoman, 180, 18 },
            { "outline", 5, "%6.", F::Decimal, 216, 18 },
            { "legal", 2, "%1.%2.%3.", F::Decimal, 68, 32 },
            { "legal", 8, "%1.%2.%3.%4.%5.%6.%7.%8.%9.", F::Decimal, 218, 74 },
        };
        for (auto const& c : cases) {
            Level const l = kind(c.kind)[c.level];
            Level expected;
            expected.text = c.text;
            expected.format = c.format;
            expected.indent = c.indent;
            expected.hanging = c.hanging;
            EXPECT_EQ(l, expected) << c.kind << " " << c.level;
        }
    }

    TEST(ListKinds, TemplateLevels)
    {
        EXPECT_EQ(template_levels("%1."), (std::vector<size_t> { 0 }));
        EXPECT_EQ(template_levels("%1.%2.%3."), (std::vector<size_t> { 0, 1, 2 }));
        EXPECT_EQ(template_levels("%3-%1-%3"), (std::vector<size_t> { 2, 0 }));
        EXPECT_EQ(template_levels("\u2022"), (std::vector<size_t> {}));
        EXPECT_EQ(template_levels("%0"), (std::vector<size_t> { 0 }));
        EXPECT_EQ(template_levels("%%2%"), (std::vector<size_t> { 1 }));
        EXPECT_EQ(template_levels(std::string(65, 'x') + "%2"), (std::vector<size_t> {}));
    }

    TEST(ListKinds, AddAndFindLists)
    {
        Numbering n;
        EXPECT_EQ(n.add_list(*ListKind::parse("numbered")), 1u);
        EXPECT_EQ(n.find_kind(*ListKind::parse("legal")), 1u);
        EXPECT_EQ(n.find_kind(*ListKind::parse("outline")), std::nullopt);
        EXPECT_EQ(n.find_kind(*ListKind::parse("bullet")), std::nullopt);
        auto bullet = n.try_add_list(*ListKind::parse("\u2022"));
        ASSERT_TRUE(bullet);
        EXPECT_EQ(*bullet, 2u);
        EXPECT_EQ(n.find_kind(*ListKind::parse("bullet")), 2u);
        EXPECT_EQ(n.abstracts[1].levels.size(), 9u);
        EXPECT_FALSE(n.abstracts[1].name);
    }

}
}
