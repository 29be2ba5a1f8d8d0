#include "engine/doc/drawing/effects.h"
#include "engine/doc/drawing/text_effects.h"

#include "engine/doc/tests/effects_test_util.h"

#include <gtest/gtest.h>

#include <limits>

namespace vellomar::doc {
namespace {

    using testing::glow;
    using testing::shadow;

    constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
    constexpr float kInf = std::numeric_limits<float>::infinity();

    TEST(Shadow, SanitizedClampsAndFoldsTheAngle)
    {
        struct Case {
            Shadow in, out;
        } const cases[] = {
            { shadow(kNaN), shadow(60) },
            { shadow(60, 150), shadow(60, 100) },
            { shadow(60, kInf), shadow(60, 0) },
            { shadow(60, 4, -5), shadow(60, 4, 0) },
            { shadow(60, 4, 300), shadow(60, 4, 200) },
            { shadow(60, 4, 3, -45), shadow(60, 4, 3, 315) },
            { shadow(60, 4, 3, 720), shadow(60, 4, 3, 0) },
            { shadow(60, 4, 3, kNaN), shadow(60, 4, 3, 45) },
            { shadow(60, 4, 3, -0.00001f), shadow(60, 4, 3, 0) },
            { shadow(60, 4, 3, 1e9f), shadow(60, 4, 3, 280) },
            { Shadow { { 1, 2, 3 }, 250, 4, 3, 45, true }, Shadow { { 1, 2, 3 }, 100, 4, 3, 45, true } },
        };
        for (auto const& c : cases)
            EXPECT_EQ(c.in.sanitized(), c.out);
    }

    TEST(Shadow, OffsetOpacityAndPresets)
    {
        auto down = shadow(60, 4, 10, 90).offset();
        EXPECT_NEAR(down.dx, 0, 1e-5);
        EXPECT_NEAR(down.dy, 10, 1e-5);
        auto far = shadow(60, 4, 300, 0).offset();
        EXPECT_EQ(far.dx, 200);
        EXPECT_EQ(far.dy, 0);
        auto left = shadow(60, 4, kNaN, 180).offset();
        EXPECT_EQ(left.dx, 0);

        EXPECT_FLOAT_EQ((shadow(25).opacity()), 0.75f);
        EXPECT_FLOAT_EQ((shadow(kNaN).opacity()), 0.4f);
        EXPECT_FLOAT_EQ((shadow(250).opacity()), 0);
        EXPECT_FLOAT_EQ((glow(5, -10).opacity()), 1);
        EXPECT_FLOAT_EQ((glow(5, kInf).opacity()), 0.4f);

        EXPECT_EQ(Shadow::preset("offsetTop")->angle, 270);
        EXPECT_EQ(Shadow::preset("offsetCenter"), (shadow(60, 5, 0, 45)));
        EXPECT_EQ(Shadow::preset("offsetBottomRight"), Shadow {}); // the defaults of a shadow read from {}
        EXPECT_FALSE(Shadow::preset("OffsetTop"));
        EXPECT_FALSE(Shadow::preset(""));
    }

    TEST(ShapeEffects, SanitizedDropsEmptyGlowAndSoftEdge)
    {
        Glow const big { .size = 200 };
        EXPECT_EQ(big.sanitized().size, 150);
        EXPECT_EQ((glow(kNaN, kNaN)).sanitized(), (glow(0, 60)));
        for (float size : { 0.0f, -3.0f, kNaN })
            EXPECT_FALSE((ShapeEffects { .shadow = {}, .glow = glow(size), .soft_edge = {} }.sanitized().glow));
        struct Case {
            float in;
            std::optional<float> out;
        } const edges[]
            = { { 0, std::nullopt }, { kNaN, std::nullopt }, { -1, std::nullopt }, { 0.5f, 0.5f }, { 250, 100 } };
        for (auto c : edges)
            EXPECT_EQ((ShapeEffects { .shadow = {}, .glow = {}, .soft_edge = c.in }.sanitized().soft_edge), c.out);
        auto kept = ShapeEffects { .shadow = shadow(60, -1), .glow = {}, .soft_edge = {} }.sanitized();
        ASSERT_TRUE(kept.shadow);
        EXPECT_EQ(kept.shadow->blur, 0);
    }

    TEST(ShapeEffects, Extent)
    {
        using E = std::array<float, 4>;
        Shadow const right = shadow(60, 4, 3, 0);
        EXPECT_EQ((ShapeEffects { .shadow = {}, .glow = glow(8), .soft_edge = {} }.extent()), (E { 8, 8, 8, 8 }));
        EXPECT_EQ((ShapeEffects { .shadow = right, .glow = {}, .soft_edge = {} }.extent()), (E { 0, 2, 5, 2 }));
        EXPECT_EQ((ShapeEffects { .shadow = right, .glow = glow(3), .soft_edge = {} }.extent()), (E { 3, 3, 5, 3 }));
        EXPECT_EQ((ShapeEffects { .shadow = {}, .glow = {}, .soft_edge = 10 }.extent()), (E { 0, 0, 0, 0 }));
        // 45 degrees: 3 × cos 45° = 2.1213..., rounded to hundredths.
        EXPECT_EQ(
            (ShapeEffects { .shadow = Shadow {}, .glow = {}, .soft_edge = {} }.extent()), (E { 0, 0, 4.12f, 4.12f }));
        // A glow of size 0 is dropped before measuring; a NaN blur counts as 0.
        EXPECT_EQ((ShapeEffects { .shadow = shadow(60, kNaN, 0), .glow = glow(0), .soft_edge = {} }.extent()),
            (E { 0, 0, 0, 0 }));
    }

    TEST(Bands, CountOffsetsAndAlpha)
    {
        EXPECT_EQ(bands(0, 0.1f, 1), (std::vector<Band> { { 0.05f, 1 } }));
        auto four = bands(-6, 0, 1);
        ASSERT_EQ(four.size(), 4u);
        float const offsets[] = { -0.75f, -2.25f, -3.75f, -5.25f };
        for (size_t i = 0; i < 4; ++i)
            EXPECT_FLOAT_EQ(four[i].offset, offsets[i]);
        EXPECT_FLOAT_EQ(four[0].alpha, 0.25f);
        EXPECT_FLOAT_EQ(four[1].alpha, 1 - 0.5f / 0.75f);
        EXPECT_FLOAT_EQ(four[3].alpha, 1);
        EXPECT_EQ(bands(0, 100, 0.5f).size(), 12u);
        EXPECT_EQ(bands(0, 1, 1).size(), 3u);
        EXPECT_TRUE(bands(0, 3, 0).empty());
        EXPECT_TRUE(bands(0, 3, -1).empty());
        EXPECT_TRUE(bands(0, 3, kNaN).empty());
        EXPECT_EQ(bands(0, 3, 2), bands(0, 3, 1));
        // Reversed or non-finite ends span nothing: one band between them.
        EXPECT_EQ(bands(5, 1, 0.5f), (std::vector<Band> { { 3, 0.5f } }));
        EXPECT_EQ(bands(kNaN, kInf, 1), (std::vector<Band> { { 0, 1 } }));
        EXPECT_EQ(bands(-1e9f, 1e9f, 1).size(), 12u);
        for (auto const& b : bands(-5000, 5000, 0.7f))
            EXPECT_TRUE(b.alpha >= 0 && b.alpha <= 1 && b.offset >= -1000 && b.offset <= 1000);
    }

    TEST(TextEffects, OverlayIsMemberByMember)
    {
        TextEffects const fill_and_outline { .fill = TextFill::Solid { { 1, 2, 3 }, 0 },
            .outline = TextOutline { Rgb { 255, 0, 0 }, 1, 0 },
            .shadow = {},
            .glow = {},
            .reflection = {} };
        TextEffects glow_only;
        glow_only.glow = Glow {};
        TextEffects a = fill_and_outline;
        a.overlay(glow_only);
        EXPECT_EQ(a.fill, fill_and_outline.fill);
        EXPECT_EQ(a.outline, fill_and_outline.outline);
        EXPECT_EQ(a.glow, Glow {});
        a.overlay(TextEffects {});
        EXPECT_EQ(a.glow, Glow {});

        TextEffects colourless;
        colourless.outline = TextOutline { std::nullopt, 2, 0 };
        TextEffects b = fill_and_outline;
        b.overlay(colourless);
        EXPECT_EQ(b.outline, (TextOutline { std::nullopt, 2, 0 }));

        TextEffects hollow;
        hollow.fill = TextFill::None {};
        EXPECT_FALSE(hollow.is_empty());
        EXPECT_TRUE(TextEffects {}.is_empty());
        b.overlay(hollow);
        EXPECT_EQ(b.fill, TextFill(TextFill::None {}));
    }

    TEST(TextEffects, Sanitized)
    {
        auto outline_width = [](float w) {
            TextEffects fx;
            fx.outline = TextOutline { std::nullopt, w, 0 };
            return fx.sanitized().outline->width;
        };
        EXPECT_EQ(outline_width(30), 20);
        EXPECT_EQ(outline_width(-1), 0);
        EXPECT_EQ(outline_width(kNaN), 0.75f);
        EXPECT_EQ(outline_width(0), 0); // kept, not removed

        TextEffects fx;
        fx.fill = TextFill::Gradient { {}, 0 };
        fx.outline = TextOutline { std::nullopt, 1, 150 };
        fx.shadow = shadow(60, 4, 3, -90);
        fx.glow = glow(0);
        fx.reflection = Reflection { 50, kNaN, -4, 150 };
        auto clean = fx.sanitized();
        EXPECT_FALSE(clean.fill);
        EXPECT_EQ(clean.outline, (TextOutline { std::nullopt, 1, 100 }));
        EXPECT_EQ(clean.shadow->angle, 270);
        EXPECT_FALSE(clean.glow);
        EXPECT_EQ(clean.reflection, (Reflection { 50, 50, 0, 100 }));

        fx.glow = glow(200);
        EXPECT_EQ(fx.sanitized().glow->size, 150);
        fx.glow = glow(kNaN);
        EXPECT_FALSE(fx.sanitized().glow);
        EXPECT_EQ(TextEffects {}.sanitized(), TextEffects {});
    }

}
}
