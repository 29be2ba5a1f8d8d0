#include "engine/geom/picture/picture.h"

#include "tests/support/test_paths.h"

#include <cstring>
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>

namespace vellomar::geom::picture {
namespace {

    std::vector<uint8_t> fixture(std::string const& name)
    {
        std::string const path = std::string(tessarin::test_support::sourceDir()) + "/tests/data/pictures/" + name;
        std::ifstream in(path, std::ios::binary);
        EXPECT_TRUE(in.good()) << path;
        return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), {});
    }

    constexpr uint64_t kBudget = uint64_t(512) << 20;

    TEST(Picture, ProbesAndDecodesEachFormat)
    {
        struct Case {
            char const* file;
            Format format;
            uint32_t w, h;
            Layout layout;
        };
        for (auto const& c :
            std::initializer_list<Case> { { "baseline_444.jpg", Format::Jpeg, 40, 30, Layout::Rgb8 },
                { "baseline_420.jpg", Format::Jpeg, 40, 30, Layout::Rgb8 },
                { "progressive_420.jpg", Format::Jpeg, 40, 30, Layout::Rgb8 },
                { "progressive_422.jpg", Format::Jpeg, 40, 30, Layout::Rgb8 },
                { "grey.jpg", Format::Jpeg, 40, 30, Layout::Grey8 }, { "cmyk.jpg", Format::Jpeg, 40, 30, Layout::Rgb8 },
                { "rgba.png", Format::Png, 20, 10, Layout::Rgba8 }, { "grey16.png", Format::Png, 8, 4, Layout::Grey16 },
                { "palette.png", Format::Png, 40, 30, Layout::Rgb8 },
                { "palette_trns.png", Format::Png, 40, 30, Layout::Rgba8 },
                { "grey.png", Format::Png, 40, 30, Layout::Grey8 },
                { "tiff_none.tif", Format::Tiff, 12, 9, Layout::Rgba8 },
                { "tiff_lzw.tif", Format::Tiff, 12, 9, Layout::Rgba8 },
                { "tiff_packbits.tif", Format::Tiff, 12, 9, Layout::Rgba8 },
                { "tiff_deflate.tif", Format::Tiff, 12, 9, Layout::Rgba8 },
                { "tiff_group4.tif", Format::Tiff, 12, 9, Layout::Rgba8 },
                { "lossy.webp", Format::WebP, 40, 30, Layout::Rgb8 },
                { "alpha.webp", Format::WebP, 20, 10, Layout::Rgba8 },
                { "rgb24.bmp", Format::Bmp, 12, 9, Layout::Rgb8 }, { "palette8.bmp", Format::Bmp, 12, 9, Layout::Rgb8 },
                { "bilevel.bmp", Format::Bmp, 12, 9, Layout::Rgb8 },
                { "frames.gif", Format::Gif, 16, 8, Layout::Rgba8 } }) {
            auto const bytes = fixture(c.file);
            auto const p = probe(bytes);
            ASSERT_TRUE(p) << c.file << ": " << p.error().message();
            EXPECT_EQ(p->format, c.format) << c.file;
            EXPECT_EQ(p->width, c.w) << c.file;
            EXPECT_EQ(p->height, c.h) << c.file;
            EXPECT_EQ(p->layout, c.layout) << c.file;
            auto const d = p->decode(kBudget);
            ASSERT_TRUE(d) << c.file << ": " << d.error().message();
            EXPECT_EQ(d->pixels.size(), size_t(c.w) * c.h * bytes_per_pixel(c.layout)) << c.file;
        }
    }

    TEST(Picture, DecodedPixelsAreRight)
    {
        // The first frame of the GIF is palette entry 0 (black) everywhere, fully opaque.
        auto const gif = decode(fixture("frames.gif"), kBudget);
        ASSERT_TRUE(gif);
        EXPECT_EQ(gif->pixels[0], 0);
        EXPECT_EQ(gif->pixels[3], 255);
        // The gradient's top-left pixel is (0, 0, 128) and its bottom-right (255, 255, 128).
        for (char const* name : { "rgb24.bmp", "tiff_lzw.tif" }) {
            auto const d = decode(fixture(name), kBudget);
            ASSERT_TRUE(d) << name;
            uint32_t const bpp = bytes_per_pixel(d->layout);
            EXPECT_EQ(d->pixels[0], 0) << name;
            EXPECT_EQ(d->pixels[2], 128) << name;
            size_t const last = (size_t(d->width) * d->height - 1) * bpp;
            EXPECT_EQ(d->pixels[last], 255) << name;
            EXPECT_EQ(d->pixels[last + 1], 255) << name;
        }
        auto const cmyk = decode(fixture("cmyk.jpg"), kBudget);
        ASSERT_TRUE(cmyk);
        EXPECT_NEAR(cmyk->pixels[2], 128, 12); // blue of the top-left pixel survives the CMYK round trip
    }

    TEST(Picture, Refusals)
    {
        struct Case {
            char const* file;
            Refusal::Kind kind;
        };
        for (auto const& c : std::initializer_list<Case> { { "pnm.ppm", Refusal::Kind::Unsupported },
                 { "icon.ico", Refusal::Kind::Unsupported }, { "tiff_jpeg.tif", Refusal::Kind::Unreadable },
                 { "tiff_group3.tif", Refusal::Kind::Unreadable },
                 { "tiff_offset_past_end.tif", Refusal::Kind::Unreadable },
                 { "truncated_header.png", Refusal::Kind::Damaged }, { "truncated_header.jpg", Refusal::Kind::Damaged },
                 { "bad_segment.jpg", Refusal::Kind::Damaged }, { "zero_width.bmp", Refusal::Kind::Damaged } }) {
            auto const p = probe(fixture(c.file));
            ASSERT_FALSE(p) << c.file;
            EXPECT_EQ(p.error().kind, c.kind) << c.file << ": " << p.error().message();
        }
        EXPECT_EQ(
            probe(fixture("pnm.ppm")).error().message(), "not a supported picture (PNG, JPEG, GIF, WebP, BMP or TIFF)");
        EXPECT_EQ(probe(fixture("tiff_jpeg.tif")).error().message(),
            "TIFF pictures with JPEG or an unknown compression can't be read");
        EXPECT_EQ(probe(fixture("zero_width.bmp")).error().message(), "the picture is damaged (it has no pixels)");
        EXPECT_EQ(Refusal::too_large(1000, 1000).message(), "the picture is too large (1000 \u00D7 1000 pixels)");
        EXPECT_EQ(broken(DecoderError { "bad CRC" }).message(), "the picture is damaged (bad CRC)");
        std::vector<uint8_t> random { 0x13, 0x37, 0x00, 0xFF, 0x42 };
        EXPECT_EQ(probe(random).error().kind, Refusal::Kind::Unsupported);
    }

    // A little-endian TIFF header followed by one directory of the given entries.
    std::vector<uint8_t> tiff_with(std::vector<std::array<uint32_t, 4>> const& entries)
    {
        std::vector<uint8_t> b { 'I', 'I', 42, 0, 8, 0, 0, 0 };
        auto put16 = [&](uint32_t v) {
            b.push_back(uint8_t(v));
            b.push_back(uint8_t(v >> 8));
        };
        auto put32 = [&](uint32_t v) {
            put16(v & 0xFFFF);
            put16(v >> 16);
        };
        put16(uint32_t(entries.size()));
        for (auto const& e : entries) { // tag, type, count, value
            put16(e[0]);
            put16(e[1]);
            put32(e[2]);
            put32(e[3]);
        }
        put32(0);
        return b;
    }

    TEST(Picture, TiffCompressionCheck)
    {
        struct Case {
            std::vector<std::array<uint32_t, 4>> entries;
            bool accepted;
        };
        for (auto const& [entries, accepted] : std::initializer_list<Case> { { {}, true },
                 { { { 259, 3, 1, 1 } }, true }, { { { 259, 3, 1, 4 } }, true }, { { { 259, 3, 1, 5 } }, true },
                 { { { 259, 3, 1, 8 } }, true }, { { { 259, 3, 1, 32773 } }, true }, { { { 259, 3, 1, 32946 } }, true },
                 { { { 259, 4, 1, 8 } }, true }, { { { 259, 3, 1, 7 } }, false }, { { { 259, 3, 1, 2 } }, false },
                 { { { 259, 3, 1, 3 } }, false }, { { { 259, 3, 2, 1 } }, false }, { { { 259, 4, 1, 70000 } }, false },
                 { { { 259, 1, 1, 1 } }, false }, { { { 259, 3, 1, 1 }, { 259, 3, 1, 1 } }, false },
                 { { { 256, 3, 1, 10 }, { 259, 3, 1, 5 } }, true } }) {
            EXPECT_EQ(tiff_compression(tiff_with(entries)), accepted) << entries.size();
        }
        auto big = tiff_with({ { 259, 3, 1, 1 } });
        big[0] = 'M';
        big[1] = 'M'; // the right magic in the wrong order
        EXPECT_FALSE(tiff_compression(big));
        auto cut = tiff_with({ { 259, 3, 1, 1 } });
        cut.resize(12); // the entry's tag lies past the end
        EXPECT_FALSE(tiff_compression(cut));
        EXPECT_FALSE(tiff_compression(std::vector<uint8_t> { 'I', 'I', 42 }));
    }

    TEST(Picture, PeakAndBudget)
    {
        // 1000 × 1000 RGBA: max(4,000,000, 8,000,000, 8,000,000).
        auto const bytes = fixture("rgba_1000.png");
        auto const p = probe(bytes);
        ASSERT_TRUE(p);
        EXPECT_EQ(p->peak, 8'000'000u);
        auto const refused = p->decode(7'999'999);
        ASSERT_FALSE(refused);
        EXPECT_EQ(refused.error(), Refusal::too_large(1000, 1000));
        auto const decoded = p->decode(8'000'000);
        ASSERT_TRUE(decoded) << decoded.error().message();
        EXPECT_EQ(decoded->pixels[4000 * 999 + 3], 40);
        EXPECT_EQ(probe(fixture("rgba.png"))->peak, 20u * 10 * 8);
        // A baseline JPEG adds nothing for coefficients: 40 × 30 RGB gives 8 bytes a pixel.
        EXPECT_EQ(probe(fixture("baseline_420.jpg"))->peak, 40u * 30 * 8);
    }

    TEST(Picture, ProgressiveCoefficients)
    {
        std::array<Sampling, 3> const sampling { { { 2, 2 }, { 1, 1 }, { 1, 1 } } };
        EXPECT_EQ(frame_coefficients(4000, 3000, sampling), 36'096'000u);
        // Factors are raised to 1 and limited to 4.
        std::array<Sampling, 1> const odd { { { 0, 9 } } };
        EXPECT_EQ(
            frame_coefficients(64, 64, odd), frame_coefficients(64, 64, std::array<Sampling, 1> { { { 1, 4 } } }));
        // 40 × 30 with 4:2:0 sampling: 3 · 2 units, each (4 + 1 + 1) · 128 bytes.
        auto const prog = probe(fixture("progressive_420.jpg"));
        ASSERT_TRUE(prog);
        EXPECT_EQ(prog->peak, std::max<uint64_t>(40 * 30 * 3 + 6 * 6 * 128, 40 * 30 * 8));
        EXPECT_EQ(jpeg_coefficients(fixture("progressive_420.jpg")), 6u * 6 * 128);
        EXPECT_EQ(jpeg_coefficients(fixture("baseline_420.jpg")), 0u);
        // Malformed markers fall back to the worst case of the readable size: ⌈40/32⌉·⌈30/32⌉·8192.
        auto broken_markers = fixture("baseline_420.jpg");
        size_t const after_app0 = 4 + (size_t(broken_markers[4]) << 8 | broken_markers[5]);
        ASSERT_EQ(broken_markers[after_app0], 0xFF);
        broken_markers[after_app0] = 0x00;
        EXPECT_EQ(jpeg_coefficients(broken_markers), 2u * 1 * 8192);
        EXPECT_EQ(worst_coefficients(fixture("baseline_420.jpg")), 2u * 8192);
        EXPECT_EQ(worst_coefficients(std::vector<uint8_t> { 1, 2, 3 }), 0u);
    }

    // A BMP with a 40-byte info header; `pixels` follows the palette.
    std::vector<uint8_t> bmp(int32_t w, int32_t h, uint16_t bits, uint32_t compression,
        std::vector<uint8_t> const& extra, std::vector<uint8_t> const& pixels)
    {
        std::vector<uint8_t> b(54);
        auto put = [&](size_t at, uint32_t v, size_t n) {
            for (size_t i = 0; i < n; ++i)
                b[at + i] = uint8_t(v >> (8 * i));
        };
        b[0] = 'B';
        b[1] = 'M';
        put(10, uint32_t(54 + extra.size()), 4);
        put(14, 40, 4);
        put(18, uint32_t(w), 4);
        put(22, uint32_t(h), 4);
        put(26, 1, 2);
        put(28, bits, 2);
        put(30, compression, 4);
        b.insert(b.end(), extra.begin(), extra.end());
        b.insert(b.end(), pixels.begin(), pixels.end());
        put(2, uint32_t(b.size()), 4);
        return b;
    }

    TEST(Bmp, HandBuiltHeaders)
    {
        // Bottom-up 2 × 2 at 24 bits: rows padded to 8 bytes, blue first.
        auto const rgb = bmp(2, 2, 24, 0, {}, { 1, 2, 3, 4, 5, 6, 0, 0, 7, 8, 9, 10, 11, 12, 0, 0 });
        auto const d = decode(rgb, kBudget);
        ASSERT_TRUE(d) << d.error().message();
        EXPECT_EQ(d->pixels, (std::vector<uint8_t> { 9, 8, 7, 12, 11, 10, 3, 2, 1, 6, 5, 4 }));

        // 32 bits with bit fields and an alpha mask of all ones in the top byte.
        std::vector<uint8_t> masks { 0, 0, 0xFF, 0, 0, 0xFF, 0, 0, 0xFF, 0, 0, 0, 0, 0, 0, 0xFF };
        auto const argb = bmp(1, -1, 32, 6, masks, { 0x10, 0x20, 0x30, 0x80 });
        auto const a = decode(argb, kBudget);
        ASSERT_TRUE(a) << a.error().message();
        EXPECT_EQ(a->layout, Layout::Rgba8);
        EXPECT_EQ(a->pixels, (std::vector<uint8_t> { 0x30, 0x20, 0x10, 0x80 }));

        // A full 32-bit mask scales 0xFFFFFFFF to 255 without overflow.
        std::vector<uint8_t> wide { 0xFF, 0xFF, 0xFF, 0xFF, 0, 0, 0, 0, 0, 0, 0, 0 };
        auto const full = decode(bmp(1, 1, 32, 3, wide, { 0xFF, 0xFF, 0xFF, 0xFF }), kBudget);
        ASSERT_TRUE(full);
        EXPECT_EQ(full->pixels[0], 255);

        struct Bad {
            char const* what;
            std::vector<uint8_t> bytes;
            Refusal::Kind kind;
        };
        for (auto const& c : std::initializer_list<Bad> {
                 { "run-length", bmp(2, 2, 8, 1, {}, std::vector<uint8_t>(16)), Refusal::Kind::Damaged },
                 { "embedded PNG", bmp(2, 2, 24, 5, {}, std::vector<uint8_t>(16)), Refusal::Kind::Damaged },
                 { "bit depth 7", bmp(2, 2, 7, 0, {}, std::vector<uint8_t>(16)), Refusal::Kind::Damaged },
                 { "height INT32_MIN", bmp(1, INT32_MIN, 1, 0, {}, {}), Refusal::Kind::TooLarge },
                 { "negative width", bmp(-1, 1, 24, 0, {}, std::vector<uint8_t>(4)), Refusal::Kind::Damaged },
                 { "huge", bmp(INT32_MAX, INT32_MAX, 32, 0, {}, {}), Refusal::Kind::TooLarge } }) {
            auto const p = decode(c.bytes, kBudget);
            ASSERT_FALSE(p) << c.what;
            EXPECT_EQ(p.error().kind, c.kind) << c.what << ": " << p.error().message();
        }
        // Short pixel data is found when decoding, not when probing.
        auto short_pixels = bmp(4, 4, 24, 0, {}, std::vector<uint8_t>(10));
        ASSERT_TRUE(probe(short_pixels));
        EXPECT_EQ(decode(short_pixels, kBudget).error().kind, Refusal::Kind::Damaged);
        // A short palette: indices past it are black.
        std::vector<uint8_t> one_colour_header = bmp(2, 1, 8, 0, {}, {});
        one_colour_header[46] = 1; // one palette entry
        std::vector<uint8_t> with_palette = bmp(2, 1, 8, 0, { 0x30, 0x20, 0x10, 0 }, { 0, 1, 0, 0 });
        with_palette[46] = 1;
        auto const pal = decode(with_palette, kBudget);
        ASSERT_TRUE(pal) << pal.error().message();
        EXPECT_EQ(pal->pixels, (std::vector<uint8_t> { 0x10, 0x20, 0x30, 0, 0, 0 }));
    }

}
}
