#include "engine/bridge/buffers.h"

#include <cstdlib>
#include <cstring>

namespace vellomar::bridge {

uint8_t* bytes_new(int32_t length) noexcept
{
    if (length < 0)
        return nullptr;
    // calloc(0) may answer null, which callers would take for a failure.
    return static_cast<uint8_t*>(std::calloc(length == 0 ? 1 : static_cast<size_t>(length), 1));
}

uint8_t* bytes_resize(uint8_t* bytes, int32_t old_length, int32_t new_length) noexcept
{
    if (new_length < 0 || old_length < 0)
        return nullptr;
    if (bytes == nullptr)
        return bytes_new(new_length);
    auto* grown = static_cast<uint8_t*>(std::realloc(bytes, new_length == 0 ? 1 : static_cast<size_t>(new_length)));
    if (grown == nullptr)
        return nullptr;
    if (new_length > old_length)
        std::memset(grown + old_length, 0, static_cast<size_t>(new_length - old_length));
    return grown;
}

void bytes_free(uint8_t* bytes, int32_t) noexcept { std::free(bytes); }

}
