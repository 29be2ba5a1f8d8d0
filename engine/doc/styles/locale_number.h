#pragma once
// Numbers as people write them in a language: the decimal separator of a language tag,
// reading a typed number (grouping, sign, percent sign, currency marks) and writing one
// back. Nothing here depends on the process locale.

#include <optional>
#include <string>
#include <string_view>

namespace vellomar::doc::locale_number {

// "." or "," for the tag; "." for an absent or unknown tag.
char decimal_separator(std::optional<std::string_view> lang);

// The value of a typed number, or none when the text is not one. A trailing percent sign
// is dropped without scaling the value.
std::optional<double> parse_number(std::string_view text, std::optional<std::string_view> lang = std::nullopt);

// Whole numbers below 9.2e18 in plain digits, anything else with two decimals rounded from
// the exact value (ties to even); "0" for a value that is not finite.
std::string format_number(double value, std::optional<std::string_view> lang = std::nullopt);

// The text without currency symbols and currency codes (a part of the input).
std::string_view strip_currency(std::string_view text);
// The text without white space and currency symbols at either end.
std::string_view trim_currency(std::string_view text);

}
