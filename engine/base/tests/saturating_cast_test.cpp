#include "engine/base/saturating_cast.h"

#include <cstdint>
#include <gtest/gtest.h>
#include <limits>

namespace vellomar::base {
namespace {

    constexpr double kInf = std::numeric_limits<double>::infinity();
    constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

    TEST(SaturatingCast, SignedThirtyTwoBit)
    {
        struct Case {
            double in;
            int32_t want;
        };
        for (auto [in, want] : std::initializer_list<Case> {
                 { 0.0, 0 },
                 { -0.0, 0 },
                 { 1.9, 1 },
                 { -1.9, -1 },
                 { 2147483647.0, INT32_MAX },
                 { 2147483647.5, INT32_MAX },
                 { 2147483648.0, INT32_MAX },
                 { 1e300, INT32_MAX },
                 { kInf, INT32_MAX },
                 { -2147483648.0, INT32_MIN },
                 { -2147483649.0, INT32_MIN },
                 { -kInf, INT32_MIN },
                 { kNaN, 0 },
             })
            EXPECT_EQ(saturating_cast<int32_t>(in), want) << in;
    }

    TEST(SaturatingCast, UnsignedFromFloat)
    {
        struct Case {
            float in;
            uint32_t want;
        };
        for (auto [in, want] : std::initializer_list<Case> {
                 { 36.0f, 36u },
                 { 36.999f, 36u },
                 { -0.5f, 0u },
                 { -1e30f, 0u },
                 { 4294967296.0f, UINT32_MAX },
                 { 1e30f, UINT32_MAX },
                 { std::numeric_limits<float>::infinity(), UINT32_MAX },
                 { std::numeric_limits<float>::quiet_NaN(), 0u },
             })
            EXPECT_EQ(saturating_cast<uint32_t>(in), want) << in;
        // The largest float below 2^32 converts exactly.
        EXPECT_EQ(saturating_cast<uint32_t>(4294967040.0f), 4294967040u);
        EXPECT_EQ(saturating_cast<uint64_t>(1e30), UINT64_MAX);
        EXPECT_EQ(saturating_cast<int64_t>(-1e30), INT64_MIN);
    }

}
}
