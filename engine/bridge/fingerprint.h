#pragma once
#include <cstdint>

namespace vellomar::bridge {

// Generated together with the function table; the App carries the same constant.
inline constexpr int32_t kApiContentHash = 0x5e11a0a1;

int32_t content_hash();

}
