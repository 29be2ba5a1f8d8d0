#pragma once
// JSON spellings of the model's payload-free enumerations. Each enumeration specialises
// EnumNames with its spellings in declaration order; the JSON readers and writers and the
// error texts (which list the spellings in that order) all take them from there.

#include <array>
#include <cstddef>
#include <optional>
#include <string_view>

namespace vellomar::doc {

template <class E> struct EnumNames;

template <class E> constexpr std::string_view spelling(E value)
{
    return EnumNames<E>::names[static_cast<size_t>(value)];
}

// Exact, case-sensitive lookup of a spelling.
template <class E> constexpr std::optional<E> from_spelling(std::string_view text)
{
    auto const& names = EnumNames<E>::names;
    for (size_t i = 0; i < names.size(); ++i)
        if (names[i] == text)
            return static_cast<E>(i);
    return std::nullopt;
}

template <class E> constexpr size_t variant_count() { return EnumNames<E>::names.size(); }

}
