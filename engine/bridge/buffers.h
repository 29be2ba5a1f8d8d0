#pragma once
// The byte vectors both sides of the bridge share: argument buffers that the application
// fills and the engine frees, and the replies of the synchronous dispatcher.

#include <cstdint>

namespace vellomar::bridge {

// Zero-filled; null for a negative length or when memory runs out. A length of 0 gives a
// valid pointer that must be freed like any other.
uint8_t* bytes_new(int32_t length) noexcept;
// Grows or shrinks; new bytes are zero. Null (the old vector untouched) on failure.
uint8_t* bytes_resize(uint8_t* bytes, int32_t old_length, int32_t new_length) noexcept;
void bytes_free(uint8_t* bytes, int32_t length) noexcept;

}
