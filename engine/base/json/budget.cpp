#include "engine/base/json/budget.h"

#include "engine/base/limits.h"

#include <algorithm>
#include <fmt/core.h>

namespace vellomar::json {

ReadBudget ReadBudget::for_text(uint64_t text_bytes)
{
    uint64_t const per_byte = base::limits::kJsonReadBytesPerTextByte;
    uint64_t const scaled = text_bytes > UINT64_MAX / per_byte ? UINT64_MAX : text_bytes * per_byte;
    return ReadBudget(text_bytes, std::max(scaled, base::limits::kJsonReadBytesFloor));
}

std::string ReadBudget::exceeded() const
{
    return fmt::format(
        "memory limit exceeded: {} bytes of text may build at most {} bytes of values", m_text_bytes, m_limit);
}

}
