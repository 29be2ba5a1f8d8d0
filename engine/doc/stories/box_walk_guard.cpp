#include "engine/doc/stories/box_walk_guard.h"

#include <algorithm>

namespace vellomar::doc {

bool BoxWalkGuard::enter(uint32_t id)
{
    if (std::ranges::find(m_stack, id) != m_stack.end() || m_stack.size() >= kMaxOpen)
        return false;
    if (m_stack.empty()) {
        m_nested = 0;
    } else {
        if (m_nested >= kMaxNested)
            return false;
        ++m_nested;
    }
    m_stack.push_back(id);
    ++m_total;
    return true;
}

void BoxWalkGuard::leave()
{
    if (!m_stack.empty())
        m_stack.pop_back();
}

}
