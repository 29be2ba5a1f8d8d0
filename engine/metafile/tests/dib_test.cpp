#include "engine/metafile/dib.h"

#include <gtest/gtest.h>

namespace vellomar::metafile::dib {
namespace {

    // A BITMAPINFOHEADER (40 bytes) followed by optional masks and colour table entries.
    struct Dib {
        Dib(int32_t w, int32_t h, uint16_t b, uint32_t c = 0, uint32_t u = 0, uint32_t s = 40,
            std::vector<uint32_t> t = {})
            : width(w)
            , height(h)
            , bits(b)
            , compression(c)
            , used(u)
            , size(s)
            , tail(std::move(t))
        {
        }
        int32_t width = 1;
        int32_t height = 1;
        uint16_t bits = 24;
        uint32_t compression = 0;
        uint32_t used = 0;
        uint32_t size = 40;
        std::vector<uint32_t> tail; // masks or colour table entries (0x00RRGGBB)

        std::vector<uint8_t> bytes() const
        {
            std::vector<uint8_t> b(size, 0);
            auto put = [&](size_t at, uint32_t v, size_t n) {
                for (size_t i = 0; i < n && at + i < b.size(); ++i)
                    b[at + i] = uint8_t(v >> (8 * i));
            };
            put(0, size, 4);
            put(4, uint32_t(width), 4);
            put(8, uint32_t(height), 4);
            put(12, 1, 2);
            put(14, bits, 2);
            put(16, compression, 4);
            put(32, used, 4);
            for (uint32_t v : tail) {
                for (int i = 0; i < 4; ++i)
                    b.push_back(uint8_t(v >> (8 * i)));
            }
            return b;
        }
    };

    bytes::Bytes view(std::vector<uint8_t> const& v) { return bytes::Bytes { v }; }

    std::vector<uint8_t> rgba(Bitmap const& b) { return b.pixels; }

    TEST(Dib, DecodesEveryDepth)
    {
        struct Case {
            char const* what;
            Dib header;
            std::vector<uint8_t> pixels;
            bool alpha;
            std::vector<uint8_t> want;
        };
        std::vector<Case> const cases {
            { "24-bit bottom-up 3 x 2: stride 12, first output row from the second stored row", { 3, 2, 24 },
                { 1, 2, 3, 4, 5, 6, 7, 8, 9, 0, 0, 0, 10, 11, 12, 13, 14, 15, 16, 17, 18, 0, 0, 0 }, false,
                { 12, 11, 10, 255, 15, 14, 13, 255, 18, 17, 16, 255, 3, 2, 1, 255, 6, 5, 4, 255, 9, 8, 7, 255 } },
            { "24-bit top-down", { 1, -2, 24 }, { 1, 2, 3, 0, 4, 5, 6, 0 }, false, { 3, 2, 1, 255, 6, 5, 4, 255 } },
            { "1-bit: 0b10100000 is white, black, white", { 3, 1, 1, 0, 2, 40, { 0x000000, 0xFFFFFF } },
                { 0b10100000, 0, 0, 0 }, false, { 255, 255, 255, 255, 0, 0, 0, 255, 255, 255, 255, 255 } },
            { "4-bit with 3 colours: index 3 and above are opaque black",
                { 2, 1, 4, 0, 3, 40, { 0xFF0000, 0x00FF00, 0x0000FF } }, { 0x23, 0, 0, 0 }, false,
                { 0, 0, 255, 255, 0, 0, 0, 255 } },
            { "8-bit palette", { 2, 1, 8, 0, 2, 40, { 0x102030, 0x405060 } }, { 1, 0, 0, 0 }, false,
                { 0x40, 0x50, 0x60, 255, 0x10, 0x20, 0x30, 255 } },
            { "16-bit 5-5-5: 0x7FFF white, 0x001F pure blue", { 2, 1, 16 }, { 0xFF, 0x7F, 0x1F, 0x00 }, false,
                { 255, 255, 255, 255, 0, 0, 255, 255 } },
            { "32-bit default masks without alpha", { 1, 1, 32 }, { 1, 2, 3, 4 }, false, { 3, 2, 1, 255 } },
            { "32-bit default masks with alpha", { 1, 1, 32 }, { 1, 2, 3, 4 }, true, { 3, 2, 1, 4 } },
            { "bit fields 0x3FF: 1023 is 255, 512 is 128", { 2, 1, 32, 3, 0, 40, { 0x3FF, 0, 0 } },
                { 0xFF, 0x03, 0, 0, 0x00, 0x02, 0, 0 }, false, { 255, 0, 0, 255, 128, 0, 0, 255 } },
            { "bit fields with a full mask", { 1, 1, 32, 3, 0, 40, { 0xFFFFFFFF, 0, 0 } }, { 0xFF, 0xFF, 0xFF, 0xFF },
                true, { 255, 0, 0, 255 } },
            { "16-bit 5-6-5 bit fields", { 1, 1, 16, 3, 0, 40, { 0xF800, 0x07E0, 0x001F } }, { 0xE0, 0x07, 0, 0 },
                false, { 0, 255, 0, 255 } },
        };
        for (auto const& c : cases) {
            auto const header = c.header.bytes();
            auto const got = decode_clip(view(header), view(c.pixels), c.alpha, {}, { 0, 0, 10, 10 });
            ASSERT_TRUE(got) << c.what;
            EXPECT_EQ(rgba(*got), c.want) << c.what;
        }
    }

    TEST(Dib, Refusals)
    {
        struct Case {
            char const* what;
            std::vector<uint8_t> header;
            size_t pixel_bytes;
        };
        Dib core { 1, 1, 24 };
        core.size = 12;
        Dib huge { 8000, 5001, 1 };
        Dib int_min { 1, INT32_MIN, 1 };
        std::vector<uint8_t> cut_fields = Dib { 1, 1, 32, 3 }.bytes();
        cut_fields.resize(48);
        std::vector<Case> const cases {
            { "run-length compression", Dib { 2, 2, 8, 1 }.bytes(), 64 },
            { "JPEG compression", Dib { 2, 2, 24, 4 }.bytes(), 64 },
            { "core header", core.bytes(), 64 },
            { "zero width", Dib { 0, 1, 24 }.bytes(), 64 },
            { "negative width", Dib { -3, 1, 24 }.bytes(), 64 },
            { "zero height", Dib { 1, 0, 24 }.bytes(), 64 },
            { "bit depth 2", Dib { 1, 1, 2 }.bytes(), 64 },
            { "40,008,000 pixels", huge.bytes(), 5'001'000 },
            { "height INT32_MIN", int_min.bytes(), 64 },
            { "short pixel data", Dib { 3, 2, 24 }.bytes(), 23 },
            { "short colour table", Dib { 2, 1, 8, 0, 4, 40, { 0, 0 } }.bytes(), 4 },
            { "bit fields cut short", cut_fields, 4 },
            { "fewer than 36 bytes", std::vector<uint8_t>(20, 0), 64 },
        };
        for (auto const& c : cases) {
            std::vector<uint8_t> const pixels(c.pixel_bytes, 0);
            auto const got = decode_clip(view(c.header), view(pixels), false, {}, { 0, 0, 1, 1 });
            ASSERT_FALSE(got) << c.what;
            EXPECT_EQ(got.error(), Refused::Invalid) << c.what;
        }
    }

    TEST(Dib, ClipsTheSourceAndScalesTheDestination)
    {
        Dib const d { 15, -1, 24 };
        std::vector<uint8_t> pixels(48, 0);
        for (int i = 0; i < 15; ++i)
            pixels[size_t(i) * 3 + 2] = uint8_t(i); // red = column
        auto const header = d.bytes();
        auto const got = decode_clip(view(header), view(pixels), false, { -10, 0, 20, 1 }, { 100, 0, 40, 2 });
        ASSERT_TRUE(got);
        EXPECT_EQ(got->width, 10u);
        EXPECT_EQ(got->pixels[0], 0);
        EXPECT_EQ(got->pixels[9 * 4], 9);
        EXPECT_DOUBLE_EQ(got->x, 100 + 10 * 2.0);
        EXPECT_DOUBLE_EQ(got->w, 10 * 2.0);

        // Bottom-up: the source y counts from the bottom edge.
        Dib const up { 1, 4, 8, 0, 4, 40, { 0x000000, 0x010000, 0x020000, 0x030000 } };
        std::vector<uint8_t> rows { 0, 0, 0, 0, 1, 0, 0, 0, 2, 0, 0, 0, 3, 0, 0, 0 }; // stored bottom to top
        auto const upper = decode_clip(view(up.bytes()), view(rows), false, { 0, 2, 1, 2 }, { 0, 0, 1, 2 });
        ASSERT_TRUE(upper);
        EXPECT_EQ(upper->height, 2u);
        EXPECT_EQ(upper->pixels[0], 3); // the top visual row is the last stored row
        EXPECT_EQ(upper->pixels[4], 2);

        // Empty clips and hostile rectangles are refused without overflow.
        EXPECT_FALSE(decode_clip(view(header), view(pixels), false, { 20, 0, 5, 1 }, {}));
        EXPECT_FALSE(
            decode_clip(view(header), view(pixels), false, { INT64_MAX, INT64_MAX, INT64_MAX, INT64_MAX }, {}));
        EXPECT_FALSE(decode_clip(view(header), view(pixels), false, { INT64_MIN, 0, INT64_MAX, 1 }, {}));
        EXPECT_TRUE(decode_clip(view(header), view(pixels), false, { 14, 0, INT64_MAX, 1 }, {}));
    }

    TEST(Dib, BudgetIsCheckedBeforeAllocating)
    {
        Dib const d { 15, 1, 24 };
        std::vector<uint8_t> pixels(48, 0);
        auto const header = d.bytes();
        EXPECT_EQ(decode_clip(view(header), view(pixels), false, {}, {}, 59).error(), Refused::OverBudget);
        EXPECT_TRUE(decode_clip(view(header), view(pixels), false, {}, {}, 60));
    }

    TEST(Dib, FlipAndPrepare)
    {
        Bitmap b;
        b.width = 2;
        b.height = 2;
        b.pixels = { 1, 0, 0, 0, 2, 0, 0, 0, 3, 0, 0, 0, 4, 0, 0, 0 };
        flip(b, true, false);
        EXPECT_EQ(b.pixels[0], 2);
        flip(b, false, true);
        EXPECT_EQ(b.pixels[0], 4);
        Bitmap empty;
        flip(empty, true, true);

        Bitmap p;
        p.width = 1;
        p.height = 1;
        p.pixels = { 64, 0, 0, 128 };
        prepare(p, 1 | (200u << 8) | (1u << 16));
        EXPECT_EQ(p.pixels, (std::vector<uint8_t> { 128, 0, 0, uint8_t(128 * 200 / 255) }));

        struct Case {
            uint64_t rop;
            std::vector<uint8_t> in, out;
        };
        for (auto const& c :
            std::initializer_list<Case> { { 0x660046, { 0, 0, 0, 255, 1, 0, 0, 255 }, { 0, 0, 0, 0, 1, 0, 0, 255 } },
                { 0xEE0086, { 0, 0, 0, 255 }, { 0, 0, 0, 0 } },
                { 0x8800C6, { 255, 255, 255, 255, 0, 0, 0, 255 }, { 255, 255, 255, 0, 0, 0, 0, 255 } },
                { 0xCC0020, { 0, 0, 0, 255 }, { 0, 0, 0, 255 } } }) {
            Bitmap r;
            r.width = uint32_t(c.in.size() / 4);
            r.height = 1;
            r.pixels = c.in;
            prepare(r, c.rop << 32);
            EXPECT_EQ(r.pixels, c.out) << std::hex << c.rop;
        }
    }

    TEST(Bytes, Points)
    {
        std::vector<uint8_t> const eleven(11, 0);
        EXPECT_FALSE(bytes::Bytes { eleven }.points(0, 3, false));
        std::vector<uint8_t> twelve { 1, 0, 2, 0, 0xFF, 0xFF, 0, 0x80, 0, 0, 0, 0 };
        auto const pts = bytes::Bytes { twelve }.points(0, 3, false);
        ASSERT_TRUE(pts);
        EXPECT_EQ((*pts)[0], (geom::Point { 1, 2 }));
        EXPECT_EQ((*pts)[1], (geom::Point { -1, -32768 }));
        EXPECT_FALSE(bytes::Bytes { twelve }.points(4, UINT64_MAX / 2, true));
        EXPECT_FALSE(bytes::Bytes { twelve }.points(UINT64_MAX, 0, true));
    }

}
}
