#pragma once
// Named math symbols: the control words ("alpha", "sum", "rightarrow", "doubleR") that
// equations are typed and imported with, without their backslash, and the characters they
// stand for.

#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

namespace vellomar::doc::math_symbols {

struct Symbol {
    std::string_view name;
    char32_t c;
};

// Every named symbol, in the table's order; several names may stand for one character.
std::span<Symbol const> table();

// The character `name` stands for: a name of the table (exact, case-sensitive), or one of
// the alphabet prefixes "double", "script" and "fraktur" followed by exactly one ASCII
// letter or digit that has a form in that alphabet ("doubleR", "scripta").
std::optional<char32_t> symbol(std::string_view name);

// The first name of the table that stands for `c` ("le" for U+2264, not "leq").
std::optional<std::string_view> name_of(char32_t c);

}
