#pragma once
// Walking a list label template: literal text, and "%d" references to the counters of
// levels (%1 to %9 are levels 0 to 8, %0 is level 0). Only the first 64 characters are
// read, the character after a "%" included; a "%" before anything but a digit is literal
// and the character after it is read afresh (so "%%1" is "%" and a reference).

#include <cstddef>
#include <string_view>
#include <vector>

namespace vellomar::doc {

// The longest part of a label template that is read, in characters.
inline constexpr size_t kMaxTemplateChars = 64;

namespace label_walk {

    struct Char {
        char32_t c; // U+FFFD for a byte that starts no valid sequence
        std::string_view bytes;
    };

    // The first `limit` characters of the text.
    std::vector<Char> characters(std::string_view text, size_t limit);

    // Gives literal pieces to `literal` and level references to `reference`, which answers
    // false to stop the walk. A "%" at the very end is given as literal text.
    template <class Literal, class Reference> void walk(std::string_view text, Literal&& literal, Reference&& reference)
    {
        auto const chars = characters(text, kMaxTemplateChars);
        size_t i = 0;
        while (i < chars.size()) {
            if (chars[i].c != U'%') {
                literal(chars[i].bytes);
                ++i;
                continue;
            }
            if (i + 1 >= chars.size()) {
                literal(std::string_view("%"));
                return;
            }
            char32_t const next = chars[i + 1].c;
            if (next >= U'0' && next <= U'9') {
                if (!reference(next == U'0' ? size_t(0) : size_t(next - U'1')))
                    return;
                i += 2;
                continue;
            }
            literal(std::string_view("%"));
            ++i;
        }
    }

}

}
