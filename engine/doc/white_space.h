#pragma once
// Unicode White_Space trimming over UTF-8 text, for the places where the document model
// trims user or file text (colour texts, OOXML attribute values, font names).

#include <string_view>

namespace vellomar::doc {

// The Unicode White_Space property.
bool is_white_space(char32_t c);
// True when `text` holds at least one code point that is not White_Space.
bool has_non_white_space(std::string_view text);
std::string_view trim_white_space(std::string_view text);

}
