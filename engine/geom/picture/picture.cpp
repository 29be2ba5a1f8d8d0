#include "engine/geom/picture/picture.h"

#include "engine/base/try.h"
#include "engine/geom/picture/codec.h"
#include "engine/geom/pixels.h"

#include <algorithm>
#include <cstring>
#include <new>

namespace vellomar::geom::picture {

namespace {

    bool starts_with(std::span<uint8_t const> bytes, std::string_view prefix, size_t at = 0)
    {
        return bytes.size() >= at + prefix.size() && std::memcmp(bytes.data() + at, prefix.data(), prefix.size()) == 0;
    }

    uint16_t read_u16(std::span<uint8_t const> b, size_t at, bool little)
    {
        uint8_t raw[2];
        std::memcpy(raw, b.data() + at, 2);
        return little ? uint16_t(raw[0] | raw[1] << 8) : uint16_t(raw[0] << 8 | raw[1]);
    }

    uint32_t read_u32(std::span<uint8_t const> b, size_t at, bool little)
    {
        uint8_t raw[4];
        std::memcpy(raw, b.data() + at, 4);
        return little ? uint32_t(raw[0]) | uint32_t(raw[1]) << 8 | uint32_t(raw[2]) << 16 | uint32_t(raw[3]) << 24
                      : uint32_t(raw[0]) << 24 | uint32_t(raw[1]) << 16 | uint32_t(raw[2]) << 8 | uint32_t(raw[3]);
    }

    bool fits(std::span<uint8_t const> b, uint64_t at, uint64_t length)
    {
        return at <= b.size() && length <= b.size() - at;
    }

    codec::HeaderResult read_header(Format format, std::span<uint8_t const> bytes, uint64_t limit)
    {
        switch (format) {
        case Format::Png:
            return codec::png_header(bytes, limit);
        case Format::Jpeg:
            return codec::jpeg_header(bytes, limit);
        case Format::Gif:
            return codec::gif_header(bytes);
        case Format::WebP:
            return codec::webp_header(bytes);
        case Format::Bmp:
            return codec::bmp_header(bytes);
        case Format::Tiff:
            return codec::tiff_header(bytes, limit);
        }
        return std::unexpected(DecoderError { "unknown format" });
    }

}

uint32_t bytes_per_pixel(Layout layout)
{
    switch (layout) {
    case Layout::Grey8:
        return 1;
    case Layout::GreyAlpha8:
        return 2;
    case Layout::Rgb8:
        return 3;
    case Layout::Rgba8:
        return 4;
    case Layout::Grey16:
        return 2;
    case Layout::GreyAlpha16:
        return 4;
    case Layout::Rgb16:
        return 6;
    case Layout::Rgba16:
        return 8;
    case Layout::RgbF32:
        return 12;
    case Layout::RgbaF32:
        return 16;
    }
    return 4;
}

char const* format_name(Format format)
{
    switch (format) {
    case Format::Png:
        return "PNG";
    case Format::Jpeg:
        return "JPEG";
    case Format::Gif:
        return "GIF";
    case Format::WebP:
        return "WebP";
    case Format::Bmp:
        return "BMP";
    case Format::Tiff:
        return "TIFF";
    }
    return "";
}

char const* layout_name(Layout layout)
{
    switch (layout) {
    case Layout::Grey8:
        return "grey8";
    case Layout::GreyAlpha8:
        return "grey-alpha8";
    case Layout::Rgb8:
        return "rgb8";
    case Layout::Rgba8:
        return "rgba8";
    case Layout::Grey16:
        return "grey16";
    case Layout::GreyAlpha16:
        return "grey-alpha16";
    case Layout::Rgb16:
        return "rgb16";
    case Layout::Rgba16:
        return "rgba16";
    case Layout::RgbF32:
        return "rgb-f32";
    case Layout::RgbaF32:
        return "rgba-f32";
    }
    return "";
}

std::string Refusal::message() const
{
    switch (kind) {
    case Kind::Unsupported:
        return "not a supported picture (PNG, JPEG, GIF, WebP, BMP or TIFF)";
    case Kind::Unreadable:
        return text;
    case Kind::TooLarge:
        return "the picture is too large (" + std::to_string(width) + " \u00D7 " + std::to_string(height) + " pixels)";
    case Kind::Damaged:
        return "the picture is damaged (" + text + ")";
    }
    return text;
}

Refusal broken(DecoderError const& error) { return Refusal::damaged(error.description); }

std::optional<Format> detect(std::span<uint8_t const> bytes)
{
    if (starts_with(bytes, "\x89PNG\r\n\x1a\n"))
        return Format::Png;
    if (starts_with(bytes, "\xFF\xD8\xFF"))
        return Format::Jpeg;
    if (starts_with(bytes, "GIF87a") || starts_with(bytes, "GIF89a"))
        return Format::Gif;
    if (starts_with(bytes, "RIFF") && starts_with(bytes, "WEBP", 8))
        return Format::WebP;
    if (starts_with(bytes, "BM"))
        return Format::Bmp;
    if (starts_with(bytes, std::string_view("II\x2A\x00", 4)) || starts_with(bytes, std::string_view("MM\x00\x2A", 4)))
        return Format::Tiff;
    return std::nullopt;
}

bool tiff_compression(std::span<uint8_t const> bytes)
{
    if (bytes.size() < 4)
        return false;
    bool little = false;
    if (starts_with(bytes, std::string_view("II\x2A\x00", 4)))
        little = true;
    else if (!starts_with(bytes, std::string_view("MM\x00\x2A", 4)))
        return false;
    if (bytes.size() < 8)
        return false;
    uint64_t const offset = read_u32(bytes, 4, little);
    if (!fits(bytes, offset, 2))
        return false;
    uint32_t const count = read_u16(bytes, offset, little);
    std::optional<uint32_t> compression;
    for (uint32_t i = 0; i < count; ++i) {
        uint64_t const entry = offset + 2 + uint64_t(i) * 12;
        if (!fits(bytes, entry, 2))
            return false;
        if (read_u16(bytes, entry, little) != 259)
            continue;
        if (compression || !fits(bytes, entry, 12))
            return false;
        uint16_t const type = read_u16(bytes, entry + 2, little);
        uint32_t const n = read_u32(bytes, entry + 4, little);
        if (n != 1)
            return false;
        if (type == 3) {
            compression = read_u16(bytes, entry + 8, little);
        } else if (type == 4) {
            uint32_t const v = read_u32(bytes, entry + 8, little);
            if (v > 65535)
                return false;
            compression = v;
        } else {
            return false;
        }
    }
    uint32_t const c = compression.value_or(1);
    return c == 1 || c == 4 || c == 5 || c == 8 || c == 32773 || c == 32946;
}

std::optional<uint64_t> frame_coefficients(uint32_t width, uint32_t height, std::span<Sampling const> components)
{
    auto factor = [](uint8_t f) { return uint64_t(std::clamp<int>(f, 1, 4)); };
    uint64_t hmax = 1;
    uint64_t vmax = 1;
    for (auto const& c : components) {
        hmax = std::max(hmax, factor(c.h));
        vmax = std::max(vmax, factor(c.v));
    }
    uint64_t const across = (uint64_t(width) + 8 * hmax - 1) / (8 * hmax);
    uint64_t const down = (uint64_t(height) + 8 * vmax - 1) / (8 * vmax);
    uint64_t const units = across * down; // both below 2^32
    uint64_t total = 0;
    for (auto const& c : components) {
        uint64_t part = 0;
        if (__builtin_mul_overflow(units, factor(c.h) * factor(c.v) * 128, &part)
            || __builtin_add_overflow(total, part, &total))
            return std::nullopt;
    }
    return total;
}

uint64_t worst_coefficients(std::span<uint8_t const> bytes)
{
    auto const format = detect(bytes);
    if (!format)
        return 0;
    auto const header = read_header(*format, bytes, pixels::kDecodeBudgetBytes);
    if (!header)
        return 0;
    uint64_t const across = (uint64_t(header->width) + 31) / 32;
    uint64_t const down = (uint64_t(header->height) + 31) / 32;
    uint64_t result = 0;
    if (__builtin_mul_overflow(across * down, uint64_t(8192), &result))
        return UINT64_MAX;
    return result;
}

uint64_t jpeg_coefficients(std::span<uint8_t const> bytes)
{
    if (bytes.size() <= 2)
        return worst_coefficients(bytes);
    uint64_t m = 0;
    auto malformed = [&] { return std::max(m, worst_coefficients(bytes)); };
    size_t pos = 2;
    for (;;) {
        if (pos >= bytes.size() || bytes[pos] != 0xFF)
            return malformed();
        while (pos < bytes.size() && bytes[pos] == 0xFF)
            ++pos;
        if (pos >= bytes.size())
            return malformed();
        uint8_t const marker = bytes[pos++];
        if (marker == 0xD9 || marker == 0xDA)
            return m;
        if (marker == 0x01 || (marker >= 0xD0 && marker <= 0xD8))
            continue;
        uint32_t const length = fits(bytes, pos, 2) ? read_u16(bytes, pos, false) : 0;
        if (length < 2 || !fits(bytes, pos, length))
            return malformed();
        if (marker == 0xC2 || marker == 0xC6 || marker == 0xCA || marker == 0xCE) {
            size_t const payload = length - 2;
            size_t const p = pos + 2;
            if (payload < 6)
                return malformed();
            uint32_t const n = bytes[p + 5];
            if (payload < 3 * size_t(n) + 6)
                return malformed();
            uint32_t const height = read_u16(bytes, p + 1, false);
            uint32_t const width = read_u16(bytes, p + 3, false);
            std::vector<Sampling> components;
            components.reserve(n);
            for (uint32_t i = 0; i < n; ++i) {
                uint8_t const s = bytes[p + 6 + 3 * i + 1];
                components.push_back(Sampling { uint8_t(s >> 4), uint8_t(s & 0x0F) });
            }
            auto const total = frame_coefficients(width, height, components);
            if (!total)
                return malformed();
            m = std::max(m, *total);
        }
        pos += length;
    }
}

std::expected<Probe, Refusal> probe(std::span<uint8_t const> bytes)
{
    auto const format = detect(bytes);
    if (!format)
        return std::unexpected(Refusal::unsupported());
    uint64_t g = 0;
    if (*format == Format::Tiff && !tiff_compression(bytes))
        return std::unexpected(Refusal::unreadable(kTiffUnreadable));
    if (*format == Format::Jpeg)
        g = jpeg_coefficients(bytes);

    auto const header = read_header(*format, bytes, pixels::kDecodeBudgetBytes);
    if (!header)
        return std::unexpected(broken(header.error()));
    if (header->width == 0 || header->height == 0)
        return std::unexpected(Refusal::damaged("it has no pixels"));

    uint64_t const n = uint64_t(header->width) * header->height;
    uint64_t const b = bytes_per_pixel(header->layout);
    uint64_t nb = 0;
    uint64_t nbg = 0;
    uint64_t nb4 = 0;
    if (n >= (uint64_t(1) << 61) || __builtin_mul_overflow(n, b, &nb) || __builtin_add_overflow(nb, g, &nbg)
        || __builtin_mul_overflow(n, b + 4, &nb4))
        return std::unexpected(Refusal::too_large(header->width, header->height));
    Probe result;
    result.bytes = bytes;
    result.format = *format;
    result.width = header->width;
    result.height = header->height;
    result.layout = header->layout;
    result.peak = std::max({ nbg, nb4, 8 * n });
    return result;
}

std::expected<Decoded, Refusal> Probe::decode(uint64_t budget) const
{
    if (budget < peak)
        return std::unexpected(Refusal::too_large(width, height));
    codec::Header const header { width, height, layout };
    // The peak bounds the output buffer, so its size fits in memory sizes.
    size_t const size = size_t(uint64_t(width) * height * bytes_per_pixel(layout));
    Decoded out;
    out.width = width;
    out.height = height;
    out.layout = layout;
    try {
        out.pixels.assign(size, 0);
    } catch (std::bad_alloc const&) {
        return std::unexpected(Refusal::too_large(width, height));
    }
    // The libraries' own allocations are held to the budget as well. Their working memory
    // is small beside the output buffer for every format but progressive JPEG, whose
    // coefficient buffers the peak already counts.
    uint64_t const limit = budget;
    codec::DecodeResult result;
    switch (format) {
    case Format::Png:
        result = codec::png_decode(bytes, header, limit, out.pixels.data());
        break;
    case Format::Jpeg:
        result = codec::jpeg_decode(bytes, header, limit, out.pixels.data());
        break;
    case Format::Gif:
        result = codec::gif_decode(bytes, header, out.pixels.data());
        break;
    case Format::WebP:
        result = codec::webp_decode(bytes, header, out.pixels.data());
        break;
    case Format::Bmp:
        result = codec::bmp_decode(bytes, header, out.pixels.data());
        break;
    case Format::Tiff:
        result = codec::tiff_decode(bytes, header, limit, out.pixels.data());
        break;
    }
    if (!result)
        return std::unexpected(broken(result.error()));
    return out;
}

std::expected<Decoded, Refusal> decode(std::span<uint8_t const> bytes, uint64_t budget)
{
    Probe const probed = TRY(probe(bytes));
    return probed.decode(budget);
}

}
