#pragma once
// The 62 number formats of list labels, page numbers, note marks and field results, and the
// text each gives for a number. A format's JSON name is also its Word name.

#include "engine/base/json/json.h"
#include "engine/doc/props/enum_json.h"
#include "engine/doc/props/enum_names.h"

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace vellomar::doc {

enum class NumFormat {
    Decimal,
    UpperRoman,
    LowerRoman,
    UpperLetter,
    LowerLetter,
    Ordinal,
    CardinalText,
    OrdinalText,
    DecimalZero,
    Bullet,
    None,
    Hex,
    Chicago,
    IdeographDigital,
    JapaneseCounting,
    Aiueo,
    Iroha,
    DecimalFullWidth,
    DecimalHalfWidth,
    JapaneseLegal,
    JapaneseDigitalTenThousand,
    DecimalEnclosedCircle,
    DecimalFullWidth2,
    AiueoFullWidth,
    IrohaFullWidth,
    Ganada,
    Chosung,
    DecimalEnclosedFullstop,
    DecimalEnclosedParen,
    DecimalEnclosedCircleChinese,
    IdeographEnclosedCircle,
    IdeographTraditional,
    IdeographZodiac,
    IdeographZodiacTraditional,
    TaiwaneseCounting,
    IdeographLegalTraditional,
    TaiwaneseCountingThousand,
    TaiwaneseDigital,
    ChineseCounting,
    ChineseLegalSimplified,
    ChineseCountingThousand,
    KoreanDigital,
    KoreanCounting,
    KoreanLegal,
    KoreanDigital2,
    VietnameseCounting,
    RussianLower,
    RussianUpper,
    NumberInDash,
    Hebrew1,
    Hebrew2,
    ArabicAlpha,
    ArabicAbjad,
    HindiVowels,
    HindiConsonants,
    HindiNumbers,
    HindiCounting,
    ThaiLetters,
    ThaiNumbers,
    ThaiCounting,
    BahtText,
    DollarText
};

template <> struct EnumNames<NumFormat> {
    static constexpr std::array<std::string_view, 62> names { "decimal", "upperRoman", "lowerRoman", "upperLetter",
        "lowerLetter", "ordinal", "cardinalText", "ordinalText", "decimalZero", "bullet", "none", "hex", "chicago",
        "ideographDigital", "japaneseCounting", "aiueo", "iroha", "decimalFullWidth", "decimalHalfWidth",
        "japaneseLegal", "japaneseDigitalTenThousand", "decimalEnclosedCircle", "decimalFullWidth2", "aiueoFullWidth",
        "irohaFullWidth", "ganada", "chosung", "decimalEnclosedFullstop", "decimalEnclosedParen",
        "decimalEnclosedCircleChinese", "ideographEnclosedCircle", "ideographTraditional", "ideographZodiac",
        "ideographZodiacTraditional", "taiwaneseCounting", "ideographLegalTraditional", "taiwaneseCountingThousand",
        "taiwaneseDigital", "chineseCounting", "chineseLegalSimplified", "chineseCountingThousand", "koreanDigital",
        "koreanCounting", "koreanLegal", "koreanDigital2", "vietnameseCounting", "russianLower", "russianUpper",
        "numberInDash", "hebrew1", "hebrew2", "arabicAlpha", "arabicAbjad", "hindiVowels", "hindiConsonants",
        "hindiNumbers", "hindiCounting", "thaiLetters", "thaiNumbers", "thaiCounting", "bahtText", "dollarText" };
};

inline constexpr auto num_format_json = make_enum_json<NumFormat>("NumFormat");
constexpr auto const& json_enum(NumFormat const*) { return num_format_json; }

namespace num_format {

    // The text of n in the format; never fails. Forms that cannot show n give its decimal
    // digits; the letter, Roman and symbol forms give the empty text for 0 and stop growing at
    // their caps.
    std::string format(NumFormat style, uint32_t n);

    // The format whose Word name is exactly `name`; decimal for any other text.
    NumFormat from_ooxml(std::string_view name);
    // The Word name, which is the JSON name.
    std::string_view ooxml(NumFormat style);

    // Lower-case Roman numerals of min(n, 50000); empty for 0.
    std::string roman(uint32_t n);
    // a to z, then aa to zz and so on, up to 780 (thirty z); empty for 0.
    std::string letters(uint32_t n);
    // The same over the 29-letter Russian alphabet, up to 870; empty for 0.
    std::string russian_letters(uint32_t n);
    // The same over a 28-letter alphabet, up to 840; empty for 0.
    std::string repeated_letter(std::span<char32_t const, 28> alphabet, uint32_t n);
    // Asterisk, dagger, double dagger and section sign in turn, repeated once more for each
    // further cycle of four, at most ten times; empty for 0.
    std::string chicago(uint32_t n);
    // English number words, lower case and without "and", for n below one million.
    std::string words(uint32_t n);
    // English number words of min(n, 999999) with every word capitalised.
    std::string cardinal_text(uint32_t n);
    std::string ordinal_text(uint32_t n);
    // Every word of `text` capitalised: the first character and every character after a space
    // or a hyphen takes its full upper-case mapping.
    std::string capitalize(std::string_view text);
    // The full upper-case mapping of every character, independent of the process locale.
    std::string to_upper(std::string_view text);

}

}
