#pragma once
// Bounds-checked little-endian reads for the container guards.

#include <cstdint>
#include <cstring>
#include <optional>
#include <span>

namespace vellomar::doc {

template <class T> std::optional<T> read_le(std::span<uint8_t const> bytes, uint64_t at)
{
    if (at > bytes.size() || bytes.size() - at < sizeof(T))
        return std::nullopt;
    uint8_t raw[sizeof(T)];
    std::memcpy(raw, bytes.data() + at, sizeof(T));
    T value = 0;
    for (size_t i = sizeof(T); i-- > 0;)
        value = T((value << 8) | raw[i]);
    return value;
}

inline bool has_signature(std::span<uint8_t const> bytes, uint64_t at, std::span<uint8_t const> signature)
{
    if (at > bytes.size() || bytes.size() - at < signature.size())
        return false;
    return std::memcmp(bytes.data() + at, signature.data(), signature.size()) == 0;
}

}
