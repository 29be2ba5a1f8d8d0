#include "engine/doc/drawing/art_style.h"
#include "engine/doc/drawing/text_warp_json.h"

#include "engine/doc/tests/json_test_util.h"

#include <gtest/gtest.h>

namespace vellomar::doc {
namespace {

    using testing::error_of;
    using testing::input_name;
    using testing::kAllInputs;
    using testing::read_as;

    TEST(TextWarp, MakeTakesExactPresetNames)
    {
        auto presets = TextWarp::presets();
        ASSERT_EQ(presets.size(), 41u);
        EXPECT_EQ(presets.front(), "textNoShape");
        EXPECT_EQ(presets.back(), "textCascadeDown");
        for (auto name : presets)
            EXPECT_EQ(TextWarp::make(name), (TextWarp { std::string(name), {} }));
        for (auto name : { "textarchup", "TextArchUp", "textArchUp ", "", "textWave3" })
            EXPECT_FALSE(TextWarp::make(name)) << name;
    }

    TEST(TextWarp, SetAdjKeepsItsLimits)
    {
        TextWarp w = *TextWarp::make("textArchUp");
        w.set_adj("adj", 50000);
        EXPECT_EQ(w.adj, (std::vector<std::pair<std::string, int64_t>> { { "adj", 50000 } }));
        w.set_adj("adj", 10);
        EXPECT_EQ(w.adj_value("adj"), 10);
        w.set_adj("adj", 200'000'000);
        EXPECT_EQ(w.adj_value("adj"), 100'000'000);
        w.set_adj("adj", INT64_MIN);
        EXPECT_EQ(w.adj_value("adj"), -100'000'000);
        for (auto bad : { "", "abcdefghijklmnopq", "adj_1", "adj-1", "adj 1", "adj\xc3\xa9" })
            w.set_adj(bad, 1);
        EXPECT_EQ(w.adj.size(), 1u);
        w.set_adj("abcdefghij012345", 1); // sixteen letters and digits
        EXPECT_EQ(w.adj.size(), 2u);
        for (int i = 0; i < 10; ++i)
            w.set_adj("n" + std::to_string(i), i);
        EXPECT_EQ(w.adj.size(), TextWarp::kMaxAdjust);
        EXPECT_FALSE(w.adj_value("n6")); // a ninth name is dropped
        w.set_adj("n5", 99); // a held name still changes in place
        EXPECT_EQ(w.adj[7], (std::pair<std::string, int64_t> { "n5", 99 }));
        EXPECT_FALSE(TextWarp {}.adj_value("adj"));
    }

    TEST(TextWarp, SanitizedRebuildsTheList)
    {
        TextWarp w { "textWave1", { { "adj1", 5 }, { "a-b", 1 }, { "adj1", 7 }, { "adj2", 300'000'000 } } };
        EXPECT_EQ(w.sanitized(), (TextWarp { "textWave1", { { "adj1", 7 }, { "adj2", 100'000'000 } } }));
        EXPECT_FALSE((TextWarp { "textWave9", {} }).sanitized());
        TextWarp many { "textPlain", {} };
        for (int i = 0; i < 12; ++i)
            many.adj.push_back({ "g" + std::to_string(i), i });
        EXPECT_EQ(many.sanitized()->adj.size(), TextWarp::kMaxAdjust);
    }

    TEST(TextWarpJson, FormsAndFaults)
    {
        EXPECT_EQ(json::to_compact(TextWarp { "textWave1", {} }), R"({"preset":"textWave1"})");
        TextWarp const adjusted { "textArchUp", { { "adj", -5 }, { "b", 7 } } };
        std::string const text = R"({"preset":"textArchUp","adj":[["adj",-5],["b",7]]})";
        EXPECT_EQ(json::to_compact(adjusted), text);
        EXPECT_EQ(json::count(adjusted), text.size());
        struct Case {
            std::string_view text;
            TextWarp want;
        } const reads[] = {
            { text, adjusted },
            { R"({"preset":"textWave1"})", TextWarp { "textWave1", {} } },
            { R"({"preset":"notAPreset","adj":[["x_y",999999999999]]})",
                TextWarp { "notAPreset", { { "x_y", 999999999999 } } } },
            { R"(["textPlain"])", TextWarp { "textPlain", {} } },
            { R"(["textPlain",[["a",1]]])", TextWarp { "textPlain", { { "a", 1 } } } },
        };
        for (auto const& c : reads)
            for (auto input : kAllInputs) {
                auto r = read_as<TextWarp>(input, c.text);
                ASSERT_TRUE(r) << c.text << " via " << input_name(input) << ": " << r.error().message();
                EXPECT_EQ(*r, c.want);
            }
        struct Fault {
            std::string_view text, error;
        } const faults[] = {
            { R"({"adj":[]})", "missing field `preset`" },
            { "[]", "invalid length 0, expected struct TextWarp with 2 elements" },
            { R"({"preset":"textPlain","adj":[["a",1.5]]})", "invalid type: floating point `1.5`, expected i64" },
            { R"({"preset":"textPlain","adj":[["a"]]})", "invalid length 1, expected a tuple of size 2" },
            { R"({"preset":"textPlain","adj":[[1,1]]})", "invalid type: integer `1`, expected a string" },
            { R"({"preset":"textPlain","adj":[["a",9223372036854775808]]})",
                "invalid value: integer `9223372036854775808`, expected i64" },
            { R"({"preset":null})", "invalid type: null, expected a string" },
            { "\"textPlain\"", R"(invalid type: string "textPlain", expected struct TextWarp)" },
        };
        for (auto const& f : faults)
            for (auto input : kAllInputs)
                EXPECT_EQ(error_of<TextWarp>(input, f.text), f.error) << f.text << " via " << input_name(input);
        // Three items in an adjust element: refused by every input in its own words.
        for (auto input : kAllInputs)
            EXPECT_FALSE(read_as<TextWarp>(input, R"({"preset":"textPlain","adj":[["a",1,2]]})")) << input_name(input);
    }

    TEST(ArtStyle, StylesAndPalettes)
    {
        Rgb const accent1 { 0x15, 0x60, 0x82 };
        Rgb const accent4 { 0x0F, 0x9E, 0xD5 };
        auto solid = art_style("solid", {});
        ASSERT_TRUE(solid);
        EXPECT_EQ(solid->fill, TextFill(TextFill::Solid { accent1, 0 }));
        EXPECT_FALSE(solid->outline || solid->shadow || solid->glow || solid->reflection);

        std::vector<Rgb> five(5, Rgb { 9, 9, 9 });
        auto gradient = art_style("gradient", five);
        auto const& g = std::get<TextFill::Gradient>(*gradient->fill);
        EXPECT_EQ(g.angle, 90);
        EXPECT_EQ(g.stops, (std::vector<GradStop> { { 0, { 9, 9, 9 }, 0 }, { 100, accent4, 0 } }));

        std::vector<Rgb> palette;
        for (uint8_t i = 0; i < 12; ++i)
            palette.push_back({ i, i, i });
        auto hollow = art_style("hollow", palette);
        EXPECT_EQ(hollow->fill, TextFill(TextFill::None {}));
        EXPECT_EQ(hollow->outline, (TextOutline { Rgb { 2, 2, 2 }, 1, 0 }));
        auto shadowed = art_style("shadowed", palette);
        EXPECT_EQ(shadowed->shadow, (Shadow { Rgb {}, 55, 3, 3, 45, false }));
        auto glowing = art_style("glowing", palette);
        EXPECT_EQ(glowing->fill, TextFill(TextFill::Solid { { 1, 1, 1 }, 0 }));
        EXPECT_EQ(glowing->outline, (TextOutline { Rgb { 4, 4, 4 }, 0.5f, 0 }));
        EXPECT_EQ(glowing->glow, (Glow { { 4, 4, 4 }, 6, 55 }));
        EXPECT_EQ(art_style("reflected", palette)->reflection, Reflection {});
        auto sunset = art_style("sunset", palette);
        EXPECT_EQ(std::get<TextFill::Gradient>(*sunset->fill).stops[1].color, (Rgb { 8, 8, 8 }));
        EXPECT_EQ(sunset->outline, (TextOutline { Rgb { 2, 2, 2 }, 0.5f, 0 }));
        EXPECT_EQ(art_style("outlined", palette)->outline, (TextOutline { Rgb { 4, 4, 4 }, 1, 0 }));

        for (auto name : { "Solid", "SOLID", "", "rainbow" })
            EXPECT_FALSE(art_style(name, palette)) << name;
    }

}
}
