#include "engine/doc/text/unicode_props.h"

#include <unicode/uchar.h>

namespace vellomar::doc::unicode {

bool is_alphabetic(char32_t c) { return u_hasBinaryProperty(UChar32(c), UCHAR_ALPHABETIC); }

bool is_letter_or_digit(char32_t c)
{
    if (is_alphabetic(c))
        return true;
    auto const type = u_charType(UChar32(c));
    return type == U_DECIMAL_DIGIT_NUMBER || type == U_LETTER_NUMBER || type == U_OTHER_NUMBER;
}

bool is_white_space(char32_t c) { return u_hasBinaryProperty(UChar32(c), UCHAR_WHITE_SPACE); }

}
