#pragma once
// The guard of walks that descend into text-box stories. A text box may show another text
// box, and a box may (by mistake or by malice) show itself through others, so a walk asks
// the guard before it enters a box and tells it when it leaves: a box already open is
// refused, at most four boxes are open at once, and below one outermost box at most 64
// nested entries are made.

#include <cstddef>
#include <cstdint>
#include <vector>

namespace vellomar::doc {

class BoxWalkGuard {
public:
    static constexpr size_t kMaxOpen = 4;
    static constexpr uint64_t kMaxNested = 64;

    // True, with the box opened, when the walk may enter it.
    bool enter(uint32_t id);
    // Closes the box entered last.
    void leave();

    size_t open() const { return m_stack.size(); }
    // Successful entries in total; counted for the caller, never limited here.
    uint64_t total() const { return m_total; }

private:
    std::vector<uint32_t> m_stack;
    uint64_t m_nested = 0; // entries since the stack was last empty
    uint64_t m_total = 0;
};

}
