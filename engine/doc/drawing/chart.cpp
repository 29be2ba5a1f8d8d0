#include "engine/doc/drawing/chart.h"

#include "engine/base/utf8.h"
#include "engine/doc/drawing/ascii_case.h"
#include "engine/doc/drawing/scalar_text.h"
#include "engine/doc/white_space.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace vellomar::doc {

namespace {

    template <class E, size_t N>
    std::optional<E> from_names(std::array<std::string_view, N> const& names, std::string_view id)
    {
        std::string_view const wanted = trim_white_space(id);
        for (size_t i = 0; i < N; ++i)
            if (equals_ascii_ci(wanted, names[i]))
                return static_cast<E>(i);
        return std::nullopt;
    }

    std::vector<std::optional<double>> values(std::initializer_list<double> list)
    {
        return { list.begin(), list.end() };
    }

}

std::optional<ChartType> chart_type_from_id(std::string_view id)
{
    return from_names<ChartType>(EnumNames<ChartType>::names, id);
}

std::optional<LegendPos> legend_pos_from_id(std::string_view id)
{
    return from_names<LegendPos>(EnumNames<LegendPos>::names, id);
}

ChartSpec ChartSpec::sample(ChartType kind)
{
    ChartSpec spec;
    spec.kind = kind;
    spec.legend = LegendPos::Bottom;
    switch (kind) {
    case ChartType::Pie:
    case ChartType::Doughnut:
        spec.categories = { "North", "South", "East", "West" };
        spec.series = { { "Share", values({ 38, 24, 21, 17 }) } };
        break;
    case ChartType::Scatter:
        spec.categories = { "1", "2", "3", "4" };
        spec.series
            = { { "Series 1", values({ 2.1, 3.4, 3.0, 4.6 }) }, { "Series 2", values({ 1.2, 1.9, 2.8, 3.1 }) } };
        break;
    default:
        spec.categories = { "Q1", "Q2", "Q3", "Q4" };
        spec.series = { { "Series 1", values({ 3.2, 4.1, 3.6, 5.0 }) }, { "Series 2", values({ 2.0, 2.7, 3.9, 3.3 }) },
            { "Series 3", values({ 1.5, 2.2, 2.4, 3.8 }) } };
        break;
    }
    return spec;
}

void ChartSpec::sanitize()
{
    if (series.size() > kMaxSeries)
        series.resize(kMaxSeries);
    size_t longest = 0;
    for (auto const& s : series)
        longest = std::max(longest, s.values.size());
    size_t const n = std::min(std::max(longest, categories.size()), kMaxCategories);
    size_t const cap = n == 0 ? kMaxSeries : std::min(kMaxSeries, kMaxValues / n);
    if (series.size() > cap)
        series.resize(cap);

    if (categories.size() > n)
        categories.resize(n);
    for (auto& c : categories)
        c = chart::clean_text(c);
    categories.resize(n);

    for (auto& s : series) {
        s.name = chart::clean_text(s.name);
        if (s.values.size() > n)
            s.values.resize(n);
        for (auto& v : s.values)
            if (v && !std::isfinite(*v))
                v.reset();
        s.values.resize(n);
    }

    if (title) {
        title = chart::clean_text(*title);
        if (title->empty())
            title.reset();
    }
}

ChartSpec ChartSpec::sanitized(ChartSpec spec)
{
    spec.sanitize();
    return spec;
}

namespace chart {

    std::string clean_text(std::string_view text)
    {
        constexpr size_t kRead = 1020;
        constexpr size_t kKeep = 255;
        std::string head;
        ScalarReader reader(text);
        for (size_t i = 0; i < kRead && !reader.at_end(); ++i) {
            char32_t const c = reader.next();
            base::append_utf8(head, is_control(c) ? U' ' : c);
        }
        std::string out(trim_white_space(head));
        ScalarReader cut(out);
        for (size_t i = 0; i < kKeep && !cut.at_end(); ++i)
            cut.next();
        out.resize(cut.pos());
        trim_white_space_end(out);
        return out;
    }

}

}
