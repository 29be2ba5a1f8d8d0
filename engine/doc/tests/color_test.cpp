#include "engine/doc/props/color.h"

#include <cmath>
#include <gtest/gtest.h>

namespace vellomar::doc {
namespace {

    TEST(Rgb, ParseAcceptsSixHexDigitsWithOptionalHashAndWhiteSpace)
    {
        struct Case {
            std::string_view text;
            std::optional<Rgb> color;
        };
        for (auto const& [text, color] : {
                 Case { "FF8000", Rgb { 255, 128, 0 } },
                 Case { "#ff8000", Rgb { 255, 128, 0 } },
                 Case { "  #a0B1c2\t", Rgb { 160, 177, 194 } },
                 Case { "\xE3\x80\x80"
                        "010203\xC2\xA0",
                     Rgb { 1, 2, 3 } }, // ideographic and no-break spaces
                 Case { "#FFFFFF", Rgb { 255, 255, 255 } },
                 Case { "# a0b1c2", std::nullopt },
                 Case { "a0b1c", std::nullopt },
                 Case { "a0b1c2d", std::nullopt },
                 Case { "0xa0b1", std::nullopt },
                 Case { "##a0b1c2", std::nullopt },
                 Case { "F80", std::nullopt },
                 Case { "FFG000", std::nullopt },
                 Case { "#", std::nullopt },
                 Case { "", std::nullopt },
                 Case { "      ", std::nullopt },
             })
            EXPECT_EQ(Rgb::parse(text), color) << text;
    }

    TEST(Rgb, HexIsSixUpperCaseDigits)
    {
        EXPECT_EQ((Rgb { 0, 0, 0 }).hex(), "000000");
        EXPECT_EQ((Rgb { 10, 255, 0 }).hex(), "0AFF00");
    }

    TEST(TextColor, ParseTakesAutoWordsInAnyCaseWithoutTrimming)
    {
        EXPECT_EQ(TextColor::parse("auto"), TextColor::automatic());
        EXPECT_EQ(TextColor::parse("AUTO"), TextColor::automatic());
        EXPECT_EQ(TextColor::parse("Automatic"), TextColor::automatic());
        EXPECT_EQ(TextColor::parse(" auto"), std::nullopt);
        EXPECT_EQ(TextColor::parse("#00FF00"), TextColor::of({ 0, 255, 0 }));
        EXPECT_EQ(TextColor::parse("autom"), std::nullopt);
        // Two explicit colours compare by their components; Auto ignores the unused payload.
        EXPECT_NE(TextColor::of({ 1, 2, 3 }), TextColor::automatic());
        EXPECT_EQ((TextColor { TextColor::Kind::Auto, { 9, 9, 9 } }), TextColor::automatic());
    }

    TEST(Rgb, FromHsl)
    {
        struct Case {
            double h, s, l;
            Rgb expected;
        };
        for (auto const& [h, s, l, expected] : {
                 Case { 0, 0, 0.5, { 128, 128, 128 } }, Case { 0, 1, 0.5, { 255, 0, 0 } },
                 Case { 1.0 / 3, 1, 0.5, { 0, 255, 0 } }, Case { 2.0 / 3, 1, 0.5, { 0, 0, 255 } },
                 Case { 0, 0, 7.0, { 255, 255, 255 } }, // out-of-range lightness clamps
             })
            EXPECT_EQ(from_hsl(h, s, l), expected) << h << " " << s << " " << l;
        EXPECT_EQ(from_hsl(1.25, 1, 0.5), from_hsl(0.25, 1, 0.5));
        // NaN never passes a clamp: it becomes the clamp's fallback instead of undefined bytes.
        EXPECT_EQ(from_hsl(0, 0, std::nan("")), (Rgb { 0, 0, 0 }));
    }

    TEST(Rgb, Modifiers)
    {
        Rgb const blue { 68, 114, 196 };
        struct Case {
            Rgb color;
            std::string_view name;
            double value;
            Rgb expected;
        };
        for (auto const& [color, name, value, expected] : {
                 Case { blue, "lumMod", 0.75, { 47, 85, 151 } },
                 Case { blue, "tint", 0.4, { 180, 199, 231 } },
                 Case { blue, "satMod", 1.2, { 55, 110, 209 } },
                 Case { blue, "tint", 1, blue },
                 Case { blue, "shade", 1, blue },
                 Case { blue, "tint", 0, { 255, 255, 255 } },
                 Case { blue, "shade", 0, { 0, 0, 0 } },
                 Case { { 0, 0, 0 }, "tint", 0.5, { 128, 128, 128 } },
                 Case { blue, "lumMod", 1, blue },
                 Case { blue, "lumOff", 1, { 255, 255, 255 } },
                 Case { { 100, 100, 100 }, "satMod", 3, { 100, 100, 100 } },
                 Case { { 100, 100, 100 }, "lumMod", 0.5, { 50, 50, 50 } },
                 Case { blue, "Tint", 0.5, blue },
                 Case { blue, "alpha", 0.5, blue },
                 Case { blue, "hueMod", 0.5, blue },
                 Case { blue, "lumMod", std::nan(""), blue },
                 Case { blue, "tint", std::nan(""), blue },
             })
            EXPECT_EQ(color.modified(name, value), expected) << name << " " << value;
    }

}
}
