#pragma once
// ASCII case-insensitive matching of ids and names, which must not depend on the locale.

#include <string_view>

namespace vellomar::doc {

// Equal over the whole length, ASCII letters compared without case.
constexpr bool equals_ascii_ci(std::string_view a, std::string_view b)
{
    if (a.size() != b.size())
        return false;
    auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c; };
    for (size_t i = 0; i < a.size(); ++i)
        if (lower(a[i]) != lower(b[i]))
            return false;
    return true;
}

}
