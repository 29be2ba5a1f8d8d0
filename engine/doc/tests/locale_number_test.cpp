#include "engine/doc/styles/locale_number.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstring>
#include <limits>
#include <optional>
#include <random>
#include <string>
#include <vector>

namespace vellomar::doc {
namespace {

    using locale_number::format_number;
    using locale_number::parse_number;

    TEST(LocaleNumber, DecimalSeparatorByTag)
    {
        struct Row {
            std::optional<std::string_view> tag;
            char sep;
        };
        Row const rows[] = { { std::nullopt, '.' }, { "en", '.' }, { "ja", '.' }, { "de", ',' }, { "de-AT", ',' },
            { "fr-CA", ',' }, { "de-CH", '.' }, { " de_ch ", '.' }, { "de-CH-1996", '.' }, { "de-chx", ',' },
            { "es-419", '.' }, { "es", ',' }, { "id", ',' }, { "ID-id", ',' }, { "", '.' } };
        for (auto const& row : rows)
            EXPECT_EQ(locale_number::decimal_separator(row.tag), row.sep) << row.tag.value_or("(none)");
    }

    TEST(LocaleNumber, ParsesTypedNumbersPerLanguage)
    {
        struct Row {
            std::optional<std::string_view> tag;
            std::string_view text;
            std::optional<double> value;
        };
        using std::nullopt;
        Row const rows[] = {
            { "en", "1,234.5", 1234.5 },
            { "en", "1,23", nullopt },
            { "en", "12%", 12 },
            { "en", "12 %", 12 },
            { "en", "$-3", -3 },
            { "en", "\u2212 7", -7 },
            { "en", "\u20137", -7 },
            { "en", "+5", 5 },
            { "en", "--5", nullopt },
            { "en", "+-5", nullopt },
            { "en", ".5", 0.5 },
            { "en", "5.", 5 },
            { "en", ".", nullopt },
            { "en", "", nullopt },
            { "en", "  ", nullopt },
            { "en", "USD 1,000", 1000 },
            { "en", "1,000 EUR", 1000 },
            { "en", "1,5", nullopt },
            { "en", "1,500", 1500 },
            { "en", "1e5", nullopt },
            { "en", "(5)", nullopt },
            { "en", "5-", nullopt },
            { "en", "1.2.3", nullopt },
            { "en", "12a", nullopt },
            { "en", "B/. 12", 12 },
            { "en", "12 B/.", 12 },
            { "en", "\u00A4 5", nullopt },
            { "de-DE", "1.234,5", 1234.5 },
            { "de-DE", "1.5", 1.5 },
            { "de-DE", "1.500", 1500 },
            { "de-DE", "1,5", 1.5 },
            { "de-DE", "1.2.3", nullopt },
            { "de-DE", "100 €", 100 },
            { "de-DE", "-1.5", -1.5 },
            { "de-CH", "1'234.50", 1234.5 },
            { "de-CH", "1\u2019234.50", 1234.5 },
            { "id", "Rp 5.000", nullopt },
            { "id", "5.000 Rp", 5000 },
            { "id", "IDR 5.000", 5000 },
            { "en", "0 123", nullopt },
            { "en", "012 345", nullopt },
            { "en", "1 234 567", 1234567 },
            { "de", "1 234 567", 1234567 },
            { "de", "1\u00A0234\u202F567", 1234567 },
            { "en", "1 23", nullopt },
            { "en", "007", 7 },
        };
        for (auto const& row : rows)
            EXPECT_EQ(parse_number(row.text, row.tag), row.value) << row.tag.value_or("(none)") << ": " << row.text;
    }

    TEST(LocaleNumber, LengthLimits)
    {
        EXPECT_EQ(parse_number(std::string(401, '1')), std::nullopt);
        EXPECT_EQ(parse_number(std::string(400, '1')), std::nullopt); // not finite
        EXPECT_EQ(parse_number(std::string(300, '1')), std::stod(std::string(300, '1')));
        EXPECT_EQ(parse_number("0." + std::string(397, '1')).has_value(), true);
    }

    TEST(LocaleNumber, FormatsWithTwoDecimalsOrAsAnInteger)
    {
        struct Row {
            double value;
            std::optional<std::string_view> tag;
            std::string_view text;
        };
        Row const rows[] = {
            { 3, std::nullopt, "3" },
            { -3, std::nullopt, "-3" },
            { -0.0, std::nullopt, "0" },
            { 1234.5, "de", "1234,50" },
            { 1234.5, "en", "1234.50" },
            { 2.675, std::nullopt, "2.67" },
            { 0.125, std::nullopt, "0.12" },
            { 0.375, std::nullopt, "0.38" },
            { -0.001, std::nullopt, "0.00" },
            { -0.005, std::nullopt, "-0.01" },
            { 1e20, std::nullopt, "100000000000000000000.00" },
            { 9.1e18, std::nullopt, "9100000000000000000" },
            { std::nan(""), std::nullopt, "0" },
            { std::numeric_limits<double>::infinity(), "de", "0" },
        };
        for (auto const& row : rows)
            EXPECT_EQ(format_number(row.value, row.tag), row.text) << row.value;
    }

    // The exact decimal expansion of a finite double, rounded to two decimals with ties to even,
    // built with plain big-number arithmetic so that it shares nothing with the code under test.
    std::string exact_two_decimals(double v)
    {
        bool negative = std::signbit(v);
        uint64_t bits = std::bit_cast<uint64_t>(v);
        int exponent = int((bits >> 52) & 0x7FF);
        uint64_t mantissa = bits & ((uint64_t(1) << 52) - 1);
        if (exponent == 0)
            exponent = 1;
        else
            mantissa |= uint64_t(1) << 52;
        int e2 = exponent - 1075; // v = mantissa * 2^e2
        // Digits in base 10, least significant first.
        std::vector<int> n;
        for (uint64_t m = mantissa; m; m /= 10)
            n.push_back(int(m % 10));
        auto times = [&](int k) {
            int carry = 0;
            for (int& d : n) {
                int x = d * k + carry;
                d = x % 10;
                carry = x / 10;
            }
            while (carry) {
                n.push_back(carry % 10);
                carry /= 10;
            }
        };
        int scale = 0; // value = n / 10^scale
        if (e2 >= 0) {
            for (int i = 0; i < e2; ++i)
                times(2);
        } else {
            for (int i = 0; i < -e2; ++i)
                times(5);
            scale = -e2;
        }
        while (int(n.size()) <= scale)
            n.push_back(0);
        // Keep two decimals: drop scale - 2 digits, rounding half to even.
        int drop = scale - 2;
        std::vector<int> kept;
        if (drop <= 0) {
            kept = n;
            for (int i = drop; i < 0; ++i)
                kept.insert(kept.begin(), 0);
        } else {
            kept.assign(n.begin() + drop, n.end());
            int first = n[size_t(drop - 1)];
            bool rest_zero = std::all_of(n.begin(), n.begin() + (drop - 1), [](int d) { return d == 0; });
            bool up = first > 5 || (first == 5 && (!rest_zero || kept[0] % 2 == 1));
            if (up) {
                size_t i = 0;
                while (i < kept.size() && kept[i] == 9)
                    kept[i++] = 0;
                if (i == kept.size())
                    kept.push_back(1);
                else
                    ++kept[i];
            }
        }
        while (kept.size() < 3)
            kept.push_back(0);
        std::string out;
        for (size_t i = kept.size(); i-- > 2;)
            out += char('0' + kept[i]);
        while (out.size() > 1 && out[0] == '0')
            out.erase(0, 1);
        out += '.';
        out += char('0' + kept[1]);
        out += char('0' + kept[0]);
        if (negative && out != "0.00")
            out = "-" + out;
        return out;
    }

    TEST(LocaleNumber, TwoDecimalsMatchTheExactExpansion)
    {
        ASSERT_EQ(exact_two_decimals(2.675), "2.67");
        ASSERT_EQ(exact_two_decimals(0.125), "0.12");
        std::mt19937_64 random(48);
        std::uniform_real_distribution<double> wide(-1e6, 1e6);
        std::uniform_int_distribution<int> cents(-100000, 100000);
        for (int i = 0; i < 3000; ++i) {
            // Half of the values sit on or next to a half cent, where rounding is decided.
            double v = i % 2 ? wide(random) : (cents(random) + 0.5) / 100.0;
            if (v == std::trunc(v))
                continue;
            EXPECT_EQ(format_number(v), exact_two_decimals(v)) << std::hexfloat << v;
        }
    }

    TEST(LocaleNumber, CurrencyTrimming)
    {
        EXPECT_EQ(locale_number::trim_currency(" $€ 12 £ "), "12");
        EXPECT_EQ(locale_number::strip_currency("USD 12"), "12");
        EXPECT_EQ(locale_number::strip_currency("Usd 12"), "Usd 12");
        EXPECT_EQ(locale_number::strip_currency("12 kr."), "12");
        EXPECT_EQ(locale_number::strip_currency("12 EURO"), "12 EURO");
        EXPECT_EQ(locale_number::strip_currency("B/."), "B/.");
        EXPECT_EQ(locale_number::strip_currency("$ B/."), "B/.");
    }

}
}
