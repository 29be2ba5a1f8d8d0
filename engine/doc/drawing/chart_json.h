#pragma once
// JSON form of chart specs: {"type", "categories", "series", "title", "legend",
// "dataLabels"}, every key always written ("title" and "legend" as null when absent, a gap
// in a series as null, and so is a value that is not finite, which reads back as a gap).
// Only "type" is required, and in a series only "name"; the positional arrays take the
// fields in that order.

#include "engine/base/json/json.h"
#include "engine/doc/drawing/chart.h"
#include "engine/doc/drawing/drawing_json.h"
#include "engine/doc/props/enum_json.h"

namespace vellomar::doc {

inline constexpr auto chart_type_json = make_enum_json<ChartType>("ChartType");
inline constexpr auto legend_pos_json = make_enum_json<LegendPos>("LegendPos");
constexpr auto const& json_enum(ChartType const*) { return chart_type_json; }
constexpr auto const& json_enum(LegendPos const*) { return legend_pos_json; }

inline constexpr auto chart_series_json = json::record<ChartSeries>("ChartSeries",
    json::field("name", &ChartSeries::name), json::field("values", &ChartSeries::values, json::defaulted));
constexpr auto const& json_record(ChartSeries const*) { return chart_series_json; }

inline constexpr auto chart_spec_json = json::record<ChartSpec>("ChartSpec", json::field("type", &ChartSpec::kind),
    json::field("categories", &ChartSpec::categories, json::defaulted),
    json::field("series", &ChartSpec::series, json::defaulted),
    json::field("title", &ChartSpec::title, json::defaulted),
    json::field("legend", &ChartSpec::legend, json::defaulted),
    json::field("dataLabels", &ChartSpec::data_labels, json::defaulted));
constexpr auto const& json_record(ChartSpec const*) { return chart_spec_json; }

}

namespace vellomar::json {

template <> struct Codec<doc::ChartType> : doc::UnitEnumCodec<doc::ChartType> {
};
template <> struct Codec<doc::LegendPos> : doc::UnitEnumCodec<doc::LegendPos> {
};

}
