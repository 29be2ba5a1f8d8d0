#pragma once
// The byte counter as a writer of its own: it takes the same calls as Writer and adds up
// the length of the compact text they would make, without making it and without
// allocating (nesting deeper than kInlineLevels keeps its flags on the heap). It is what
// json::count() uses, because the document core measures blocks this way on every
// change; a Writer over a Count sink gives the same total, piece by piece.

#include <array>
#include <cstdint>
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
    static uint64_t escaped_length(std::string_view v);

private:
    static constexpr size_t kInlineLevels = 256;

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
