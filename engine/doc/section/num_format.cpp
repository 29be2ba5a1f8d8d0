#include "engine/doc/section/num_format.h"

#include "engine/doc/styles/cjk_numbers.h"
#include "engine/doc/styles/number_tables.h"
#include "engine/doc/styles/utf8_out.h"

#include <unicode/uchar.h>
#include <unicode/ustring.h>
#include <unicode/utf16.h>
#include <unicode/utf8.h>

#include <algorithm>
#include <array>

namespace vellomar::doc::num_format {

namespace {

    namespace tables = number_tables;
    using cjk_numbers::decimal;

    struct RomanPair {
        uint32_t value;
        std::string_view letters;
    };
    constexpr std::array<RomanPair, 13> roman_pairs { { { 1000, "m" }, { 900, "cm" }, { 500, "d" }, { 400, "cd" },
        { 100, "c" }, { 90, "xc" }, { 50, "l" }, { 40, "xl" }, { 10, "x" }, { 9, "ix" }, { 5, "v" }, { 4, "iv" },
        { 1, "i" } } };

    constexpr std::array<std::string_view, 20> small_words { "zero", "one", "two", "three", "four", "five", "six",
        "seven", "eight", "nine", "ten", "eleven", "twelve", "thirteen", "fourteen", "fifteen", "sixteen", "seventeen",
        "eighteen", "nineteen" };
    constexpr std::array<std::string_view, 10> tens_words { "", "", "twenty", "thirty", "forty", "fifty", "sixty",
        "seventy", "eighty", "ninety" };

    struct Irregular {
        std::string_view cardinal;
        std::string_view ordinal;
    };
    constexpr std::array<Irregular, 7> irregular_ordinals { { { "one", "first" }, { "two", "second" },
        { "three", "third" }, { "five", "fifth" }, { "eight", "eighth" }, { "nine", "ninth" },
        { "twelve", "twelfth" } } };

    constexpr uint32_t kWordsCap = 999999;

    // The letter at position k mod size of `alphabet`, written k div size + 1 times, where
    // k = min(n, cap) - 1.
    std::string cycle_letters(std::span<char32_t const> alphabet, uint32_t n, uint32_t cap)
    {
        if (n == 0)
            return {};
        uint32_t k = std::min(n, cap) - 1;
        uint32_t size = uint32_t(alphabet.size());
        std::string one;
        append_utf8(one, alphabet[k % size]);
        std::string out;
        out.reserve(one.size() * (k / size + 1));
        for (uint32_t i = 0; i <= k / size; ++i)
            out += one;
        return out;
    }

    // Appends the full upper-case mapping of one code point, with the root locale's rules.
    void append_upper(std::string& out, UChar32 c)
    {
        UChar src[2] = {};
        int32_t src_len = 0;
        UBool error = false;
        U16_APPEND(src, src_len, 2, c, error);
        UChar dest[8];
        UErrorCode status = U_ZERO_ERROR;
        int32_t len = u_strToUpper(dest, 8, src, src_len, "", &status);
        if (U_FAILURE(status) || error) {
            append_utf8(out, char32_t(c));
            return;
        }
        for (int32_t i = 0; i < len;) {
            UChar32 u;
            U16_NEXT(dest, i, len, u);
            append_utf8(out, char32_t(u));
        }
    }

    // Walks UTF-8 text, handing each code point to `each` with its byte range.
    template <class F> void walk(std::string_view text, F&& each)
    {
        auto const* s = reinterpret_cast<uint8_t const*>(text.data());
        int32_t length = int32_t(text.size());
        for (int32_t i = 0; i < length;) {
            int32_t start = i;
            UChar32 c;
            U8_NEXT(s, i, length, c);
            each(c, text.substr(size_t(start), size_t(i - start)));
        }
    }

    std::string ordinal_suffix(uint32_t n)
    {
        uint32_t last_two = n % 100;
        if (last_two >= 11 && last_two <= 13)
            return "th";
        switch (n % 10) {
        case 1:
            return "st";
        case 2:
            return "nd";
        case 3:
            return "rd";
        default:
            return "th";
        }
    }

}

std::string to_upper(std::string_view text)
{
    std::string out;
    out.reserve(text.size());
    walk(text, [&](UChar32 c, std::string_view bytes) {
        if (c < 0)
            out += bytes; // not well-formed UTF-8: kept as it is
        else
            append_upper(out, c);
    });
    return out;
}

std::string capitalize(std::string_view text)
{
    std::string out;
    out.reserve(text.size());
    bool word_start = true;
    walk(text, [&](UChar32 c, std::string_view bytes) {
        if (word_start && c >= 0)
            append_upper(out, c);
        else
            out += bytes;
        word_start = c == ' ' || c == '-';
    });
    return out;
}

std::string roman(uint32_t n)
{
    uint32_t m = std::min<uint32_t>(n, 50000);
    std::string out;
    for (auto const& pair : roman_pairs) {
        while (m >= pair.value) {
            out += pair.letters;
            m -= pair.value;
        }
    }
    return out;
}

std::string letters(uint32_t n)
{
    static constexpr std::array<char32_t, 26> latin { 'a', 'b', 'c', 'd', 'e', 'f', 'g', 'h', 'i', 'j', 'k', 'l', 'm',
        'n', 'o', 'p', 'q', 'r', 's', 't', 'u', 'v', 'w', 'x', 'y', 'z' };
    return cycle_letters(latin, n, 780);
}

std::string russian_letters(uint32_t n) { return cycle_letters(tables::russian_letters, n, 870); }

std::string repeated_letter(std::span<char32_t const, 28> alphabet, uint32_t n)
{
    return cycle_letters(alphabet, n, 840);
}

std::string chicago(uint32_t n)
{
    if (n == 0)
        return {};
    uint32_t k = n - 1;
    std::string one;
    append_utf8(one, tables::note_symbols[k % 4]);
    std::string out;
    for (uint32_t i = 0; i <= std::min<uint32_t>(k / 4, 9); ++i)
        out += one;
    return out;
}

std::string words(uint32_t n)
{
    if (n < 20)
        return std::string(small_words[n]);
    if (n < 100) {
        std::string out(tens_words[n / 10]);
        if (n % 10 != 0) {
            out += '-';
            out += small_words[n % 10];
        }
        return out;
    }
    if (n < 1000) {
        std::string out = words(n / 100) + " hundred";
        if (n % 100 != 0)
            out += " " + words(n % 100);
        return out;
    }
    std::string out = words(n / 1000) + " thousand";
    if (n % 1000 != 0)
        out += " " + words(n % 1000);
    return out;
}

std::string cardinal_text(uint32_t n) { return capitalize(words(std::min(n, kWordsCap))); }

std::string ordinal_text(uint32_t n)
{
    std::string text = words(std::min(n, kWordsCap));
    size_t cut = text.find_last_of(" -");
    size_t head_len = cut == std::string::npos ? 0 : cut + 1;
    std::string_view last = std::string_view(text).substr(head_len);
    std::string ordinal;
    for (auto const& irregular : irregular_ordinals) {
        if (irregular.cardinal == last) {
            ordinal = irregular.ordinal;
            break;
        }
    }
    if (ordinal.empty()) {
        if (last.ends_with('y')) {
            ordinal = last.substr(0, last.size() - 1);
            ordinal += "ieth";
        } else {
            ordinal = last;
            ordinal += "th";
        }
    }
    text.resize(head_len);
    text += ordinal;
    return capitalize(text);
}

NumFormat from_ooxml(std::string_view name) { return from_spelling<NumFormat>(name).value_or(NumFormat::Decimal); }

std::string_view ooxml(NumFormat style) { return spelling(style); }

std::string format(NumFormat style, uint32_t n)
{
    using F = NumFormat;
    namespace cjk = cjk_numbers;
    switch (style) {
    case F::Decimal:
    case F::Hex:
    case F::DecimalHalfWidth:
    case F::VietnameseCounting:
    case F::Hebrew1:
    case F::Hebrew2:
    case F::HindiVowels:
    case F::HindiConsonants:
    case F::HindiNumbers:
    case F::HindiCounting:
    case F::ThaiLetters:
    case F::ThaiNumbers:
    case F::ThaiCounting:
    case F::BahtText:
    case F::DollarText:
        return decimal(n);
    case F::UpperRoman:
        return to_upper(roman(n));
    case F::LowerRoman:
        return roman(n);
    case F::UpperLetter:
        return to_upper(letters(n));
    case F::LowerLetter:
        return letters(n);
    case F::Ordinal:
        return decimal(n) + ordinal_suffix(n);
    case F::CardinalText:
        return cardinal_text(n);
    case F::OrdinalText:
        return ordinal_text(n);
    case F::DecimalZero:
        return (n < 10 ? "0" : "") + decimal(n);
    case F::Bullet:
    case F::None:
        return {};
    case F::Chicago:
        return chicago(n);
    case F::IdeographDigital:
    case F::TaiwaneseDigital:
    case F::KoreanDigital2:
        return cjk::digits(n, tables::ideographic_digits);
    case F::KoreanDigital:
        return cjk::digits(n, tables::korean_digits);
    case F::JapaneseCounting:
        return tables::japanese_counting.format(n);
    case F::JapaneseLegal:
        return tables::japanese_legal.format(n);
    case F::IdeographLegalTraditional:
        return tables::traditional_chinese_legal.format(n);
    case F::TaiwaneseCountingThousand:
        return tables::traditional_chinese_counting.format(n);
    case F::ChineseLegalSimplified:
        return tables::simplified_chinese_legal.format(n);
    case F::ChineseCountingThousand:
        return tables::simplified_chinese_counting.format(n);
    case F::KoreanCounting:
        return tables::korean_counting.format(n);
    case F::TaiwaneseCounting:
        return cjk::taiwanese_counting(n);
    case F::ChineseCounting:
        return cjk::chinese_counting(n);
    case F::KoreanLegal:
        return cjk::korean_legal(n);
    case F::JapaneseDigitalTenThousand:
        return cjk::japanese_digital_ten_thousand(n);
    case F::IdeographZodiacTraditional:
        return cjk::ideograph_zodiac_traditional(n);
    case F::IdeographTraditional:
        return cjk::nth(tables::heavenly_stems, n);
    case F::IdeographZodiac:
        return cjk::nth(tables::earthly_branches, n);
    case F::DecimalFullWidth:
    case F::DecimalFullWidth2:
        return cjk::decimal_full_width(n);
    case F::Aiueo:
        return cjk::nth_of(tables::aiueo_half_width, n);
    case F::Iroha:
        return cjk::nth_of(tables::iroha_half_width, n);
    case F::AiueoFullWidth:
        return cjk::nth_of(tables::aiueo_full_width, n);
    case F::IrohaFullWidth:
        return cjk::nth_of(tables::iroha_full_width, n);
    case F::Ganada:
        return cjk::nth_of(tables::ganada, n);
    case F::Chosung:
        return cjk::nth_of(tables::chosung, n);
    case F::DecimalEnclosedCircle:
        return cjk::enclosed(n, 0x2460, 20);
    case F::DecimalEnclosedFullstop:
        return cjk::enclosed(n, 0x2488, 20);
    case F::DecimalEnclosedParen:
        return cjk::enclosed(n, 0x2474, 20);
    case F::DecimalEnclosedCircleChinese:
        return cjk::enclosed(n, 0x2460, 10);
    case F::IdeographEnclosedCircle:
        return cjk::enclosed(n, 0x3280, 10);
    case F::RussianLower:
        return russian_letters(n);
    case F::RussianUpper:
        return to_upper(russian_letters(n));
    case F::NumberInDash:
        return "- " + decimal(n) + " -";
    case F::ArabicAlpha:
        return repeated_letter(tables::arabic_alphabetical, n);
    case F::ArabicAbjad:
        return repeated_letter(tables::arabic_abjad, n);
    }
    return decimal(n);
}

}
