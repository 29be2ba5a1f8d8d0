#pragma once
// The hostile metafile corpus, written with MetafileBuilder. The tests play every case from
// here; make-metafile-hostile writes the same bytes to tests/data/metafile/hostile (the
// largest ones gzip-compressed) for fuzzing and inspection.

#include "tests/support/metafile_builder.h"

#include <cmath>
#include <limits>
#include <string>
#include <utility>
#include <vector>

namespace tessarin::test_support::hostile {

inline MetafileBuilder emf_start()
{
    MetafileBuilder b;
    b.emf_header({ 0, 0, 100, 100 }, { 0, 0, 2540, 2540 });
    return b;
}

inline MetafileBuilder wmf_start()
{
    MetafileBuilder b;
    b.wmf_header();
    return b;
}

inline uint32_t f32_bits(float v)
{
    uint32_t u = 0;
    std::memcpy(&u, &v, 4);
    return u;
}

// H1: 0 to 43 bytes starting 01 00 00 00.
inline std::vector<uint8_t> h1_short_emf(size_t length)
{
    std::vector<uint8_t> b(length, 0);
    for (size_t i = 0; i < length && i < 4; ++i)
        b[i] = i == 0 ? 1 : 0;
    return b;
}

// H2: an EMF header size of 0xFFFFFFF0.
inline std::vector<uint8_t> h2_huge_header_size()
{
    MetafileBuilder b;
    b.emf_header({ 0, 0, 100, 100 }, { 0, 0, 2540, 2540 }, 960, 960, 254, 254, 0xFFFFFFF0);
    b.emf(43, { 0, 0, 10, 10 }).emf_end();
    return b.bytes;
}

// H3: a first WMF record of 2 words, 0x7FFFFFFF words or 0xFFFFFFFF words.
inline std::vector<uint8_t> h3_record_size(uint32_t words)
{
    auto b = wmf_start();
    b.wmf_sized(words, 0x0213, { 1, 0, 1, 0 });
    b.wmf(0x0213, { 5, 5 }).wmf_end();
    return b.bytes;
}

// H4: POLYPOLYGON counts summing to 2,000,001 (WMF and EMF), and EMF counts that overflow.
inline std::vector<uint8_t> h4_poly_counts_wmf()
{
    auto b = wmf_start();
    // 31 counts of 64,516 and one of 5: 2,000,001 points in all (none of them present).
    std::vector<int32_t> params { 32 };
    for (int i = 0; i < 31; ++i)
        params.push_back(64516);
    params.push_back(5);
    b.u32(uint32_t(3 + params.size())).u16(0x0538);
    for (int32_t p : params)
        b.u16(uint16_t(p));
    b.wmf_end();
    return b.bytes;
}

inline std::vector<uint8_t> h4_poly_counts_emf(bool overflow)
{
    auto b = emf_start();
    size_t const at = b.emf_open(91); // POLYPOLYGON16
    b.i32(0).i32(0).i32(10).i32(10);
    if (overflow) {
        b.u32(3).u32(0).u32(0xFFFFFFFF).u32(0xFFFFFFFF).u32(2);
    } else {
        b.u32(2).u32(0).u32(2'000'000).u32(1);
    }
    b.i16(0).i16(0).i16(10).i16(0).i16(10).i16(10);
    b.emf_close(at);
    b.emf(43, { 0, 0, 10, 10 }).emf_end();
    return b.bytes;
}

// H5: 1,025 SAVEDCs, then RESTOREDC of INT32_MIN.
inline std::vector<uint8_t> h5_saves()
{
    auto b = emf_start();
    for (int i = 0; i < 1025; ++i)
        b.emf(33);
    b.emf(34, { std::numeric_limits<int32_t>::min() });
    b.emf(43, { 0, 0, 10, 10 }).emf_end();
    return b.bytes;
}

// H6: CREATEPEN at slots 4095, 4096 and 0xFFFFFFFF; stock objects 0x80000013 and 0x80000014.
inline std::vector<uint8_t> h6_slots()
{
    auto b = emf_start();
    b.emf(38, { 4095, 0, 3, 0, 0x0000FF });
    b.emf(38, { 4096, 0, 3, 0, 0x00FF00 });
    b.emf(38, { -1, 0, 3, 0, 0xFF0000 });
    b.emf(37, { 4095 });
    b.emf(37, { 4096 });
    b.emf(37, { -1 });
    b.emf(37, { int32_t(0x80000013) });
    b.emf(37, { int32_t(0x80000014) });
    b.emf(54, { 50, 50 }).emf_end();
    return b.bytes;
}

// H7: NaN and ±inf in SETWORLDTRANSFORM, each followed by a drawing.
inline std::vector<uint8_t> h7_transforms()
{
    auto b = emf_start();
    float const bad[] = { std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity(),
        -std::numeric_limits<float>::infinity() };
    for (float v : bad) {
        b.emf(35, { int32_t(f32_bits(v)), 0, 0, int32_t(f32_bits(1)), int32_t(f32_bits(v)), 0 });
        b.emf(43, { 0, 0, 10, 10 });
    }
    b.emf(35, { int32_t(f32_bits(1)), 0, 0, int32_t(f32_bits(1)), 0, 0 });
    b.emf(43, { 0, 0, 10, 10 }).emf_end();
    return b.bytes;
}

// H8: STRETCHDIBITS with hostile headers and offsets.
inline std::vector<uint8_t> h8_stretch_dibits()
{
    auto b = emf_start();
    auto const dib = MetafileBuilder::dib(2, 2, 24, {}, std::vector<uint8_t>(16, 0x80));
    struct Fields {
        uint32_t header_offset, header_size, pixel_offset, pixel_size;
        int32_t width, height;
    };
    Fields const cases[] = {
        { 80, 40, 120, 16, 2, 2 }, // sane
        { 0xFFFFFFF0, 40, 120, 16, 2, 2 }, // header offset past everything
        { 80, 0xFFFFFFFF, 120, 16, 2, 2 }, // header size that overflows the sum
        { 80, 40, 120, 0, 2, 2 }, // no pixels
        { 80, 40, 120, 0xFFFFFFFF, 2, 2 }, // pixel size past the record
        { 80, 40, 80, 16, 2, 2 }, // pixels on top of the header
        { 80, 40, 120, 16, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max() },
    };
    for (auto const& f : cases) {
        size_t const at = b.emf_open(81);
        b.i32(0).i32(0).i32(0).i32(0); // bounds
        b.i32(10).i32(20).i32(0).i32(0).i32(f.width).i32(f.height); // dest x, y, src x, y, w, h
        b.u32(f.header_offset).u32(f.header_size).u32(f.pixel_offset).u32(f.pixel_size);
        b.u32(0).u32(0xCC0020).i32(30).i32(30); // usage, raster operation, dest w, h
        b.append(dib);
        b.emf_close(at);
    }
    b.emf_end();
    return b.bytes;
}

// H9: three STRETCHDIBITS of 40,000,000-pixel one-bit bitmaps.
inline std::vector<uint8_t> h9_big_dibs()
{
    auto b = emf_start();
    size_t const stride = (8000 + 31) / 32 * 4;
    for (int i = 0; i < 3; ++i) {
        size_t const at = b.emf_open(81);
        b.i32(0).i32(0).i32(0).i32(0);
        b.i32(0).i32(0).i32(0).i32(0).i32(8000).i32(5000);
        b.u32(80).u32(48).u32(128).u32(uint32_t(stride * 5000));
        b.u32(0).u32(0xCC0020).i32(8000).i32(5000);
        b.append(MetafileBuilder::dib(8000, 5000, 1, { 0, 0xFFFFFF }, std::vector<uint8_t>(stride * 5000, 0x55)));
        b.emf_close(at);
    }
    b.emf_end();
    return b.bytes;
}

// H10: 250,000 ELLIPSE records.
inline std::vector<uint8_t> h10_ellipses()
{
    auto b = emf_start();
    for (int i = 0; i < 250'000; ++i)
        b.emf(42, { 0, 0, 10 + i % 50, 10 });
    b.emf_end();
    return b.bytes;
}

// H11: 2,100,000 LINETOs inside a path bracket, then STROKEPATH.
inline std::vector<uint8_t> h11_path_lines()
{
    auto b = emf_start();
    b.emf(59).emf(27, { 0, 0 });
    for (int i = 0; i < 2'100'000; ++i)
        b.emf(54, { i % 100, i % 7 });
    b.emf(60).emf(64).emf_end();
    return b.bytes;
}

// H12: EXTTEXTOUTW with a count of 0x7FFFFFFF, lone surrogates, and option 0x10.
inline std::vector<uint8_t> ext_text_out(
    uint32_t count, uint32_t options, std::vector<uint16_t> const& units, std::vector<int32_t> const& advances)
{
    MetafileBuilder b;
    size_t const at = b.emf_open(84);
    b.i32(0).i32(0).i32(100).i32(100).u32(1).f32(1).f32(1); // bounds, graphics mode, scales
    b.i32(5).i32(40).u32(count).u32(76).u32(options); // reference, count, string offset, options
    b.i32(0).i32(0).i32(0).i32(0); // clipping rectangle
    uint32_t const advance_offset = advances.empty() ? 0 : uint32_t(76 + ((2 * units.size() + 3) / 4) * 4);
    b.u32(advance_offset);
    for (uint16_t u : units)
        b.u16(u);
    while ((b.bytes.size() - at) % 4 != 0)
        b.u8(0);
    for (int32_t a : advances)
        b.i32(a);
    b.emf_close(at);
    return b.bytes;
}

inline std::vector<uint8_t> h12_text()
{
    auto b = emf_start();
    b.append(ext_text_out(0x7FFFFFFF, 0, { 'a', 'b' }, {}));
    b.append(ext_text_out(3, 0, { 0xD800, 'x', 0xDC00 }, { 5, 6, 7 }));
    b.append(ext_text_out(2, 0x10, { 1, 2 }, {}));
    b.emf_end();
    return b.bytes;
}

// H13: a placeable WMF with 0 units per inch.
inline std::vector<uint8_t> h13_zero_units()
{
    MetafileBuilder b;
    b.wmf_placeable(0, 0, 1440, 720, 0).wmf_header();
    b.wmf(0x041B, { 700, 1400, 10, 10 }).wmf_end();
    return b.bytes;
}

// H14: 20 MB of random records after a valid header (a fixed seed, so every run is alike).
inline std::vector<uint8_t> h14_random(size_t length = size_t(20) << 20)
{
    auto b = emf_start();
    uint64_t state = 0x9E3779B97F4A7C15ull;
    size_t const end = b.bytes.size() + length;
    while (b.bytes.size() < end) {
        state = state * 6364136223846793005ull + 1442695040888963407ull;
        uint32_t const r = uint32_t(state >> 33);
        // Mostly plausible record heads with random bodies, so the players see real work.
        uint32_t const type = 1 + r % 122;
        uint32_t const size = 8 + 4 * ((r >> 8) % 24);
        b.u32(type).u32(size);
        for (uint32_t i = 8; i < size; i += 4) {
            state = state * 6364136223846793005ull + 1442695040888963407ull;
            b.u32(uint32_t(state >> 32));
        }
    }
    return b.bytes;
}

// H15: EMF+ comment records only.
inline std::vector<uint8_t> h15_comments()
{
    auto b = emf_start();
    for (int i = 0; i < 3; ++i) {
        size_t const at = b.emf_open(70); // GDICOMMENT
        b.u32(16).u32(0x2B464D45).u32(0x4001).u32(12).u32(0);
        b.emf_close(at);
    }
    b.emf_end();
    return b.bytes;
}

// Every case with its file name; `large` marks the ones written compressed.
struct Case {
    std::string name;
    std::vector<uint8_t> (*make)();
    bool large = false;
};

inline std::vector<Case> corpus()
{
    return {
        { "h1_emf_43_bytes.emf", [] { return h1_short_emf(43); } },
        { "h1_emf_4_bytes.emf", [] { return h1_short_emf(4); } },
        { "h2_header_size.emf", h2_huge_header_size },
        { "h3_record_2_words.wmf", [] { return h3_record_size(2); } },
        { "h3_record_7fffffff.wmf", [] { return h3_record_size(0x7FFFFFFF); } },
        { "h3_record_ffffffff.wmf", [] { return h3_record_size(0xFFFFFFFF); } },
        { "h4_polypolygon_2000001.wmf", h4_poly_counts_wmf },
        { "h4_polypolygon_2000001.emf", [] { return h4_poly_counts_emf(false); } },
        { "h4_polypolygon_overflow.emf", [] { return h4_poly_counts_emf(true); } },
        { "h5_saves.emf", h5_saves },
        { "h6_slots.emf", h6_slots },
        { "h7_transforms.emf", h7_transforms },
        { "h8_stretch_dibits.emf", h8_stretch_dibits },
        { "h9_big_dibs.emf", h9_big_dibs, true },
        { "h10_ellipses.emf", h10_ellipses, true },
        { "h11_path_lines.emf", h11_path_lines, true },
        { "h12_text.emf", h12_text },
        { "h13_zero_units.wmf", h13_zero_units },
        { "h14_random_head.emf", [] { return h14_random(64 << 10); } },
        { "h15_comments.emf", h15_comments },
    };
}

}
