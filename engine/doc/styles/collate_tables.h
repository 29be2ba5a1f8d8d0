#pragma once
// The static tables of collation: accented letters folded to their base, the combining
// pairs that compose, and the tailorings by language.

#include "engine/doc/styles/collate.h"

#include <array>
#include <cstdint>
#include <span>
#include <string_view>

namespace vellomar::doc::collate::tables {

// Accent classes of the fold table.
enum Accent : uint16_t {
    Acute = 1,
    Grave = 2,
    Circumflex = 3,
    Diaeresis = 4,
    Tilde = 5,
    Ring = 6,
    Caron = 7,
    Cedilla = 8, // also the comma accent
    Ogonek = 9,
    DotAbove = 10, // also the middle dot
    Stroke = 11,
    Breve = 12,
    Macron = 13,
    DoubleAcute = 14,
    CommaBelow = 15,
    Ligature = 16, // also an expansion
    Dotless = 17,
    Eth = 18,
};

struct Fold {
    char32_t letter;
    std::string_view base;
    uint16_t accent;
};

inline constexpr std::array<Fold, 94> folds { {
    { U'à', "a", Grave },
    { U'á', "a", Acute },
    { U'â', "a", Circumflex },
    { U'ã', "a", Tilde },
    { U'ä', "a", Diaeresis },
    { U'å', "a", Ring },
    { U'ā', "a", Macron },
    { U'ă', "a", Breve },
    { U'ą', "a", Ogonek },
    { U'æ', "ae", Ligature },
    { U'ç', "c", Cedilla },
    { U'ć', "c", Acute },
    { U'ĉ', "c", Circumflex },
    { U'ċ', "c", DotAbove },
    { U'č', "c", Caron },
    { U'ď', "d", Caron },
    { U'đ', "d", Stroke },
    { U'ð', "d", Eth },
    { U'è', "e", Grave },
    { U'é', "e", Acute },
    { U'ê', "e", Circumflex },
    { U'ë', "e", Diaeresis },
    { U'ē', "e", Macron },
    { U'ĕ', "e", Breve },
    { U'ė', "e", DotAbove },
    { U'ę', "e", Ogonek },
    { U'ě', "e", Caron },
    { U'ĝ', "g", Circumflex },
    { U'ğ', "g", Breve },
    { U'ġ', "g", DotAbove },
    { U'ģ', "g", Cedilla },
    { U'ĥ', "h", Circumflex },
    { U'ħ', "h", Stroke },
    { U'ì', "i", Grave },
    { U'í', "i", Acute },
    { U'î', "i", Circumflex },
    { U'ï', "i", Diaeresis },
    { U'ĩ', "i", Tilde },
    { U'ī', "i", Macron },
    { U'ĭ', "i", Breve },
    { U'į', "i", Ogonek },
    { U'ı', "i", Dotless },
    { U'ĳ', "ij", Ligature },
    { U'ĵ', "j", Circumflex },
    { U'ķ', "k", Cedilla },
    { U'ĺ', "l", Acute },
    { U'ļ', "l", Cedilla },
    { U'ľ', "l", Caron },
    { U'ŀ', "l", DotAbove },
    { U'ł', "l", Stroke },
    { U'ñ', "n", Tilde },
    { U'ń', "n", Acute },
    { U'ņ', "n", Cedilla },
    { U'ň', "n", Caron },
    { U'ò', "o", Grave },
    { U'ó', "o", Acute },
    { U'ô', "o", Circumflex },
    { U'õ', "o", Tilde },
    { U'ö', "o", Diaeresis },
    { U'ø', "o", Stroke },
    { U'ō', "o", Macron },
    { U'ŏ', "o", Breve },
    { U'ő', "o", DoubleAcute },
    { U'œ', "oe", Ligature },
    { U'ŕ', "r", Acute },
    { U'ŗ', "r", Cedilla },
    { U'ř', "r", Caron },
    { U'ś', "s", Acute },
    { U'ŝ', "s", Circumflex },
    { U'ş', "s", Cedilla },
    { U'š', "s", Caron },
    { U'ș', "s", CommaBelow },
    { U'ß', "ss", Ligature },
    { U'ţ', "t", Cedilla },
    { U'ť', "t", Caron },
    { U'ŧ', "t", Stroke },
    { U'ț', "t", CommaBelow },
    { U'ù', "u", Grave },
    { U'ú', "u", Acute },
    { U'û', "u", Circumflex },
    { U'ü', "u", Diaeresis },
    { U'ũ', "u", Tilde },
    { U'ū', "u", Macron },
    { U'ŭ', "u", Breve },
    { U'ů', "u", Ring },
    { U'ű', "u", DoubleAcute },
    { U'ų', "u", Ogonek },
    { U'ŵ', "w", Circumflex },
    { U'ý', "y", Acute },
    { U'ÿ', "y", Diaeresis },
    { U'ŷ', "y", Circumflex },
    { U'ź', "z", Acute },
    { U'ż', "z", DotAbove },
    { U'ž', "z", Caron },
} };

// A lower-case base letter and the combining marks it composes with.
struct Pairs {
    char32_t base;
    std::u32string_view marks;
};

inline constexpr std::array<Pairs, 27> compositions { {
    { U'a', U"\u0300\u0301\u0302\u0303\u0304\u0306\u0307\u0308\u030A\u030C\u0328" }, { U'b', U"\u0307" },
    { U'c', U"\u0301\u0302\u0307\u030C\u0327" }, { U'd', U"\u0307\u030C\u0327" },
    { U'e', U"\u0300\u0301\u0302\u0303\u0304\u0306\u0307\u0308\u030C\u0327\u0328" }, { U'f', U"\u0307" },
    { U'g', U"\u0301\u0302\u0304\u0306\u0307\u030C\u0327" }, { U'h', U"\u0302\u0307\u0308\u030C\u0327" },
    { U'i', U"\u0300\u0301\u0302\u0303\u0304\u0306\u0308\u030C\u0328" }, { U'j', U"\u0302\u030C" },
    { U'k', U"\u0301\u030C\u0327" }, { U'l', U"\u0301\u030C\u0327" }, { U'm', U"\u0301\u0307" },
    { U'n', U"\u0300\u0301\u0303\u0307\u030C\u0327" },
    { U'o', U"\u0300\u0301\u0302\u0303\u0304\u0306\u0307\u0308\u030B\u030C\u0328" }, { U'p', U"\u0301\u0307" },
    { U'r', U"\u0301\u0307\u030C\u0327" }, { U's', U"\u0301\u0302\u0307\u030C\u0326\u0327" },
    { U't', U"\u0307\u0308\u030C\u0326\u0327" },
    { U'u', U"\u0300\u0301\u0302\u0303\u0304\u0306\u0308\u030A\u030B\u030C\u0328" }, { U'v', U"\u0303" },
    { U'w', U"\u0300\u0301\u0302\u0307\u0308\u030A" }, { U'x', U"\u0307\u0308" },
    { U'y', U"\u0300\u0301\u0302\u0303\u0304\u0307\u0308\u030A" }, { U'z', U"\u0301\u0302\u0307\u030C" },
    { U'\u0435', U"\u0308" }, // е with diaeresis gives ё
    { U'\u0438', U"\u0306" }, // и with breve gives й
} };

using Entry = TailoredEntry;

inline constexpr Entry polish[] { { "ą", U'a', 1 }, { "ć", U'c', 1 }, { "ę", U'e', 1 }, { "ł", U'l', 1 },
    { "ń", U'n', 1 }, { "ó", U'o', 1 }, { "ś", U's', 1 }, { "ź", U'z', 1 }, { "ż", U'z', 2 } };
inline constexpr Entry czech[] { { "č", U'c', 1 }, { "ch", U'h', 1 }, { "ř", U'r', 1 }, { "š", U's', 1 },
    { "ž", U'z', 1 } };
inline constexpr Entry slovak[] { { "ä", U'a', 1 }, { "č", U'c', 1 }, { "ch", U'h', 1 }, { "ô", U'o', 1 },
    { "š", U's', 1 }, { "ž", U'z', 1 } };
inline constexpr Entry hungarian[] { { "cs", U'c', 1 }, { "dz", U'd', 1 }, { "dzs", U'd', 2 }, { "gy", U'g', 1 },
    { "ly", U'l', 1 }, { "ny", U'n', 1 }, { "ö", U'o', 1 }, { "ő", U'o', 1, DoubleAcute }, { "sz", U's', 1 },
    { "ty", U't', 1 }, { "ü", U'u', 1 }, { "ű", U'u', 1, DoubleAcute }, { "zs", U'z', 1 } };
inline constexpr Entry swedish[] { { "å", U'z', 1 }, { "ä", U'z', 2 }, { "æ", U'z', 2, Ligature }, { "ö", U'z', 3 },
    { "ø", U'z', 3, Stroke } };
inline constexpr Entry norwegian[] { { "æ", U'z', 1 }, { "ä", U'z', 1, Diaeresis }, { "ø", U'z', 2 },
    { "ö", U'z', 2, Diaeresis }, { "å", U'z', 3 } };
inline constexpr Entry spanish[] { { "ñ", U'n', 1 } };
inline constexpr Entry russian[] { { "ё", U'\u0435', 0, Diaeresis } };
inline constexpr Entry turkish[] { { "ç", U'c', 1 }, { "ğ", U'g', 1 }, { "ı", U'h', 1 }, { "ö", U'o', 1 },
    { "ş", U's', 1 }, { "ü", U'u', 1 } };
inline constexpr Entry croatian[] { { "č", U'c', 1 }, { "ć", U'c', 2 }, { "dž", U'd', 1 }, { "đ", U'd', 2 },
    { "lj", U'l', 1 }, { "nj", U'n', 1 }, { "š", U's', 1 }, { "ž", U'z', 1 } };
inline constexpr Entry romanian[] { { "ă", U'a', 1 }, { "â", U'a', 2 }, { "î", U'i', 1 }, { "ș", U's', 1 },
    { "ş", U's', 1, Cedilla }, { "ț", U't', 1 }, { "ţ", U't', 1, Cedilla } };
inline constexpr Entry estonian[] { { "š", U's', 1 }, { "z", U's', 2 }, { "ž", U's', 3 }, { "õ", U'w', 1 },
    { "ä", U'w', 2 }, { "ö", U'w', 3 }, { "ü", U'w', 4 } };
inline constexpr Entry lithuanian[] { { "č", U'c', 1 }, { "š", U's', 1 }, { "ž", U'z', 1 } };
inline constexpr Entry latvian[] { { "č", U'c', 1 }, { "ģ", U'g', 1 }, { "ķ", U'k', 1 }, { "ļ", U'l', 1 },
    { "ņ", U'n', 1 }, { "š", U's', 1 }, { "ž", U'z', 1 } };
inline constexpr Entry icelandic[] { { "á", U'a', 1 }, { "ð", U'd', 1 }, { "é", U'e', 1 }, { "í", U'i', 1 },
    { "ó", U'o', 1 }, { "ú", U'u', 1 }, { "ý", U'y', 1 }, { "þ", U'z', 1 }, { "æ", U'z', 2 }, { "ö", U'z', 3 } };

struct Tailoring {
    std::string_view subtag;
    std::span<Entry const> entries;
};

inline constexpr std::array<Tailoring, 24> tailorings { {
    { "pl", polish },
    { "cs", czech },
    { "sk", slovak },
    { "hu", hungarian },
    { "sv", swedish },
    { "fi", swedish },
    { "da", norwegian },
    { "nb", norwegian },
    { "nn", norwegian },
    { "no", norwegian },
    { "es", spanish },
    { "gl", spanish },
    { "ru", russian },
    { "tr", turkish },
    { "az", turkish },
    { "hr", croatian },
    { "bs", croatian },
    { "sr", croatian },
    { "ro", romanian },
    { "et", estonian },
    { "lt", lithuanian },
    { "sl", lithuanian },
    { "lv", latvian },
    { "is", icelandic },
} };

}
