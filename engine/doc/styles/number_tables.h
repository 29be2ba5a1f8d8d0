#pragma once
// The character tables of the number formats, in one place. Code points are written out so
// that no editor or font can change a table unnoticed; the comment beside each gives the
// characters it holds.

#include "engine/doc/styles/cjk_numbers.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string_view>

namespace vellomar::doc::number_tables {

// 〇一二三四五六七八九
inline constexpr std::array<char32_t, 10> ideographic_digits { 0x3007, 0x4E00, 0x4E8C, 0x4E09, 0x56DB, 0x4E94, 0x516D,
    0x4E03, 0x516B, 0x4E5D };

// 영일이삼사오육칠팔구
inline constexpr std::array<char32_t, 10> korean_digits { 0xC601, 0xC77C, 0xC774, 0xC0BC, 0xC0AC, 0xC624, 0xC721,
    0xCE60, 0xD314, 0xAD6C };

// 甲乙丙丁戊己庚辛壬癸
inline constexpr std::array<char32_t, 10> heavenly_stems { 0x7532, 0x4E59, 0x4E19, 0x4E01, 0x620A, 0x5DF1, 0x5E9A,
    0x8F9B, 0x58EC, 0x7678 };

// 子丑寅卯辰巳午未申酉戌亥
inline constexpr std::array<char32_t, 12> earthly_branches { 0x5B50, 0x4E11, 0x5BC5, 0x536F, 0x8FB0, 0x5DF3, 0x5348,
    0x672A, 0x7533, 0x9149, 0x620C, 0x4EA5 };

// Katakana in aiueo order, full width (46).
inline constexpr std::string_view aiueo_full_width
    = "アイウエオカキクケコサシスセソタチツテトナニヌネノハヒフヘホマミムメモヤユヨラリルレロワヲン";
// Katakana in iroha order, full width (47).
inline constexpr std::string_view iroha_full_width
    = "イロハニホヘトチリヌルヲワカヨタレソツネナラムウヰノオクヤマケフコエテアサキユメミシヱヒモセス";
// The half-width forms of the aiueo list: U+FF71 to U+FF9C, then U+FF66 and U+FF9D (46).
inline constexpr std::string_view aiueo_half_width = "ｱｲｳｴｵｶｷｸｹｺｻｼｽｾｿﾀﾁﾂﾃﾄﾅﾆﾇﾈﾉﾊﾋﾌﾍﾎﾏﾐﾑﾒﾓﾔﾕﾖﾗﾘﾙﾚﾛﾜｦﾝ";
// The half-width forms of the iroha list (47). ヰ and ヱ have no half-width form and stay
// full width.
inline constexpr std::string_view iroha_half_width = "ｲﾛﾊﾆﾎﾍﾄﾁﾘﾇﾙｦﾜｶﾖﾀﾚｿﾂﾈﾅﾗﾑｳヰﾉｵｸﾔﾏｹﾌｺｴﾃｱｻｷﾕﾒﾐｼヱﾋﾓｾｽ";
// Hangul syllables 가나다라마바사아자차카타파하 (14).
inline constexpr std::string_view ganada = "가나다라마바사아자차카타파하";
// Hangul initial consonants ㄱㄴㄷㄹㅁㅂㅅㅇㅈㅊㅋㅌㅍㅎ (14).
inline constexpr std::string_view chosung = "ㄱㄴㄷㄹㅁㅂㅅㅇㅈㅊㅋㅌㅍㅎ";

// Native Korean numerals: tens and units, index 0 empty.
inline constexpr std::array<std::string_view, 10> korean_native_tens { "", "열", "스물", "서른", "마흔", "쉰", "예순",
    "일흔", "여든", "아흔" };
inline constexpr std::array<std::string_view, 10> korean_native_units { "", "하나", "둘", "셋", "넷", "다섯", "여섯",
    "일곱", "여덟", "아홉" };

inline constexpr char32_t ideographic_zero = 0x3007; // 〇
inline constexpr char32_t ten_thousand_japanese = 0x4E07; // 万
inline constexpr char32_t hundred_million_japanese = 0x5104; // 億

// а б в г д е ж з и к л м н о п р с т у ф х ц ч ш щ ы э ю я: U+0430 to U+044F without
// й, ъ and ь (ё lies outside that range).
inline constexpr std::array<char32_t, 29> russian_letters { 0x0430, 0x0431, 0x0432, 0x0433, 0x0434, 0x0435, 0x0436,
    0x0437, 0x0438, 0x043A, 0x043B, 0x043C, 0x043D, 0x043E, 0x043F, 0x0440, 0x0441, 0x0442, 0x0443, 0x0444, 0x0445,
    0x0446, 0x0447, 0x0448, 0x0449, 0x044B, 0x044D, 0x044E, 0x044F };

// أبتثجحخدذرزسشصضطظعغفقكلمنهوي
inline constexpr std::array<char32_t, 28> arabic_alphabetical { 0x0623, 0x0628, 0x062A, 0x062B, 0x062C, 0x062D, 0x062E,
    0x062F, 0x0630, 0x0631, 0x0632, 0x0633, 0x0634, 0x0635, 0x0636, 0x0637, 0x0638, 0x0639, 0x063A, 0x0641, 0x0642,
    0x0643, 0x0644, 0x0645, 0x0646, 0x0647, 0x0648, 0x064A };

// أبجدهوزحطيكلمنسعفصقرشتثخذضظغ
inline constexpr std::array<char32_t, 28> arabic_abjad { 0x0623, 0x0628, 0x062C, 0x062F, 0x0647, 0x0648, 0x0632, 0x062D,
    0x0637, 0x064A, 0x0643, 0x0644, 0x0645, 0x0646, 0x0633, 0x0639, 0x0641, 0x0635, 0x0642, 0x0631, 0x0634, 0x062A,
    0x062B, 0x062E, 0x0630, 0x0636, 0x0638, 0x063A };

// Note symbols: asterisk, dagger, double dagger, section sign.
inline constexpr std::array<char32_t, 4> note_symbols { 0x002A, 0x2020, 0x2021, 0x00A7 };

// 〇一二三四五六七八九 / 十百千万億
inline constexpr cjk_numbers::Counting japanese_counting { ideographic_digits, 0x5341, 0x767E, 0x5343, 0x4E07, 0x5104,
    std::nullopt, 2 };
// 〇壱弐参四伍六七八九 / 拾百阡萬億
inline constexpr cjk_numbers::Counting japanese_legal { { 0x3007, 0x58F1, 0x5F10, 0x53C2, 0x56DB, 0x4F0D, 0x516D,
                                                            0x4E03, 0x516B, 0x4E5D },
    0x62FE, 0x767E, 0x9621, 0x842C, 0x5104, std::nullopt, 0 };
// 〇一二三四五六七八九 / 十百千万亿 / 零
inline constexpr cjk_numbers::Counting simplified_chinese_counting { ideographic_digits, 0x5341, 0x767E, 0x5343, 0x4E07,
    0x4EBF, 0x96F6, 1 };
// 〇一二三四五六七八九 / 十百千萬億 / 零
inline constexpr cjk_numbers::Counting traditional_chinese_counting { ideographic_digits, 0x5341, 0x767E, 0x5343,
    0x842C, 0x5104, 0x96F6, 1 };
// 零壹贰叁肆伍陆柒捌玖 / 拾佰仟万亿 / 零
inline constexpr cjk_numbers::Counting simplified_chinese_legal { { 0x96F6, 0x58F9, 0x8D30, 0x53C1, 0x8086, 0x4F0D,
                                                                      0x9646, 0x67D2, 0x634C, 0x7396 },
    0x62FE, 0x4F70, 0x4EDF, 0x4E07, 0x4EBF, 0x96F6, 0 };
// 零壹貳參肆伍陸柒捌玖 / 拾佰仟萬億 / 零
inline constexpr cjk_numbers::Counting traditional_chinese_legal { { 0x96F6, 0x58F9, 0x8CB3, 0x53C3, 0x8086, 0x4F0D,
                                                                       0x9678, 0x67D2, 0x634C, 0x7396 },
    0x62FE, 0x4F70, 0x4EDF, 0x842C, 0x5104, 0x96F6, 0 };
// 영일이삼사오육칠팔구 / 십백천만억
inline constexpr cjk_numbers::Counting korean_counting { korean_digits, 0xC2ED, 0xBC31, 0xCC9C, 0xB9CC, 0xC5B5,
    std::nullopt, 2 };

}
