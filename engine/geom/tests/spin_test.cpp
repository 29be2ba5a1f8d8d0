#include "engine/geom/rect.h"
#include "engine/geom/spin.h"

#include <cmath>
#include <gtest/gtest.h>
#include <limits>

namespace vellomar::geom {
namespace {

    constexpr float kNan = std::numeric_limits<float>::quiet_NaN();
    constexpr float kInf = std::numeric_limits<float>::infinity();

    TEST(NormalizeDegrees, FoldsIntoOneTurn)
    {
        struct Case {
            float in;
            float out;
        };
        for (auto const& c : std::initializer_list<Case> { { -90, 270 }, { 720, 0 }, { 359.5f, 359.5f }, { 0, 0 },
                 { -0.0f, 0 }, { 360, 0 }, { 450, 90 }, { kNan, 0 }, { kInf, 0 }, { -kInf, 0 }, { -1e-6f, 0 } }) {
            float const got = normalize_degrees(c.in);
            EXPECT_EQ(got, c.out) << c.in;
            EXPECT_TRUE(got >= 0 && got < 360) << c.in;
        }
    }

    TEST(Spin, MakeNormalisesAndKnowsIdentity)
    {
        EXPECT_EQ(Spin::make(450, false, false).angle, 90);
        EXPECT_FALSE(Spin::make(0, true, false).is_identity());
        EXPECT_TRUE(Spin::make(360, false, false).is_identity());
        EXPECT_TRUE(Spin::make(kNan, false, false).is_identity());
    }

    TEST(Spin, ApplyMirrorsFirstThenTurns)
    {
        // A point right of the centre, mirrored horizontally, lands left of it; turned by 90
        // clockwise (y grows downwards) it then lands above the centre.
        auto const [x, y] = Spin::make(90, true, false).apply(0, 0, 10, 0);
        EXPECT_NEAR(x, 0, 1e-5);
        EXPECT_NEAR(y, -10, 1e-5);
        auto const [x2, y2] = Spin::make(90, false, false).apply(0, 0, 10, 0);
        EXPECT_NEAR(x2, 0, 1e-5);
        EXPECT_NEAR(y2, 10, 1e-5);
    }

    TEST(Spin, UnapplyInvertsApplyForEveryAngleAndFlip)
    {
        for (float angle : { 0.0f, 17.5f, 90.0f, 133.0f, 270.0f, 359.0f }) {
            for (int flips = 0; flips < 4; ++flips) {
                Spin const s = Spin::make(angle, flips & 1, flips & 2);
                auto const [x, y] = s.apply(50, 20, 73, -4);
                auto const [bx, by] = s.unapply(50, 20, x, y);
                EXPECT_NEAR(bx, 73, 1e-3) << angle << " " << flips;
                EXPECT_NEAR(by, -4, 1e-3) << angle << " " << flips;
            }
        }
    }

    TEST(Spin, MatrixDoesWhatApplyDoes)
    {
        Spin const s = Spin::make(33, true, true);
        auto const m = s.matrix(10, 5);
        auto const [x, y] = s.apply(10, 5, 42, -7);
        EXPECT_NEAR(m[0] * 42 + m[2] * -7 + m[4], x, 1e-3);
        EXPECT_NEAR(m[1] * 42 + m[3] * -7 + m[5], y, 1e-3);
        auto const n = s.matrix(kNan, 0); // a non-finite centre counts as 0
        EXPECT_TRUE(std::isfinite(n[4]) && std::isfinite(n[5]));
    }

    TEST(Spin, BoundsAndExtentOfATurnedBox)
    {
        Spin const s = Spin::make(90, false, false);
        Rect const b = s.bounds(Rect { 0, 0, 100, 50 });
        EXPECT_NEAR(b.x, 25, 1e-3);
        EXPECT_NEAR(b.y, -25, 1e-3);
        EXPECT_NEAR(b.w, 50, 1e-3);
        EXPECT_NEAR(b.h, 100, 1e-3);
        auto const [w, h] = s.extent(100, 50);
        EXPECT_NEAR(w, 50, 1e-3);
        EXPECT_NEAR(h, 100, 1e-3);
        auto const [nw, nh] = s.extent(kNan, -20);
        EXPECT_NEAR(nw, 20, 1e-3);
        EXPECT_NEAR(nh, 0, 1e-3);
        // Flips do not change the bounds.
        EXPECT_EQ(Spin::make(90, true, true).bounds(Rect { 0, 0, 100, 50 }), b);
    }

    TEST(Spin, WithinAGroup)
    {
        Spin const inner = Spin::make(10, false, false);
        Spin const mirrored = Spin::within(inner, Spin::make(30, true, false));
        EXPECT_EQ(mirrored.angle, 20);
        EXPECT_TRUE(mirrored.flip_h);
        EXPECT_FALSE(mirrored.flip_v);
        Spin const both = Spin::within(inner, Spin::make(30, true, true));
        EXPECT_EQ(both.angle, 40);
        EXPECT_TRUE(both.flip_h && both.flip_v);
        EXPECT_EQ(
            Spin::within(Spin::make(350, true, false), Spin::make(20, true, false)), Spin::make(30, false, false));
    }

    TEST(Rect, ExpandGrowsShrinksAndStaysFinite)
    {
        EXPECT_EQ((Rect { 0, 0, 15, 15 }.expand(-10)), (Rect { 10, 10, 0, 0 }));
        EXPECT_EQ((Rect { 1, 2, 3, 4 }.expand(2)), (Rect { -1, 0, 7, 8 }));
        EXPECT_EQ((Rect { kInf, 0, kNan, 4 }.expand(1)), (Rect { 0, -1, 0, 6 }));
    }

}
}
