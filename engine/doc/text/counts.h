#pragma once
// Character and word counts of a text, for the word-count statistics and the story word
// count. Counts are unsigned 64-bit.

#include <cstdint>
#include <string_view>

namespace vellomar::doc::text_walk {

// Characters other than CR and LF.
uint64_t count_chars(std::string_view text);
// Characters that are not Unicode white space.
uint64_t count_chars_no_spaces(std::string_view text);
// Tokens between white space, object placeholders and ideographs that hold a letter or
// digit, plus one for every ideograph and kana letter.
uint64_t count_words(std::string_view text);

}
