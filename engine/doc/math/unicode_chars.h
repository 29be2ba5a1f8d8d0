#pragma once
// Character helpers shared by the linear reader and writer: UTF-8 decoding and encoding
// and the Unicode properties the linear format is defined with.

#include <string>
#include <string_view>
#include <utility>

namespace vellomar::doc::math_chars {

// The characters of UTF-8 text, at most `limit` of them; a byte that starts no well-formed
// sequence is U+FFFD.
std::u32string decode(std::string_view s, size_t limit = std::u32string::npos);
std::string encode(std::u32string_view s);
void append(std::string& out, char32_t c);
// The last character of UTF-8 text (U+FFFD for a malformed end), or 0 for empty text.
char32_t last_char(std::string_view s);
// The first character, or 0 for empty text.
char32_t first_char(std::string_view s);

// Whether `c` lies in one of the inclusive ranges, which are sorted and do not overlap.
template <size_t N> bool in_ranges(char32_t c, std::pair<char32_t, char32_t> const (&ranges)[N])
{
    for (auto const& [lo, hi] : ranges) {
        if (c < lo)
            return false;
        if (c <= hi)
            return true;
    }
    return false;
}

// Unicode Alphabetic.
bool alphabetic(char32_t c);
// General category Nd, Nl or No.
bool numeric(char32_t c);
inline bool alnum(char32_t c) { return alphabetic(c) || numeric(c); }

}
