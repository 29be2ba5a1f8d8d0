#include "engine/doc/drawing/chart_json.h"

#include "engine/doc/tests/json_test_util.h"

#include <cmath>
#include <gtest/gtest.h>

namespace vellomar::doc {
namespace {

    using testing::error_of;
    using testing::kAllInputs;
    using testing::read_as;

    TEST(ChartSpec, FromIdTrimsAndIgnoresAsciiCase)
    {
        EXPECT_EQ(chart_type_from_id("  PIE\n"), ChartType::Pie);
        EXPECT_EQ(chart_type_from_id("\xe2\x80\x83"
                                     "columnstacked"),
            ChartType::ColumnStacked);
        EXPECT_EQ(chart_type_from_id("Scatter"), ChartType::Scatter);
        for (auto id : { "column stacked", "pie chart", "", "pies", "\xc4\xb0pie" })
            EXPECT_FALSE(chart_type_from_id(id)) << id;
        EXPECT_EQ(legend_pos_from_id("Bottom"), LegendPos::Bottom);
        EXPECT_EQ(legend_pos_from_id(" left "), LegendPos::Left);
        EXPECT_FALSE(legend_pos_from_id("none"));
    }

    TEST(ChartSpec, SamplesByType)
    {
        auto const pie = ChartSpec::sample(ChartType::Doughnut);
        EXPECT_EQ(pie.kind, ChartType::Doughnut);
        EXPECT_EQ(pie.categories, (std::vector<std::string> { "North", "South", "East", "West" }));
        ASSERT_EQ(pie.series.size(), 1u);
        EXPECT_EQ(pie.series[0].name, "Share");
        EXPECT_EQ(pie.series[0].values, (std::vector<std::optional<double>> { 38, 24, 21, 17 }));
        EXPECT_EQ(pie.legend, LegendPos::Bottom);
        EXPECT_FALSE(pie.title);
        EXPECT_FALSE(pie.data_labels);
        auto const bars = ChartSpec::sample(ChartType::BarStacked);
        EXPECT_EQ(bars.kind, ChartType::BarStacked);
        EXPECT_EQ(bars.categories.front(), "Q1");
        ASSERT_EQ(bars.series.size(), 3u);
        EXPECT_EQ(bars.series[2].values.back(), 3.8);
        auto const scatter = ChartSpec::sample(ChartType::Scatter);
        EXPECT_EQ(scatter.categories.front(), "1");
        EXPECT_EQ(scatter.series[1].name, "Series 2");
        for (int t = 0; t <= int(ChartType::Scatter); ++t)
            EXPECT_EQ(ChartSpec::sanitized(ChartSpec::sample(ChartType(t))), ChartSpec::sample(ChartType(t)));
    }

    ChartSpec spec_of(size_t categories, size_t series, size_t values)
    {
        ChartSpec spec;
        spec.categories.assign(categories, "c");
        spec.series.assign(series, ChartSeries { "s", std::vector<std::optional<double>>(values, 1.0) });
        return spec;
    }

    TEST(ChartSpec, SanitizeBoundsTheData)
    {
        struct Case {
            size_t categories, series, values;
            size_t want_n, want_series;
        } const cases[] = {
            { 0, 3, 0, 0, 3 },
            { 4, 300, 4, 4, 255 },
            { 1000, 200, 10, 1000, 100 },
            { 5000, 30, 1, 4000, 25 },
            { 4, 2, 6, 6, 2 },
            { 392, 300, 0, 392, 255 },
            { 393, 300, 0, 393, 254 },
        };
        for (auto const& c : cases) {
            auto s = spec_of(c.categories, c.series, c.values);
            s.sanitize();
            EXPECT_EQ(s.categories.size(), c.want_n) << c.categories;
            ASSERT_EQ(s.series.size(), c.want_series) << c.categories;
            for (auto const& series : s.series)
                ASSERT_EQ(series.values.size(), c.want_n);
        }
        auto padded = spec_of(4, 1, 6);
        padded.series.push_back({ "short", { 1.0 } });
        padded.sanitize();
        EXPECT_EQ(padded.categories[4], "");
        EXPECT_EQ(padded.series[1].values, (std::vector<std::optional<double>> { 1.0, {}, {}, {}, {}, {} }));
    }

    TEST(ChartSpec, SanitizeTurnsBadNumbersIntoGapsAndCleansTexts)
    {
        ChartSpec s;
        s.categories = { " a\tb ", std::string(300, 'x') };
        s.series = { { "\x01name", { NAN, INFINITY, -INFINITY, 0.0, -2.5 } } };
        s.title = " \t ";
        s.sanitize();
        EXPECT_EQ(s.categories[0], "a b");
        EXPECT_EQ(s.categories[1], std::string(255, 'x'));
        EXPECT_EQ(s.series[0].name, "name");
        EXPECT_EQ(s.series[0].values, (std::vector<std::optional<double>> { {}, {}, {}, 0.0, -2.5 }));
        EXPECT_FALSE(s.title);
        s.title = "Sales\tby region";
        s.sanitize();
        EXPECT_EQ(s.title, "Sales by region");
    }

    TEST(ChartSpec, CleanTextCountsCharacters)
    {
        struct Case {
            std::string in, want;
        } const cases[] = {
            { "  Q1 ", "Q1" },
            { "a\nb\x7f"
              "c\xc2\x85"
              "d",
                "a b c d" }, // a line break, DEL and NEL become spaces
            { std::string(1020, ' ') + "lost", "" },
            { std::string(1019, ' ') + "kept", "k" },
            { std::string(254, 'x') + " y", std::string(254, 'x') },
            { std::string(300, 'x'), std::string(255, 'x') },
            { [] {
                 std::string s;
                 for (int i = 0; i < 300; ++i)
                     s += "\xc3\xa9";
                 return s;
             }(),
                [] {
                    std::string s;
                    for (int i = 0; i < 255; ++i)
                        s += "\xc3\xa9";
                    return s;
                }() },
            { "bad\xff"
              "byte",
                "bad\xef\xbf\xbd"
                "byte" },
        };
        for (auto const& c : cases)
            EXPECT_EQ(chart::clean_text(c.in), c.want) << c.in.substr(0, 40);
    }

    TEST(ChartSpec, JsonForm)
    {
        ChartSpec s = ChartSpec::sample(ChartType::Line);
        s.legend.reset();
        s.series[0].values[1].reset();
        s.series[0].values[2] = NAN;
        auto const compact = json::to_compact(s);
        EXPECT_TRUE(compact.starts_with(
            R"({"type":"line","categories":["Q1","Q2","Q3","Q4"],"series":[{"name":"Series 1","values":[3.2,null,null,5.0]})"))
            << compact;
        EXPECT_TRUE(compact.ends_with(R"("title":null,"legend":null,"dataLabels":false})")) << compact;
        EXPECT_EQ(json::count(s), compact.size());
        auto back = json::from_text<ChartSpec>(compact).value();
        EXPECT_FALSE(back.series[0].values[2]); // a value that was not finite reads back as a gap

        for (auto input : kAllInputs) {
            auto bare = read_as<ChartSpec>(input, R"({"type":"line"})").value();
            EXPECT_EQ(bare, (ChartSpec { ChartType::Line, {}, {}, std::nullopt, std::nullopt, false }));
            auto arr = read_as<ChartSpec>(input, R"(["pie",["a"],[["s",[1,null]]],"T","top",true])").value();
            EXPECT_EQ(arr.series[0].values, (std::vector<std::optional<double>> { 1.0, {} }));
            EXPECT_EQ(arr.legend, LegendPos::Top);
            EXPECT_EQ(arr.title, "T");
            EXPECT_NE(
                error_of<ChartSpec>(input, R"({"type":"Line"})").find("unknown variant `Line`"), std::string::npos);
            EXPECT_NE(error_of<ChartSpec>(input, R"({"series":[]})").find("missing field `type`"), std::string::npos);
            EXPECT_NE(
                error_of<ChartSpec>(input, R"({"type":"bar","series":[{"values":[]}]})").find("missing field `name`"),
                std::string::npos);
            EXPECT_NE(
                error_of<ChartSpec>(input, R"({"type":"bar","dataLabels":1})").find("invalid type"), std::string::npos);
            EXPECT_NE(error_of<ChartSpec>(input, R"({"type":"bar","series":[{"name":"s","values":["1"]}]})")
                          .find("invalid type"),
                std::string::npos);
            EXPECT_FALSE(error_of<ChartSpec>(input, R"([])").empty());
            EXPECT_FALSE(error_of<ChartSpec>(input, R"(["bar",[],[],null,null,false,1])").empty());
            if (input != testing::Input::Tree) {
                EXPECT_NE(error_of<ChartSpec>(input, R"({"type":"bar","type":"pie"})").find("duplicate field"),
                    std::string::npos);
            }
        }
    }

}
}
