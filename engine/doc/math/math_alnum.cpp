// Mathematical alphanumeric characters. Unicode gives each styled alphabet a row of 26
// capitals and 26 small letters in the Mathematical Alphanumeric Symbols block, except
// where a letter already existed in the Letterlike Symbols block: those holes are filled
// from there.

#include "engine/doc/math/math.h"

#include <span>

namespace vellomar::doc {

namespace {

    struct Exception {
        char letter;
        char32_t c;
    };

    struct Row {
        char32_t capital = 0; // 0: letters unchanged
        char32_t small = 0;
        std::span<Exception const> exceptions;
    };

    constexpr Exception kItalic[] = { { 'h', 0x210E } };
    constexpr Exception kScript[]
        = { { 'B', 0x212C }, { 'E', 0x2130 }, { 'F', 0x2131 }, { 'H', 0x210B }, { 'I', 0x2110 }, { 'L', 0x2112 },
              { 'M', 0x2133 }, { 'R', 0x211B }, { 'e', 0x212F }, { 'g', 0x210A }, { 'o', 0x2134 } };
    constexpr Exception kFraktur[]
        = { { 'C', 0x212D }, { 'H', 0x210C }, { 'I', 0x2111 }, { 'R', 0x211C }, { 'Z', 0x2128 } };
    constexpr Exception kDoubleStruck[] = { { 'C', 0x2102 }, { 'H', 0x210D }, { 'N', 0x2115 }, { 'P', 0x2119 },
        { 'Q', 0x211A }, { 'R', 0x211D }, { 'Z', 0x2124 } };

    Row letter_row(MScr scr, bool bold, bool italic)
    {
        switch (scr) {
        case MScr::Roman:
            if (bold && italic)
                return { 0x1D468, 0x1D482, {} };
            if (bold)
                return { 0x1D400, 0x1D41A, {} };
            if (italic)
                return { 0x1D434, 0x1D44E, kItalic };
            return {};
        case MScr::Script:
            return bold ? Row { 0x1D4D0, 0x1D4EA, {} } : Row { 0x1D49C, 0x1D4B6, kScript };
        case MScr::Fraktur:
            return bold ? Row { 0x1D56C, 0x1D586, {} } : Row { 0x1D504, 0x1D51E, kFraktur };
        case MScr::DoubleStruck:
            return { 0x1D538, 0x1D552, kDoubleStruck };
        case MScr::SansSerif:
            if (bold && italic)
                return { 0x1D63C, 0x1D656, {} };
            if (bold)
                return { 0x1D5D4, 0x1D5EE, {} };
            if (italic)
                return { 0x1D608, 0x1D622, {} };
            return { 0x1D5A0, 0x1D5BA, {} };
        case MScr::Monospace:
            return { 0x1D670, 0x1D68A, {} };
        }
        return {};
    }

    // The base of the digits 0 to 9, or 0 where digits stay as they are.
    char32_t digit_base(MScr scr, bool bold)
    {
        switch (scr) {
        case MScr::Roman:
            return bold ? 0x1D7CE : 0;
        case MScr::DoubleStruck:
            return 0x1D7D8;
        case MScr::SansSerif:
            return bold ? 0x1D7EC : 0x1D7E2;
        case MScr::Monospace:
            return 0x1D7F6;
        case MScr::Script:
        case MScr::Fraktur:
            return 0;
        }
        return 0;
    }

}

char32_t math_alnum(char32_t c, bool bold, bool italic, MScr scr)
{
    bool const capital = c >= 'A' && c <= 'Z';
    if (capital || (c >= 'a' && c <= 'z')) {
        Row const row = letter_row(scr, bold, italic);
        if (row.capital == 0)
            return c;
        for (auto const& e : row.exceptions) {
            if (char32_t(e.letter) == c)
                return e.c;
        }
        return capital ? row.capital + (c - 'A') : row.small + (c - 'a');
    }
    if (c >= '0' && c <= '9') {
        char32_t const base = digit_base(scr, bold);
        return base ? base + (c - '0') : c;
    }
    if (scr != MScr::Roman || (!bold && !italic))
        return c;
    char32_t const capital_base = bold && italic ? 0x1D71C : bold ? 0x1D6A8 : 0x1D6E2;
    char32_t const small_base = bold && italic ? 0x1D736 : bold ? 0x1D6C2 : 0x1D6FC;
    // U+03A2 is unassigned: the final sigma has no capital.
    if (c >= 0x0391 && c <= 0x03A9 && c != 0x03A2)
        return capital_base + (c - 0x0391);
    if (c >= 0x03B1 && c <= 0x03C9)
        return small_base + (c - 0x03B1);
    if (!italic)
        return c;
    // The symbols that follow each styled Greek small alphabet in the block.
    static constexpr std::pair<char32_t, char32_t> kSymbols[] = { { 0x2202, 25 }, { 0x03F5, 26 }, { 0x03D1, 27 },
        { 0x03F0, 28 }, { 0x03D5, 29 }, { 0x03F1, 30 }, { 0x03D6, 31 } };
    for (auto const& [symbol, offset] : kSymbols) {
        if (symbol == c)
            return small_base + offset;
    }
    return c;
}

}
