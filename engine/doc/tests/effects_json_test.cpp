#include "engine/doc/drawing/effects_json.h"
#include "engine/doc/drawing/text_effects_json.h"
#include "engine/doc/props/char_props_json.h"

#include "engine/doc/tests/json_test_util.h"

#include "engine/doc/tests/effects_test_util.h"

#include <gtest/gtest.h>

#include <limits>

namespace vellomar::doc {
namespace {

    using testing::glow;
    using testing::shadow;

    using testing::error_of;
    using testing::Input;
    using testing::input_name;
    using testing::kAllInputs;
    using testing::read_as;

    // A value tree keeps one member per key, so repeated keys are read from the other two.
    constexpr Input kInputsWithRepeats[] = { Input::Text, Input::Content };

    template <class T> void expect_written(T const& value, std::string const& compact)
    {
        EXPECT_EQ(json::to_compact(value), compact);
        EXPECT_EQ(json::count(value), compact.size());
        EXPECT_EQ(
            json::tree_to_compact(json::to_tree(value)), json::tree_to_compact(json::parse_tree(compact).value()));
    }

    template <class T> void expect_reads(std::string_view text, T const& want)
    {
        for (auto input : kAllInputs) {
            auto r = read_as<T>(input, text);
            ASSERT_TRUE(r) << text << " via " << input_name(input) << ": " << r.error().message();
            EXPECT_EQ(*r, want) << text << " via " << input_name(input);
        }
    }

    template <class T> void expect_fails(std::string_view text, std::string_view error)
    {
        for (auto input : kAllInputs)
            EXPECT_EQ(error_of<T>(input, text), error) << text << " via " << input_name(input);
    }

    TEST(ShapeEffectsJson, DefaultsAndWrittenForms)
    {
        expect_reads("{}", Shadow {});
        expect_reads("[]", Shadow {});
        expect_written(Shadow {},
            R"({"color":[0,0,0],"transparency":60.0,"blur":4.0,"distance":3.0,"angle":45.0,"rotWithShape":false})");
        expect_reads(R"({"angle":90})", shadow(60, 4, 3, 90));
        expect_reads(R"({"blur":2,"other":{"x":[1,null]}})", shadow(60, 2));
        expect_reads(R"([[255,0,0],20])", Shadow { { 255, 0, 0 }, 20, 4, 3, 45, false });
        expect_reads(R"({"transparency":250,"distance":-5})", shadow(250, 4, -5));
        expect_reads("{}", Glow {});
        expect_written(Glow {}, R"({"color":[21,96,130],"size":5.0,"transparency":60.0})");
        expect_reads(R"({"color":"#156082","size":0})", glow(0));

        expect_reads("{}", ShapeEffects {});
        expect_written(ShapeEffects {}, "{}");
        ShapeEffects soft;
        soft.soft_edge = 4;
        expect_reads(R"({"glow":null,"softEdge":4})", soft);
        expect_written(soft, R"({"softEdge":4.0})");
        ShapeEffects all { Shadow {}, glow(0), 0 };
        expect_reads(R"([{},{"size":0},0])", all); // kept as read: only sanitizing drops them
        expect_written(all,
            R"({"shadow":{"color":[0,0,0],"transparency":60.0,"blur":4.0,"distance":3.0,"angle":45.0,"rotWithShape":false},)"
            R"("glow":{"color":[21,96,130],"size":0.0,"transparency":60.0},"softEdge":0.0})");
    }

    TEST(ShapeEffectsJson, Faults)
    {
        expect_fails<Shadow>(R"({"color":null})", "invalid type: null, expected `[r, g, b]`, `RRGGBB` or `#RRGGBB`");
        expect_fails<Glow>(R"({"color":null})", "invalid type: null, expected `[r, g, b]`, `RRGGBB` or `#RRGGBB`");
        expect_fails<Shadow>(R"({"rotWithShape":1})", "invalid type: integer `1`, expected a boolean");
        expect_fails<Shadow>(R"({"blur":null})", "invalid type: null, expected f32");
        expect_fails<Shadow>("\"x\"", R"(invalid type: string "x", expected struct Shadow)");
        expect_fails<Glow>("3", "invalid type: integer `3`, expected struct Glow");
        expect_fails<ShapeEffects>("null", "invalid type: null, expected struct ShapeEffects");
        EXPECT_EQ(error_of<Shadow>(Input::Content, "[[0,0,0],60,4,3,45,false,1]"),
            "invalid length 7, expected 6 elements in sequence");
        EXPECT_FALSE(json::from_text<Shadow>("[[0,0,0],60,4,3,45,false,1]"));
        for (auto input : kInputsWithRepeats)
            EXPECT_EQ(error_of<Shadow>(input, R"({"blur":2,"blur":3})"), "duplicate field `blur`");
    }

    TEST(ShapeEffectsJson, NonFiniteNumbersAreWrittenSoThatTheyReadBack)
    {
        ShapeEffects fx { shadow(60, std::numeric_limits<float>::quiet_NaN()), {},
            -std::numeric_limits<float>::infinity() };
        auto const text = json::to_compact(fx);
        EXPECT_EQ(text,
            R"({"shadow":{"color":[0,0,0],"transparency":60.0,"blur":0.0,"distance":3.0,"angle":45.0,"rotWithShape":false},)"
            R"("softEdge":-3.4028235e38})");
        EXPECT_TRUE(json::from_text<ShapeEffects>(text));
    }

    TEST(TextOutlineJson, ColourRulesAndForms)
    {
        expect_reads("{}", TextOutline {});
        expect_written(TextOutline {}, R"({"color":[0,0,0],"width":0.75,"transparency":0.0})");
        expect_reads(R"({"color":null})", TextOutline { std::nullopt, 0.75f, 0 });
        expect_written(TextOutline { std::nullopt, 0.75f, 0 }, R"({"color":null,"width":0.75,"transparency":0.0})");
        expect_reads(R"({"width":2})", TextOutline { Rgb {}, 2, 0 });
        expect_reads("[null,1.5]", TextOutline { std::nullopt, 1.5f, 0 });
        expect_reads("[[0,0,255]]", TextOutline { Rgb { 0, 0, 255 }, 0.75f, 0 });
        expect_reads(R"({"width":75})", TextOutline { Rgb {}, 75, 0 });
        expect_fails<TextOutline>(R"({"width":null})", "invalid type: null, expected f32");
        expect_fails<TextOutline>("true", "invalid type: boolean `true`, expected struct TextOutline");
        EXPECT_EQ(
            error_of<TextOutline>(Input::Tree, "[null,1,2,3]"), "invalid length 4, expected fewer elements in array");
        for (auto input : kInputsWithRepeats)
            EXPECT_EQ(error_of<TextOutline>(input, R"({"width":2,"width":3})"), "duplicate field `width`");
    }

    TEST(ReflectionJson, DefaultsAndForms)
    {
        expect_reads("{}", Reflection {});
        expect_written(Reflection {}, R"({"transparency":50.0,"size":50.0,"distance":0.0,"blur":0.5})");
        expect_reads("[20]", Reflection { 20, 50, 0, 0.5f });
        expect_reads(R"({"blur":2,"unknown":[]})", Reflection { 50, 50, 0, 2 });
        expect_reads(R"({"distance":150,"size":-10})", Reflection { 50, -10, 150, 0.5f });
        EXPECT_EQ(
            error_of<Reflection>(Input::Content, "[1,2,3,4,5]"), "invalid length 5, expected 4 elements in sequence");
    }

    TEST(TextEffectsJson, MembersAndForms)
    {
        expect_reads("{}", TextEffects {});
        expect_written(TextEffects {}, "{}");
        TextEffects reflection_only;
        reflection_only.reflection = Reflection {};
        expect_written(
            reflection_only, R"({"reflection":{"transparency":50.0,"size":50.0,"distance":0.0,"blur":0.5}})");
        expect_reads(
            R"({"fill":null,"outline":null,"shadow":null,"glow":null,"reflection":null,"x":1})", TextEffects {});
        TextEffects two;
        two.fill = TextFill::None {};
        two.outline = TextOutline {};
        expect_reads(R"([{"type":"none"},{}])", two);
        expect_written(two, R"({"fill":{"type":"none"},"outline":{"color":[0,0,0],"width":0.75,"transparency":0.0}})");
        EXPECT_FALSE(json::from_text<TextEffects>("[null,null,null,null,null,null]"));
        EXPECT_EQ(error_of<TextEffects>(Input::Content, "[null,null,null,null,null,null]"),
            "invalid length 6, expected 5 elements in sequence");
        expect_fails<TextEffects>("3", "invalid type: integer `3`, expected struct TextEffects");
        expect_fails<TextEffects>(R"({"fill":{"type":"gradient"}})", "missing field `stops`");
        expect_fails<TextEffects>(R"({"outline":{"transparency":null}})", "invalid type: null, expected f32");
        for (auto input : kInputsWithRepeats)
            EXPECT_EQ(error_of<TextEffects>(input, R"({"glow":{},"glow":{}})"), "duplicate field `glow`");
    }

    TEST(TextEffectsJson, CharacterFormattingHoldsTheRealRecord)
    {
        CharProps props;
        props.bold = true;
        props.text_effects = TextEffects {};
        props.text_effects->fill = TextFill::Gradient { { { 0, Rgb { 1, 2, 3 }, 0 } }, 90 };
        props.text_effects->glow = Glow {};
        std::string const text = json::to_compact(props);
        EXPECT_EQ(text,
            R"({"bold":true,"textEffects":{"fill":{"type":"gradient","stops":[{"pos":0.0,"color":[1,2,3],"transparency":0.0}],)"
            R"("angle":90.0},"glow":{"color":[21,96,130],"size":5.0,"transparency":60.0}}})");
        expect_reads(text, props);
        CharProps none;
        none.bold = true;
        expect_reads(R"({"bold":true,"textEffects":null})", none);
        expect_fails<CharProps>(
            R"({"textEffects":{"shadow":{"angle":"x"}}})", R"(invalid type: string "x", expected f32)");
        EXPECT_EQ(json::count(props), text.size());
    }

}
}
