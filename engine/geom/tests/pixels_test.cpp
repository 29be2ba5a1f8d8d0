#include "engine/base/saturating_cast.h"
#include "engine/geom/affine.h"
#include "engine/geom/pixels.h"

#include <cmath>
#include <gtest/gtest.h>
#include <limits>

namespace vellomar::geom {
namespace {

    TEST(Pixels, FitPixels)
    {
        struct Case {
            uint32_t w, h;
            uint64_t budget;
            uint32_t want_w, want_h;
        };
        for (auto const& c :
            std::initializer_list<Case> { { 20000, 10000, 100'000'000, 14142, 7071 }, { 100, 100, 0, 1, 1 },
                { 0, 0, 12345, 1, 1 }, { 100, 50, 5000, 100, 50 }, { 16000, 16000, 100'000'000, 10000, 10000 },
                { 1, 4'000'000'000u, 10, 1, 10 }, { 4'000'000'000u, 4'000'000'000u, 1, 1, 1 } }) {
            auto const [w, h] = pixels::fit_pixels(c.w, c.h, c.budget);
            EXPECT_EQ(w, c.want_w) << c.w << "x" << c.h;
            EXPECT_EQ(h, c.want_h) << c.w << "x" << c.h;
            EXPECT_LE(uint64_t(w) * h, std::max<uint64_t>(c.budget, 1));
        }
    }

    TEST(Pixels, BudgetTests)
    {
        EXPECT_FALSE(pixels::decode_fits(0, 100, UINT64_MAX));
        EXPECT_TRUE(pixels::decode_fits(10, 10, 800));
        EXPECT_FALSE(pixels::decode_fits(10, 10, 799));
        EXPECT_TRUE(pixels::decode_peak_fits(10, 10, 1, 800)); // 1 byte a pixel counts 8
        EXPECT_FALSE(pixels::decode_peak_fits(10, 10, 1, 799));
        EXPECT_TRUE(pixels::decode_peak_fits(10, 10, 16, 2000));
        EXPECT_FALSE(pixels::decode_peak_fits(10, 10, UINT64_MAX, UINT64_MAX)); // saturates, then overflows
        EXPECT_FALSE(pixels::decode_peak_fits(0, 10, 4, 1000));
        EXPECT_FALSE(pixels::rgba_fits(10, 10, 399));
        EXPECT_TRUE(pixels::rgba_fits(10, 10, 400));
        EXPECT_FALSE(pixels::rgba_fits(10, 0, 400));
    }

    TEST(SaturatingCast, ClampsAndZeroesNan)
    {
        EXPECT_EQ(base::saturating_cast<int32_t>(std::nan("")), 0);
        EXPECT_EQ(base::saturating_cast<int32_t>(1e300), INT32_MAX);
        EXPECT_EQ(base::saturating_cast<int32_t>(-1e300), INT32_MIN);
        EXPECT_EQ(base::saturating_cast<uint64_t>(-5.0), 0u);
        EXPECT_EQ(base::saturating_cast<uint64_t>(std::numeric_limits<double>::infinity()), UINT64_MAX);
        EXPECT_EQ(base::saturating_cast<int64_t>(9.2233720368547758e18), INT64_MAX);
        EXPECT_EQ(base::saturating_cast<int32_t>(-7.9), -7);
    }

    TEST(Affine, ComposesAndBoundsSkipNonFinitePoints)
    {
        Affine const t = Affine::then(Affine::scale(2, 3), Affine::translate(10, 20));
        EXPECT_EQ(t.apply(1, 1), (Affine::Point { 12, 23 }));
        EXPECT_EQ(t.apply_vector(1, 1), (Affine::Point { 2, 3 }));
        BBox box;
        EXPECT_TRUE(box.empty());
        box.add(1, 2);
        box.add(std::nan(""), 100);
        box.add(-3, 5);
        EXPECT_EQ(box.width(), 4);
        EXPECT_EQ(box.height(), 3);
    }

}
}
