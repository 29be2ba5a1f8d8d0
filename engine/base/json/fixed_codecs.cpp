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

}
