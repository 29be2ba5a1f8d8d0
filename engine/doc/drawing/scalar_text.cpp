#include "engine/doc/drawing/scalar_text.h"

#include "engine/doc/white_space.h"

#include <cstdint>

namespace vellomar::doc {

char32_t ScalarReader::next()
{
    auto byte = [&](size_t k) { return static_cast<uint8_t>(m_text[m_pos + k]); };
    auto cont = [&](size_t k) { return m_pos + k < m_text.size() && (byte(k) & 0xc0) == 0x80; };
    uint8_t const b0 = byte(0);
    char32_t c = 0xfffd;
    size_t len = 1;
    if (b0 < 0x80) {
        c = b0;
    } else if (b0 >= 0xc2 && b0 < 0xe0 && cont(1)) {
        c = char32_t(((b0 & 0x1f) << 6) | (byte(1) & 0x3f));
        len = 2;
    } else if ((b0 & 0xf0) == 0xe0 && cont(1) && cont(2)) {
        char32_t v = char32_t(((b0 & 0x0f) << 12) | ((byte(1) & 0x3f) << 6) | (byte(2) & 0x3f));
        if (v >= 0x800 && (v < 0xd800 || v > 0xdfff)) {
            c = v;
            len = 3;
        }
    } else if ((b0 & 0xf8) == 0xf0 && cont(1) && cont(2) && cont(3)) {
        char32_t v
            = char32_t(((b0 & 0x07) << 18) | ((byte(1) & 0x3f) << 12) | ((byte(2) & 0x3f) << 6) | (byte(3) & 0x3f));
        if (v >= 0x10000 && v <= 0x10ffff) {
            c = v;
            len = 4;
        }
    }
    m_pos += len;
    return c;
}

void trim_white_space_end(std::string& text)
{
    size_t keep = 0;
    ScalarReader reader(text);
    while (!reader.at_end())
        if (!is_white_space(reader.next()))
            keep = reader.pos();
    text.resize(keep);
}

}
