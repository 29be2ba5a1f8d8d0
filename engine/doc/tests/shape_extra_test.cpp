#include "engine/doc/drawing/shape_extra_json.h"

#include "engine/doc/tests/json_test_util.h"

#include <cmath>
#include <gtest/gtest.h>

namespace vellomar::doc {
namespace {

    using testing::error_of;
    using testing::input_name;
    using testing::kAllInputs;
    using testing::read_as;

    TEST(ShapeExtra, WritesOnlyWhatDiffersFromTheDefault)
    {
        EXPECT_TRUE(ShapeExtra {}.is_empty());
        EXPECT_EQ(json::to_compact(ShapeExtra {}), "{}");

        struct Case {
            void (*change)(ShapeExtra&);
            char const* json;
        } const cases[] = {
            { [](ShapeExtra& e) { e.start_style.kind = ArrowKind::Stealth; },
                R"({"startStyle":{"kind":"stealth","width":"medium","length":"medium"}})" },
            { [](ShapeExtra& e) { e.corner = 0; }, R"({"corner":0})" },
            { [](ShapeExtra& e) { e.cap = LineCap::Round; }, R"({"cap":"round"})" },
            { [](ShapeExtra& e) { e.id = 7; }, R"({"id":7})" },
            { [](ShapeExtra& e) { e.dash = LineDash::custom({}); }, R"({"dash":{"custom":[]}})" },
            { [](ShapeExtra& e) { e.dash = LineDash(DashPreset::LongDashDot); }, R"({"dash":"longDashDot"})" },
            { [](ShapeExtra& e) {
                 e.start = ConnEnd { 1, 3 };
                 e.arrow_end = true;
             },
                R"({"start":{"id":1,"site":3},"arrowEnd":true})" },
            { [](ShapeExtra& e) { e.odf_geometry = std::make_shared<std::string const>("M 0 0 L 10 10"); },
                R"({"odfGeometry":"M 0 0 L 10 10"})" },
            { [](ShapeExtra& e) {
                 e.hr = HorizontalRule { 50, Align::Center, true };
             },
                R"({"hr":{"pct":50.0,"align":"center","standard":true}})" },
            { [](ShapeExtra& e) {
                 e.outline_fill = Fill::solid(Rgb { 1, 2, 3 });
             },
                R"({"outlineFill":[1,2,3]})" },
            { [](ShapeExtra& e) {
                 e.warp = TextWarp { "textArchUp", {} };
             },
                R"({"warp":{"preset":"textArchUp"}})" },
        };
        for (auto const& c : cases) {
            ShapeExtra e;
            c.change(e);
            EXPECT_FALSE(e.is_empty()) << c.json;
            EXPECT_EQ(json::to_compact(e), c.json);
            for (auto input : kAllInputs) {
                auto back = read_as<ShapeExtra>(input, c.json);
                ASSERT_TRUE(back) << c.json << " " << input_name(input) << ": " << back.error().message();
                EXPECT_EQ(*back, e) << c.json << " " << input_name(input);
            }
        }
        ShapeExtra geometry_a, geometry_b;
        geometry_a.odf_geometry = std::make_shared<std::string const>("M 1 1");
        geometry_b.odf_geometry = std::make_shared<std::string const>("M 1 1");
        EXPECT_EQ(geometry_a, geometry_b); // compared by value, not by identity
    }

    TEST(ShapeExtra, ReadsMissingKeysAsDefaults)
    {
        for (auto input : kAllInputs) {
            auto e = read_as<ShapeExtra>(input, R"({"cap":"round","unknown":[1]})").value();
            ShapeExtra want;
            want.cap = LineCap::Round;
            EXPECT_EQ(e, want);
            auto style = read_as<ArrowStyle>(input, R"({"length":"large"})").value();
            EXPECT_EQ(style, (ArrowStyle { ArrowKind::Triangle, ArrowSize::Medium, ArrowSize::Large }));
            auto rule = read_as<HorizontalRule>(input, R"({})").value();
            EXPECT_EQ(rule, HorizontalRule {});
            auto positional = read_as<ShapeExtra>(input, R"([5,null,null,{"id":2,"site":1}])").value();
            EXPECT_EQ(positional.id, 5u);
            EXPECT_EQ(positional.end, (ConnEnd { 2, 1 }));

            EXPECT_NE(
                error_of<ShapeExtra>(input, R"({"cap":"butt"})").find("unknown variant `butt`"), std::string::npos);
            EXPECT_NE(error_of<ConnEnd>(input, R"({"id":1})").find("missing field `site`"), std::string::npos);
            EXPECT_NE(error_of<ConnEnd>(input, R"({"site":1})").find("missing field `id`"), std::string::npos);
            EXPECT_FALSE(error_of<ConnEnd>(input, R"([1])").empty());
            EXPECT_FALSE(error_of<ShapeExtra>(input, R"({"id":-1})").empty());
            if (input != testing::Input::Tree) {
                EXPECT_NE(error_of<ShapeExtra>(input, R"({"id":1,"id":2})").find("duplicate field"), std::string::npos);
            }
        }
    }

    TEST(ArrowStyle, DimsClampTheLineWidth)
    {
        ArrowStyle const big_long { ArrowKind::Oval, ArrowSize::Small, ArrowSize::Large };
        struct Case {
            float line, length, width;
        } const cases[] = { { 1, 10, 4 }, { 500, 1000, 400 }, { NAN, 10, 4 }, { INFINITY, 10, 4 }, { 4, 20, 8 } };
        for (auto const& c : cases)
            EXPECT_EQ(big_long.dims(c.line), std::make_pair(c.length, c.width)) << c.line;
        EXPECT_EQ(ArrowStyle {}.dims(2), std::make_pair(6.0f, 6.0f));
    }

    TEST(HorizontalRule, Width)
    {
        struct Case {
            float pct, available, own, want;
        } const cases[] = {
            { 50, 400, 0, 200 },
            { 150, 400, 0, 400 },
            { 0, 400, 120, 120 },
            { 0, 400, 500, 400 },
            { NAN, 400, 120, 120 },
            { -5, 400, 120, 120 },
            { 50, -10, 120, 0 },
            { 0, -10, 120, 0 },
            { 0, 400, -3, 0 },
        };
        for (auto const& c : cases)
            EXPECT_EQ((HorizontalRule { c.pct, Align::Left, false }).width(c.available, c.own), c.want)
                << c.pct << " " << c.available << " " << c.own;
    }

    TEST(LineDash, FromOoxmlIsExact)
    {
        EXPECT_EQ(LineDash::from_ooxml("lgDash"), LineDash(DashPreset::LongDash));
        EXPECT_EQ(LineDash::from_ooxml("sysDot"), LineDash(DashPreset::SystemDot));
        EXPECT_EQ(LineDash::from_ooxml("sysDashDotDot"), LineDash(DashPreset::SystemDashDotDot));
        for (auto name : { "LGDASH", "longDash", "solid", "", "custom" })
            EXPECT_TRUE(LineDash::from_ooxml(name).is_solid()) << name;
        EXPECT_FALSE(LineDash::custom({}).is_solid());
    }

    TEST(LineDash, Patterns)
    {
        using P = std::vector<float>;
        struct Case {
            LineDash dash;
            float width;
            P want;
        } const cases[] = {
            { LineDash(), 3, {} },
            { LineDash::custom({}), 3, {} },
            { LineDash(DashPreset::Dash), 2, { 8, 6 } },
            { LineDash(DashPreset::Dot), 0.1f, { 0.25f, 0.75f } },
            { LineDash(DashPreset::Dash), NAN, { 3, 2.25f } },
            { LineDash(DashPreset::Dash), -INFINITY, { 3, 2.25f } },
            { LineDash(DashPreset::SystemDot), 0, { 0.25f, 0.25f } },
            { LineDash(DashPreset::SystemDot), -4, { 0.25f, 0.25f } },
            { LineDash(DashPreset::LongDash), 500, { 1600, 600 } },
            { LineDash(DashPreset::LongDashDotDot), 1, { 8, 3, 1, 3, 1, 3 } },
            { LineDash(DashPreset::SystemDashDot), 1, { 3, 1, 1, 1 } },
            { LineDash::custom({ { 100000, 50000 } }), 1, { 1, 0.5f } },
            { LineDash::custom({ { 0, 0 } }), 1, { 0.01f, 0.01f } },
            { LineDash::custom({ { UINT32_MAX, 0 } }), 1, { 20000, 0.01f } },
        };
        for (auto const& c : cases)
            EXPECT_EQ(c.dash.pattern(c.width), c.want) << json::to_compact(c.dash) << " at " << c.width;
        EXPECT_NEAR(LineDash::custom({ { UINT32_MAX, 0 } }).pattern(0.25f)[0], 10737.4f, 0.1f);
        EXPECT_EQ(LineDash::custom(std::vector<DashStop>(100, DashStop { 100000, 100000 })).pattern(1).size(), 128u);
    }

    TEST(LineDash, JsonForm)
    {
        EXPECT_EQ(json::to_compact(LineDash(DashPreset::LongDashDot)), R"("longDashDot")");
        EXPECT_EQ(json::to_compact(LineDash::custom({ { 1, 2 } })), R"({"custom":[[1,2]]})");
        for (auto input : kAllInputs) {
            EXPECT_EQ(read_as<LineDash>(input, R"({"dot":null})").value(), LineDash(DashPreset::Dot));
            EXPECT_EQ(read_as<LineDash>(input, R"({"dot":{}})").value(), LineDash(DashPreset::Dot));
            EXPECT_EQ(read_as<LineDash>(input, R"({"custom":[[3,4],[5,6]]})").value(),
                LineDash::custom({ { 3, 4 }, { 5, 6 } }));
            EXPECT_NE(error_of<LineDash>(input, R"("LongDash")").find("unknown variant `LongDash`"), std::string::npos);
            EXPECT_NE(error_of<LineDash>(input, R"("lgDash")").find("`systemDashDotDot`, `custom`"), std::string::npos);
            for (auto bad : { R"(1)", R"(["dot"])", R"("custom")", R"({"custom":[[1]]})", R"({"custom":[[1,-2]]})",
                     R"({"custom":[[1,2,3]]})", R"({"custom":[[1.5,2]]})", R"({"dot":1})" })
                EXPECT_FALSE(error_of<LineDash>(input, bad).empty()) << bad << " " << input_name(input);
        }
    }

}
}
