// WebP through libwebp, decoded straight into the caller's buffer.

#include "engine/geom/picture/codec.h"

#include <webp/decode.h>

namespace vellomar::geom::picture::codec {

namespace {

    DecoderError error_of(VP8StatusCode status)
    {
        switch (status) {
        case VP8_STATUS_OUT_OF_MEMORY:
            return { "out of memory" };
        case VP8_STATUS_INVALID_PARAM:
            return { "invalid parameter" };
        case VP8_STATUS_BITSTREAM_ERROR:
            return { "bitstream error" };
        case VP8_STATUS_UNSUPPORTED_FEATURE:
            return { "unsupported feature" };
        case VP8_STATUS_SUSPENDED:
            return { "suspended" };
        case VP8_STATUS_USER_ABORT:
            return { "aborted" };
        case VP8_STATUS_NOT_ENOUGH_DATA:
            return { "not enough data" };
        default:
            return { "unknown WebP error" };
        }
    }

}

HeaderResult webp_header(std::span<uint8_t const> bytes)
{
    WebPBitstreamFeatures features {};
    VP8StatusCode const status = WebPGetFeatures(bytes.data(), bytes.size(), &features);
    if (status != VP8_STATUS_OK)
        return std::unexpected(error_of(status));
    if (features.has_animation)
        return std::unexpected(error_of(VP8_STATUS_UNSUPPORTED_FEATURE));
    return Header { uint32_t(std::max(features.width, 0)), uint32_t(std::max(features.height, 0)),
        features.has_alpha ? Layout::Rgba8 : Layout::Rgb8 };
}

DecodeResult webp_decode(std::span<uint8_t const> bytes, Header const& header, uint8_t* out)
{
    auto const probed = webp_header(bytes);
    if (!probed)
        return std::unexpected(probed.error());
    if (probed->width != header.width || probed->height != header.height || probed->layout != header.layout)
        return std::unexpected(DecoderError { "the picture changed between probing and decoding" });
    size_t const stride = size_t(header.width) * bytes_per_pixel(header.layout);
    size_t const size = stride * header.height;
    uint8_t* done = header.layout == Layout::Rgba8
        ? WebPDecodeRGBAInto(bytes.data(), bytes.size(), out, size, int(stride))
        : WebPDecodeRGBInto(bytes.data(), bytes.size(), out, size, int(stride));
    if (!done)
        return std::unexpected(DecoderError { "the WebP data cannot be decoded" });
    return {};
}

}
