#pragma once
// The Unicode character properties the text rules use, from ICU.

namespace vellomar::doc::unicode {

bool is_alphabetic(char32_t c);
// Alphabetic, or of the general category Nd, Nl or No.
bool is_letter_or_digit(char32_t c);
bool is_white_space(char32_t c);

}
