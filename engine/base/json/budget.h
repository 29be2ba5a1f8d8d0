#pragma once
// The memory budget of one read of JSON text: at most
// `base::limits::kJsonReadBytesPerTextByte` bytes per byte of text, and at least
// `base::limits::kJsonReadBytesFloor`. Readers that build list elements, map members,
// buffered content or boxed records take each one's size from the budget before they make
// it, so a read fails with "memory limit exceeded" instead of building far more than its
// text. Strings are not counted (their bytes come from the text), nor are value trees read
// on their own (a tree node costs at most a few dozen bytes per byte of text).

#include <cstdint>
#include <string>

namespace vellomar::json {

class ReadBudget {
public:
    // The budget of a read of `text_bytes` bytes of JSON text.
    static ReadBudget for_text(uint64_t text_bytes);

    // Takes `bytes` from the budget; false, taking nothing, when less is left.
    bool take(uint64_t bytes)
    {
        if (bytes > m_left)
            return false;
        m_left -= bytes;
        return true;
    }
    uint64_t limit() const { return m_limit; }
    uint64_t used() const { return m_limit - m_left; }
    // The error text of a read that asked for more than the budget.
    std::string exceeded() const;

private:
    ReadBudget(uint64_t text_bytes, uint64_t limit)
        : m_text_bytes(text_bytes)
        , m_limit(limit)
        , m_left(limit)
    {
    }

    uint64_t m_text_bytes;
    uint64_t m_limit;
    uint64_t m_left;
};

}
