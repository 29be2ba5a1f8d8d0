#include "engine/base/json/budget.h"

#include "engine/base/limits.h"

#include <algorithm>
#include <fmt/core.h>
#include <sys/resource.h>
#include <unistd.h>

namespace vellomar::json {

uint64_t ReadBudget::ceiling()
{
    // A read refused at its budget must still find the memory to free what it built (a
    // value tree needs room of its own to be taken apart), so the budget stays well inside
    // what the machine and the process's address-space limit allow.
    static uint64_t const ceiling = [] {
        uint64_t out = base::limits::kJsonReadBytesCeiling;
        long const pages = ::sysconf(_SC_PHYS_PAGES);
        long const page_size = ::sysconf(_SC_PAGESIZE);
        if (pages > 0 && page_size > 0)
            out = std::min(out, uint64_t(pages) / 4 * uint64_t(page_size));
        rlimit space {};
        if (::getrlimit(RLIMIT_AS, &space) == 0 && space.rlim_cur != RLIM_INFINITY)
            out = std::min(out, uint64_t(space.rlim_cur) / 4);
        return std::max(out, base::limits::kJsonReadBytesFloor);
    }();
    return ceiling;
}

ReadBudget ReadBudget::for_text(uint64_t text_bytes)
{
    uint64_t const per_byte = base::limits::kJsonReadBytesPerTextByte;
    uint64_t const scaled = text_bytes > UINT64_MAX / per_byte ? UINT64_MAX : text_bytes * per_byte;
    return ReadBudget(text_bytes, std::min(std::max(scaled, base::limits::kJsonReadBytesFloor), ceiling()));
}

std::string ReadBudget::exceeded() const
{
    return fmt::format(
        "memory limit exceeded: {} bytes of text may build at most {} bytes of values", m_text_bytes, m_limit);
}

}
