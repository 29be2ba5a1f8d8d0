#pragma once
// The memory budget of one read of JSON text: at most
// `base::limits::kJsonReadBytesPerTextByte` bytes per byte of text, at least
// `base::limits::kJsonReadBytesFloor`, and never more than its ceiling (`ceiling()`). Readers that build list elements,
// map members, value-tree nodes, buffered content or boxed records take what they allocate from the budget before they
// make it (a list by the storage it grows to, not by its element count), so a read fails with "memory limit exceeded"
// instead of building far more than its text. The bytes of strings are not counted: they come from the text, which
// bounds them.

#include <cstddef>
#include <cstdint>
#include <string>

namespace vellomar::json {

// What appending one element of `element_bytes` to a list of `size` elements in storage
// for `capacity` newly allocates: nothing while there is room, else the storage that the
// list grows by (it doubles).
constexpr uint64_t growth_bytes(size_t size, size_t capacity, size_t element_bytes)
{
    if (size < capacity)
        return 0;
    return uint64_t(capacity ? capacity : 1) * element_bytes;
}

class ReadBudget {
public:
    // The budget of a read of `text_bytes` bytes of JSON text.
    static ReadBudget for_text(uint64_t text_bytes);
    // The most any one read may build here: `base::limits::kJsonReadBytesCeiling`, and no
    // more than a quarter of the physical memory or of the process's address-space limit.
    static uint64_t ceiling();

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
