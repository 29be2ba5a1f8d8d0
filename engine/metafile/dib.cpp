#include "engine/metafile/dib.h"

#include <algorithm>
#include <bit>
#include <limits>

namespace vellomar::metafile::dib {

namespace {

    constexpr uint32_t kPlain = 0;
    constexpr uint32_t kBitFields = 3;

    int64_t sat_add(int64_t a, int64_t b)
    {
        int64_t r = 0;
        if (__builtin_add_overflow(a, b, &r))
            return b > 0 ? std::numeric_limits<int64_t>::max() : std::numeric_limits<int64_t>::min();
        return r;
    }

    int64_t sat_sub(int64_t a, int64_t b)
    {
        int64_t r = 0;
        if (__builtin_sub_overflow(a, b, &r))
            return b < 0 ? std::numeric_limits<int64_t>::max() : std::numeric_limits<int64_t>::min();
        return r;
    }

    struct Palette {
        std::array<std::array<uint8_t, 4>, 256> entries;
    };

    Palette make_palette(Header const& h, bytes::Bytes header)
    {
        Palette p;
        for (auto& e : p.entries)
            e = { 0, 0, 0, 255 };
        uint32_t const slots = std::min<uint32_t>(1u << h.bits, h.colours);
        for (uint32_t i = 0; i < slots; ++i) {
            auto const entry = header.slice(h.table_offset + uint64_t(i) * 4, 4);
            if (!entry)
                break;
            p.entries[i] = { entry->data[2], entry->data[1], entry->data[0], 255 };
        }
        return p;
    }

    bool is_default_32(Header const& h) { return h.red == 0xFF0000 && h.green == 0x00FF00 && h.blue == 0x0000FF; }

}

std::optional<Header> Header::read(bytes::Bytes b)
{
    if (b.size() < 36)
        return std::nullopt;
    uint32_t const size = *b.u32(0);
    int32_t const width = *b.i32(4);
    int32_t const height = *b.i32(8);
    uint16_t const bits = *b.u16(14);
    uint32_t const compression = *b.u32(16);
    uint32_t const used = *b.u32(32);
    if (size < 40 || width <= 0 || height == 0)
        return std::nullopt;
    if (bits != 1 && bits != 4 && bits != 8 && bits != 16 && bits != 24 && bits != 32)
        return std::nullopt;
    if (compression != kPlain && compression != kBitFields)
        return std::nullopt;
    if (compression == kBitFields && b.size() < 52)
        return std::nullopt;
    Header h;
    h.width = uint32_t(width);
    // The magnitude of INT32_MIN is taken in 64 bits; it fits an unsigned 32-bit value.
    h.height = uint32_t(height < 0 ? -int64_t(height) : int64_t(height));
    h.bits = bits;
    h.top_down = height < 0;
    h.table_offset = uint64_t(size) + (compression == kBitFields && size == 40 ? 12 : 0);
    if (bits > 8)
        h.colours = std::min<uint32_t>(used, 256);
    else
        h.colours = (used != 0 && used <= (1u << bits)) ? used : (1u << bits);
    if (compression == kBitFields) {
        h.red = *b.u32(40);
        h.green = *b.u32(44);
        h.blue = *b.u32(48);
    } else if (bits == 16) {
        h.red = 0x7C00;
        h.green = 0x03E0;
        h.blue = 0x001F;
    } else {
        h.red = 0xFF0000;
        h.green = 0x00FF00;
        h.blue = 0x0000FF;
    }
    return h;
}

Channel Channel::make(uint32_t mask)
{
    Channel c;
    c.mask = mask;
    // countr_zero(0) is 32; a zero mask shifts by nothing.
    c.shift = mask == 0 ? 0 : uint32_t(std::countr_zero(mask));
    c.maximum = mask >> c.shift;
    if (c.maximum > 0 && c.maximum < 256) {
        c.has_table = true;
        for (uint32_t v = 0; v <= c.maximum; ++v)
            c.table[v] = uint8_t((v * 255 + c.maximum / 2) / c.maximum);
    }
    return c;
}

uint8_t Channel::value(uint32_t pixel) const
{
    if (mask == 0)
        return 0;
    uint32_t const v = (pixel & mask) >> shift;
    if (has_table)
        return table[v];
    // 64-bit, so a full 32-bit mask scales 0xFFFFFFFF to 255 without overflow.
    return uint8_t((uint64_t(v) * 255 + maximum / 2) / maximum);
}

std::expected<Bitmap, Refused> decode_clip(
    bytes::Bytes header, bytes::Bytes pixels, bool alpha, SourceRect source, DestRect dest, uint64_t budget)
{
    auto const parsed = Header::read(header);
    if (!parsed)
        return std::unexpected(Refused::Invalid);
    Header const& h = *parsed;
    uint64_t const width = h.width;
    uint64_t const height = h.height;
    if (width * height > kMaxSourcePixels)
        return std::unexpected(Refused::Invalid);
    uint64_t const stride = ((width * h.bits + 31) / 8) & ~uint64_t(3);
    if (pixels.size() < stride * height)
        return std::unexpected(Refused::Invalid);
    if (!header.has(h.table_offset, uint64_t(h.colours) * 4))
        return std::unexpected(Refused::Invalid);

    if (source.w < 1 || source.h < 1)
        source = SourceRect { 0, 0, int64_t(width), int64_t(height) };
    int64_t const top = h.top_down ? source.y : sat_sub(sat_sub(int64_t(height), source.y), source.h);
    int64_t const c0 = std::max<int64_t>(source.x, 0);
    int64_t const c1 = std::min<int64_t>(sat_add(source.x, source.w), int64_t(width));
    int64_t const r0 = std::max<int64_t>(top, 0);
    int64_t const r1 = std::min<int64_t>(sat_add(top, source.h), int64_t(height));
    if (c1 <= c0 || r1 <= r0)
        return std::unexpected(Refused::Invalid);
    uint64_t const cols = uint64_t(c1 - c0);
    uint64_t const rows = uint64_t(r1 - r0);
    if (cols > kMaxClipSide || rows > kMaxClipSide)
        return std::unexpected(Refused::Invalid);
    if (cols * rows * 4 > budget)
        return std::unexpected(Refused::OverBudget);

    // The last column must lie inside the stride for the byte-sized layouts.
    uint64_t const last = uint64_t(c1);
    if ((h.bits == 24 && last * 3 > stride) || ((h.bits == 32 || h.bits == 16) && last * (h.bits / 8) > stride)
        || (h.bits == 8 && last > stride) || (h.bits < 8 && (last * h.bits + 7) / 8 > stride))
        return std::unexpected(Refused::Invalid);

    Bitmap out;
    out.width = uint32_t(cols);
    out.height = uint32_t(rows);
    out.pixels.assign(cols * rows * 4, 0);

    bool const bgra = h.bits == 32 && is_default_32(h);
    bool const fields = h.bits == 16 || (h.bits == 32 && !bgra);
    Channel const red = fields ? Channel::make(h.red) : Channel {};
    Channel const green = fields ? Channel::make(h.green) : Channel {};
    Channel const blue = fields ? Channel::make(h.blue) : Channel {};
    Palette const palette = h.bits <= 8 ? make_palette(h, header) : Palette {};

    for (uint64_t r = 0; r < rows; ++r) {
        uint64_t const visual = uint64_t(r0) + r;
        uint64_t const stored = h.top_down ? visual : height - 1 - visual;
        uint8_t const* src = pixels.data.data() + stored * stride;
        uint8_t* dst = out.pixels.data() + r * cols * 4;
        for (uint64_t c = uint64_t(c0); c < uint64_t(c1); ++c, dst += 4) {
            switch (h.bits) {
            case 24:
                dst[0] = src[3 * c + 2];
                dst[1] = src[3 * c + 1];
                dst[2] = src[3 * c];
                dst[3] = 255;
                break;
            case 16:
            case 32: {
                if (bgra) {
                    dst[0] = src[4 * c + 2];
                    dst[1] = src[4 * c + 1];
                    dst[2] = src[4 * c];
                    dst[3] = alpha ? src[4 * c + 3] : 255;
                    break;
                }
                uint32_t pixel = 0;
                if (h.bits == 16)
                    pixel = uint32_t(src[2 * c]) | uint32_t(src[2 * c + 1]) << 8;
                else
                    std::memcpy(&pixel, src + 4 * c, 4);
                dst[0] = red.value(pixel);
                dst[1] = green.value(pixel);
                dst[2] = blue.value(pixel);
                dst[3] = (h.bits == 32 && alpha) ? uint8_t(pixel >> 24) : 255;
                break;
            }
            default: {
                uint64_t const bit = c * h.bits;
                uint32_t const byte = src[bit / 8];
                uint32_t const index = (byte >> (8 - h.bits - bit % 8)) & ((1u << h.bits) - 1);
                auto const& e = palette.entries[index];
                std::memcpy(dst, e.data(), 4);
                break;
            }
            }
        }
    }

    double const sx = dest.w / double(source.w);
    double const sy = dest.h / double(source.h);
    out.x = dest.x + double(c0 - source.x) * sx;
    out.y = dest.y + double(r0 - top) * sy;
    out.w = double(cols) * sx;
    out.h = double(rows) * sy;
    return out;
}

void flip(Bitmap& b, bool left_right, bool top_bottom)
{
    if (b.width == 0 || b.height == 0 || b.pixels.size() < size_t(b.width) * b.height * 4)
        return;
    size_t const row = size_t(b.width) * 4;
    if (left_right) {
        for (uint32_t y = 0; y < b.height; ++y) {
            uint8_t* p = b.pixels.data() + y * row;
            for (uint32_t i = 0, j = b.width - 1; i < j; ++i, --j)
                std::swap_ranges(p + 4 * size_t(i), p + 4 * size_t(i) + 4, p + 4 * size_t(j));
        }
    }
    if (top_bottom) {
        for (uint32_t i = 0, j = b.height - 1; i < j; ++i, --j)
            std::swap_ranges(b.pixels.data() + i * row, b.pixels.data() + (i + 1) * row, b.pixels.data() + j * row);
    }
}

void prepare(Bitmap& b, uint64_t flags)
{
    size_t const n = b.pixels.size() / 4;
    uint8_t* p = b.pixels.data();
    if (flags & 1) {
        uint32_t const c = uint32_t(flags >> 8) & 0xFF;
        bool const per_pixel = (flags >> 16) & 1;
        for (size_t i = 0; i < n; ++i, p += 4) {
            uint32_t const a = p[3];
            if (per_pixel && a > 0 && a < 255) {
                for (int k = 0; k < 3; ++k)
                    p[k] = uint8_t(std::min<uint32_t>((a / 2 + p[k] * 255u) / a, 255));
            }
            p[3] = uint8_t(a * c / 255);
        }
        return;
    }
    uint32_t const rop = uint32_t(flags >> 32);
    if (rop == 0x660046 || rop == 0xEE0086) {
        for (size_t i = 0; i < n; ++i, p += 4) {
            if (p[0] == 0 && p[1] == 0 && p[2] == 0)
                p[3] = 0;
        }
    } else if (rop == 0x8800C6) {
        for (size_t i = 0; i < n; ++i, p += 4) {
            if (p[0] == 255 && p[1] == 255 && p[2] == 255)
                p[3] = 0;
        }
    }
}

}
