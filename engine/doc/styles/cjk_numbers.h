#pragma once
// Numbers written in the East Asian counting, digital and cyclic forms and as enclosed
// numbers. Every routine gives some text for every number: where a form cannot show a
// number, the result is its plain ASCII decimal digits.

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace vellomar::doc::cjk_numbers {

// One ideographic counting system (the tables are in number_tables.h).
struct Counting {
    std::array<char32_t, 10> numerals; // the signs of 0 to 9; 0 is not used by format()
    char32_t ten;
    char32_t hundred;
    char32_t thousand;
    char32_t ten_thousand;
    char32_t hundred_million;
    std::optional<char32_t> zero; // written once for a run of zeros between written digits
    uint8_t one_rule; // 0: one is always written; 1: left out before ten at the start; 2: left out before every unit

    // The counting numeral of n, in groups of hundred millions and ten thousands.
    std::string format(uint32_t n) const;
};

// Each decimal digit of n replaced by its sign in `table` (0 gives the sign for 0).
std::string digits(uint32_t n, std::span<char32_t const, 10> table);
// The n-th sign of `table`, counted from 1; decimal digits for 0 and beyond the end.
std::string nth(std::span<char32_t const> table, uint32_t n);
// The n-th character of the UTF-8 text `symbols`, counted from 1; decimal digits otherwise.
std::string nth_of(std::string_view symbols, uint32_t n);
// The one character first + n - 1 for n from 1 to count; decimal digits otherwise.
std::string enclosed(uint32_t n, char32_t first, uint32_t count);
// The decimal digits of n in their full-width forms (U+FF10 to U+FF19).
std::string decimal_full_width(uint32_t n);

std::string chinese_counting(uint32_t n);
std::string taiwanese_counting(uint32_t n);
std::string korean_legal(uint32_t n);
std::string japanese_digital_ten_thousand(uint32_t n);
std::string ideograph_zodiac_traditional(uint32_t n);

// n in plain ASCII decimal digits, the fallback of every form.
std::string decimal(uint32_t n);

}
