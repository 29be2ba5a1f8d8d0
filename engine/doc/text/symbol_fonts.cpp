#include "engine/doc/text/symbol_fonts.h"

#include "engine/base/utf8.h"
#include "engine/doc/text/utf8_walk.h"
#include "engine/doc/white_space.h"

#include <array>

namespace vellomar::doc::symbol_fonts {

namespace {

    // The Symbol font's codes 0x20 to 0xFF, row by row.
    constinit SymbolTable const kSymbol = {
        // 0x20
        0x0020,
        0x0021,
        0x2200,
        0x0023,
        0x2203,
        0x0025,
        0x0026,
        0x220B,
        0x0028,
        0x0029,
        0x2217,
        0x002B,
        0x002C,
        0x2212,
        0x002E,
        0x002F,
        // 0x30
        0x0030,
        0x0031,
        0x0032,
        0x0033,
        0x0034,
        0x0035,
        0x0036,
        0x0037,
        0x0038,
        0x0039,
        0x003A,
        0x003B,
        0x003C,
        0x003D,
        0x003E,
        0x003F,
        // 0x40
        0x2245,
        0x0391,
        0x0392,
        0x03A7,
        0x0394,
        0x0395,
        0x03A6,
        0x0393,
        0x0397,
        0x0399,
        0x03D1,
        0x039A,
        0x039B,
        0x039C,
        0x039D,
        0x039F,
        // 0x50
        0x03A0,
        0x0398,
        0x03A1,
        0x03A3,
        0x03A4,
        0x03A5,
        0x03C2,
        0x03A9,
        0x039E,
        0x03A8,
        0x0396,
        0x005B,
        0x2234,
        0x005D,
        0x22A5,
        0x005F,
        // 0x60
        0,
        0x03B1,
        0x03B2,
        0x03C7,
        0x03B4,
        0x03B5,
        0x03C6,
        0x03B3,
        0x03B7,
        0x03B9,
        0x03D5,
        0x03BA,
        0x03BB,
        0x03BC,
        0x03BD,
        0x03BF,
        // 0x70
        0x03C0,
        0x03B8,
        0x03C1,
        0x03C3,
        0x03C4,
        0x03C5,
        0x03D6,
        0x03C9,
        0x03BE,
        0x03C8,
        0x03B6,
        0x007B,
        0x007C,
        0x007D,
        0x223C,
        0,
        // 0x80 and 0x90 show nothing
        0,
        0,
        0,
        0,
        0,
        0,
        0,
        0,
        0,
        0,
        0,
        0,
        0,
        0,
        0,
        0,
        0,
        0,
        0,
        0,
        0,
        0,
        0,
        0,
        0,
        0,
        0,
        0,
        0,
        0,
        0,
        0,
        // 0xA0
        0x20AC,
        0x03D2,
        0x2032,
        0x2264,
        0x2044,
        0x221E,
        0x0192,
        0x2663,
        0x2666,
        0x2665,
        0x2660,
        0x2194,
        0x2190,
        0x2191,
        0x2192,
        0x2193,
        // 0xB0
        0x00B0,
        0x00B1,
        0x2033,
        0x2265,
        0x00D7,
        0x221D,
        0x2202,
        0x2022,
        0x00F7,
        0x2260,
        0x2261,
        0x2248,
        0x2026,
        0,
        0,
        0x21B5,
        // 0xC0
        0x2135,
        0x2111,
        0x211C,
        0x2118,
        0x2297,
        0x2295,
        0x2205,
        0x2229,
        0x222A,
        0x2283,
        0x2287,
        0x2284,
        0x2282,
        0x2286,
        0x2208,
        0x2209,
        // 0xD0
        0x2220,
        0x2207,
        0,
        0,
        0,
        0x220F,
        0x221A,
        0x22C5,
        0x00AC,
        0x2227,
        0x2228,
        0x21D4,
        0x21D0,
        0x21D1,
        0x21D2,
        0x21D3,
        // 0xE0
        0x25CA,
        0x2329,
        0,
        0,
        0,
        0x2211,
        0,
        0,
        0,
        0,
        0,
        0,
        0,
        0,
        0,
        0,
        // 0xF0
        0,
        0x232A,
        0x222B,
        0x2320,
        0,
        0x2321,
        0,
        0,
        0,
        0,
        0,
        0,
        0,
        0,
        0,
        0,
    };

    struct Named {
        std::string_view name;
        SymbolTable const* table;
    };

    constexpr std::array<Named, 6> kFonts { {
        { "symbol", &kSymbol },
        { "symbol (pcl6)", &kSymbol },
        { "wingdings", &kWingdings },
        { "wingdings 2", &kWingdings2 },
        { "wingdings 3", &kWingdings3 },
        { "webdings", &kWebdings },
    } };

    bool equal_ascii_folded(std::string_view a, std::string_view lower)
    {
        if (a.size() != lower.size())
            return false;
        for (size_t i = 0; i < a.size(); ++i) {
            char c = a[i];
            if (c >= 'A' && c <= 'Z')
                c = char(c - 'A' + 'a');
            if (c != lower[i])
                return false;
        }
        return true;
    }

}

SymbolTable const* table(std::string_view font)
{
    std::string_view const name = trim_white_space(font);
    for (auto const& f : kFonts)
        if (equal_ascii_folded(name, f.name))
            return f.table;
    return nullptr;
}

bool is_symbol_font(std::string_view font) { return table(font) != nullptr; }

std::optional<char32_t> map_code(SymbolTable const& t, char32_t c)
{
    uint32_t code = 0;
    if (c >= 0xF020 && c <= 0xF0FF)
        code = c - 0xF000;
    else if (c >= 0x20 && c <= 0xFF && c != 0xAD)
        code = c;
    else
        return std::nullopt;
    uint32_t const entry = t[code - 0x20];
    if (entry == 0 || entry > 0x10FFFF || (entry >= 0xD800 && entry <= 0xDFFF))
        return std::nullopt;
    return char32_t(entry);
}

std::optional<char32_t> symbol_char(std::string_view font, char32_t c)
{
    auto const* t = table(font);
    if (!t)
        return std::nullopt;
    return map_code(*t, c);
}

std::string map_text(std::string_view font, std::string_view text)
{
    auto const* t = table(font);
    if (!t)
        return std::string(text);
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size();) {
        auto const d = utf8::decode(text, i);
        if (auto mapped = map_code(*t, d.c))
            base::append_utf8(out, *mapped);
        else
            out.append(text.substr(i, d.len));
        i += d.len;
    }
    return out;
}

}
