#include "engine/metafile/picture.h"

#include "tests/support/metafile_builder.h"

#include <cmath>
#include <gtest/gtest.h>
#include <limits>
#include <numbers>

namespace vellomar::metafile {
namespace {

    using tessarin::test_support::MetafileBuilder;

    TEST(Metafile, Signatures)
    {
        struct Case {
            char const* what;
            std::vector<uint8_t> bytes;
            bool metafile;
            std::optional<MetafileError> error; // of parse
        };
        std::vector<uint8_t> emf43(43, 0);
        emf43[0] = 1;
        std::vector<uint8_t> emf44(44, 0);
        emf44[0] = 1;
        MetafileBuilder plain2;
        plain2.u16(2).u16(9).u16(0x0300).zeros(12).wmf(0x0213, { 5, 5 }).wmf_end();
        MetafileBuilder v200;
        v200.u16(1).u16(9).u16(0x0200).zeros(12);
        MetafileBuilder placeable_short;
        placeable_short.u32(0x9AC6CDD7).zeros(8);
        MetafileBuilder placeable_20;
        placeable_20.wmf_placeable(0, 0, 10, 10, 1440);
        placeable_20.bytes.resize(20);
        MetafileBuilder header_words;
        header_words.wmf_header(8);
        MetafileBuilder only_end;
        only_end.wmf_header().wmf_end();
        std::vector<Case> const cases {
            { "43 bytes from 1", emf43, false, MetafileError::NotMetafile },
            { "44 bytes from 1 without signature", emf44, false, MetafileError::NotMetafile },
            { "plain WMF type 2 version 0x0300", plain2.bytes, true, std::nullopt },
            { "version 0x0200", v200.bytes, false, MetafileError::NotMetafile },
            { "three bytes", { 1, 0, 0 }, false, MetafileError::NotMetafile },
            { "placeable under 14 bytes", placeable_short.bytes, true, MetafileError::BadHeader },
            { "placeable under 26 bytes", placeable_20.bytes, true, MetafileError::BadHeader },
            { "header of 8 words", header_words.bytes, false, MetafileError::NotMetafile },
            { "only the end record", only_end.bytes, true, MetafileError::NoRecords },
        };
        for (auto const& c : cases) {
            EXPECT_EQ(is_metafile(c.bytes), c.metafile) << c.what;
            auto const p = parse(c.bytes);
            if (c.error) {
                ASSERT_FALSE(p) << c.what;
                EXPECT_EQ(p.error(), *c.error) << c.what;
            } else {
                EXPECT_TRUE(p) << c.what;
            }
        }
        EXPECT_EQ(int(MetafileError::NotMetafile), 0);
        EXPECT_EQ(int(MetafileError::BadHeader), 1);
        EXPECT_EQ(int(MetafileError::NoRecords), 2);
    }

    MetafileBuilder placeable_with_mapping(bool placeable, bool viewport)
    {
        MetafileBuilder b;
        if (placeable)
            b.wmf_placeable(0, 0, 1440, 720, 1440);
        b.wmf_header();
        b.wmf(0x0103, { 8 }).wmf(0x020B, { 0, 0 }).wmf(0x020C, { 720, 1440 });
        if (viewport)
            b.wmf(0x020E, { 50, 100 });
        b.wmf(0x041B, { 700, 1400, 10, 10 }).wmf_end();
        return b;
    }

    TEST(Wmf, Frames)
    {
        auto const physical = parse(placeable_with_mapping(true, false).bytes);
        ASSERT_TRUE(physical);
        EXPECT_FLOAT_EQ(physical->width, 72);
        EXPECT_FLOAT_EQ(physical->height, 36);
        auto const rect = std::get<Item::Path>(physical->items.at(0).value);
        EXPECT_FLOAT_EQ(rect.segs[0].p[0], 0.5f); // 10 units of 1440 per inch is half a point

        auto const device = parse(placeable_with_mapping(false, false).bytes);
        ASSERT_TRUE(device);
        EXPECT_FLOAT_EQ(device->width, 1440);
        EXPECT_FLOAT_EQ(device->height, 720);

        // Both extents set: no frame, the picture takes the bounds of what was drawn.
        auto const bounds = parse(placeable_with_mapping(false, true).bytes);
        ASSERT_TRUE(bounds);
        EXPECT_NEAR(bounds->width, 1390.0 * 100 / 1440, 1e-3);

        auto const size = size::size(placeable_with_mapping(true, false).bytes);
        ASSERT_TRUE(size);
        // The records set the mapping, so the size comes from playing the file.
        EXPECT_FLOAT_EQ(size->first, 72);
        EXPECT_TRUE(size::sets_the_mapping(placeable_with_mapping(true, false).bytes, 22 + 18));
    }

    TEST(Wmf, RecordsAndObjects)
    {
        MetafileBuilder b;
        b.wmf_header();
        b.wmf(0x02FC, { 0, 0x00FF, 0 }); // solid red brush in slot 0
        b.wmf(0x02FB, { 0 }); // a font placeholder in slot 1
        b.wmf(0x012D, { 0 });
        b.wmf(0x012D, { 1 }); // selecting the font changes nothing
        b.wmf(0x012D, { 0x8004 }); // the stock black brush
        b.wmf(0x0418, { 50, 50, 0, 0 }); // ellipse
        b.wmf(0x0324, { 3, 0, 0, 10, 0, 10, 10 }); // polygon
        b.wmf(0x0325, { 9, 0, 0 }); // polyline whose points do not fit: skipped
        b.wmf(0x0817, { 0, 50, 25, 100, 50, 100, 0, 0 }); // arc
        b.wmf(0x0001, { 1, 2, 3 }); // unknown: skipped
        b.wmf_end();
        auto const p = parse(b.bytes);
        ASSERT_TRUE(p);
        ASSERT_EQ(p->items.size(), 3u);
        auto const& ellipse = std::get<Item::Path>(p->items[0].value);
        EXPECT_TRUE(ellipse.fill);
        EXPECT_EQ(ellipse.fill_colour, canvas::kBlack);
        EXPECT_FALSE(std::get<Item::Path>(p->items[2].value).fill);
    }

    TEST(Wmf, BitmapsAndEnds)
    {
        // STRETCHDIB with SRCPAINT: black pixels become transparent.
        auto const dib = MetafileBuilder::dib(2, 1, 24, {}, { 0, 0, 0, 255, 255, 255, 0, 0 });
        MetafileBuilder b;
        b.wmf_header();
        b.u32(uint32_t(3 + 11 + dib.size() / 2)).u16(0x0F43);
        b.u32(0xEE0086).u16(0).i16(1).i16(2).i16(0).i16(0).i16(10).i16(20).i16(0).i16(0);
        b.append(dib);
        // DIBBITBLT with PATCOPY and a hollow brush draws nothing even with a bitmap.
        b.wmf(0x012D, { 0x8005 });
        b.u32(uint32_t(3 + 10 + dib.size() / 2)).u16(0x0940);
        b.u32(0xF00021).i16(0).i16(0).i16(1).i16(2).i16(0).i16(0);
        b.append(dib);
        b.wmf_sized(2, 0x0213); // a record of two words ends playback
        b.wmf(0x0418, { 50, 50, 0, 0 });
        b.wmf_end();
        auto const p = parse(b.bytes);
        ASSERT_TRUE(p);
        ASSERT_EQ(p->items.size(), 1u);
        auto const& px = std::get<Item::Pixels>(p->items[0].value);
        EXPECT_EQ(px.pixel_width, 2u);
        EXPECT_EQ(px.pixels[3], 0);
        EXPECT_EQ(px.pixels[7], 255);
    }

    TEST(Wmf, SavedStatesTruncate)
    {
        MetafileBuilder b;
        b.wmf_header();
        for (int i = 0; i < 1025; ++i)
            b.wmf(0x001E);
        b.wmf(0x0418, { 50, 50, 0, 0 });
        b.wmf_end();
        auto const played = wmf::parse(b.bytes);
        ASSERT_TRUE(played);
        EXPECT_TRUE(played->canvas.truncated);
        EXPECT_EQ(played->canvas.saved.size(), 1024u);
        EXPECT_TRUE(played->canvas.output.empty());
    }

    MetafileBuilder emf_with(std::initializer_list<int32_t> frame, int32_t mm = 254)
    {
        MetafileBuilder b;
        b.emf_header({ 0, 0, 96, 96 }, frame, 960, 960, mm, mm);
        return b;
    }

    TEST(Emf, FramesAndSize)
    {
        auto b = emf_with({ 0, 0, 2540, 2540 });
        b.emf(43, { 0, 0, 48, 48 }).emf_end();
        auto const frame = emf::frame_from_header(b.bytes);
        ASSERT_TRUE(frame);
        EXPECT_NEAR(frame->physical_w, 72, 1e-9);
        EXPECT_NEAR(frame->w, 96, 1e-9);
        auto const p = parse(b.bytes);
        ASSERT_TRUE(p);
        EXPECT_FLOAT_EQ(p->width, 72);
        auto const& r = std::get<Item::Path>(p->items.at(0).value);
        EXPECT_FLOAT_EQ(r.segs[2].p[0], 36); // 48 device units of 96 per inch
        EXPECT_EQ(size::size(b.bytes), (std::pair { 72.0f, 72.0f }));

        // Without millimetre sizes the bounds become a device frame.
        auto nomm = emf_with({ 0, 0, 2540, 2540 }, 0);
        nomm.emf(43, { 0, 0, 48, 48 }).emf_end();
        auto const d = parse(nomm.bytes);
        ASSERT_TRUE(d);
        EXPECT_FLOAT_EQ(d->width, 96);

        // The end record right after the header: size plays the file, which has no records.
        auto ends = emf_with({ 0, 0, 2540, 2540 });
        ends.emf_end();
        EXPECT_EQ(size::size(ends.bytes).error(), MetafileError::NoRecords);

        // Records begin at byte 88 even when the header claims 80.
        MetafileBuilder short_header;
        short_header.emf_header({ 0, 0, 96, 96 }, { 0, 0, 2540, 2540 }, 960, 960, 254, 254, 80);
        short_header.emf(43, { 0, 0, 48, 48 }).emf_end();
        EXPECT_EQ(parse(short_header.bytes)->items.size(), 1u);

        // A record of size 10 ends playback.
        auto ten = emf_with({ 0, 0, 2540, 2540 });
        ten.emf(43, { 0, 0, 48, 48 }).u32(43).u32(10).zeros(8).emf(43, { 0, 0, 10, 10 }).emf_end();
        EXPECT_EQ(parse(ten.bytes)->items.size(), 1u);
    }

    TEST(Emf, CurvesPensAndPaths)
    {
        auto b = emf_with({ 0, 0, 2540, 2540 });
        // POLYBEZIER16 with 4 points: one cubic; with 6 the two extra points are ignored.
        b.emf(85, { 0, 0, 0, 0, 4, 0 | (0 << 16), 10 | (0 << 16), 10 | (10 << 16), 0 | (10 << 16) });
        b.emf(85, { 0, 0, 0, 0, 6, 0, 10, 10 | (10 << 16), 10 << 16, 5, 6 });
        // EXTCREATEPEN: cosmetic width 20 gives 0; a hollow brush style gives no line.
        b.emf(95, { 1, 0, 0, 0, 0, 0, 20, 0, 0xFF, 0 });
        b.emf(95, { 2, 0, 0, 0, 0, 0x10000, 20, 1, 0xFF, 0 });
        b.emf(37, { 1 });
        b.emf(54, { 20, 20 });
        b.emf(37, { 2 });
        b.emf(54, { 30, 30 }); // drawn with no line: nothing
        // BEGINPATH, a rectangle, ENDPATH, FILLPATH fills once; a second FILLPATH draws nothing.
        b.emf(59).emf(43, { 0, 0, 5, 5 }).emf(60).emf(62).emf(62);
        b.emf_end();
        auto const p = parse(b.bytes);
        ASSERT_TRUE(p);
        ASSERT_EQ(p->items.size(), 4u);
        EXPECT_EQ(std::get<Item::Path>(p->items[0].value).segs.size(), 2u);
        EXPECT_EQ(std::get<Item::Path>(p->items[1].value).segs.size(), 2u);
        auto const& line = std::get<Item::Path>(p->items[2].value);
        EXPECT_TRUE(line.stroke);
        EXPECT_EQ(line.stroke_width, 0);
        auto const& filled = std::get<Item::Path>(p->items[3].value);
        EXPECT_TRUE(filled.fill);
        EXPECT_FALSE(filled.stroke);
    }

    std::vector<uint8_t> text_record(std::vector<uint16_t> units, std::vector<int32_t> advances, uint32_t options = 0)
    {
        MetafileBuilder b;
        size_t const at = b.emf_open(84);
        b.zeros(16).u32(1).f32(1).f32(1);
        b.i32(5).i32(40).u32(uint32_t(units.size())).u32(76).u32(options).zeros(16);
        b.u32(advances.empty() ? 0 : uint32_t(76 + ((2 * units.size() + 3) / 4) * 4));
        for (uint16_t u : units)
            b.u16(u);
        while ((b.bytes.size() - at) % 4)
            b.u8(0);
        for (int32_t a : advances)
            b.i32(a);
        b.emf_close(at);
        return b.bytes;
    }

    TEST(Emf, Text)
    {
        auto b = emf_with({ 0, 0, 2540, 2540 });
        b.emf(24, { 0x0000FF }); // red text
        b.emf(22, { 6 | 0x18 }); // centre, baseline
        b.append(text_record({ 0xD83D, 0xDE00, 'a' }, { 7, 8, 3 }));
        b.append(text_record({ 'h', 'i', 0, 0 }, { 1, 2, 3, 4 }));
        b.append(text_record({ 'x' }, {}, 0x10));
        b.emf_end();
        auto const p = parse(b.bytes);
        ASSERT_TRUE(p);
        ASSERT_EQ(p->items.size(), 2u);
        auto const& t = std::get<Text>(p->items[0].value);
        EXPECT_EQ(t.text,
            "\xF0\x9F\x98\x80"
            "a");
        ASSERT_EQ(t.advances.size(), 2u);
        EXPECT_FLOAT_EQ(t.advances[0], 15 * 0.75f);
        EXPECT_EQ(t.colour, 0xFF0000FFu);
        EXPECT_EQ(t.h_align, 1);
        EXPECT_EQ(t.v_align, 1);
        EXPECT_EQ(t.face, "Arial");
        auto const& hi = std::get<Text>(p->items[1].value);
        EXPECT_EQ(hi.text, "hi");
        EXPECT_EQ(hi.advances.size(), 2u);
    }

    TEST(Emf, Bitmaps)
    {
        auto const dib = MetafileBuilder::dib(1, 1, 32, {}, { 10, 20, 30, 40 });
        auto b = emf_with({ 0, 0, 2540, 2540 });
        // ALPHABLEND with constant alpha 128 and no per-pixel alpha.
        size_t const at = b.emf_open(114);
        b.zeros(16).i32(0).i32(0).i32(10).i32(10); // bounds, destination
        b.u8(0).u8(0).u8(128).u8(0); // operation, flags, constant alpha, alpha format
        b.i32(0).i32(0).zeros(24).u32(0).zeros(4); // source x, y, transform, colour, usage
        b.u32(108).u32(40).u32(148).u32(4).i32(1).i32(1); // header, pixels, source size
        b.append(dib);
        b.emf_close(at);
        // STRETCHBLT of 104 bytes: source height 0, so the whole bitmap.
        size_t const sb = b.emf_open(77);
        b.zeros(16).i32(20).i32(0).i32(10).i32(10).u32(0xCC0020).i32(0).i32(0).zeros(24).u32(0).u32(0);
        b.u32(0).u32(0).u32(0).u32(0).i32(1);
        b.emf_close(sb);
        b.emf_end();
        auto const p = parse(b.bytes);
        ASSERT_TRUE(p);
        ASSERT_EQ(p->items.size(), 1u);
        auto const& px = std::get<Item::Pixels>(p->items[0].value);
        EXPECT_EQ(px.pixels[3], 128);
    }

    TEST(Build, DropsItemsThatDoNotNarrow)
    {
        Played played;
        canvas::Canvas& c = played.canvas;
        c.push(canvas::RawPath { canvas::Stroke { canvas::kBlack, 1 },
            { geom::Move { { 0, 0 } }, geom::Line { { 1e39, 0 } } }, false, 0, false });
        c.push(
            canvas::RawPath { std::nullopt, { geom::Move { { 0, 0 } }, geom::Line { { 10, 10 } } }, true, 0, false });
        c.push(canvas::RawText { "ab", { 1, 1e300 }, "Arial", 5, 5, 10, 0, 0, 0, false, false, false });
        c.push(canvas::RawText { "ok", { 1, 2 }, "Arial", 5, 5, 10, std::nan(""), 0, 0x18 | 2, false, false, false });
        played.frame = PictureFrame { PictureFrame::Kind::Device, 0, 0, 0, 0, 100, 100 };
        Picture const p = build(std::move(played));
        ASSERT_EQ(p.items.size(), 2u);
        auto const& t = std::get<Text>(p.items[1].value);
        EXPECT_EQ(t.angle, 0);
        EXPECT_EQ(t.h_align, 2);
        EXPECT_EQ(t.v_align, 1);

        Played empty;
        Picture const none = build(std::move(empty));
        EXPECT_TRUE(none.items.empty());
        EXPECT_EQ(none.width, 0);
    }

    TEST(Place, CropAndScale)
    {
        auto w = place::crop_window({ 1, 0, 0, 0 });
        EXPECT_DOUBLE_EQ(w[0], 0.995);
        EXPECT_NEAR(w[2], 0.005, 1e-12);
        w = place::crop_window({ 0.6f, std::nanf(""), 0.6f, 2 });
        EXPECT_DOUBLE_EQ(w[2], 0.005);
        EXPECT_DOUBLE_EQ(w[1], 0);
        EXPECT_DOUBLE_EQ(w[3], 0.005);

        Picture p;
        p.width = 100;
        p.height = 50;
        Item::Path path;
        path.segs = { Seg { Seg::Tag::Line, { 100, 50 } }, Seg { Seg::Tag::Line, { 0, 50 } } };
        path.stroke = true;
        path.stroke_width = 2;
        p.items.push_back(Item { path });
        p.items.push_back(Item { Item::Pixels { std::vector<uint8_t>(4), 0, 0, 1e-9f, 10, 1, 1 } });
        Text t;
        t.x = 10;
        t.y = 10;
        t.angle = float(std::numbers::pi / 2);
        p.items.push_back(Item { t });
        Item::Path far = path;
        far.segs[0].p[0] = 1e7f;
        p.items.push_back(Item { far });

        auto const placed = p.place({ 0, 0, 200, 50 }, {});
        ASSERT_EQ(placed.size(), 2u);
        auto const& pp = std::get<place::PlacedPath>(placed[0]);
        // A path beginning with a line starts at (0, 0).
        EXPECT_EQ(std::get<geom::Move>(pp.path[0]).to, (geom::Point { 0, 0 }));
        EXPECT_DOUBLE_EQ(pp.stroke->width, 2 * (2 + 1) / 2.0);
        auto const& pt = std::get<place::PlacedText>(placed[1]);
        EXPECT_NEAR(pt.a, 0, 1e-6);
        EXPECT_NEAR(pt.b, 1, 1e-6);
        EXPECT_NEAR(pt.c, -2, 1e-6);
        EXPECT_NEAR(pt.d, 0, 1e-6);

        Picture zero;
        zero.items = p.items;
        EXPECT_TRUE(zero.place({ 0, 0, 10, 10 }, {}).empty());
    }

    TEST(Place, TakePixels)
    {
        Item ok { Item::Pixels { std::vector<uint8_t>(8), 0, 0, 1, 1, 2, 1 } };
        auto const taken = ok.take_pixels();
        ASSERT_TRUE(taken);
        EXPECT_EQ(taken->rgba.size(), 8u);
        EXPECT_TRUE(std::get<Item::Pixels>(ok.value).pixels.empty());
        Item wide { Item::Pixels { std::vector<uint8_t>(30001 * 4), 0, 0, 1, 1, 30001, 1 } };
        EXPECT_FALSE(wide.take_pixels());
        EXPECT_TRUE(std::get<Item::Pixels>(wide.value).pixels.empty());
        Item text { Text {} };
        EXPECT_FALSE(text.take_pixels());
    }

    TEST(Place, TextLayout)
    {
        Text t;
        t.text = "abc";
        t.size = 10;
        t.v_align = 1;
        std::vector<Glyph> const glyphs { { 0, 500, 0, 0 }, { 1, 500, 0, 0 }, { 2, 500, 0, 100 } };
        // Without advances (or with a count that differs), the shaped advances alone.
        t.advances = { 4, 4 };
        auto const plain = t.layout(glyphs, 1000, 800, 200);
        ASSERT_TRUE(plain);
        EXPECT_DOUBLE_EQ(plain->positions[1].first, 5);
        EXPECT_DOUBLE_EQ(plain->positions[2].second, -1);
        // With one advance per character, glyphs start at their character's position; right
        // alignment shifts by the whole run.
        t.advances = { 10, 10, 10 };
        t.h_align = 2;
        auto const right = t.layout(glyphs, 1000, 800, 200);
        ASSERT_TRUE(right);
        EXPECT_DOUBLE_EQ(right->positions[0].first, -30);
        EXPECT_DOUBLE_EQ(right->positions[2].first, -10);
        // A ligature covering the first two characters takes the first one's position.
        std::vector<Glyph> const ligature { { 0, 900, 0, 0 }, { 2, 500, 0, 0 } };
        t.h_align = 0;
        auto const lig = t.layout(ligature, std::nan(""), 800, 200);
        EXPECT_DOUBLE_EQ(lig->positions[0].first, 0);
        EXPECT_DOUBLE_EQ(lig->positions[1].first, 20);
        // Top alignment moves down by the ascent; a cell height with no ascent or descent
        // uses the size as the em.
        t.v_align = 0;
        t.cell_height = true;
        auto const top = t.layout(ligature, -5, 0, 0);
        EXPECT_DOUBLE_EQ(top->em, 10);
        t.size = 0;
        EXPECT_FALSE(t.layout(ligature, 1000, 800, 200));
    }

}
}

namespace vellomar::metafile {
namespace {

    TEST(Build, FlatDrawingPlacesToNothing)
    {
        // No frame and no bounds: the picture's box is what was drawn, here a horizontal
        // line, so its height is 0 and placing it gives nothing.
        MetafileBuilder b;
        b.emf_header({ 0, 0, 0, 0 }, { 0, 0, 0, 0 });
        b.emf(27, { 0, 5 }).emf(54, { 40, 5 }).emf_end();
        auto const p = parse(b.bytes);
        ASSERT_TRUE(p);
        EXPECT_FLOAT_EQ(p->width, 40);
        EXPECT_EQ(p->height, 0);
        EXPECT_EQ(p->items.size(), 1u);
        EXPECT_TRUE(p->place({ 0, 0, 100, 100 }, {}).empty());
    }

}
}
