#include "engine/doc/drawing/graphic_item_json.h"

#include "engine/doc/tests/json_test_util.h"

#include <cmath>
#include <gtest/gtest.h>

namespace vellomar::doc {
namespace {

    using testing::error_of;
    using testing::input_name;
    using testing::kAllInputs;
    using testing::read_as;

    TEST(GraphicItem, ReadsEachVariantWithItsDefaults)
    {
        struct Case {
            char const* text;
            GraphicItem want;
        } const cases[] = {
            { R"({"type":"shape","rect":[1,2,3,4],"kind":"ellipse"})",
                ShapeItem { { 1, 2, 3, 4 }, ShapeKind::Ellipse, std::nullopt, std::nullopt, 0 } },
            { R"({"rect":[0,0,10,5],"text":"Q1","size":9,"color":[1,2,3],"type":"text"})",
                TextItem { { 0, 0, 10, 5 }, "Q1", 9, Rgb { 1, 2, 3 }, false, TextAlign::Center, std::nullopt } },
            { R"({"type":2,"rect":[0,0,1,1],"text":"a","size":1,"color":"#FF0000","align":{"right":null}})",
                TextItem { { 0, 0, 1, 1 }, "a", 1, Rgb { 255, 0, 0 }, false, TextAlign::Right, std::nullopt } },
            { R"({"type":"image","rect":[0,0,5,5],"media":"media/image1.png","comment":1,"kind":"x"})",
                ImageItem { { 0, 0, 5, 5 }, "media/image1.png" } },
            { R"(["shape",[0,0,1,1],"rectangle",null,null])",
                ShapeItem { { 0, 0, 1, 1 }, ShapeKind::Rectangle, std::nullopt, std::nullopt, 0 } },
            { R"(["path",[],[9,9,9],null,2.5])", PathItem { {}, Rgb { 9, 9, 9 }, std::nullopt, 2.5f } },
            { R"(["text",[0,0,1,1],"t",3,[0,0,0]])",
                TextItem { { 0, 0, 1, 1 }, "t", 3, Rgb {}, false, TextAlign::Center, std::nullopt } },
            { R"({"type":"path","segs":["close",{"close":null},{"close":{}},{"move":[1,2]},{"line":[3,4]},)"
              R"({"cubic":[1,2,3,4,5,6]}]})",
                PathItem { { PathSegClose {}, PathSegClose {}, PathSegClose {}, PathSegMove { 1, 2 },
                               PathSegLine { 3, 4 }, PathSegCubic { 1, 2, 3, 4, 5, 6 } },
                    std::nullopt, std::nullopt, 0 } },
        };
        for (auto const& c : cases)
            for (auto input : kAllInputs) {
                auto got = read_as<GraphicItem>(input, c.text);
                ASSERT_TRUE(got) << c.text << " " << input_name(input) << ": " << got.error().message();
                EXPECT_EQ(*got, c.want) << c.text << " " << input_name(input);
            }
    }

    TEST(GraphicItem, RefusesMalformedItems)
    {
        struct Case {
            char const* text;
            char const* error_part;
        } const cases[] = {
            { R"({"rect":[0,0,1,1],"kind":"line"})", "missing field `type`" },
            { R"([])", "missing field `type`" },
            { R"({"type":"Shape","rect":[0,0,1,1],"kind":"line"})", "unknown variant `Shape`" },
            { R"({"type":4})", "variant index 0 <= i < 4" },
            { R"({"type":"shape","rect":[0,0,1],"kind":"line"})", "invalid length 3" },
            { R"(["shape",[0,0,1,1],"rectangle",null])", "with 5 elements" },
            { R"(["image",[0,0,1,1]])", "with 2 elements" },
            { R"(["text",[0,0,1,1],"t",1,[0,0,0],false,"left",null,7])", "" },
            { R"({"type":"text","rect":[0,0,1,1],"text":"t"})", "missing field `size`" },
            { R"({"type":"text","rect":[0,0,1,1],"text":"t","size":1,"color":[0,0,0],"bold":1})", "invalid type" },
            { R"({"type":"shape","rect":[0,0,1,1],"kind":"line","stroke_width":null})", "invalid type" },
            { R"({"type":"shape","rect":[0,0,1,1],"kind":"line","kind":"line"})", "duplicate field `kind`" },
            { R"({"type":"path","segs":["move"]})", "invalid type" },
            { R"({"type":"path","segs":[{"move":[1,2],"line":[1,2]}]})", "a map with a single key" },
            { R"({"type":"path","segs":[{}]})", "a map with a single key" },
            { R"({"type":"path","segs":[{"cubic":[1,2,3,4,5]}]})", "invalid length 5" },
            { R"({"type":"path","segs":[{"line":[1,2,3]}]})", "invalid length 3" },
            { R"({"type":"path","segs":[{"close":1}]})", "invalid type" },
            { R"({"type":"path","segs":[{"arc":[1,2]}]})", "unknown variant `arc`" },
            { R"({"type":"path","segs":[[1,2]]})", "invalid type" },
            { R"({"type":"text","rect":[0,0,1,1],"text":"t","size":1,"color":[0,0,0],"align":"justify"})",
                "unknown variant `justify`" },
            { R"("shape")", "invalid type" },
        };
        for (auto const& c : cases)
            for (auto input : kAllInputs) {
                // A value tree keeps one member per key, so repeated keys are seen in text only.
                if (input == testing::Input::Tree && std::string_view(c.error_part).starts_with("duplicate"))
                    continue;
                auto const error = error_of<GraphicItem>(input, c.text);
                EXPECT_FALSE(error.empty()) << c.text << " " << input_name(input);
                EXPECT_NE(error.find(c.error_part), std::string::npos)
                    << c.text << " " << input_name(input) << ": " << error;
            }
    }

    TEST(GraphicItem, WritesEveryKeyWithTheTagFirst)
    {
        GraphicItem shape = ShapeItem { { 1, 2, 3, 4 }, ShapeKind::Rectangle, std::nullopt, std::nullopt, NAN };
        EXPECT_EQ(json::to_compact(shape),
            R"({"type":"shape","rect":[1.0,2.0,3.0,4.0],"kind":"rectangle","fill":null,"stroke":null,"stroke_width":0.0})");
        GraphicItem path
            = PathItem { { PathSegMove { 0, INFINITY }, PathSegClose {} }, std::nullopt, Rgb { 1, 1, 1 }, 1 };
        EXPECT_EQ(json::to_compact(path),
            R"({"type":"path","segs":[{"move":[0.0,3.4028235e38]},"close"],"fill":null,"stroke":[1,1,1],"stroke_width":1.0})");
        GraphicItem text = TextItem { { 0, 0, 1, 1 }, "t", 2, Rgb {}, true, TextAlign::Left, "Inter" };
        auto const compact = json::to_compact(text);
        EXPECT_EQ(compact,
            R"({"type":"text","rect":[0.0,0.0,1.0,1.0],"text":"t","size":2.0,"color":[0,0,0],"bold":true,"align":"left","font":"Inter"})");
        for (auto const& item : { shape, path, text }) {
            auto const again = json::from_text<GraphicItem>(json::to_compact(item));
            ASSERT_TRUE(again);
            EXPECT_EQ(json::to_compact(*again), json::to_compact(item));
            EXPECT_EQ(json::count(item), json::to_compact(item).size());
            EXPECT_EQ(json::from_tree<GraphicItem>(json::to_tree(item)).value(), *again);
        }
    }

    TEST(GraphicItem, FiniteItemsDropWhatCannotBeDrawnOrSaved)
    {
        std::vector<GraphicItem> items {
            ShapeItem { { 0, 0, NAN, 1 }, ShapeKind::Rectangle, {}, {}, 0 },
            ShapeItem { { 0, 0, 1, 1 }, ShapeKind::Ellipse, {}, {}, INFINITY },
            ShapeItem { { 0, 0, 1, 1 }, ShapeKind::Ellipse, {}, {}, 1 },
            PathItem {
                { PathSegMove { 0, 0 }, PathSegLine { NAN, 1 }, PathSegLine { 1, 1 }, PathSegMove { NAN, 0 },
                    PathSegLine { 5, 5 }, PathSegClose {}, PathSegMove { 2, 2 }, PathSegCubic { 1, 1, 1, 1, 1, 1 } },
                {}, {}, 1 },
            PathItem { { PathSegMove { NAN, 0 }, PathSegLine { 1, 1 } }, {}, {}, 1 },
            TextItem { { 0, 0, 1, 1 }, "t", NAN, {}, false, TextAlign::Center, {} },
            ImageItem { { 0, 0, 1, -INFINITY }, "m" },
            ImageItem { { 0, 0, 1, 1 }, "m" },
        };
        auto const kept = finite_items(items);
        ASSERT_EQ(kept.size(), 3u);
        EXPECT_EQ(kept[0], items[2]);
        EXPECT_EQ(std::get<PathItem>(kept[1]).segs,
            (std::vector<PathSeg> {
                PathSegMove { 0, 0 }, PathSegLine { 1, 1 }, PathSegMove { 2, 2 }, PathSegCubic { 1, 1, 1, 1, 1, 1 } }));
        EXPECT_EQ(kept[2], items[7]);
    }

}
}
