#include "engine/base/rev.h"

namespace vellomar::base {

std::atomic<uint64_t> REV { 1 };

static_assert(std::atomic<uint64_t>::is_always_lock_free);

}
