#include "engine/doc/section/num_format.h"
#include "engine/doc/styles/cjk_numbers.h"
#include "engine/doc/styles/number_tables.h"

#include "engine/base/json/utf8.h"
#include "engine/doc/tests/json_test_util.h"
#include "engine/doc/tests/num_format_cases.h"

#include <gtest/gtest.h>

#include <random>
#include <string>

namespace vellomar::doc {
namespace {

    std::string repeat(std::string_view s, size_t times)
    {
        std::string out;
        for (size_t i = 0; i < times; ++i)
            out += s;
        return out;
    }

    bool valid_utf8(std::string_view text)
    {
        auto const* p = reinterpret_cast<unsigned char const*>(text.data());
        size_t i = 0;
        while (i < text.size()) {
            if (p[i] < 0x80) {
                ++i;
                continue;
            }
            size_t n = json::utf8_sequence(p + i, text.size() - i);
            if (n == 0)
                return false;
            i += n;
        }
        return true;
    }

    NumFormat format_named(std::string_view name)
    {
        auto f = from_spelling<NumFormat>(name);
        EXPECT_TRUE(f) << name;
        return f.value_or(NumFormat::Decimal);
    }

    TEST(NumFormat, TextOfEachFormatMatchesTheTable)
    {
        for (auto const& c : testing::number_cases)
            EXPECT_EQ(num_format::format(format_named(c.format), c.n), c.text) << c.format << " of " << c.n;
    }

    TEST(NumFormat, CappedFormsStopGrowingAtTheirCaps)
    {
        struct Cap {
            NumFormat format;
            uint32_t n;
            std::string text;
        };
        std::string const abjad_last = "\u063A"; // غ
        std::string const alpha_last = "\u064A"; // ي
        Cap const caps[] = {
            { NumFormat::LowerRoman, 50000, repeat("m", 50) },
            { NumFormat::LowerRoman, 60000, repeat("m", 50) },
            { NumFormat::UpperRoman, 4294967295u, repeat("M", 50) },
            { NumFormat::LowerLetter, 780, repeat("z", 30) },
            { NumFormat::LowerLetter, 1000, repeat("z", 30) },
            { NumFormat::UpperLetter, 4294967295u, repeat("Z", 30) },
            { NumFormat::RussianLower, 870, repeat("я", 30) },
            { NumFormat::RussianUpper, 100000, repeat("Я", 30) },
            { NumFormat::ArabicAlpha, 840, repeat(alpha_last, 30) },
            { NumFormat::ArabicAbjad, 4294967295u, repeat(abjad_last, 30) },
            { NumFormat::Chicago, 4294967295u, repeat("‡", 10) },
            { NumFormat::Chicago, 4294967292u, repeat("§", 10) },
        };
        for (auto const& c : caps)
            EXPECT_EQ(num_format::format(c.format, c.n), c.text) << num_format::ooxml(c.format) << " of " << c.n;
        // Just below a cap the label is one step shorter or another letter.
        EXPECT_EQ(num_format::letters(779), repeat("y", 30));
        EXPECT_EQ(num_format::roman(49999), repeat("m", 49) + "cmxcix");
    }

    TEST(NumFormat, EveryFormatGivesWellFormedTextForAnyNumber)
    {
        std::mt19937 random(46);
        std::uniform_int_distribution<uint32_t> any;
        std::uniform_int_distribution<uint32_t> small(0, 2000);
        for (size_t i = 0; i < variant_count<NumFormat>(); ++i) {
            auto format = static_cast<NumFormat>(i);
            for (uint32_t n : { 0u, 1u, 99u, 100u, 4294967295u }) {
                std::string text = num_format::format(format, n);
                EXPECT_TRUE(valid_utf8(text)) << num_format::ooxml(format) << " of " << n;
                EXPECT_LE(text.size(), 200u) << num_format::ooxml(format) << " of " << n;
            }
            for (int k = 0; k < 200; ++k) {
                uint32_t n = k % 2 ? any(random) : small(random);
                EXPECT_TRUE(valid_utf8(num_format::format(format, n))) << num_format::ooxml(format) << " of " << n;
            }
        }
    }

    TEST(NumFormat, WordNamesRoundTripAndUnknownNamesGiveDecimal)
    {
        ASSERT_EQ(variant_count<NumFormat>(), 62u);
        for (size_t i = 0; i < variant_count<NumFormat>(); ++i) {
            auto format = static_cast<NumFormat>(i);
            EXPECT_EQ(num_format::from_ooxml(num_format::ooxml(format)), format) << i;
            EXPECT_EQ(num_format::ooxml(format), spelling(format));
        }
        EXPECT_EQ(num_format::from_ooxml("lowerRoman"), NumFormat::LowerRoman);
        for (std::string_view unknown : { "LowerRoman", "upperroman", "", "hebrew3", " decimalZero", "decimalZero " })
            EXPECT_EQ(num_format::from_ooxml(unknown), NumFormat::Decimal) << unknown;
        EXPECT_EQ(num_format::ooxml(NumFormat::DollarText), "dollarText");
        EXPECT_EQ(num_format::ooxml(NumFormat::DecimalFullWidth2), "decimalFullWidth2");
    }

    TEST(NumFormat, JsonNamesReadAndWriteExactly)
    {
        using testing::kAllInputs;
        for (auto input : kAllInputs) {
            auto hex = testing::read_as<NumFormat>(input, R"("hex")");
            ASSERT_TRUE(hex) << testing::input_name(input);
            EXPECT_EQ(*hex, NumFormat::Hex);
            EXPECT_EQ(json::to_compact(*hex), R"("hex")");
            auto object = testing::read_as<NumFormat>(input, R"({"koreanLegal": null})");
            ASSERT_TRUE(object) << testing::input_name(input);
            EXPECT_EQ(*object, NumFormat::KoreanLegal);
            for (std::string_view bad : { R"("Hex")", R"("HEX")", R"(" hex")", R"(2)", R"("2")", R"(null)", R"({})" })
                EXPECT_FALSE((testing::read_as<NumFormat>(input, bad))) << bad << " via " << testing::input_name(input);
        }
        auto error = testing::error_of<NumFormat>(testing::Input::Text, R"("hebrew3")");
        EXPECT_NE(error.find("unknown variant `hebrew3`, expected one of `decimal`, `upperRoman`, `lowerRoman`"),
            std::string::npos)
            << error;
        EXPECT_NE(error.find("`bahtText`, `dollarText`"), std::string::npos) << error;
    }

    TEST(NumberText, UpperCaseIsTheFullMappingWhateverTheProcessLocale)
    {
        // The root locale's rules: a dotless Turkish upper case never appears.
        EXPECT_EQ(num_format::to_upper("iıß"), "IISS");
        EXPECT_EQ(num_format::to_upper("xiv"), "XIV");
        EXPECT_EQ(num_format::capitalize("twenty-one thousand"), "Twenty-One Thousand");
        EXPECT_EQ(num_format::capitalize("ßa b"), "SSa B");
        EXPECT_EQ(num_format::capitalize(""), "");
    }

    TEST(CjkNumbers, RoutinesFallBackToDecimalDigits)
    {
        namespace cjk = cjk_numbers;
        EXPECT_EQ(cjk::digits(105, number_tables::ideographic_digits), "一〇五");
        EXPECT_EQ(cjk::digits(0, number_tables::korean_digits), "영");
        EXPECT_EQ(cjk::nth(number_tables::heavenly_stems, 0), "0");
        EXPECT_EQ(cjk::nth_of("ab", 3), "3");
        EXPECT_EQ(cjk::nth_of("", 1), "1");
        EXPECT_EQ(cjk::enclosed(0, 0x2460, 20), "0");
        EXPECT_EQ(cjk::enclosed(4294967295u, 0x2460, 20), "4294967295");
        EXPECT_EQ(cjk::decimal_full_width(2024), "\uFF12\uFF10\uFF12\uFF14");
        EXPECT_EQ(cjk::decimal_full_width(4294967295u).size(), 30u);
        // Katakana tables hold exactly the listed number of signs.
        for (auto [symbols, count] :
            { std::pair { number_tables::aiueo_half_width, 46u }, { number_tables::iroha_half_width, 47u },
                { number_tables::aiueo_full_width, 46u }, { number_tables::iroha_full_width, 47u },
                { number_tables::ganada, 14u }, { number_tables::chosung, 14u } }) {
            EXPECT_NE(cjk::nth_of(symbols, count), std::to_string(count));
            EXPECT_EQ(cjk::nth_of(symbols, count + 1), std::to_string(count + 1));
        }
    }

}
}
