#include "engine/metafile/path_geom.h"

#include <cmath>
#include <gtest/gtest.h>
#include <limits>
#include <numbers>

namespace vellomar::metafile::geom {
namespace {

    constexpr double kPi = std::numbers::pi;

    size_t count_cubics(std::vector<Op> const& ops)
    {
        return size_t(
            std::count_if(ops.begin(), ops.end(), [](Op const& o) { return std::holds_alternative<Cubic>(o); }));
    }

    Point end_of(Op const& op)
    {
        if (auto const* c = std::get_if<Cubic>(&op))
            return c->to;
        if (auto const* l = std::get_if<Line>(&op))
            return l->to;
        if (auto const* m = std::get_if<Move>(&op))
            return m->to;
        return {};
    }

    TEST(PathGeom, ArcPieces)
    {
        struct Case {
            double sweep;
            size_t pieces;
        };
        double const inf = std::numeric_limits<double>::infinity();
        for (auto const& c : std::initializer_list<Case> { { kPi / 2, 1 }, { 3 * kPi, 6 }, { 10 * kPi, 8 }, { 0, 1 },
                 { -kPi, 2 }, { std::nan(""), 1 }, { inf, 8 }, { -inf, 8 } }) {
            EXPECT_EQ(arc(0, 0, 1, 1, 0, c.sweep).size(), c.pieces) << c.sweep;
        }
        // A 10π sweep still ends where the whole sweep ends.
        auto const ops = arc(0, 0, 10, 10, 0, 10 * kPi);
        EXPECT_NEAR(end_of(ops.back()).x, 10 * std::cos(10 * kPi), 1e-9);
        // A quarter arc's control points follow k = 4/3·tan(π/8).
        auto const q = arc(0, 0, 1, 1, 0, kPi / 2);
        auto const& c = std::get<Cubic>(q[0]);
        double const k = 4.0 / 3.0 * std::tan(kPi / 8);
        EXPECT_NEAR(c.c1.x, 1, 1e-12);
        EXPECT_NEAR(c.c1.y, k, 1e-12);
        EXPECT_NEAR(c.to.x, 0, 1e-12);
        EXPECT_NEAR(c.to.y, 1, 1e-12);
    }

    TEST(PathGeom, Ellipse)
    {
        auto const ops = ellipse(0, 0, 100, 50);
        ASSERT_EQ(ops.size(), 6u);
        EXPECT_EQ(std::get<Move>(ops[0]).to, (Point { 100, 25 }));
        EXPECT_EQ(count_cubics(ops), 4u);
        EXPECT_TRUE(std::holds_alternative<Close>(ops.back()));
    }

    TEST(PathGeom, RoundRect)
    {
        // A corner width wider than the box uses half the width; negative corners act as their magnitude.
        auto const ops = round_rect(0, 0, 40, 20, -100, 8);
        EXPECT_EQ(std::get<Move>(ops[0]).to, (Point { 20, 0 }));
        EXPECT_EQ(std::get<Line>(ops[1]).to, (Point { 20, 0 }));
        EXPECT_EQ(count_cubics(ops), 4u);
        EXPECT_TRUE(std::holds_alternative<Close>(ops.back()));
        auto const flipped = round_rect(40, 20, 0, 0, 8, 8);
        EXPECT_EQ(std::get<Move>(flipped[0]).to, (Point { 4, 0 }));
    }

    TEST(PathGeom, ArcShapes)
    {
        // Start and end on the same ray: the whole ellipse, sweep −2π (four pieces).
        auto const full = arc_shape(ArcKind::Arc, 0, 0, 100, 100, { 100, 50 }, { 200, 50 });
        EXPECT_EQ(count_cubics(full), 4u);
        EXPECT_FALSE(std::holds_alternative<Close>(full.back()));
        // From the right edge to the top edge in y-down space: −π/2, one piece ending at the top.
        auto const quarter = arc_shape(ArcKind::Arc, 0, 0, 100, 100, { 100, 50 }, { 50, 0 });
        ASSERT_EQ(quarter.size(), 2u);
        EXPECT_NEAR(end_of(quarter[1]).x, 50, 1e-9);
        EXPECT_NEAR(end_of(quarter[1]).y, 0, 1e-9);
        auto const chord = arc_shape(ArcKind::Chord, 0, 0, 100, 100, { 100, 50 }, { 50, 0 });
        EXPECT_TRUE(std::holds_alternative<Close>(chord.back()));
        auto const pie = arc_shape(ArcKind::Pie, 0, 0, 100, 100, { 100, 50 }, { 50, 0 });
        EXPECT_EQ(std::get<Move>(pie[0]).to, (Point { 50, 50 }));
        EXPECT_EQ(std::get<Line>(pie[pie.size() - 2]).to, (Point { 50, 50 }));
        // A flat box still gives finite angles and points.
        auto const flat = arc_shape(ArcKind::Arc, 0, 10, 100, 10, { 100, 10 }, { 0, 20 });
        for (auto const& op : flat)
            EXPECT_TRUE(std::isfinite(end_of(op).x) && std::isfinite(end_of(op).y));
    }

    TEST(PathGeom, Subpaths)
    {
        std::vector<Point> const points { { 0, 0 }, { 1, 0 }, { 1, 1 }, { 2, 2 }, { 3, 3 }, { 4, 4 } };
        std::vector<uint32_t> const counts { 3, 0, 5 };
        auto const ops = subpaths(points, counts, true);
        // Two figures of three points, each move, two lines and a close.
        ASSERT_EQ(ops.size(), 8u);
        EXPECT_EQ(std::get<Move>(ops[4]).to, (Point { 2, 2 }));
        std::vector<uint32_t> const overflow { 2, UINT32_MAX, UINT32_MAX };
        EXPECT_EQ(subpaths(points, overflow, false).size(), 6u);
    }

}
}
