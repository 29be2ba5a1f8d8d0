#pragma once
// The editable description of a chart: its type, category labels, data series, title,
// legend side and data-label switch. It draws nothing itself; the chart's picture is
// computed from it elsewhere and kept beside it in the chart graphic. Whoever takes a
// chart description from outside passes it through `sanitize`, which bounds the data and
// makes every series as long as the categories.

#include "engine/doc/props/enum_names.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vellomar::doc {

enum class ChartType : uint8_t { Column, ColumnStacked, Bar, BarStacked, Line, Area, Pie, Doughnut, Scatter };
enum class LegendPos : uint8_t { Right, Left, Top, Bottom };

template <> struct EnumNames<ChartType> {
    static constexpr std::array<std::string_view, 9> names { "column", "columnStacked", "bar", "barStacked", "line",
        "area", "pie", "doughnut", "scatter" };
};
template <> struct EnumNames<LegendPos> {
    static constexpr std::array<std::string_view, 4> names { "right", "left", "top", "bottom" };
};

// The type or legend side whose name `id` is, after trimming White_Space from both ends
// and ignoring ASCII case; nothing for any other text.
std::optional<ChartType> chart_type_from_id(std::string_view id);
std::optional<LegendPos> legend_pos_from_id(std::string_view id);

struct ChartSeries {
    std::string name;
    std::vector<std::optional<double>> values; // one per category; absent: a gap

    bool operator==(ChartSeries const&) const = default;
};

struct ChartSpec {
    ChartType kind = ChartType::Column;
    std::vector<std::string> categories;
    std::vector<ChartSeries> series;
    std::optional<std::string> title;
    std::optional<LegendPos> legend;
    bool data_labels = false;

    // Limits that `sanitize` brings every chart within.
    static constexpr size_t kMaxCategories = 4000;
    static constexpr size_t kMaxSeries = 255;
    static constexpr size_t kMaxValues = 100'000;

    // What a new chart of the type starts with.
    static ChartSpec sample(ChartType kind);
    // At most 4000 categories, 255 series and 100,000 values in all; every series as long
    // as the categories (cut, or padded with gaps); values that are not finite become
    // gaps; texts cleaned, and a title that cleans to nothing dropped.
    void sanitize();
    static ChartSpec sanitized(ChartSpec spec);

    bool operator==(ChartSpec const&) const = default;
};

namespace chart {

    // A chart text: of the first 1020 characters, controls become spaces; White_Space is
    // trimmed from both ends, then at most 255 characters are kept and the end trimmed
    // again. Characters are Unicode scalar values.
    std::string clean_text(std::string_view text);

}

}
