#pragma once
// The process-wide edit stamp. Every paragraph takes a fresh stamp when it is created or
// changed; layout caches key on it, so an unchanged stamp means an unchanged paragraph.

#include <atomic>
#include <cstdint>

namespace vellomar::base {

// Starts at 1, so a stamp is never 0. Lock-free; any thread may advance it.
extern std::atomic<uint64_t> REV;

// Takes a stamp: the counter's value before one atomic increment.
inline uint64_t next_rev() { return REV.fetch_add(1, std::memory_order_relaxed); }

}
