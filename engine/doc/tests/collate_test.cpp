#include "engine/doc/styles/collate.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

namespace vellomar::doc {
namespace {

    using collate::heading_letter;
    using collate::sort_key;

    // The texts in the order their keys give, for a language.
    std::vector<std::string> sorted(std::vector<std::string> texts, std::optional<std::string_view> lang = std::nullopt)
    {
        std::stable_sort(texts.begin(), texts.end(),
            [&](auto const& a, auto const& b) { return sort_key(a, lang) < sort_key(b, lang); });
        return texts;
    }

    TEST(SortKey, OrdersPrimariesThenSecondariesThenText)
    {
        SortKey shorter { { 1040 }, { 0 }, "a" };
        SortKey longer { { 1040, 1552 }, { 0, 0 }, "a" };
        EXPECT_LT(shorter, longer);
        SortKey plain { { 1552 }, { 0 }, "x" };
        SortKey accented { { 1552 }, { 32 }, "a" };
        EXPECT_LT(plain, accented);
        SortKey by_text_a { { 1552 }, { 0 }, "a" };
        SortKey by_text_b { { 1552 }, { 0 }, "b" };
        EXPECT_LT(by_text_a, by_text_b);
        // Bytes compare as unsigned: a non-ASCII byte sorts after ASCII.
        EXPECT_LT((SortKey { { 1 }, { 0 }, "z" }), (SortKey { { 1 }, { 0 }, "\xC3\xA9" }));

        std::vector<SortKey> k1 { shorter };
        std::vector<SortKey> k1k2 { shorter, longer };
        std::vector<SortKey> k2 { longer };
        EXPECT_LT(k1, k1k2);
        EXPECT_LT(k1k2, k2);
    }

    TEST(SortKey, ExpansionsAndUnknownLettersTakeCodePointWeights)
    {
        auto ae = sort_key("æ");
        EXPECT_EQ(ae.primary, (std::vector<uint32_t> { 1552, 1616 }));
        EXPECT_EQ(ae.secondary, (std::vector<uint16_t> { 16, 0 }));
        EXPECT_EQ(sort_key("z").primary, (std::vector<uint32_t> { 1952 }));
        // A letter outside the fold table sorts by its code point, after z.
        EXPECT_LT(sort_key("z"), sort_key("ạ"));
    }

    TEST(SortKey, CaseAndDecompositionGiveEqualKeys)
    {
        EXPECT_EQ(sort_key("Apple"), sort_key("apple"));
        EXPECT_EQ(sort_key("e\u0301"), sort_key("é"));
        EXPECT_EQ(sort_key("E\u0301COLE"), sort_key("école"));
        // Only the listed pairs compose: q with an acute stays two elements.
        auto q = sort_key("q\u0301");
        EXPECT_EQ(q.text, "q\u0301");
        EXPECT_EQ(q.primary, (std::vector<uint32_t> { 16 * uint32_t('q') }));
        EXPECT_EQ(q.secondary, (std::vector<uint16_t> { 0x301 - 736 }));
        // A stray mark at the start adds nothing; several marks add up and saturate.
        EXPECT_TRUE(sort_key("\u0301").primary.empty());
        EXPECT_TRUE(sort_key("\u0301").secondary.empty());
        std::string many = "q";
        for (int i = 0; i < 1000; ++i)
            many += "\u036F";
        EXPECT_EQ(sort_key(many).secondary, (std::vector<uint16_t> { 65535 }));
        // A composed letter composes again with a further listed mark; ё comes from е and U+0308.
        EXPECT_EQ(collate::lower_composed("\u0415\u0308"), "ё");
        EXPECT_EQ(collate::lower_composed("I"), "i");
        EXPECT_EQ(collate::lower_composed("W\u030A A\u0328 \u0418\u0306"), "\u1E98 \u0105 \u0439");
        // A mark that is not listed for its base stays apart, even where Unicode composes it.
        EXPECT_EQ(collate::lower_composed("e\u0323 i\u0307"), "e\u0323 i\u0307");
    }

    TEST(SortKey, TailoringsPlaceLettersByLanguage)
    {
        struct Row {
            std::optional<std::string_view> lang;
            std::vector<std::string> expected;
        };
        Row const rows[] = {
            { std::nullopt, { "Apfel", "Äpfel", "Apfelsine" } },
            { "de", { "Apfel", "Äpfel", "Apfelsine" } },
            { "cs", { "hrad", "chata", "idea" } },
            { "sv", { "zebra", "ödla" } },
            { "tr", { "hayır", "ılık", "iğne" } },
            { "et", { "šokk", "zoo", "tee" } },
            { "hu", { "dzeta", "dzsungel", "eper" } },
            { "pl", { "lz", "ła", "ma" } },
            { "PL", { "lz", "ła", "ma" } },
            { "pl-PL", { "lz", "ła", "ma" } },
            { "pl_PL", { "lz", "ła", "ma" } },
            { "pol", { "ła", "lz", "ma" } },
            { std::nullopt, { "ła", "lz", "ma" } },
            { std::nullopt, { " ", "1", "a" } },
        };
        for (auto const& row : rows) {
            auto shuffled = row.expected;
            std::reverse(shuffled.begin(), shuffled.end());
            EXPECT_EQ(sorted(shuffled, row.lang), row.expected) << row.lang.value_or("(none)");
        }
        auto ye = sort_key("ё", "ru");
        auto e = sort_key("е", "ru");
        EXPECT_EQ(ye.primary, e.primary);
        EXPECT_EQ(ye.secondary, (std::vector<uint16_t> { 4 }));
        // Hungarian dzs is one element, after dz.
        EXPECT_EQ(sort_key("dzs", "hu").primary, (std::vector<uint32_t> { 16 * uint32_t('d') + 2 }));
        EXPECT_TRUE(collate::tailoring("pol").empty());
        EXPECT_EQ(collate::language(" EN-us"), "en");
        EXPECT_EQ(collate::language(std::nullopt), "");
    }

    TEST(SortKey, HeadingLetters)
    {
        struct Row {
            std::string_view text;
            std::optional<std::string_view> lang;
            std::optional<std::string> letter;
        };
        Row const rows[] = {
            { "  zebra", std::nullopt, "Z" },
            { "\u3000\tbanana", std::nullopt, "B" },
            { "éclair", std::nullopt, "E" },
            { "œuvre", std::nullopt, "O" },
            { "ßx", std::nullopt, "S" },
            { "chléb", "cs-CZ", "Ch" },
            { "chléb", std::nullopt, "C" },
            { "dzsungel", "hu", "Dzs" },
            { "łódź", "pl", "Ł" },
            { "łódź", std::nullopt, "L" },
            { "7 days", std::nullopt, "7" },
            { "", std::nullopt, std::nullopt },
            { "   ", std::nullopt, std::nullopt },
        };
        for (auto const& row : rows)
            EXPECT_EQ(heading_letter(row.text, row.lang), row.letter) << row.text;
    }

}
}
