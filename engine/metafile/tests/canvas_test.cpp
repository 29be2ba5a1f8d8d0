#include "engine/metafile/canvas.h"

#include <cmath>
#include <gtest/gtest.h>
#include <limits>

namespace vellomar::metafile::canvas {
namespace {

    using geom::Point;

    RawPath const& path_at(Canvas const& c, size_t i) { return std::get<RawPath>(c.output.at(i)); }

    TEST(Canvas, LinesAndStyles)
    {
        Canvas c;
        Point const to[] = { { 10, 0 } };
        c.line_chain(to, false, true);
        ASSERT_EQ(c.output.size(), 1u);
        EXPECT_EQ(path_at(c, 0).ops.size(), 2u);
        EXPECT_TRUE(path_at(c, 0).stroke);
        EXPECT_EQ(c.cur_x, 10);

        Canvas nullpen;
        nullpen.pen.style = 5;
        nullpen.line_chain(to, false, true);
        EXPECT_TRUE(nullpen.output.empty());

        Point const tri[] = { { 0, 0 }, { 10, 0 }, { 10, 10 } };
        Canvas hollow;
        hollow.select(0x80000005); // hollow brush
        hollow.select(0x80000008); // null pen
        hollow.poly(tri, true, true, true);
        EXPECT_TRUE(hollow.output.empty());

        Canvas hatched;
        hatched.brush.style = 2;
        hatched.poly(tri, true, true, true);
        ASSERT_EQ(hatched.output.size(), 1u);
        EXPECT_FALSE(path_at(hatched, 0).fill);
        EXPECT_TRUE(path_at(hatched, 0).stroke);

        Canvas noop;
        noop.no_op = true;
        noop.poly(tri, true, true, true);
        noop.fill_rect_with(0, 0, 1, 1, kBlack); // ignores the no-op flag
        EXPECT_EQ(noop.output.size(), 1u);
    }

    TEST(Canvas, Mapping)
    {
        Mapping m;
        m.mode = 2;
        m.viewport_org_x = 5;
        auto const p = m.device(100, 100);
        EXPECT_NEAR(p.x, 5 + 37.795275590551185, 1e-9);
        EXPECT_NEAR(p.y, -37.795275590551185, 1e-9);

        Mapping iso;
        iso.mode = 7;
        iso.window_ext_x = 100;
        iso.window_ext_y = 200;
        iso.viewport_ext_x = 50;
        iso.viewport_ext_y = -50;
        EXPECT_EQ(iso.scale(), (Point { 0.25, -0.25 }));

        Mapping zero;
        zero.mode = 8;
        zero.window_ext_x = 0;
        zero.window_ext_y = 4;
        zero.viewport_ext_x = 10;
        zero.viewport_ext_y = 2;
        EXPECT_EQ(zero.scale(), (Point { 1, 0.5 }));

        struct Case {
            uint32_t mode;
            double k;
        };
        for (auto const& c :
            std::initializer_list<Case> { { 3, 0.01 }, { 4, 0.254 }, { 5, 0.0254 }, { 6, 0.017638888888888888 } }) {
            Mapping mm;
            mm.mode = c.mode;
            EXPECT_DOUBLE_EQ(mm.scale().x, c.k * kDeviceUnitsPerMm);
            EXPECT_DOUBLE_EQ(mm.scale().y, -c.k * kDeviceUnitsPerMm);
        }
    }

    TEST(Canvas, ObjectTable)
    {
        Canvas c;
        for (int i = 0; i < 5; ++i)
            EXPECT_EQ(c.add_object(AddMode::LowestFree, 0, Pen {}), uint32_t(i));
        c.delete_object(3);
        EXPECT_EQ(c.add_object(AddMode::LowestFree, 0, Brush {}), 3u);

        Canvas e;
        EXPECT_EQ(e.add_object(AddMode::Explicit, 10, Pen {}), 10u);
        EXPECT_EQ(e.free_slots.size(), 10u);
        EXPECT_EQ(*e.free_slots.begin(), 0u);
        EXPECT_EQ(e.add_object(AddMode::Explicit, 4095, Pen {}), 4095u);
        EXPECT_FALSE(e.add_object(AddMode::Explicit, 4096, Pen {}));
        EXPECT_FALSE(e.add_object(AddMode::Explicit, 0xFFFFFFFF, Pen {}));

        Canvas full;
        for (int i = 0; i < 4096; ++i)
            full.add_object(AddMode::LowestFree, 0, Other {});
        EXPECT_FALSE(full.add_object(AddMode::LowestFree, 0, Other {}));

        // Selecting copies; deleting leaves the copy in force.
        Canvas s;
        s.add_object(AddMode::LowestFree, 0, Pen { 3, 0, 0xFF0000FF });
        s.select(0);
        s.delete_object(0);
        EXPECT_EQ(s.pen.width, 3);
        s.select(0); // empty slot: nothing
        s.select(99); // beyond the table: nothing
        EXPECT_EQ(s.pen.width, 3);
    }

    TEST(Canvas, StockObjects)
    {
        struct Case {
            uint32_t index;
            uint32_t brush;
            uint32_t brush_style;
            uint32_t pen;
            uint32_t pen_style;
        };
        // Starting from a red pen and a red brush.
        for (auto const& c : std::initializer_list<Case> { { 0x80000000, kWhite, 0, 0xFF0000FF, 0 },
                 { 0x80000001, 0xFFC0C0C0, 0, 0xFF0000FF, 0 }, { 0x80000004, kBlack, 0, 0xFF0000FF, 0 },
                 { 0x80000005, kBlack, 1, 0xFF0000FF, 0 }, { 0x80000006, 0xFF0000FF, 0, kWhite, 0 },
                 { 0x80000008, 0xFF0000FF, 0, kBlack, 5 }, { 0x80000009, 0xFF0000FF, 0, 0xFF0000FF, 0 },
                 { 0x80000012, kWhite, 0, 0xFF0000FF, 0 }, { 0x80000013, 0xFF0000FF, 0, kBlack, 0 },
                 { 0x80000014, 0xFF0000FF, 0, 0xFF0000FF, 0 } }) {
            Canvas cv;
            cv.pen = Pen { 2, 0, 0xFF0000FF };
            cv.brush = Brush { 0, 0xFF0000FF };
            cv.select(c.index);
            EXPECT_EQ(cv.brush.colour, c.brush) << std::hex << c.index;
            EXPECT_EQ(cv.brush.style, c.brush_style) << std::hex << c.index;
            EXPECT_EQ(cv.pen.colour, c.pen) << std::hex << c.index;
            EXPECT_EQ(cv.pen.style, c.pen_style) << std::hex << c.index;
        }
        Canvas f;
        f.font = Font {};
        f.select(0x8000000D);
        EXPECT_FALSE(f.font);
    }

    TEST(Canvas, SavedStates)
    {
        Canvas c;
        for (uint32_t colour : { 1u, 2u, 3u }) {
            c.text_colour = colour;
            c.save_dc();
        }
        c.restore_dc(-2);
        EXPECT_EQ(c.saved.size(), 1u);
        EXPECT_EQ(c.text_colour, 2u);

        Canvas d;
        for (int i = 0; i < 4; ++i)
            d.save_dc();
        d.text_colour = 42;
        d.restore_dc(-5);
        d.restore_dc(9);
        d.restore_dc(0);
        d.restore_dc(INT32_MIN);
        EXPECT_EQ(d.saved.size(), 4u);
        EXPECT_EQ(d.text_colour, 42u);
        d.restore_dc(1);
        EXPECT_TRUE(d.saved.empty());

        Canvas many;
        for (int i = 0; i < 1025; ++i)
            many.save_dc();
        EXPECT_EQ(many.saved.size(), kMaxSaved);
        EXPECT_TRUE(many.truncated);
    }

    TEST(Canvas, ItemLimits)
    {
        Canvas c;
        Point const to[] = { { 1, 1 } };
        for (size_t i = 0; i < kMaxItems; ++i)
            c.line_chain(to, false, true);
        EXPECT_FALSE(c.truncated);
        EXPECT_EQ(c.remaining_bytes(), 0u);
        c.line_chain(to, false, true);
        EXPECT_TRUE(c.truncated);
        EXPECT_EQ(c.output.size(), kMaxItems);

        Canvas bytes;
        bytes.used_bytes = kMaxItemBytes - 111;
        bytes.line_chain(to, false, true); // 112 bytes
        EXPECT_TRUE(bytes.truncated);
        EXPECT_TRUE(bytes.output.empty());
    }

    TEST(Canvas, PathBracket)
    {
        Canvas c;
        c.bracket = true;
        c.move_to(0, 0);
        std::vector<Point> many(kMaxPathOps + 10, Point { 1, 1 });
        c.line_chain(many, false, true);
        EXPECT_EQ(c.path.size(), kMaxPathOps);
        c.close_figure();
        EXPECT_EQ(c.path.size(), kMaxPathOps);
        EXPECT_TRUE(c.output.empty());
        c.bracket = false;
        c.paint_path(true, true);
        EXPECT_TRUE(c.path.empty());
        ASSERT_EQ(c.output.size(), 1u);
        EXPECT_EQ(c.used_bytes, kMaxPathOps * kBytesPerOp);
    }

    TEST(Canvas, WorldTransform)
    {
        Canvas c;
        ::vellomar::geom::Affine const scale2 = ::vellomar::geom::Affine::scale(2, 2);
        ::vellomar::geom::Affine const shift = ::vellomar::geom::Affine::translate(10, 0);
        c.modify_world(scale2, 4);
        c.modify_world(shift, 2); // shift first, then scale
        EXPECT_EQ(c.mapping.device(0, 0), (Point { 20, 0 }));
        c.modify_world(shift, 3); // then shift again
        EXPECT_EQ(c.mapping.device(0, 0), (Point { 30, 0 }));
        c.modify_world(shift, 9);
        EXPECT_EQ(c.mapping.device(0, 0), (Point { 30, 0 }));
        c.modify_world(shift, 1);
        EXPECT_EQ(c.mapping.device(0, 0), (Point { 0, 0 }));
        c.pen.width = 2;
        c.modify_world(scale2, 4);
        EXPECT_DOUBLE_EQ(c.stroke_pen()->width, 4);
    }

    TEST(Canvas, Text)
    {
        Canvas c;
        c.align = 1;
        c.cur_x = 7;
        double const advances[] = { 5, 5, 5 };
        c.text("abc", advances, 100, 100);
        EXPECT_EQ(c.cur_x, 22);
        ASSERT_EQ(c.output.size(), 1u);
        auto const& t = std::get<RawText>(c.output[0]);
        EXPECT_EQ(t.x, 7);
        EXPECT_EQ(t.size, 16); // a font height of 0 draws at 16
        EXPECT_EQ(t.face, "Arial");
        EXPECT_EQ(t.advances, (std::vector<double> { 5, 5, 5 }));

        Canvas blank;
        Font f;
        f.face = { u' ', u'\u3000', u'\t' };
        f.height = 12;
        f.weight = 700;
        blank.font = f;
        blank.text("x", {}, 0, 0);
        auto const& bt = std::get<RawText>(blank.output.at(0));
        EXPECT_EQ(bt.face, "Arial");
        EXPECT_TRUE(bt.cell_height && bt.bold);

        Canvas bad;
        bad.mapping.world.e = std::numeric_limits<double>::infinity();
        bad.text("x", {}, 0, 0);
        EXPECT_TRUE(bad.output.empty());
        bad.bracket = true;
        bad.mapping.world.e = 0;
        bad.text("x", {}, 0, 0);
        EXPECT_TRUE(bad.output.empty());
    }

    TEST(Canvas, FaceNames)
    {
        std::array<uint16_t, 32> face {};
        face[0] = u' ';
        face[1] = u'T';
        face[2] = 0xD800; // a lone high surrogate
        face[3] = u'x';
        face[4] = 0xD83D;
        face[5] = 0xDE00;
        EXPECT_EQ(face_name(face), "T\xEF\xBF\xBDx\xF0\x9F\x98\x80");
    }

    TEST(Canvas, FillRopAndBitmaps)
    {
        Canvas c;
        c.fill_rop(0, 0, 10, 10, 0xFF0062);
        c.fill_rop(0, 0, 10, 10, 0x000042);
        c.brush.style = 1;
        c.fill_rop(0, 0, 10, 10, 0xF00021);
        c.fill_rop(0, 0, 10, 10, 0xCC0020);
        ASSERT_EQ(c.output.size(), 2u);
        EXPECT_EQ(path_at(c, 0).fill_colour, kWhite);
        EXPECT_EQ(path_at(c, 1).fill_colour, kBlack);

        Canvas b;
        dib::Bitmap bm;
        bm.width = 2;
        bm.height = 1;
        bm.pixels = { 1, 0, 0, 255, 2, 0, 0, 255 };
        b.bitmap(10, 0, -10, 5, bm); // mirrored left to right
        auto const& raw = std::get<RawBitmap>(b.output.at(0));
        EXPECT_EQ(raw.pixels[0], 2);
        EXPECT_EQ(raw.x, 0);
        EXPECT_EQ(raw.w, 10);
        EXPECT_EQ(raw.h, 5);
    }

}
}
