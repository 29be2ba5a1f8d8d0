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

// A lower-case base letter, the combining marks it composes with, and what each pair
// composes to (the Unicode canonical composition), in step with the marks.
struct Pairs {
    char32_t base;
    std::u32string_view marks;
    std::u32string_view composed;
};

inline constexpr std::array<Pairs, 27> compositions { {
    { U'a', U"\u0300\u0301\u0302\u0303\u0304\u0306\u0307\u0308\u030A\u030C\u0328",
        U"\u00E0\u00E1\u00E2\u00E3\u0101\u0103\u0227\u00E4\u00E5\u01CE\u0105" },
    { U'b', U"\u0307", U"\u1E03" }, { U'c', U"\u0301\u0302\u0307\u030C\u0327", U"\u0107\u0109\u010B\u010D\u00E7" },
    { U'd', U"\u0307\u030C\u0327", U"\u1E0B\u010F\u1E11" },
    { U'e', U"\u0300\u0301\u0302\u0303\u0304\u0306\u0307\u0308\u030C\u0327\u0328",
        U"\u00E8\u00E9\u00EA\u1EBD\u0113\u0115\u0117\u00EB\u011B\u0229\u0119" },
    { U'f', U"\u0307", U"\u1E1F" },
    { U'g', U"\u0301\u0302\u0304\u0306\u0307\u030C\u0327", U"\u01F5\u011D\u1E21\u011F\u0121\u01E7\u0123" },
    { U'h', U"\u0302\u0307\u0308\u030C\u0327", U"\u0125\u1E23\u1E27\u021F\u1E29" },
    { U'i', U"\u0300\u0301\u0302\u0303\u0304\u0306\u0308\u030C\u0328",
        U"\u00EC\u00ED\u00EE\u0129\u012B\u012D\u00EF\u01D0\u012F" },
    { U'j', U"\u0302\u030C", U"\u0135\u01F0" }, { U'k', U"\u0301\u030C\u0327", U"\u1E31\u01E9\u0137" },
    { U'l', U"\u0301\u030C\u0327", U"\u013A\u013E\u013C" }, { U'm', U"\u0301\u0307", U"\u1E3F\u1E41" },
    { U'n', U"\u0300\u0301\u0303\u0307\u030C\u0327", U"\u01F9\u0144\u00F1\u1E45\u0148\u0146" },
    { U'o', U"\u0300\u0301\u0302\u0303\u0304\u0306\u0307\u0308\u030B\u030C\u0328",
        U"\u00F2\u00F3\u00F4\u00F5\u014D\u014F\u022F\u00F6\u0151\u01D2\u01EB" },
    { U'p', U"\u0301\u0307", U"\u1E55\u1E57" }, { U'r', U"\u0301\u0307\u030C\u0327", U"\u0155\u1E59\u0159\u0157" },
    { U's', U"\u0301\u0302\u0307\u030C\u0326\u0327", U"\u015B\u015D\u1E61\u0161\u0219\u015F" },
    { U't', U"\u0307\u0308\u030C\u0326\u0327", U"\u1E6B\u1E97\u0165\u021B\u0163" },
    { U'u', U"\u0300\u0301\u0302\u0303\u0304\u0306\u0308\u030A\u030B\u030C\u0328",
        U"\u00F9\u00FA\u00FB\u0169\u016B\u016D\u00FC\u016F\u0171\u01D4\u0173" },
    { U'v', U"\u0303", U"\u1E7D" },
    { U'w', U"\u0300\u0301\u0302\u0307\u0308\u030A", U"\u1E81\u1E83\u0175\u1E87\u1E85\u1E98" },
    { U'x', U"\u0307\u0308", U"\u1E8B\u1E8D" },
    { U'y', U"\u0300\u0301\u0302\u0303\u0304\u0307\u0308\u030A", U"\u1EF3\u00FD\u0177\u1EF9\u0233\u1E8F\u00FF\u1E99" },
    { U'z', U"\u0301\u0302\u0307\u030C", U"\u017A\u1E91\u017C\u017E" },
    { U'\u0435', U"\u0308", U"\u0451" }, // е with diaeresis gives ё
    { U'\u0438', U"\u0306", U"\u0439" }, // и with breve gives й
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
