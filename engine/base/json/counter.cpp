#include "engine/base/json/counter.h"

#include "engine/base/json/number_text.h"
#include "engine/base/json/utf8.h"

#include <cmath>
#include <cstring>

namespace vellomar::json {

namespace {

    constexpr uint64_t kOnes = 0x0101010101010101ull;
    constexpr uint64_t kHighs = 0x8080808080808080ull;

    // Whether any of the eight bytes needs more than one byte of text: a control character,
    // a quotation mark, a reverse solidus, or a byte of a multi-byte sequence (which must be
    // checked). False alarms are allowed; the byte-by-byte path is exact.
    bool needs_care(uint64_t x)
    {
        auto zero_byte = [](uint64_t y) { return (y - kOnes) & ~y & kHighs; };
        uint64_t const control = (x - 0x20 * kOnes) & ~x & kHighs;
        return ((x & kHighs) | control | zero_byte(x ^ ('"' * kOnes)) | zero_byte(x ^ ('\\' * kOnes))) != 0;
    }

    // The text length of the one character or faulty byte at `i`, and how many bytes it takes.
    inline void one_byte(unsigned char const* bytes, size_t size, size_t& i, uint64_t& length)
    {
        unsigned char const c = bytes[i];
        if (c >= 0x80) {
            size_t const n = utf8_sequence(bytes + i, size - i);
            // A faulty byte is written as U+FFFD, three bytes.
            length += n > 0 ? n : 3;
            i += n > 0 ? n : 1;
            return;
        }
        ++i;
        if (c == '"' || c == '\\' || c == '\b' || c == '\f' || c == '\n' || c == '\r' || c == '\t')
            length += 2;
        else if (c < 0x20)
            length += 6;
        else
            length += 1;
    }

}

uint64_t Counter::escaped_length(std::string_view v)
{
    auto const* bytes = reinterpret_cast<unsigned char const*>(v.data());
    size_t const size = v.size();
    uint64_t length = 2;
    size_t i = 0;
    while (i + 8 <= size) {
        uint64_t word;
        std::memcpy(&word, bytes + i, 8);
        if (!needs_care(word)) {
            length += 8;
            i += 8;
            continue;
        }
        one_byte(bytes, size, i, length);
    }
    // The last few bytes, padded with a letter so that the padding needs no care.
    if (i < size) {
        uint64_t word = 'a' * kOnes;
        std::memcpy(&word, bytes + i, size - i);
        if (!needs_care(word))
            return length + (size - i);
    }
    while (i < size)
        one_byte(bytes, size, i, length);
    return length;
}

void Counter::u64(uint64_t v)
{
    char buf[kNumberTextMax];
    value(format_u64(v, buf));
}

void Counter::i64(int64_t v)
{
    char buf[kNumberTextMax];
    value(format_i64(v, buf));
}

void Counter::f32(float v)
{
    char buf[kNumberTextMax];
    value(std::isfinite(v) ? format_f32(v, buf) : 4);
}

void Counter::f64(double v)
{
    char buf[kNumberTextMax];
    value(std::isfinite(v) ? format_f64(v, buf) : 4);
}

void Counter::separate()
{
    if (m_after_key) {
        m_after_key = false;
        return;
    }
    if (m_depth == 0)
        return;
    uint8_t& items = has_items(m_depth - 1);
    if (items)
        add(1);
    items = 1;
}

void Counter::key(std::string_view k)
{
    uint8_t& items = has_items(m_depth - 1);
    if (items)
        add(1);
    items = 1;
    add(escaped_length(k) + 1);
    m_after_key = true;
}

void Counter::open()
{
    value(1);
    if (m_depth >= kInlineLevels)
        m_deep.push_back(0);
    else
        m_inline[m_depth] = 0;
    ++m_depth;
}

void Counter::close()
{
    --m_depth;
    if (m_depth >= kInlineLevels)
        m_deep.pop_back();
    add(1);
}

}
