#include "engine/doc/props/color_json.h"
#include "json_test_util.h"

#include <fmt/format.h>
#include <gtest/gtest.h>

namespace vellomar::doc {
namespace {

    using namespace doc::testing;

    constexpr std::string_view kRgb = "`[r, g, b]`, `RRGGBB` or `#RRGGBB`";

    TEST(RgbJson, WritesAnArrayAndCounts)
    {
        EXPECT_EQ(json::to_compact(Rgb { 255, 128, 0 }), "[255,128,0]");
        EXPECT_EQ(json::count(Rgb { 1, 2, 3 }), 7u);
        EXPECT_EQ(json::count(Rgb { 255, 255, 255 }), 13u);
        EXPECT_EQ(json::to_tree(Rgb { 1, 2, 3 }), (nlohmann::json { 1, 2, 3 }));
        EXPECT_EQ(json::to_compact(TextColor::automatic()), "\"Auto\"");
        EXPECT_EQ(json::count(TextColor::automatic()), 6u);
        EXPECT_EQ(json::to_compact(TextColor::of({ 255, 0, 0 })), "{\"Rgb\":[255,0,0]}");
    }

    TEST(RgbJson, ReadsTheSameFromEveryInput)
    {
        struct Case {
            std::string_view text;
            std::optional<Rgb> color; // nothing: the read fails with `error`
            std::string error;
        };
        Case const cases[] = {
            { "[1,2,3]", Rgb { 1, 2, 3 }, "" },
            { "\"010203\"", Rgb { 1, 2, 3 }, "" },
            { "\" #ff8000 \"", Rgb { 255, 128, 0 }, "" },
            { "\"F80\"", std::nullopt, "invalid value: string \"F80\", expected " + std::string(kRgb) },
            { "[1,2]", std::nullopt, "invalid length 2, expected " + std::string(kRgb) },
            { "[]", std::nullopt, "invalid length 0, expected " + std::string(kRgb) },
            { "[1,2,3,4,5]", std::nullopt, "invalid length 4, expected " + std::string(kRgb) },
            { "[256,0,0]", std::nullopt, "invalid value: integer `256`, expected u8" },
            { "[12.0,0,0]", std::nullopt, "invalid type: floating point `12.0`, expected u8" },
            { "5", std::nullopt, "invalid type: integer `5`, expected " + std::string(kRgb) },
            { "{\"r\":1}", std::nullopt, "invalid type: map, expected " + std::string(kRgb) },
            { "null", std::nullopt, "invalid type: null, expected " + std::string(kRgb) },
        };
        for (Input input : kAllInputs) {
            for (auto const& c : cases) {
                auto r = read_as<Rgb>(input, c.text);
                if (c.color) {
                    ASSERT_TRUE(r) << input_name(input) << " " << c.text << ": " << r.error().message();
                    EXPECT_EQ(*r, *c.color);
                } else {
                    ASSERT_FALSE(r) << input_name(input) << " " << c.text;
                    EXPECT_EQ(r.error().text, c.error) << input_name(input) << " " << c.text;
                }
            }
        }
        // Text errors carry the place where reading stopped.
        EXPECT_TRUE(json::from_text<Rgb>("[1,2]").error().message().starts_with("invalid length 2"));
        EXPECT_NE(json::from_text<Rgb>("[1,2]").error().message().find(" at line 1 column "), std::string::npos);
    }

    TEST(TextColorJson, ReadsWordsTextsAndTheWrittenForm)
    {
        struct Case {
            std::string_view text;
            std::optional<TextColor> color;
            std::string error;
        };
        Case const cases[] = {
            { "\"Auto\"", TextColor::automatic(), "" },
            { "\"AUTOMATIC\"", TextColor::automatic(), "" },
            { "\"#00FF00\"", TextColor::of({ 0, 255, 0 }), "" },
            { "{\"Rgb\":\"00FF00\"}", TextColor::of({ 0, 255, 0 }), "" },
            { "{\"Rgb\":[0,255,0]}", TextColor::of({ 0, 255, 0 }), "" },
            { "{\"Auto\":null}", TextColor::automatic(), "" },
            { "\" auto\"", std::nullopt, "invalid value: string \" auto\", expected `auto`, `RRGGBB` or `#RRGGBB`" },
            { "{}", std::nullopt, "invalid value: map, expected map with a single key" },
            { "{\"Auto\":null,\"Rgb\":[0,0,0]}", std::nullopt, "invalid value: map, expected map with a single key" },
            { "{\"auto\":null}", std::nullopt, "unknown variant `auto`, expected `Auto` or `Rgb`" },
            { "{\"Auto\":1}", std::nullopt, "invalid type: integer `1`, expected unit" },
            { "{\"Rgb\":[1,2]}", std::nullopt, "invalid length 2, expected `[r, g, b]`, `RRGGBB` or `#RRGGBB`" },
            { "5", std::nullopt, "invalid type: integer `5`, expected string or map" },
            { "[0,255,0]", std::nullopt, "invalid type: sequence, expected string or map" },
        };
        for (Input input : kAllInputs) {
            for (auto const& c : cases) {
                auto r = read_as<TextColor>(input, c.text);
                if (c.color) {
                    ASSERT_TRUE(r) << input_name(input) << " " << c.text << ": " << r.error().message();
                    EXPECT_EQ(*r, *c.color);
                } else {
                    ASSERT_FALSE(r) << input_name(input) << " " << c.text;
                    EXPECT_EQ(r.error().text, c.error) << input_name(input) << " " << c.text;
                }
            }
        }
    }

    TEST(ColorJson, OptionalAndListReaders)
    {
        auto none = json::from_text<std::optional<Rgb>>("null");
        ASSERT_TRUE(none);
        EXPECT_FALSE(*none);
        auto empty = json::from_text<std::vector<Rgb>>("[]");
        ASSERT_TRUE(empty);
        EXPECT_TRUE(empty->empty());
        EXPECT_FALSE(json::from_text<std::vector<Rgb>>("[[1,2,3],null]"));
        EXPECT_EQ(json::to_compact(std::vector<Rgb> { { 1, 2, 3 }, { 4, 5, 6 } }), "[[1,2,3],[4,5,6]]");
    }

}
}

namespace vellomar::doc {
namespace {

    TEST(ColorJson, ColourListParameterKeepsReadableTextsUpToTheLimit)
    {
        auto const list = nlohmann::json::parse(R"(["FF0000", "zz", "#00FF00", 5, null])");
        EXPECT_EQ(colors_from_param(list, 10), (std::vector<Rgb> { { 255, 0, 0 }, { 0, 255, 0 } }));
        nlohmann::json twelve = nlohmann::json::array();
        for (int i = 0; i < 12; ++i)
            twelve.push_back(fmt::format("{:02X}0000", i));
        auto ten = colors_from_param(twelve, 10);
        ASSERT_EQ(ten.size(), 10u);
        EXPECT_EQ(ten.back(), (Rgb { 9, 0, 0 }));
        EXPECT_TRUE(colors_from_param(nlohmann::json::object(), 10).empty());
    }

}
}
