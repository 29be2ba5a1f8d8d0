#pragma once
// The byte counter as a writer of its own: it takes the same calls as Writer and adds up
// the length of the compact text they would make, without making it and without
// allocating (nesting deeper than kInlineLevels keeps its flags on the heap). It is what
// json::count() uses, because the document core measures blocks this way on every
// change; a Writer over a Count sink gives the same total, piece by piece.

#include <array>
#include <bit>
#include <cstdint>
#include <cstring>
#include <string_view>
#include <vector>

namespace vellomar::json {

class Counter {
public:
    void null() { value(4); }
    void boolean(bool v) { value(v ? 4 : 5); }
    void u64(uint64_t v);
    void i64(int64_t v);
    void f32(float v);
    void f64(double v);
    void string(std::string_view v) { value(escaped_length(v)); }

    void begin_object() { open(); }
    void key(std::string_view k);
    void end_object() { close(); }
    void begin_array() { open(); }
    void end_array() { close(); }

    uint64_t total() const { return m_total; }

    // The length of a string's compact text, quotes included: what write_escaped writes.
    // Inline, as the document's texts are mostly short and plain: eight bytes are checked
    // at a time, and only a byte that may need escaping goes the careful way.
    static uint64_t escaped_length(std::string_view v)
    {
        auto const* bytes = reinterpret_cast<unsigned char const*>(v.data());
        size_t const size = v.size();
        uint64_t length = 2;
        size_t i = 0;
        while (i + 8 <= size) {
            uint64_t word;
            std::memcpy(&word, bytes + i, 8);
            if (needs_care(word)) {
                careful_byte(bytes, size, i, length);
                continue;
            }
            length += 8;
            i += 8;
        }
        // The last one to seven bytes: when the text has eight, the last eight are read at
        // once and the bytes already counted are shifted out, letters shifted in.
        size_t const rest = size - i;
        if (rest > 0 && size >= 8) {
            uint64_t word;
            std::memcpy(&word, bytes + size - 8, 8);
            unsigned const counted = unsigned(8 - rest) * 8;
            word = (word >> counted) | (('a' * kOnes) << (64 - counted));
            if (!needs_care(word))
                return length + rest;
        } else if (rest > 0) {
            bool plain = true;
            for (size_t k = i; k < size && plain; ++k)
                plain = bytes[k] >= 0x20 && bytes[k] < 0x80 && bytes[k] != '"' && bytes[k] != '\\';
            if (plain)
                return length + rest;
        }
        while (i < size)
            careful_byte(bytes, size, i, length);
        return length;
    }

private:
    static constexpr size_t kInlineLevels = 256;
    static constexpr uint64_t kOnes = 0x0101010101010101ull;
    static constexpr uint64_t kHighs = 0x8080808080808080ull;

    // The word-at-a-time scan reads the text's first byte into a word's lowest byte.
    static_assert(std::endian::native == std::endian::little);

    // Whether any of the eight bytes may need more than one byte of text: a control
    // character, a quotation mark, a reverse solidus, or a byte of a multi-byte sequence
    // (which must be checked). False alarms are allowed; the careful path is exact.
    static bool needs_care(uint64_t x)
    {
        auto zero_byte = [](uint64_t y) { return (y - kOnes) & ~y & kHighs; };
        uint64_t const control = (x - 0x20 * kOnes) & ~x & kHighs;
        return ((x & kHighs) | control | zero_byte(x ^ ('"' * kOnes)) | zero_byte(x ^ ('\\' * kOnes))) != 0;
    }
    // Counts the character or faulty byte at `i` and moves `i` past it.
    static void careful_byte(unsigned char const* bytes, size_t size, size_t& i, uint64_t& length);

    void add(uint64_t n) { m_total = n > UINT64_MAX - m_total ? UINT64_MAX : m_total + n; }
    // A value's own length plus the comma before it, unless it is the first of its level
    // or follows a key.
    void value(uint64_t n)
    {
        separate();
        add(n);
    }
    void separate();
    void open();
    void close();
    uint8_t& has_items(size_t level) { return level < kInlineLevels ? m_inline[level] : m_deep[level - kInlineLevels]; }

    uint64_t m_total = 0;
    size_t m_depth = 0;
    bool m_after_key = false;
    std::array<uint8_t, kInlineLevels> m_inline {};
    std::vector<uint8_t> m_deep;
};

}
