#pragma once
// UTF-8 checks shared by the reader and the writer, so that both agree on what is text.

#include "engine/base/utf8.h"

#include <cstddef>
#include <cstdint>

namespace vellomar::json {

using base::append_utf8;

// Length of the well-formed UTF-8 sequence at `p` whose lead byte is at least 0x80, or 0
// when it is not well formed (overlong forms, surrogates, values past U+10FFFF, cut short).
inline size_t utf8_sequence(unsigned char const* p, size_t avail)
{
    unsigned char c = p[0];
    size_t n;
    uint32_t min;
    if (c >= 0xC2 && c <= 0xDF) {
        n = 2, min = 0x80;
    } else if (c >= 0xE0 && c <= 0xEF) {
        n = 3, min = 0x800;
    } else if (c >= 0xF0 && c <= 0xF4) {
        n = 4, min = 0x10000;
    } else {
        return 0;
    }
    if (avail < n)
        return 0;
    uint32_t cp = c & (0x7F >> n);
    for (size_t i = 1; i < n; ++i) {
        if ((p[i] & 0xC0) != 0x80)
            return 0;
        cp = (cp << 6) | (p[i] & 0x3F);
    }
    if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF))
        return 0;
    return n;
}

}
