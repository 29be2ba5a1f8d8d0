#pragma once
// Stepping through UTF-8 text by code point, for the text rules that count and classify
// characters. Malformed bytes are taken one at a time as U+FFFD, so every walk moves
// forward and never reads past the text.

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace vellomar::doc::utf8 {

struct Decoded {
    char32_t c = 0;
    size_t len = 1;
};

// The code point that starts at `i` (i < text.size()).
inline Decoded decode(std::string_view s, size_t i)
{
    auto const b0 = static_cast<uint8_t>(s[i]);
    auto cont = [&](size_t k) { return i + k < s.size() && (static_cast<uint8_t>(s[i + k]) & 0xC0) == 0x80; };
    auto at = [&](size_t k) { return char32_t(static_cast<uint8_t>(s[i + k]) & 0x3F); };
    if (b0 < 0x80)
        return { b0, 1 };
    if (b0 >= 0xC2 && b0 < 0xE0 && cont(1))
        return { char32_t((b0 & 0x1F) << 6) | at(1), 2 };
    if ((b0 & 0xF0) == 0xE0 && cont(1) && cont(2)) {
        char32_t const c = char32_t((b0 & 0x0F) << 12) | (at(1) << 6) | at(2);
        if (c >= 0x800 && (c < 0xD800 || c > 0xDFFF))
            return { c, 3 };
    }
    if (b0 >= 0xF0 && b0 < 0xF5 && cont(1) && cont(2) && cont(3)) {
        char32_t const c = char32_t((b0 & 0x07) << 18) | (at(1) << 12) | (at(2) << 6) | at(3);
        if (c >= 0x10000 && c <= 0x10FFFF)
            return { c, 4 };
    }
    return { 0xFFFD, 1 };
}

// Whether `at` is at or past the end, or not inside a multi-byte sequence.
inline bool is_boundary(std::string_view s, size_t at)
{
    return at >= s.size() || (static_cast<uint8_t>(s[at]) & 0xC0) != 0x80;
}

// `at` clamped to the text and moved back to the nearest character boundary at or before it.
inline size_t floor_boundary(std::string_view s, size_t at)
{
    if (at >= s.size())
        return s.size();
    while (at > 0 && !is_boundary(s, at))
        --at;
    return at;
}

// The start of the character that ends just before `end` (end > 0).
inline size_t previous_start(std::string_view s, size_t end)
{
    size_t i = end - 1;
    while (i > 0 && end - i < 4 && !is_boundary(s, i))
        --i;
    // A run of stray continuation bytes longer than a sequence: step back one byte only.
    if (!is_boundary(s, i) || decode(s, i).len != end - i)
        return end - 1;
    return i;
}

// Calls on(offset, code point) for every character in order; stops early when on returns
// false.
template <class On> void for_each_char(std::string_view s, On&& on)
{
    for (size_t i = 0; i < s.size();) {
        auto const d = decode(s, i);
        if constexpr (std::is_same_v<decltype(on(i, d.c)), bool>) {
            if (!on(i, d.c))
                return;
        } else {
            on(i, d.c);
        }
        i += d.len;
    }
}

}
