#include "engine/doc/drawing/fill_json.h"
#include "engine/doc/drawing/text_fill_json.h"

#include "engine/doc/tests/json_test_util.h"

#include <gtest/gtest.h>

#include <limits>

namespace vellomar::doc {
namespace {

    using testing::error_of;
    using testing::Input;
    using testing::input_name;
    using testing::kAllInputs;
    using testing::read_as;

    // A value tree keeps one member per key, so repeated keys are read from the other two.
    constexpr Input kInputsWithRepeats[] = { Input::Text, Input::Content };

    constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
    constexpr Rgb kRed { 255, 0, 0 };

    constexpr std::string_view kStops
        = R"([{"pos":0.0,"color":[255,0,0],"transparency":0.0},{"pos":100.0,"color":[0,0,255],"transparency":25.0}])";

    Gradient two_stop_gradient()
    {
        return Gradient { { { 0, kRed, 0 }, { 100, { 0, 0, 255 }, 25 } }, LinearGradient { 90, false }, {}, false, {} };
    }

    // Every writer gives the same form: compact text, its count, and the tree of it.
    template <class T> void expect_written(T const& value, std::string const& compact)
    {
        EXPECT_EQ(json::to_compact(value), compact);
        EXPECT_EQ(json::count(value), compact.size());
        EXPECT_EQ(
            json::tree_to_compact(json::to_tree(value)), json::tree_to_compact(json::parse_tree(compact).value()));
    }

    TEST(FillJson, WrittenForms)
    {
        expect_written(Fill::solid(kRed), "[255,0,0]");
        expect_written(Fill::solid(kRed, -0.0f), "[255,0,0]");
        expect_written(Fill::solid(kRed, 50), R"({"type":"solid","color":[255,0,0],"transparency":50.0})");
        expect_written(Fill::gradient(two_stop_gradient()),
            R"({"type":"gradient","stops":)" + std::string(kStops)
                + R"(,"kind":{"type":"linear","angle":90.0,"scaled":false},"rotWithShape":false})");
        Gradient path = two_stop_gradient();
        path.stops.clear();
        path.kind = PathGradient { PathShape::Shape, { 1, 2, 3, 4.5f } };
        path.tile = std::array<float, 4> { 0, 0, 50, 50 };
        path.rot_with_shape = true;
        path.flip = GradientFlip::Xy;
        expect_written(Fill::gradient(path),
            R"({"type":"gradient","stops":[],"kind":{"type":"path","shape":"shape","focus":[1.0,2.0,3.0,4.5]},)"
            R"("tile":[0.0,0.0,50.0,50.0],"rotWithShape":true,"flip":"xy"})");
        EXPECT_EQ(json::to_pretty(Fill::solid(kRed, 50)),
            "{\n  \"type\": \"solid\",\n  \"color\": [\n    255,\n    0,\n    0\n  ],\n  \"transparency\": 50.0\n}");
    }

    TEST(FillJson, NonFiniteNumbersAreWrittenSoThatTheyReadBack)
    {
        // Null would not read back as a number, so a saved document would no longer open.
        expect_written(Fill::solid(kRed, kNaN), "[255,0,0]");
        Gradient g = two_stop_gradient();
        g.stops[0].pos = std::numeric_limits<float>::infinity();
        g.kind = LinearGradient { kNaN, true };
        auto const text = json::to_compact(Fill::gradient(g));
        EXPECT_NE(text.find(R"("pos":3.4028235e38)"), std::string::npos) << text;
        EXPECT_NE(text.find(R"("angle":0.0)"), std::string::npos) << text;
        EXPECT_TRUE(json::from_text<Fill>(text));
    }

    TEST(FillJson, ReadForms)
    {
        struct Case {
            std::string_view text;
            Fill want;
        };
        Gradient twelve;
        for (int i = 0; i < 12; ++i)
            twelve.stops.push_back({ float(i), kRed, 0 });
        Gradient keyed = two_stop_gradient();
        keyed.kind = LinearGradient { 45, false };
        Gradient pathed = two_stop_gradient();
        pathed.kind = PathGradient { PathShape::Circle, { 1, 2, 3, 4 } };
        Gradient flipped = two_stop_gradient();
        flipped.flip = GradientFlip::X;
        Gradient exact = two_stop_gradient();
        exact.stops = { { 12.5f, kRed, 0 }, { 30, kRed, 0 } };
        std::string const stops(kStops);
        std::string const twelve_text = json::to_compact(Fill::gradient(twelve));
        std::string const cases_text[] = {
            R"({"kind":{"angle":45,"type":"linear"},"x":[{}],"stops":)" + stops + R"(,"type":"gradient"})",
            R"({"type":1,"stops":)" + stops + R"(,"kind":[1,"circle",[1,2,3,4]],"tile":null})",
            R"({"type":"gradient","stops":)" + stops
                + R"(,"kind":{"type":"path","shape":{"circle":null},"focus":[1,2,3,4],"angle":9}})",
            R"(["gradient",)" + stops + R"(,{"type":"linear","angle":90},null,false,{"x":{}}])",
            R"({"type":"gradient","stops":[[12.5,[255,0,0]],{"color":"FF0000","pos":30}],"kind":[0,90]})",
        };
        Case const cases[] = {
            { "[0,128,255]", Fill::solid({ 0, 128, 255 }) },
            { "\"#0080FF\"", Fill::solid({ 0, 128, 255 }) },
            { "\" 0080ff \"", Fill::solid({ 0, 128, 255 }) },
            { R"({"type":"solid","color":[0,0,0]})", Fill::solid({}) },
            { R"({"transparency":20,"color":"#ff0000","type":"solid"})", Fill::solid(kRed, 20) },
            { R"(["solid",[255,0,0],20])", Fill::solid(kRed, 20) },
            { R"([0,[255,0,0]])", Fill::solid(kRed) },
            { cases_text[0], Fill::gradient(keyed) },
            { cases_text[1], Fill::gradient(pathed) },
            { cases_text[2], Fill::gradient(pathed) },
            { cases_text[3], Fill::gradient(flipped) },
            { cases_text[4], Fill::gradient(exact) },
            { twelve_text, Fill::gradient(twelve) },
        };
        for (auto const& c : cases)
            for (auto input : kAllInputs) {
                auto r = read_as<Fill>(input, c.text);
                ASSERT_TRUE(r) << c.text << " via " << input_name(input) << ": " << r.error().message();
                EXPECT_EQ(*r, c.want) << c.text << " via " << input_name(input);
            }
        EXPECT_EQ(
            json::to_compact(
                read_as<Fill>(testing::Input::Text, R"({"type":"solid","color":"00ff00","transparency":0})").value()),
            "[0,255,0]");
    }

    TEST(FillJson, EveryFaultInsideAFillIsOneError)
    {
        std::string const stops(kStops);
        std::string const lin = R"("kind":{"type":"linear","angle":90})";
        std::string const faults[] = {
            "true",
            "null",
            "12",
            "\"#12345\"",
            "\"red\"",
            "[255,0]",
            "[]",
            R"({"color":[1,2,3]})",
            R"({"type":"solid"})",
            R"({"type":"Solid","color":[1,2,3]})",
            R"({"type":"pattern","color":[1,2,3]})",
            R"({"type":2,"color":[1,2,3]})",
            R"({"type":"solid","color":[1,2,3],"transparency":null})",
            R"({"type":"solid","color":[1,2,3],"transparency":"5"})",
            R"(["solid",[1,2,3],0,0])",
            R"(["gradient"])",
            R"({"type":"gradient",)" + lin + "}",
            R"({"type":"gradient","stops":)" + stops + "}",
            R"({"type":"gradient","stops":)" + stops + "," + lin + R"(,"rotWithShape":null})",
            R"({"type":"gradient","stops":)" + stops + R"(,"kind":{"type":"linear","angle":90,"scaled":1}})",
            R"({"type":"gradient","stops":)" + stops + R"(,"kind":{"type":"linear"}})",
            R"({"type":"gradient","stops":)" + stops + R"(,"kind":{"type":"path","shape":"circle","focus":[1,2,3]}})",
            R"({"type":"gradient","stops":)" + stops + R"(,"kind":{"type":"path","shape":"oval","focus":[1,2,3,4]}})",
            R"({"type":"gradient","stops":)" + stops + R"(,"kind":{"type":"radial"}})",
            R"({"type":"gradient","stops":)" + stops + "," + lin + R"(,"tile":[1,2,3,4,5]})",
            R"({"type":"gradient","stops":)" + stops + "," + lin + R"(,"flip":"X"})",
            R"({"type":"gradient","stops":[{"color":[1,2,3]}],)" + lin + "}",
        };
        for (auto const& text : faults)
            for (auto input : kAllInputs)
                EXPECT_EQ(error_of<Fill>(input, text), kAnyFormError) << text << " via " << input_name(input);
        std::string const repeats[] = {
            R"({"type":"solid","type":"solid","color":[1,2,3]})",
            R"({"type":"gradient","stops":[{"pos":1,"color":[1,2,3],"pos":2}],)" + lin + "}",
        };
        for (auto const& text : repeats)
            for (auto input : kInputsWithRepeats)
                EXPECT_EQ(error_of<Fill>(input, text), kAnyFormError) << text << " via " << input_name(input);
    }

    TEST(FillJson, OptionalFillsAndEnumerations)
    {
        EXPECT_EQ(json::to_compact(std::optional<Fill> {}), "null");
        for (auto input : kAllInputs) {
            EXPECT_EQ(read_as<std::optional<Fill>>(input, "null").value(), std::nullopt);
            EXPECT_EQ(read_as<PathShape>(input, R"({"rect":{}})").value(), PathShape::Rect);
            EXPECT_EQ(read_as<GradientFlip>(input, R"({"y":null})").value(), GradientFlip::Y);
            EXPECT_EQ(error_of<GradientFlip>(input, R"("XY")"),
                "unknown variant `XY`, expected one of `none`, `x`, `y`, `xy`");
        }
        EXPECT_EQ(json::to_compact(PathShape::Circle), "\"circle\"");
    }

    TEST(GradStopJson, RequiredKeysAndPositionalForm)
    {
        for (auto input : kAllInputs) {
            EXPECT_EQ(read_as<GradStop>(input, "[50,[0,0,0]]").value(), (GradStop { 50, {}, 0 }));
            EXPECT_EQ(read_as<GradStop>(input, R"({"color":"#0000FF","pos":12.5})").value(),
                (GradStop { 12.5f, { 0, 0, 255 }, 0 }));
            EXPECT_EQ(error_of<GradStop>(input, R"({"color":[0,0,0]})"), "missing field `pos`");
            EXPECT_EQ(error_of<GradStop>(input, R"({"pos":1})"), "missing field `color`");
            EXPECT_EQ(error_of<GradStop>(input, "[50]"), "invalid length 1, expected struct GradStop with 3 elements");
            EXPECT_EQ(error_of<GradStop>(input, R"({"pos":"1","color":[0,0,0]})"),
                R"(invalid type: string "1", expected f32)");
        }
        for (auto input : kInputsWithRepeats)
            EXPECT_EQ(error_of<GradStop>(input, R"({"pos":1,"pos":2,"color":[0,0,0]})"), "duplicate field `pos`");
        expect_written(GradStop { 30, kRed, 0 }, R"({"pos":30.0,"color":[255,0,0],"transparency":0.0})");
    }

    TEST(TextFillJson, WrittenForms)
    {
        expect_written(TextFill(TextFill::None {}), R"({"type":"none"})");
        expect_written(
            TextFill(TextFill::Solid { kRed, 0 }), R"({"type":"solid","color":[255,0,0],"transparency":0.0})");
        expect_written(TextFill(TextFill::Gradient { {}, 0 }), R"({"type":"gradient","stops":[],"angle":0.0})");
        expect_written(
            TextFill(TextFill::Solid { kRed, kNaN }), R"({"type":"solid","color":[255,0,0],"transparency":0.0})");
    }

    TEST(TextFillJson, ReadForms)
    {
        struct Case {
            std::string_view text;
            TextFill want;
        } const cases[] = {
            { R"({"type":"none"})", TextFill::None {} },
            { R"({"type":"none","color":[1,2,3]})", TextFill::None {} },
            { R"({"color":[1,2,3],"type":"solid"})", TextFill::Solid { { 1, 2, 3 }, 0 } },
            { R"({"type":"gradient","stops":[]})", TextFill::Gradient { {}, 0 } },
            { R"(["gradient",[[10,[1,2,3],5]],30])", TextFill::Gradient { { { 10, { 1, 2, 3 }, 5 } }, 30 } },
            { R"(["solid","#010203"])", TextFill::Solid { { 1, 2, 3 }, 0 } },
            { R"(["none"])", TextFill::None {} },
        };
        for (auto const& c : cases)
            for (auto input : kAllInputs) {
                auto r = read_as<TextFill>(input, c.text);
                ASSERT_TRUE(r) << c.text << " via " << input_name(input) << ": " << r.error().message();
                EXPECT_EQ(*r, c.want) << c.text;
            }
    }

    TEST(TextFillJson, FaultsNameWhatIsWrong)
    {
        struct Case {
            std::string_view text, error;
        } const cases[] = {
            { R"({"color":[1,2,3]})", "missing field `type`" },
            { "[]", "missing field `type`" },
            { R"({"type":"gradient"})", "missing field `stops`" },
            { R"({"type":"solid"})", "missing field `color`" },
            { R"({"type":"Solid"})", "unknown variant `Solid`, expected one of `none`, `solid`, `gradient`" },
            { R"({"type":"linear"})", "unknown variant `linear`, expected one of `none`, `solid`, `gradient`" },
            { R"({"type":1,"color":[1,2,3]})", "invalid type: integer `1`, expected variant identifier" },
            { R"([1,[1,2,3]])", "invalid type: integer `1`, expected variant identifier" },
            { R"({"type":"solid","color":[1,2,3],"transparency":null})", "invalid type: null, expected f32" },
            { R"(["solid"])", "invalid length 0, expected struct variant TextFill::Solid with 2 elements" },
            { R"(["gradient"])", "invalid length 0, expected struct variant TextFill::Gradient with 2 elements" },
            { "\"none\"", R"(invalid type: string "none", expected internally tagged enum TextFill)" },
            { R"({"type":"gradient","stops":[{"color":[1,2,3]}]})", "missing field `pos`" },
        };
        for (auto const& c : cases)
            for (auto input : kAllInputs)
                EXPECT_EQ(error_of<TextFill>(input, c.text), c.error) << c.text << " via " << input_name(input);
        for (auto input : kInputsWithRepeats) {
            EXPECT_EQ(error_of<TextFill>(input, R"({"type":"solid","type":"solid","color":[1,2,3]})"),
                "duplicate field `type`");
            EXPECT_EQ(error_of<TextFill>(input, R"({"type":"solid","color":[1,2,3],"color":[1,2,3]})"),
                "duplicate field `color`");
        }
    }

}
}
