#include "engine/doc/drawing/fill.h"
#include "engine/doc/drawing/text_fill.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace vellomar::doc {
namespace {

    constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
    constexpr float kInf = std::numeric_limits<float>::infinity();
    constexpr Rgb kRed { 255, 0, 0 };
    constexpr Rgb kGreen { 0, 255, 0 };
    constexpr Rgb kBlue { 0, 0, 255 };
    constexpr Rgb kWhite { 255, 255, 255 };

    Fill linear(std::vector<GradStop> stops, float angle)
    {
        return Fill::gradient(Gradient { std::move(stops), LinearGradient { angle, false }, {}, false, {} });
    }

    std::vector<GradStop> two_stops() { return { { 0, kRed, 0 }, { 100, kBlue, 0 } }; }

    TEST(FillSanitized, SolidTransparencyIsClamped)
    {
        struct Case {
            float in, out;
        } const cases[] = { { 150, 100 }, { -5, 0 }, { kNaN, 0 }, { kInf, 0 }, { 30, 30 } };
        for (auto c : cases) {
            auto clean = Fill::solid(kRed, c.in).sanitized();
            ASSERT_TRUE(clean);
            EXPECT_EQ(clean->as_solid()->transparency, c.out) << c.in;
            EXPECT_EQ(clean->as_solid()->color, kRed);
        }
    }

    TEST(FillSanitized, StopCountDecidesTheFill)
    {
        EXPECT_FALSE(linear({}, 0).sanitized());
        auto one = linear({ { 40, kRed, 30 } }, 0).sanitized();
        ASSERT_TRUE(one);
        ASSERT_TRUE(one->as_solid());
        EXPECT_EQ(*one->as_solid(), (SolidFill { kRed, 30 }));

        std::vector<GradStop> twelve;
        for (int i = 0; i < 12; ++i)
            twelve.push_back({ float(100 - i * 5), Rgb { uint8_t(i), 0, 0 }, 0 });
        twelve[10].pos = 0; // would sort first, but is not among the first ten
        auto clean = linear(twelve, 0).sanitized();
        auto const& stops = clean->as_gradient()->stops;
        ASSERT_EQ(stops.size(), 10u);
        EXPECT_EQ(stops.front().color.r, 9);
        EXPECT_EQ(stops.back().color.r, 0);
        for (size_t i = 1; i < stops.size(); ++i)
            EXPECT_LE(stops[i - 1].pos, stops[i].pos);
    }

    TEST(FillSanitized, StopsAreCleanedThenSortedStably)
    {
        Rgb const a { 1, 0, 0 }, b { 2, 0, 0 }, c { 3, 0, 0 };
        auto stops = sanitized_stops({ { 80, a, 0 }, { 20, b, 0 }, { 20, c, 0 } });
        ASSERT_EQ(stops.size(), 3u);
        EXPECT_EQ(stops[0].color, b);
        EXPECT_EQ(stops[1].color, c);
        EXPECT_EQ(stops[2].color, a);

        auto cleaned = sanitized_stops({ { -5, a, kInf }, { 150, b, -1 }, { kNaN, c, 200 } });
        EXPECT_EQ(cleaned[0], (GradStop { 0, a, 0 }));
        EXPECT_EQ(cleaned[1], (GradStop { 0, c, 100 }));
        EXPECT_EQ(cleaned[2], (GradStop { 100, b, 0 }));
    }

    TEST(FillSanitized, LinearAnglesFoldIntoAFullTurn)
    {
        struct Case {
            float in, out;
        } const cases[] = { { -90, 270 }, { 725, 5 }, { 1e9f, 280 }, { kNaN, 0 }, { -0.00001f, 0 }, { 360, 0 },
            { 359.5f, 359.5f } };
        for (auto c : cases) {
            auto clean = linear(two_stops(), c.in).sanitized();
            auto const& kind = std::get<LinearGradient>(clean->as_gradient()->kind);
            EXPECT_EQ(kind.angle, c.out) << c.in;
            // The same rule serves text gradients, so that no angle reaches 360.
            auto text = TextFill(TextFill::Gradient { two_stops(), c.in }).sanitized();
            EXPECT_EQ(std::get<TextFill::Gradient>(*text).angle, c.out) << c.in;
        }
    }

    TEST(FillSanitized, InsetsAreClampedAndTheRestIsKept)
    {
        Gradient g { two_stops(), PathGradient { PathShape::Rect, { 5000, -2000, kNaN, 50 } },
            std::array<float, 4> { kInf, 5000, -2000, 1 }, true, GradientFlip::Xy };
        auto const original = Fill::gradient(g);
        auto clean = original.sanitized();
        Gradient const& out = *clean->as_gradient();
        EXPECT_EQ(std::get<PathGradient>(out.kind), (PathGradient { PathShape::Rect, { 1000, -1000, 0, 50 } }));
        EXPECT_EQ(out.tile, (std::array<float, 4> { 0, 1000, -1000, 1 }));
        EXPECT_TRUE(out.rot_with_shape);
        EXPECT_EQ(out.flip, GradientFlip::Xy);
        // The shared gradient of the argument is left as it was; a new one was built.
        EXPECT_NE(clean->as_gradient(), original.as_gradient());
        EXPECT_EQ(std::get<PathGradient>(original.as_gradient()->kind).focus[0], 5000);
    }

    TEST(Fill, CopiesShareTheGradientAndCompareByValue)
    {
        auto a = linear(two_stops(), 45);
        auto b = a;
        EXPECT_EQ(a.as_gradient(), b.as_gradient());
        EXPECT_EQ(a, linear(two_stops(), 45));
        EXPECT_NE(a, linear(two_stops(), 46));
        EXPECT_NE(a, Fill::solid(kRed));
    }

    TEST(Fill, MainColorIsTheMiddleStop)
    {
        EXPECT_EQ(
            linear({ { 0, kRed, 0 }, { 1, kGreen, 0 }, { 2, kBlue, 0 }, { 3, kWhite, 0 } }, 0).main_color(), kBlue);
        EXPECT_EQ(linear({ { 0, kRed, 0 }, { 1, kBlue, 0 } }, 0).main_color(), kBlue);
        EXPECT_EQ(linear({ { 0, kRed, 0 }, { 1, kGreen, 0 }, { 2, kBlue, 0 } }, 0).main_color(), kGreen);
        EXPECT_EQ(linear({}, 0).main_color(), Rgb {});
        EXPECT_EQ(Fill::solid(kGreen, 50).main_color(), kGreen);
    }

    TEST(TextFill, SanitizedAndMainColor)
    {
        EXPECT_EQ(TextFill(TextFill::None {}).sanitized(), TextFill(TextFill::None {}));
        EXPECT_EQ(TextFill(TextFill::Solid { kRed, 120 }).sanitized(), TextFill(TextFill::Solid { kRed, 100 }));
        EXPECT_EQ(TextFill(TextFill::Solid { kRed, -3 }).sanitized(), TextFill(TextFill::Solid { kRed, 0 }));
        EXPECT_FALSE(TextFill(TextFill::Gradient { {}, 0 }).sanitized());
        // One stop stays a gradient: only shape fills turn it into a solid colour.
        auto one = TextFill(TextFill::Gradient { { { 150, kRed, kInf } }, 725 }).sanitized();
        EXPECT_EQ(one, TextFill(TextFill::Gradient { { { 100, kRed, 0 } }, 5 }));

        EXPECT_EQ(TextFill(TextFill::None {}).main_color(), std::nullopt);
        EXPECT_EQ(TextFill(TextFill::Solid { kRed, 0 }).main_color(), kRed);
        EXPECT_EQ(
            TextFill(TextFill::Gradient { { { 0, kRed, 0 }, { 1, kGreen, 0 }, { 2, kBlue, 0 }, { 3, kWhite, 0 } }, 0 })
                .main_color(),
            kBlue);
        EXPECT_EQ(TextFill(TextFill::Gradient { {}, 0 }).main_color(), std::nullopt);
    }

}
}
