#pragma once
// The device-independent bitmaps that metafile bitmap records carry, decoded into RGBA and
// clipped to the source rectangle the record asks for. Only uncompressed and bit-field
// bitmaps are read; run-length, JPEG and PNG payloads are refused.

#include "engine/metafile/bytes.h"

#include <array>
#include <cstdint>
#include <expected>
#include <optional>
#include <vector>

namespace vellomar::metafile::dib {

// Limits on what one bitmap record can make the decoder do.
inline constexpr uint64_t kMaxSourcePixels = 40'000'000;
inline constexpr uint64_t kMaxClipSide = 30'000;

struct Header {
    uint32_t width = 0;
    uint32_t height = 0; // the magnitude of the stored height
    uint32_t bits = 0;
    uint64_t table_offset = 0; // from the start of the header
    uint32_t colours = 0; // entries in the colour table
    uint32_t red = 0;
    uint32_t green = 0;
    uint32_t blue = 0;
    bool top_down = false;

    static std::optional<Header> read(bytes::Bytes header);
};

// One colour channel of a bit-field pixel.
struct Channel {
    uint32_t mask = 0;
    uint32_t shift = 0; // 0 for a zero mask
    uint32_t maximum = 0;
    bool has_table = false;
    std::array<uint8_t, 256> table {};

    static Channel make(uint32_t mask);
    // The channel's value of `pixel`, scaled to 0..255.
    uint8_t value(uint32_t pixel) const;
};

// A decoded bitmap: RGBA rows top to bottom, and where it goes.
struct Bitmap {
    std::vector<uint8_t> pixels;
    uint32_t width = 0;
    uint32_t height = 0;
    double x = 0;
    double y = 0;
    double w = 0;
    double h = 0;
};

struct SourceRect {
    int64_t x = 0;
    int64_t y = 0;
    int64_t w = 0;
    int64_t h = 0;
};

struct DestRect {
    double x = 0;
    double y = 0;
    double w = 0;
    double h = 0;
};

enum class Refused {
    Invalid, // the bitmap cannot be decoded: the record draws nothing
    OverBudget, // the output would not fit what the caller has left: playback stops
};

// Decodes the part of the bitmap inside `source`. `header` holds the header and the colour
// table, `pixels` the rows. `budget` is the most the output may take, in bytes: the clipped
// size is checked against it before anything is allocated.
std::expected<Bitmap, Refused> decode_clip(bytes::Bytes header, bytes::Bytes pixels, bool alpha, SourceRect source,
    DestRect dest, uint64_t budget = UINT64_MAX);

// Mirrors the pixels left to right and/or top to bottom.
void flip(Bitmap& bitmap, bool left_right, bool top_bottom);

// The transparency that blending (bit 0 of `flags`, constant alpha in bits 8 to 15,
// per-pixel alpha in bit 16) or the raster operation (bits 32 to 63) implies.
void prepare(Bitmap& bitmap, uint64_t flags);

}
