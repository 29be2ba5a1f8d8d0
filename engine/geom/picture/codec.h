#pragma once
// The decoders behind the probe, one pair of functions per format: the header (pixel size
// and output layout) and the decode into a buffer the caller sized from that header.
// Each is held to `limit` bytes of its own allocations where its library allows it.

#include "engine/geom/picture/picture.h"

#include <expected>
#include <span>

namespace vellomar::geom::picture::codec {

struct Header {
    uint32_t width = 0;
    uint32_t height = 0;
    Layout layout = Layout::Rgba8;
};

using HeaderResult = std::expected<Header, DecoderError>;
using DecodeResult = std::expected<void, DecoderError>;

// `out` holds width · height · bytes_per_pixel(layout) bytes.
HeaderResult png_header(std::span<uint8_t const> bytes, uint64_t limit);
DecodeResult png_decode(std::span<uint8_t const> bytes, Header const& header, uint64_t limit, uint8_t* out);
HeaderResult jpeg_header(std::span<uint8_t const> bytes, uint64_t limit);
DecodeResult jpeg_decode(std::span<uint8_t const> bytes, Header const& header, uint64_t limit, uint8_t* out);
HeaderResult gif_header(std::span<uint8_t const> bytes);
DecodeResult gif_decode(std::span<uint8_t const> bytes, Header const& header, uint8_t* out);
HeaderResult webp_header(std::span<uint8_t const> bytes);
DecodeResult webp_decode(std::span<uint8_t const> bytes, Header const& header, uint8_t* out);
HeaderResult bmp_header(std::span<uint8_t const> bytes);
DecodeResult bmp_decode(std::span<uint8_t const> bytes, Header const& header, uint8_t* out);
HeaderResult tiff_header(std::span<uint8_t const> bytes, uint64_t limit);
DecodeResult tiff_decode(std::span<uint8_t const> bytes, Header const& header, uint64_t limit, uint8_t* out);

}
