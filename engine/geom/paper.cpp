#include "engine/geom/paper.h"

#include <array>
#include <unicode/uchar.h>
#include <unicode/utf8.h>

namespace vellomar::geom {

namespace {

    constexpr std::array<PaperSize, 12> kPapers { {
        { "Letter", 612.0f, 792.0f },
        { "Legal", 612.0f, 1008.0f },
        { "Executive", 522.0f, 756.0f },
        { "A3", 841.89f, 1190.55f },
        { "A4", 595.28f, 841.89f },
        { "A5", 419.53f, 595.28f },
        { "B4 (JIS)", 728.5f, 1031.8f },
        { "B5 (JIS)", 515.9f, 728.5f },
        { "Tabloid", 792.0f, 1224.0f },
        { "Statement", 396.0f, 612.0f },
        { "Envelope #10", 297.0f, 684.0f },
        { "Envelope DL", 311.8f, 623.6f },
    } };

    char ascii_lower(char c) { return (c >= 'A' && c <= 'Z') ? char(c - 'A' + 'a') : c; }

    bool equal_ignoring_ascii_case(std::string_view a, std::string_view b)
    {
        if (a.size() != b.size())
            return false;
        for (size_t i = 0; i < a.size(); ++i) {
            if (ascii_lower(a[i]) != ascii_lower(b[i]))
                return false;
        }
        return true;
    }

    // Trims Unicode white space (as ICU's White_Space property has it) from both ends of
    // UTF-8 text. Invalid bytes are not white space and stop the trimming.
    std::string_view trim_white_space(std::string_view s)
    {
        auto const* p = reinterpret_cast<uint8_t const*>(s.data());
        int32_t const length = int32_t(std::min<size_t>(s.size(), size_t(INT32_MAX)));
        int32_t start = 0;
        while (start < length) {
            int32_t next = start;
            UChar32 c = 0;
            U8_NEXT(p, next, length, c);
            if (c < 0 || !u_isUWhiteSpace(c))
                break;
            start = next;
        }
        int32_t end = length;
        while (end > start) {
            int32_t prev = end;
            UChar32 c = 0;
            U8_PREV(p, start, prev, c);
            if (c < 0 || !u_isUWhiteSpace(c))
                break;
            end = prev;
        }
        return s.substr(size_t(start), size_t(end - start));
    }

}

std::span<PaperSize const> paper_table() { return kPapers; }

std::optional<PaperSize> paper_by_name(std::string_view name)
{
    std::string_view const trimmed = trim_white_space(name);
    for (auto const& paper : kPapers) {
        if (equal_ignoring_ascii_case(trimmed, paper.name))
            return paper;
    }
    return std::nullopt;
}

}
