#include "engine/doc/drawing/graphic_json.h"

#include "engine/doc/tests/json_test_util.h"

#include <gtest/gtest.h>
#include <unordered_map>

namespace vellomar::doc {
namespace {

    using testing::error_of;
    using testing::input_name;
    using testing::kAllInputs;
    using testing::read_as;

    TEST(Graphic, ReadsWithDefaultsAndWritesOnlyWhatIsPresent)
    {
        for (auto input : kAllInputs) {
            for (auto text : { R"({"kind":"ink"})", R"(["ink"])", R"({"kind":{"ink":null},"source":null,"x":1})" }) {
                auto g = read_as<Graphic>(input, text);
                ASSERT_TRUE(g) << text << " " << input_name(input) << ": " << g.error().message();
                EXPECT_EQ(g->kind, GraphicKind::Ink);
                EXPECT_TRUE(g->items.empty());
                EXPECT_EQ(g->w, 0);
                EXPECT_FALSE(g->source || g->chart || g->smart_art);
                EXPECT_EQ(json::to_compact(*g), R"({"kind":"ink","items":[],"w":0.0,"h":0.0})");
            }
            auto d = read_as<Graphic>(input, R"(["diagram"])");
            ASSERT_TRUE(d);
            EXPECT_EQ(d->kind, GraphicKind::Diagram);
        }
    }

    TEST(Graphic, RefusesMalformedGraphics)
    {
        struct Case {
            char const* text;
            char const* error_part;
        } const cases[] = {
            { R"({"items":[]})", "missing field `kind`" },
            { R"({"kind":"Chart"})", "unknown variant `Chart`" },
            { R"([])", "invalid length 0" },
            { R"(["chart",[],1,2,null,null,null,8])", "" },
            { R"({"kind":"chart","w":"1"})", "invalid type" },
            { R"({"kind":"chart","kind":"ink"})", "duplicate field `kind`" },
            { R"({"kind":"chart","source":{"xml":"<a/>"}})", "missing field `refs`" },
            { R"({"kind":"chart","source":{"xml":"<a/>","refs":[{"id":"r","kind":"k","target":"t"}]}})",
                "missing field `external`" },
            { R"({"kind":"chart","source":{"xml":"<a/>","refs":[{"id":"r","kind":"k","target":"t","external":0}]}})",
                "invalid type" },
            { R"({"kind":"chart","source":["<a/>"]})", "with 2 elements" },
            { R"({"kind":"chart","source":{"xml":"<a/>","refs":[["r","k","t"]]}})", "with 4 elements" },
            { "7", "invalid type" },
        };
        for (auto const& c : cases)
            for (auto input : kAllInputs) {
                // A value tree keeps one member per key, so repeated keys are seen in text only.
                if (input == testing::Input::Tree && std::string_view(c.error_part).starts_with("duplicate"))
                    continue;
                auto const error = error_of<Graphic>(input, c.text);
                EXPECT_FALSE(error.empty()) << c.text << " " << input_name(input);
                EXPECT_NE(error.find(c.error_part), std::string::npos)
                    << c.text << " " << input_name(input) << ": " << error;
            }
    }

    TEST(Graphic, RoundTripsEveryPart)
    {
        Graphic g;
        g.kind = GraphicKind::Chart;
        g.w = 200;
        g.h = 100.5f;
        g.items = { ShapeItem { { 0, 0, 200, 100 }, ShapeKind::Rectangle, Rgb { 255, 255, 255 }, std::nullopt, 0 } };
        g.source = std::make_shared<Embedded const>(Embedded { "<c:chart xmlns:c=\"c\" r:id=\"rId1\"/>",
            { { "rId1", "http://x/chart", "/word/charts/chart1.xml", false } } });
        g.chart = std::make_shared<ChartSpec const>(ChartSpec::sample(ChartType::Pie));
        g.smart_art = std::make_shared<SmartArtSpec const>(SmartArtSpec::sample(SmartArtLayout::Venn));
        auto const compact = json::to_compact(g);
        EXPECT_TRUE(compact.starts_with(R"({"kind":"chart","items":[{"type":"shape")")) << compact;
        EXPECT_NE(compact.find(R"("source":{"xml":)"), std::string::npos);
        EXPECT_LT(compact.find("\"smartArt\""), compact.find("\"chart\":{"));
        EXPECT_EQ(json::count(g), compact.size());
        for (auto const& text : { compact, json::to_pretty(g) }) {
            auto back = json::from_text<Graphic>(text);
            ASSERT_TRUE(back) << back.error().message();
            EXPECT_EQ(*back, g);
            EXPECT_NE(back->chart.get(), g.chart.get()); // every read makes its own records
        }
        EXPECT_EQ(json::from_tree<Graphic>(json::to_tree(g)).value(), g);
    }

    TEST(Graphic, HoldersReadAndWriteTheWholeRecord)
    {
        for (auto input : kAllInputs) {
            auto none = read_as<base::Shared<Graphic>>(input, "null");
            ASSERT_TRUE(none);
            EXPECT_FALSE(*none);
            auto one = read_as<base::Shared<Graphic>>(input, R"({"kind":"ink"})");
            ASSERT_TRUE(one && *one);
            EXPECT_EQ((*one)->kind, GraphicKind::Ink);
        }
        auto const g = std::make_shared<Graphic const>(Graphic { GraphicKind::Diagram, {}, 1, 2, {}, {}, {} });
        std::vector<base::Shared<Graphic>> holders { g, g };
        auto const text = json::to_compact(holders);
        EXPECT_EQ(
            text, R"([{"kind":"diagram","items":[],"w":1.0,"h":2.0},{"kind":"diagram","items":[],"w":1.0,"h":2.0}])");
        auto const back = json::from_text<std::vector<base::Shared<Graphic>>>(text).value();
        EXPECT_EQ(*back[0], *back[1]);
        EXPECT_NE(back[0].get(), back[1].get()); // sharing is not recorded
    }

    TEST(Graphic, EqualityComparesSharedPartsByValue)
    {
        Graphic a;
        a.chart = std::make_shared<ChartSpec const>(ChartSpec::sample(ChartType::Bar));
        Graphic b = a;
        EXPECT_EQ(a, b);
        b.chart = std::make_shared<ChartSpec const>(ChartSpec::sample(ChartType::Bar));
        EXPECT_EQ(a, b);
        b.chart = std::make_shared<ChartSpec const>(ChartSpec::sample(ChartType::Line));
        EXPECT_NE(a, b);
        b.chart.reset();
        EXPECT_NE(a, b);
        Graphic nan;
        nan.w = NAN;
        EXPECT_NE(nan, nan);
    }

    TEST(Graphic, ChangesThroughOneHolderLeaveTheOtherAlone)
    {
        auto shared = std::make_shared<Graphic const>(Graphic { GraphicKind::Chart, {}, 10, 10, nullptr, nullptr,
            std::make_shared<ChartSpec const>(ChartSpec::sample(ChartType::Column)) });
        base::Shared<Graphic> first = shared;
        base::Shared<Graphic> second = shared;
        shared.reset();
        auto& own = base::make_mut(first);
        own.w = 50;
        base::make_mut(own.chart).title = "Sales";
        EXPECT_EQ(second->w, 10);
        EXPECT_FALSE(second->chart->title);
        EXPECT_EQ(*first->chart->title, "Sales");
        // A holder that is the only one changes its record in place.
        Graphic const* before = first.get();
        base::make_mut(first).h = 5;
        EXPECT_EQ(first.get(), before);
        EXPECT_TRUE(same_graphic(second, second));
        EXPECT_FALSE(same_graphic(first, second));
    }

    TEST(Embedded, RecognisesOpenDocumentObjects)
    {
        struct Case {
            char const* xml;
            bool odf;
        } const cases[] = {
            { "<paginor:odf-object mime=\"application/vnd.oasis.opendocument.chart\" ole=\"false\"/>", true },
            { "  \n\t<paginor:odf-object ole=\"true\"/>", true },
            { "\xe3\x80\x80<paginor:odf-object/>", true }, // an ideographic space before it
            { "<o:OLEObject xmlns:o=\"urn:schemas-microsoft-com:office:office\"/>", false },
            { "", false },
            { "   ", false },
            { "x<paginor:odf-object/>", false },
        };
        for (auto const& c : cases)
            EXPECT_EQ((Embedded { c.xml, {} }).is_odf_object(), c.odf) << c.xml;
    }

    TEST(GraphicKey, SharesOnlyBitIdenticalSizes)
    {
        std::unordered_map<GraphicKey, int, GraphicKeyHash> seen;
        seen[{ GraphicKind::Chart, "word/charts/chart1.xml", 100, 50 }] = 1;
        EXPECT_TRUE(seen.contains({ GraphicKind::Chart, "word/charts/chart1.xml", 100, 50 }));
        EXPECT_FALSE(seen.contains({ GraphicKind::Diagram, "word/charts/chart1.xml", 100, 50 }));
        EXPECT_FALSE(seen.contains({ GraphicKind::Chart, "word/charts/chart1.xml", 100, 50.000004f }));
        EXPECT_FALSE(
            (GraphicKey { GraphicKind::Chart, "p", 0.0f, 1 } == GraphicKey { GraphicKind::Chart, "p", -0.0f, 1 }));
        EXPECT_TRUE((GraphicKey { GraphicKind::Ink, "p", NAN, 1 } == GraphicKey { GraphicKind::Ink, "p", NAN, 1 }));
    }

}
}
