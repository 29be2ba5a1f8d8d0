// The readers of graphics, chart and SmartArt specs, shape extras, dashes and freeform
// drawings from arbitrary text.
//
// A record that reads from text reads the same from its buffered content; every writer's
// form reads back to the same record (compared through its compact text, since a NaN never
// equals itself), the byte counter agrees with the compact text, and what the cleaning
// operations give keeps their limits and is left alone by a second cleaning.

#include "engine/doc/drawing/connector.h"
#include "engine/doc/drawing/freeform_json.h"
#include "engine/doc/drawing/graphic_json.h"
#include "engine/doc/drawing/shape_extra_json.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

using namespace vellomar;

namespace {

void require(bool condition, char const* what)
{
    if (!condition) {
        std::fprintf(stderr, "shapes json fuzz: %s\n", what);
        std::abort();
    }
}

template <class T> std::optional<T> round_trip(std::string_view text)
{
    auto const value = json::from_text<T>(text);
    if (!value) {
        require(!value.error().message().empty(), "an error without text");
        return std::nullopt;
    }
    auto const content = json::parse_content(text);
    require(bool(content), "a record was read from text that is not JSON");
    auto const via_content = json::from_content<T>(*content);
    require(via_content && json::to_compact(*via_content) == json::to_compact(*value),
        "the buffered content reads differently");

    auto const compact = json::to_compact(*value);
    require(json::count(*value) == compact.size(), "the byte counter disagrees with the text");
    auto const again = json::from_text<T>(compact);
    require(again && json::to_compact(*again) == compact, "a record changed through its compact text");
    auto const pretty = json::from_text<T>(json::to_pretty(*value));
    require(pretty && json::to_compact(*pretty) == compact, "a record changed through its pretty text");
    auto const via_tree = json::from_tree<T>(json::to_tree(*value));
    require(via_tree && json::to_compact(*via_tree) == compact, "a record changed through its value tree");
    return *value;
}

bool all_finite(std::vector<doc::GraphicItem> const& items) { return doc::finite_items(items).size() == items.size(); }

}

extern "C" int LLVMFuzzerTestOneInput(uint8_t const* data, size_t size)
{
    std::string_view const text(reinterpret_cast<char const*>(data), size);
    if (auto const g = round_trip<doc::Graphic>(text)) {
        auto const kept = doc::finite_items(g->items);
        require(all_finite(kept), "filtering kept an item that is not finite");
        if (g->source)
            (void)g->source->is_odf_object();
    }
    if (auto const spec = round_trip<doc::ChartSpec>(text)) {
        auto const clean = doc::ChartSpec::sanitized(*spec);
        size_t const n = clean.categories.size();
        require(n <= doc::ChartSpec::kMaxCategories && clean.series.size() <= doc::ChartSpec::kMaxSeries,
            "a chart beyond its limits");
        require(n == 0 || clean.series.size() * n <= doc::ChartSpec::kMaxValues, "a chart with too many values");
        for (auto const& s : clean.series) {
            require(s.values.size() == n, "a series of the wrong length");
            for (auto const& v : s.values)
                require(!v || std::isfinite(*v), "a value that is not finite");
        }
        require(doc::ChartSpec::sanitized(clean) == clean, "a sanitized chart changed when sanitized again");
    }
    if (auto const spec = round_trip<doc::SmartArtSpec>(text)) {
        auto const clean = doc::SmartArtSpec::sanitized(*spec);
        require(clean.items.size() <= doc::SmartArtSpec::kMaxItems, "too many SmartArt items");
        require(doc::SmartArtSpec::sanitized(clean) == clean, "a sanitized SmartArt spec changed when sanitized again");
        auto const parents = clean.parents();
        for (size_t i = 0; i < clean.items.size(); ++i) {
            require(!parents[i] || *parents[i] < i, "a parent after its child");
            auto const [start, end] = clean.descendants(i);
            require(start == i + 1 && end >= start && end <= clean.items.size(), "descendants out of range");
            auto const accent = clean.style_accent(i);
            require(!accent || (*accent >= 1 && *accent <= 6), "an accent out of range");
        }
    }
    if (auto const extra = round_trip<doc::ShapeExtra>(text)) {
        require(extra->is_empty() == (json::to_compact(*extra) == "{}"), "an empty record written with keys");
        for (float w : { 0.0f, 1.0f, NAN, 1e30f }) {
            auto const pattern = extra->dash.pattern(w);
            require(pattern.size() <= 2 * doc::LineDash::kMaxDrawnStops, "a dash pattern too long");
            for (float len : pattern)
                require(len >= 0.01f && len <= 20000, "a dash length out of range");
            auto const [l, wd] = extra->start_style.dims(w);
            require(std::isfinite(l) && std::isfinite(wd), "an arrowhead that is not finite");
        }
    }
    if (auto const drawing = round_trip<doc::Freeform>(text)) {
        auto const clean = doc::Freeform::sanitized(*drawing);
        require(clean.paths.size() <= doc::Freeform::kMaxPaths, "too many paths");
        for (auto const& path : clean.paths) {
            require(!path.pts.empty() && path.pts.size() <= doc::Freeform::kMaxPoints, "a path of the wrong size");
            for (auto const& p : path.pts)
                require(std::abs(p[0]) <= doc::Freeform::kMaxCoord && std::abs(p[1]) <= doc::Freeform::kMaxCoord,
                    "a point out of range");
        }
        require(doc::Freeform::sanitized(clean) == clean, "a sanitized drawing changed when sanitized again");
        auto const d = clean.distance(0, 0, 100, 100, 50, 50);
        require(!d || *d >= 0, "a negative distance");
    }
    (void)round_trip<doc::GraphicItem>(text);
    (void)round_trip<doc::Embedded>(text);
    (void)round_trip<doc::LineDash>(text);
    (void)round_trip<doc::ConnEnd>(text);
    return 0;
}
