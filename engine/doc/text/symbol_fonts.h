#pragma once
// The symbol fonts Symbol, Wingdings, Wingdings 2, Wingdings 3 and Webdings: documents hold
// their text as the font's byte codes (U+0020 to U+00FF) or in the private-use range
// U+F020 to U+F0FF; these give the Unicode character such a code shows.

#include "engine/doc/text/dingbat_tables.h"

#include <optional>
#include <string>
#include <string_view>

namespace vellomar::doc::symbol_fonts {

// The font's table, found by its name trimmed of white space and compared without regard
// to ASCII case; nothing for any other font.
SymbolTable const* table(std::string_view font);
bool is_symbol_font(std::string_view font);
std::optional<char32_t> symbol_char(std::string_view font, char32_t c);
// Maps a code through a table: nothing for a character that is no code of the font or a
// code without a valid entry.
std::optional<char32_t> map_code(SymbolTable const& table, char32_t c);
// Every character the font maps is replaced; the text is unchanged for other fonts.
std::string map_text(std::string_view font, std::string_view text);

}
