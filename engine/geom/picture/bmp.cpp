// BMP, our own decoder: the core and info headers (12, 40, 52, 56, 108 and 124 bytes),
// 1, 4, 8, 16, 24 and 32 bits per pixel, uncompressed or with bit-field masks. Run-length,
// JPEG and PNG payloads are refused. Every read is bounds-checked; sizes are 64-bit.

#include "engine/geom/picture/codec.h"

#include <bit>
#include <cstring>

namespace vellomar::geom::picture::codec {

namespace {

    // Compression values of the BMP info header.
    constexpr uint32_t kRgb = 0;
    constexpr uint32_t kBitFields = 3;
    constexpr uint32_t kAlphaBitFields = 6;

    struct Bmp {
        uint64_t pixel_offset = 0;
        uint32_t header_size = 0;
        uint32_t width = 0;
        uint32_t height = 0;
        bool top_down = false;
        uint32_t bits = 0;
        uint32_t compression = kRgb;
        uint64_t palette_offset = 0;
        uint32_t palette_entry = 4; // 3 for the core header
        uint32_t palette_count = 0;
        uint32_t masks[4] = {}; // red, green, blue, alpha
    };

    uint16_t u16(std::span<uint8_t const> b, size_t at)
    {
        uint16_t v = 0;
        std::memcpy(&v, b.data() + at, 2);
        return v; // the engine runs on little-endian machines, as BMP is
    }

    uint32_t u32(std::span<uint8_t const> b, size_t at)
    {
        uint32_t v = 0;
        std::memcpy(&v, b.data() + at, 4);
        return v;
    }

    std::expected<Bmp, DecoderError> parse(std::span<uint8_t const> b)
    {
        if (b.size() < 18 || b[0] != 'B' || b[1] != 'M')
            return std::unexpected(DecoderError { "the BMP header is cut short" });
        Bmp bmp;
        bmp.pixel_offset = u32(b, 10);
        bmp.header_size = u32(b, 14);
        uint32_t const hs = bmp.header_size;
        if (hs != 12 && hs != 40 && hs != 52 && hs != 56 && hs != 108 && hs != 124)
            return std::unexpected(DecoderError { "unknown BMP header size " + std::to_string(hs) });
        if (b.size() < 14 + uint64_t(hs))
            return std::unexpected(DecoderError { "the BMP header is cut short" });
        if (hs == 12) {
            bmp.width = u16(b, 18);
            bmp.height = u16(b, 20);
            bmp.bits = u16(b, 24);
            bmp.palette_entry = 3;
        } else {
            int32_t w = 0;
            int32_t h = 0;
            std::memcpy(&w, b.data() + 18, 4);
            std::memcpy(&h, b.data() + 22, 4);
            if (w < 0)
                return std::unexpected(DecoderError { "the BMP width is negative" });
            bmp.width = uint32_t(w);
            bmp.top_down = h < 0;
            // The magnitude of INT32_MIN does not fit an int32_t; it is taken in 64 bits.
            bmp.height = uint32_t(h < 0 ? -int64_t(h) : int64_t(h));
            bmp.bits = u16(b, 28);
            bmp.compression = u32(b, 30);
            bmp.palette_count = u32(b, 46);
            if (hs >= 52) {
                bmp.masks[0] = u32(b, 54);
                bmp.masks[1] = u32(b, 58);
                bmp.masks[2] = u32(b, 62);
            }
            if (hs >= 56)
                bmp.masks[3] = u32(b, 66);
        }
        bmp.palette_offset = 14 + uint64_t(hs);
        if (bmp.compression == kBitFields || bmp.compression == kAlphaBitFields) {
            if (bmp.bits != 16 && bmp.bits != 32)
                return std::unexpected(DecoderError { "bit-field masks need 16 or 32 bits per pixel" });
            if (hs == 40) {
                // The masks follow the 40-byte header.
                size_t const count = bmp.compression == kAlphaBitFields ? 4 : 3;
                if (b.size() < 54 + 4 * count)
                    return std::unexpected(DecoderError { "the BMP bit-field masks are cut short" });
                for (size_t i = 0; i < count; ++i)
                    bmp.masks[i] = u32(b, 54 + 4 * i);
                bmp.palette_offset += 4 * count;
            }
        } else if (bmp.compression != kRgb) {
            return std::unexpected(DecoderError { "compressed BMP pictures are not supported" });
        } else if (bmp.bits == 16) {
            bmp.masks[0] = 0x7C00;
            bmp.masks[1] = 0x03E0;
            bmp.masks[2] = 0x001F;
        } else if (bmp.bits == 32) {
            bmp.masks[0] = 0x00FF0000;
            bmp.masks[1] = 0x0000FF00;
            bmp.masks[2] = 0x000000FF;
            bmp.masks[3] = 0; // uncompressed 32-bit pixels carry no alpha
        }
        switch (bmp.bits) {
        case 1:
        case 4:
        case 8: {
            uint32_t const max = 1u << bmp.bits;
            if (bmp.palette_count == 0 || bmp.palette_count > max)
                bmp.palette_count = max;
            break;
        }
        case 16:
        case 24:
        case 32:
            break;
        default:
            return std::unexpected(DecoderError { "unsupported bit depth " + std::to_string(bmp.bits) });
        }
        return bmp;
    }

    // The value of a masked field scaled to 0..255; a zero mask gives 0.
    uint8_t field(uint32_t pixel, uint32_t mask)
    {
        if (mask == 0)
            return 0;
        int const shift = std::countr_zero(mask);
        uint64_t const max = uint64_t(mask) >> shift;
        uint64_t const v = (uint64_t(pixel) & mask) >> shift;
        return uint8_t((v * 255 + max / 2) / max);
    }

}

HeaderResult bmp_header(std::span<uint8_t const> bytes)
{
    auto const bmp = parse(bytes);
    if (!bmp)
        return std::unexpected(bmp.error());
    bool const alpha = bmp->bits == 32 && bmp->masks[3] != 0;
    return Header { bmp->width, bmp->height, alpha ? Layout::Rgba8 : Layout::Rgb8 };
}

DecodeResult bmp_decode(std::span<uint8_t const> bytes, Header const& header, uint8_t* out)
{
    auto const parsed = parse(bytes);
    if (!parsed)
        return std::unexpected(parsed.error());
    Bmp const& bmp = *parsed;
    bool const alpha = bmp.bits == 32 && bmp.masks[3] != 0;
    if (bmp.width != header.width || bmp.height != header.height
        || header.layout != (alpha ? Layout::Rgba8 : Layout::Rgb8))
        return std::unexpected(DecoderError { "the picture changed between probing and decoding" });

    uint8_t palette[256][3] = {};
    if (bmp.bits <= 8) {
        uint64_t const size = uint64_t(bmp.palette_count) * bmp.palette_entry;
        if (bmp.palette_offset > bytes.size() || size > bytes.size() - bmp.palette_offset)
            return std::unexpected(DecoderError { "the BMP palette is cut short" });
        for (uint32_t i = 0; i < bmp.palette_count; ++i) {
            uint8_t const* e = bytes.data() + bmp.palette_offset + uint64_t(i) * bmp.palette_entry;
            palette[i][0] = e[2];
            palette[i][1] = e[1];
            palette[i][2] = e[0];
        }
    }
    uint64_t const stride = ((uint64_t(bmp.width) * bmp.bits + 31) / 32) * 4;
    uint64_t const need = stride * bmp.height;
    if (bmp.pixel_offset > bytes.size() || need > bytes.size() - bmp.pixel_offset)
        return std::unexpected(DecoderError { "the BMP pixel data is cut short" });

    uint32_t const bpp = alpha ? 4 : 3;
    for (uint32_t row = 0; row < bmp.height; ++row) {
        uint32_t const y = bmp.top_down ? row : bmp.height - 1 - row;
        uint8_t const* src = bytes.data() + bmp.pixel_offset + uint64_t(row) * stride;
        uint8_t* dst = out + uint64_t(y) * bmp.width * bpp;
        for (uint32_t x = 0; x < bmp.width; ++x, dst += bpp) {
            switch (bmp.bits) {
            case 1:
            case 4:
            case 8: {
                uint64_t const bit = uint64_t(x) * bmp.bits;
                uint32_t const byte = src[bit / 8];
                uint32_t const index = (byte >> (8 - bmp.bits - bit % 8)) & ((1u << bmp.bits) - 1);
                // An index past a short palette is black.
                if (index < bmp.palette_count)
                    std::memcpy(dst, palette[index], 3);
                else
                    std::memset(dst, 0, 3);
                break;
            }
            case 24:
                dst[0] = src[3 * x + 2];
                dst[1] = src[3 * x + 1];
                dst[2] = src[3 * x];
                break;
            case 16:
            case 32: {
                uint32_t pixel = 0;
                if (bmp.bits == 16)
                    pixel = uint32_t(src[2 * x]) | uint32_t(src[2 * x + 1]) << 8;
                else
                    std::memcpy(&pixel, src + 4 * size_t(x), 4);
                dst[0] = field(pixel, bmp.masks[0]);
                dst[1] = field(pixel, bmp.masks[1]);
                dst[2] = field(pixel, bmp.masks[2]);
                if (alpha)
                    dst[3] = field(pixel, bmp.masks[3]);
                break;
            }
            }
        }
    }
    return {};
}

}
