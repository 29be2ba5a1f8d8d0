#pragma once
// Picture intake: every picture the engine decodes is probed first. The probe recognises
// the format, reads the pixel size, refuses variants the engine does not read and works out
// the memory decoding needs at its peak; decoding runs only when that fits the caller's
// budget, and the decoders are held to the probed size and to the budget.

#include <cstdint>
#include <expected>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace vellomar::geom::picture {

enum class Format { Png, Jpeg, Gif, WebP, Bmp, Tiff };

// The pixel layout a decoder produces. 16-bit samples are in host byte order.
enum class Layout { Grey8, GreyAlpha8, Rgb8, Rgba8, Grey16, GreyAlpha16, Rgb16, Rgba16, RgbF32, RgbaF32 };

uint32_t bytes_per_pixel(Layout layout);
char const* format_name(Format format);
char const* layout_name(Layout layout);

// Why a picture is not decoded.
struct Refusal {
    enum class Kind { Unsupported, Unreadable, TooLarge, Damaged };
    Kind kind = Kind::Unsupported;
    std::string text; // the reason of Unreadable, the detail of Damaged
    uint32_t width = 0; // TooLarge only
    uint32_t height = 0;

    static Refusal unsupported() { return { Kind::Unsupported, {}, 0, 0 }; }
    static Refusal unreadable(std::string reason) { return { Kind::Unreadable, std::move(reason), 0, 0 }; }
    static Refusal too_large(uint32_t w, uint32_t h) { return { Kind::TooLarge, {}, w, h }; }
    static Refusal damaged(std::string detail) { return { Kind::Damaged, std::move(detail), 0, 0 }; }

    std::string message() const;
    friend bool operator==(Refusal const&, Refusal const&) = default;
};

// The reason given for TIFF pictures whose compression the engine cannot decode.
inline constexpr char kTiffUnreadable[] = "TIFF pictures with JPEG or an unknown compression can't be read";

// A decoder's failure, in the decoder's own words.
struct DecoderError {
    std::string description;
};

// A decoded picture: rows top to bottom, packed without gaps.
struct Decoded {
    uint32_t width = 0;
    uint32_t height = 0;
    Layout layout = Layout::Rgba8;
    std::vector<uint8_t> pixels;
};

struct Probe {
    // The picture's bytes, not owned: the caller keeps them alive and unchanged for as long
    // as the probe is used, decoding included.
    std::span<uint8_t const> bytes;
    Format format = Format::Png;
    uint32_t width = 0;
    uint32_t height = 0;
    uint64_t peak = 0;
    Layout layout = Layout::Rgba8;

    // Decodes within `budget` bytes; a budget under the peak refuses before anything is
    // decoded.
    std::expected<Decoded, Refusal> decode(uint64_t budget) const;
};

std::expected<Probe, Refusal> probe(std::span<uint8_t const> bytes);
std::expected<Decoded, Refusal> decode(std::span<uint8_t const> bytes, uint64_t budget);

// The refusal for a decoder's failure: Damaged with the decoder's description.
Refusal broken(DecoderError const& error);

// The format the leading bytes name, if any the engine reads.
std::optional<Format> detect(std::span<uint8_t const> bytes);

// TIFF: whether the first directory names a compression the decoder reads (1, 4, 5, 8,
// 32773 or 32946, or none).
bool tiff_compression(std::span<uint8_t const> bytes);

// JPEG: the bytes the coefficient buffers of a progressive frame need (h and v are the
// sampling factors of each component), or nothing when that overflows 64 bits.
struct Sampling {
    uint8_t h = 1;
    uint8_t v = 1;
};
std::optional<uint64_t> frame_coefficients(uint32_t width, uint32_t height, std::span<Sampling const> components);

// JPEG: the coefficient memory of the largest progressive frame, or the worst case when
// the markers cannot be walked.
uint64_t jpeg_coefficients(std::span<uint8_t const> bytes);

// The coefficient memory assumed when a JPEG's markers cannot be trusted, from its pixel
// size: ⌈w/32⌉·⌈h/32⌉·8192 bytes (saturating), 0 when the size cannot be read.
uint64_t worst_coefficients(std::span<uint8_t const> bytes);

}
