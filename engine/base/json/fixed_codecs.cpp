#include "engine/base/json/fixed_codecs.h"

#include "engine/base/json/utf8.h"

namespace vellomar::json::detail {

std::optional<char32_t> single_character(std::string_view s)
{
    if (s.empty())
        return std::nullopt;
    auto const* p = reinterpret_cast<unsigned char const*>(s.data());
    if (p[0] < 0x80)
        return s.size() == 1 ? std::optional<char32_t>(p[0]) : std::nullopt;
    size_t const n = utf8_sequence(p, s.size());
    if (n == 0 || n != s.size())
        return std::nullopt;
    char32_t c = p[0] & (0x7F >> n);
    for (size_t i = 1; i < n; ++i)
        c = (c << 6) | (p[i] & 0x3F);
    return c;
}

void append_utf8(std::string& out, char32_t c)
{
    if (c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF))
        c = 0xFFFD;
    if (c < 0x80) {
        out += char(c);
    } else if (c < 0x800) {
        out += char(0xC0 | (c >> 6));
        out += char(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += char(0xE0 | (c >> 12));
        out += char(0x80 | ((c >> 6) & 0x3F));
        out += char(0x80 | (c & 0x3F));
    } else {
        out += char(0xF0 | (c >> 18));
        out += char(0x80 | ((c >> 12) & 0x3F));
        out += char(0x80 | ((c >> 6) & 0x3F));
        out += char(0x80 | (c & 0x3F));
    }
}

}
