#include "engine/doc/math/unicode_chars.h"
#include "engine/base/utf8.h"

#include "engine/base/json/fixed_codecs.h"
#include "engine/base/json/utf8.h"

#include <unicode/uchar.h>

namespace vellomar::doc::math_chars {

namespace {

    // The character at `i` and its length in bytes.
    char32_t decode_at(std::string_view s, size_t i, size_t& len)
    {
        auto const b = static_cast<unsigned char>(s[i]);
        if (b < 0x80) {
            len = 1;
            return b;
        }
        size_t const n = json::utf8_sequence(reinterpret_cast<unsigned char const*>(s.data()) + i, s.size() - i);
        if (n == 0) {
            len = 1;
            return 0xFFFD;
        }
        len = n;
        return *json::detail::single_character(s.substr(i, n));
    }

}

std::u32string decode(std::string_view s, size_t limit)
{
    std::u32string out;
    out.reserve(std::min(s.size(), limit));
    for (size_t i = 0; i < s.size() && out.size() < limit;) {
        size_t len = 1;
        out += decode_at(s, i, len);
        i += len;
    }
    return out;
}

void append(std::string& out, char32_t c) { base::append_utf8(out, c); }

std::string encode(std::u32string_view s)
{
    std::string out;
    out.reserve(s.size());
    for (char32_t c : s)
        append(out, c);
    return out;
}

char32_t first_char(std::string_view s)
{
    if (s.empty())
        return 0;
    size_t len = 1;
    return decode_at(s, 0, len);
}

char32_t last_char(std::string_view s)
{
    if (s.empty())
        return 0;
    size_t start = s.size() - 1;
    while (start > 0 && s.size() - start < 4 && (static_cast<unsigned char>(s[start]) & 0xC0) == 0x80)
        --start;
    size_t len = 1;
    char32_t const c = decode_at(s, start, len);
    return start + len == s.size() ? c : 0xFFFD;
}

bool alphabetic(char32_t c) { return u_hasBinaryProperty(UChar32(c), UCHAR_ALPHABETIC); }

bool numeric(char32_t c)
{
    auto const t = u_charType(UChar32(c));
    return t == U_DECIMAL_DIGIT_NUMBER || t == U_LETTER_NUMBER || t == U_OTHER_NUMBER;
}

}
