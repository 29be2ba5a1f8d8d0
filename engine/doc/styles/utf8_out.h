#pragma once
// Appending code points to UTF-8 text, for the routines that build number text.

#include "engine/base/utf8.h"

#include <cstddef>

namespace vellomar::doc {

using base::append_utf8;

// The length of the UTF-8 sequence that starts with `lead` (1 for a stray byte, so that a
// walk over text always moves on).
inline size_t utf8_length(unsigned char lead)
{
    if (lead >= 0xF0)
        return 4;
    if (lead >= 0xE0)
        return 3;
    if (lead >= 0xC0)
        return 2;
    return 1;
}

}
