#pragma once
// Text limits counted in Unicode scalar values, for the labels of charts and diagrams: a
// cut never falls inside a character, and bytes that are not UTF-8 come out as U+FFFD, so
// what is kept is always well-formed text.

#include <cstddef>
#include <string>
#include <string_view>

namespace vellomar::doc {

// A character below U+0020, DEL, or a C1 control (U+0080..U+009F).
constexpr bool is_control(char32_t c) { return c < 0x20 || (c >= 0x7f && c <= 0x9f); }

// Walks `text` one scalar value at a time.
class ScalarReader {
public:
    explicit ScalarReader(std::string_view text)
        : m_text(text)
    {
    }
    bool at_end() const { return m_pos >= m_text.size(); }
    size_t pos() const { return m_pos; }
    // The next scalar value; a byte that does not start a well-formed sequence is U+FFFD.
    char32_t next();

private:
    std::string_view m_text;
    size_t m_pos = 0;
};

// `text`, well-formed UTF-8, without White_Space at its end.
void trim_white_space_end(std::string& text);

}
