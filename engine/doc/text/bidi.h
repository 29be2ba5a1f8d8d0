#pragma once
// Character classes for word selection and text direction.

#include <string_view>

namespace vellomar::doc::bidi {

// Letters and digits of every script (Alphabetic, Nd, Nl, No), the apostrophe, the
// underscore, the joiners and the Arabic marks and tatweel that sit inside words.
bool is_word_char(char32_t c);
// The Hebrew, Arabic, Syriac, Thaana, N'Ko and other right-to-left blocks.
bool is_rtl_letter(char32_t c);
// Whether the first strong character is right to left: the directional marks decide when
// they come first, else the first Alphabetic character.
bool first_strong_is_rtl(std::string_view text);
bool has_rtl(std::string_view text);

}
