#pragma once
// Single-byte legacy code pages into Unicode, for the importers of older formats and the
// Alt-code entry of the text editing commands. Each function takes one byte and gives one
// character; a byte the code page leaves undefined gives U+FFFD.

#include <cstdint>

namespace vellomar::doc::encoding {

// Windows-1252; its five undefined bytes give the C1 control of the same value.
char32_t cp1252(uint8_t byte);
// The Windows pages 874, 1250, 1251 and 1253 to 1258, and Mac OS Roman as 10000; any other
// number is read as Windows-1252.
char32_t windows_byte(uint16_t code_page, uint8_t byte);
// As windows_byte, with the OEM pages 437, 737, 850, 852, 857 and 866 too.
char32_t code_page_byte(uint16_t code_page, uint8_t byte);
// The OEM pages 737, 850, 852, 857 and 866, any other number as 437, with the glyphs that
// DOS showed for the control bytes.
char32_t oem_byte(uint16_t code_page, uint8_t byte);
// Whether a code page number names a text encoding the engine knows, single- or
// double-byte.
bool is_text_code_page(uint16_t code_page);

}
