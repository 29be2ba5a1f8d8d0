#pragma once
// Bounded little-endian reads over a metafile's bytes. Every read checks its range first and
// copies with memcpy, so misaligned or short data is never touched.

#include "engine/metafile/path_geom.h"

#include <cstdint>
#include <cstring>
#include <optional>
#include <span>
#include <vector>

namespace vellomar::metafile::bytes {

struct Bytes {
    std::span<uint8_t const> data;

    size_t size() const { return data.size(); }

    bool has(uint64_t offset, uint64_t length) const { return offset <= data.size() && length <= data.size() - offset; }

    template <class T> std::optional<T> read(uint64_t offset) const
    {
        if (!has(offset, sizeof(T)))
            return std::nullopt;
        T v;
        std::memcpy(&v, data.data() + offset, sizeof(T)); // the engine's machines are little-endian
        return v;
    }
    std::optional<uint16_t> u16(uint64_t offset) const { return read<uint16_t>(offset); }
    std::optional<int16_t> i16(uint64_t offset) const { return read<int16_t>(offset); }
    std::optional<uint32_t> u32(uint64_t offset) const { return read<uint32_t>(offset); }
    std::optional<int32_t> i32(uint64_t offset) const { return read<int32_t>(offset); }
    std::optional<float> f32(uint64_t offset) const { return read<float>(offset); }

    // The bytes from `offset` on (empty past the end).
    Bytes from(uint64_t offset) const
    {
        return Bytes { offset <= data.size() ? data.subspan(offset) : data.subspan(data.size()) };
    }
    // `length` bytes from `offset`, or nothing when they are not all there.
    std::optional<Bytes> slice(uint64_t offset, uint64_t length) const
    {
        if (!has(offset, length))
            return std::nullopt;
        return Bytes { data.subspan(offset, length) };
    }

    // `count` points from `offset`: pairs of signed 32-bit values when `wide`, else of signed
    // 16-bit values. Nothing when they do not all lie inside the bytes.
    std::optional<std::vector<geom::Point>> points(uint64_t offset, uint64_t count, bool wide) const;
};

}
