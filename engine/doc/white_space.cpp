#include "engine/doc/white_space.h"

#include <cstdint>

namespace vellomar::doc {

bool is_white_space(char32_t c)
{
    return (c >= 0x09 && c <= 0x0d) || c == 0x20 || c == 0x85 || c == 0xa0 || c == 0x1680
        || (c >= 0x2000 && c <= 0x200a) || c == 0x2028 || c == 0x2029 || c == 0x202f || c == 0x205f || c == 0x3000;
}

namespace {

    // Decodes the code point that starts at `i`; invalid bytes decode as themselves (never
    // White_Space) with length 1, so malformed text is simply not trimmed there.
    char32_t decode(std::string_view s, size_t i, size_t& len)
    {
        auto const b0 = static_cast<uint8_t>(s[i]);
        auto cont = [&](size_t k) { return i + k < s.size() && (static_cast<uint8_t>(s[i + k]) & 0xc0) == 0x80; };
        if (b0 < 0x80) {
            len = 1;
            return b0;
        }
        if ((b0 & 0xe0) == 0xc0 && cont(1)) {
            len = 2;
            return char32_t(((b0 & 0x1f) << 6) | (s[i + 1] & 0x3f));
        }
        if ((b0 & 0xf0) == 0xe0 && cont(1) && cont(2)) {
            len = 3;
            return char32_t(((b0 & 0x0f) << 12) | ((s[i + 1] & 0x3f) << 6) | (s[i + 2] & 0x3f));
        }
        if ((b0 & 0xf8) == 0xf0 && cont(1) && cont(2) && cont(3)) {
            len = 4;
            return char32_t(
                ((b0 & 0x07) << 18) | ((s[i + 1] & 0x3f) << 12) | ((s[i + 2] & 0x3f) << 6) | (s[i + 3] & 0x3f));
        }
        len = 1;
        return 0xfffd;
    }

    // Start of the code point that ends just before `end`.
    size_t previous_start(std::string_view s, size_t end)
    {
        size_t i = end - 1;
        while (i > 0 && end - i < 4 && (static_cast<uint8_t>(s[i]) & 0xc0) == 0x80)
            --i;
        return i;
    }

}

bool has_non_white_space(std::string_view text)
{
    for (size_t i = 0; i < text.size();) {
        size_t len = 1;
        if (!is_white_space(decode(text, i, len)))
            return true;
        i += len;
    }
    return false;
}

std::string_view trim_white_space(std::string_view text)
{
    size_t begin = 0;
    while (begin < text.size()) {
        size_t len = 1;
        if (!is_white_space(decode(text, begin, len)))
            break;
        begin += len;
    }
    size_t end = text.size();
    while (end > begin) {
        size_t const start = previous_start(text, end);
        size_t len = 1;
        char32_t const c = decode(text, start, len);
        if (start + len != end || !is_white_space(c))
            break;
        end = start;
    }
    return text.substr(begin, end - begin);
}

}
