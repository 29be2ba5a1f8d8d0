#include "engine/doc/drawing/freeform_json.h"

#include "engine/doc/tests/json_test_util.h"

#include <cmath>
#include <gtest/gtest.h>

namespace vellomar::doc {
namespace {

    using testing::error_of;
    using testing::kAllInputs;
    using testing::read_as;

    Freeform drawing_of(std::vector<FreePath> paths, float w = 10, float h = 10)
    {
        Freeform d;
        d.w = w;
        d.h = h;
        d.paths = std::move(paths);
        return d;
    }

    TEST(InkTool, ParseIgnoresAsciiCaseOnly)
    {
        EXPECT_EQ(parse_ink_tool("PENCIL"), InkTool::Pencil);
        EXPECT_EQ(parse_ink_tool("Highlighter"), InkTool::Highlighter);
        for (auto name : { "pen ", "", " pen", "marker" })
            EXPECT_FALSE(parse_ink_tool(name)) << name;
        EXPECT_EQ(ink_opacity(InkTool::Pen), 1);
        EXPECT_EQ(ink_opacity(InkTool::Pencil), 0.85f);
        EXPECT_EQ(ink_opacity(InkTool::Highlighter), 0.5f);
    }

    TEST(Freeform, InkStrokes)
    {
        auto s = Freeform::ink_stroke(InkTool::Pencil, { { 0, 0 }, { 5, 2 }, { 10, 4 } }, 10, 4);
        ASSERT_EQ(s.paths.size(), 1u);
        EXPECT_EQ(s.paths[0], (FreePath { { { 0, 0 }, { 5, 2 }, { 10, 4 } }, false }));
        EXPECT_EQ(s.w, 10);
        EXPECT_EQ(s.h, 4);
        EXPECT_EQ(s.alpha, 0.85f);
        EXPECT_EQ(s.ink, InkTool::Pencil);
        EXPECT_FALSE(s.order);
        EXPECT_TRUE(Freeform::ink_stroke(InkTool::Pen, { { NAN, 0 }, { 1, INFINITY } }, 1, 1).paths.empty());
    }

    TEST(Freeform, SanitizedBoundsEverything)
    {
        struct Case {
            float in, w, alpha;
        } const cases[]
            = { { -5, 0, 0 }, { 2'000'000, 1'000'000, 1 }, { NAN, 0, 1 }, { -INFINITY, 0, 1 }, { 0.5f, 0.5f, 0.5f } };
        for (auto const& c : cases) {
            Freeform d;
            d.w = c.in;
            d.alpha = c.in;
            auto const s = Freeform::sanitized(d);
            EXPECT_EQ(s.w, c.w) << c.in;
            EXPECT_EQ(s.alpha, c.alpha) << c.in;
        }
        Freeform d = drawing_of(
            { { { { NAN, 1 }, { 2'000'000, -2'000'000 }, { 1, 1 } }, true }, { { { NAN, NAN } }, false } });
        d.ink = InkTool::Pen;
        d.order = 3;
        auto const s = Freeform::sanitized(d);
        ASSERT_EQ(s.paths.size(), 1u);
        EXPECT_EQ(s.paths[0], (FreePath { { { 1'000'000, -1'000'000 }, { 1, 1 } }, true }));
        EXPECT_EQ(s.ink, InkTool::Pen);
        EXPECT_EQ(s.order, 3u);

        Freeform many = drawing_of(std::vector<FreePath>(300, FreePath { { { 1, 1 } }, false }));
        many.paths[0].pts.assign(6000, { 2, 2 });
        auto const cut = Freeform::sanitized(many);
        EXPECT_EQ(cut.paths.size(), 256u);
        EXPECT_EQ(cut.paths[0].pts.size(), 5000u);
        Freeform empty_first = drawing_of(std::vector<FreePath>(256, FreePath {}));
        empty_first.paths.push_back({ { { 1, 1 } }, false });
        EXPECT_TRUE(Freeform::sanitized(empty_first).paths.empty());
    }

    TEST(Freeform, PlacedScalesIntoTheTarget)
    {
        auto const d = drawing_of({ { { { 1, 2 }, { 10, 10 } }, true } });
        EXPECT_EQ(d.placed(100, 200, 20, 5), (std::vector<PlacedPath> { { { { 102, 201 }, { 120, 205 } }, true } }));
        auto zero = d;
        zero.w = 0;
        EXPECT_EQ(zero.placed(100, 0, 50, 10)[0].pts[0], (FreePoint { 101, 2 }));
        EXPECT_EQ(d.placed(0, 0, NAN, 10)[0].pts[1], (FreePoint { 10, 10 }));
        Freeform big = drawing_of(std::vector<FreePath>(300, FreePath { { { 1, 1 } }, false }));
        big.paths[0].pts.assign(6000, { 2, 2 });
        auto const placed = big.placed(0, 0, 10, 10);
        EXPECT_EQ(placed.size(), 256u);
        EXPECT_EQ(placed[0].pts.size(), 5000u);
    }

    TEST(Freeform, DistanceToTheLines)
    {
        auto at = [](Freeform const& d, float px, float py) { return d.distance(0, 0, 10, 10, px, py); };
        EXPECT_FALSE(at(drawing_of({}), 0, 0));
        EXPECT_FALSE(at(drawing_of({ { {}, false } }), 0, 0));
        EXPECT_EQ(at(drawing_of({ { { { 3, 4 } }, false } }), 0, 0), 5);
        // The closing edge of a triangle counts only when it is closed.
        FreePath triangle { { { 0, 0 }, { 10, 0 }, { 10, 10 } }, false };
        EXPECT_EQ(at(drawing_of({ triangle }), 2, 8), 8);
        EXPECT_EQ(at(drawing_of({ triangle }), 0, 10), 10);
        triangle.closed = true;
        EXPECT_NEAR(*at(drawing_of({ triangle }), 0, 10), std::sqrt(50.0f), 1e-4f);
        // Beyond a segment's end: the distance to the end point.
        EXPECT_EQ(at(drawing_of({ { { { 0, 0 }, { 4, 0 } }, false } }), 7, 4), 5);
        // Scaled into the target box.
        EXPECT_EQ(drawing_of({ { { { 0, 0 }, { 10, 0 } }, false } }).distance(0, 0, 20, 20, 20, 6), 6);
        // A later path that is farther off does not change the answer, a nearer one does.
        auto two = drawing_of({ { { { 0, 0 }, { 1, 0 } }, false }, { { { 100, 100 }, { 101, 100 } }, false },
            { { { 0, 3 }, { 1, 3 } }, false } });
        EXPECT_EQ(at(two, 0.5f, 2), 1);
    }

    TEST(Freeform, DistanceMatchesAFullScan)
    {
        // A deterministic scatter of paths; every answer checked against a scan of every segment.
        Freeform d = drawing_of({}, 1000, 1000);
        uint32_t seed = 12345;
        auto next = [&] {
            seed = seed * 1664525u + 1013904223u;
            return float(seed >> 8) / float(1 << 24) * 1000;
        };
        for (int p = 0; p < 40; ++p) {
            FreePath path;
            for (int k = 0; k < 30; ++k)
                path.pts.push_back({ next(), next() });
            path.closed = p % 3 == 0;
            d.paths.push_back(path);
        }
        for (int q = 0; q < 200; ++q) {
            float const px = next(), py = next();
            float best = INFINITY;
            for (auto const& placed : d.placed(5, 7, 700, 900)) {
                size_t const n = placed.pts.size();
                size_t const segs = placed.closed && n >= 3 ? n : n - 1;
                for (size_t k = 0; k < segs; ++k) {
                    auto a = placed.pts[k], b = placed.pts[(k + 1) % n];
                    float dx = b[0] - a[0], dy = b[1] - a[1], len = dx * dx + dy * dy;
                    float t = len > 0 ? std::clamp(((px - a[0]) * dx + (py - a[1]) * dy) / len, 0.0f, 1.0f) : 0;
                    float ex = px - (a[0] + t * dx), ey = py - (a[1] + t * dy);
                    best = std::min(best, std::sqrt(ex * ex + ey * ey));
                }
            }
            EXPECT_EQ(d.distance(5, 7, 700, 900, px, py), best) << q;
        }
    }

    TEST(Freeform, JsonForm)
    {
        auto d = drawing_of({ { { { 1, 2 } }, false } }, 3, 4);
        EXPECT_EQ(json::to_compact(d), R"({"w":3.0,"h":4.0,"paths":[{"pts":[[1.0,2.0]],"closed":false}],"alpha":1.0})");
        d.ink = InkTool::Highlighter;
        d.order = 2;
        d.alpha = NAN;
        EXPECT_EQ(json::to_compact(d),
            R"({"w":3.0,"h":4.0,"paths":[{"pts":[[1.0,2.0]],"closed":false}],"alpha":0.0,"ink":"highlighter","order":2})");
        EXPECT_EQ(json::count(d), json::to_compact(d).size());
        for (auto input : kAllInputs) {
            EXPECT_EQ(read_as<Freeform>(input, "{}").value(), Freeform {});
            EXPECT_EQ(read_as<Freeform>(input, R"({"ink":null,"order":null})").value(), Freeform {});
            auto arr = read_as<Freeform>(input, R"([1,2,[[[[0,0]],true]],0.5,{"pen":null},7])").value();
            EXPECT_EQ(arr.paths[0].closed, true);
            EXPECT_EQ(arr.ink, InkTool::Pen);
            EXPECT_EQ(arr.order, 7u);
            EXPECT_NE(error_of<Freeform>(input, R"({"ink":"Pen"})").find("unknown variant `Pen`"), std::string::npos);
            if (input != testing::Input::Tree) {
                EXPECT_FALSE(error_of<Freeform>(input, R"({"w":1,"w":2})").empty());
            }
            for (auto bad : { R"({"paths":[{"pts":[[1]]}]})", R"({"paths":[{"pts":[1,2]}]})",
                     R"([1,2,[],1,null,null,3])", R"({"order":-1})", R"({"alpha":"1"})" })
                EXPECT_FALSE(error_of<Freeform>(input, bad).empty()) << bad;
        }
    }

}
}
