#pragma once
// The interface fingerprint, generated at build time from the function table together
// with the C header's function ids (function_table.def, generate_interface.cmake).

#include "engine/bridge/vellomar_bridge.h"

#include <cstdint>

namespace vellomar::bridge {

inline constexpr int32_t kApiContentHash = VELLOMAR_API_CONTENT_HASH;

int32_t content_hash();

}
