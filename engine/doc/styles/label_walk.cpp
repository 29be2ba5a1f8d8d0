#include "engine/doc/styles/label_walk.h"

#include <unicode/utf8.h>

namespace vellomar::doc::label_walk {

std::vector<Char> characters(std::string_view text, size_t limit)
{
    std::vector<Char> out;
    size_t i = 0;
    while (i < text.size() && out.size() < limit) {
        size_t const start = i;
        UChar32 c = 0;
        U8_NEXT(reinterpret_cast<uint8_t const*>(text.data()), i, text.size(), c);
        out.push_back({ c < 0 ? U'\uFFFD' : char32_t(c), text.substr(start, i - start) });
    }
    return out;
}

}
