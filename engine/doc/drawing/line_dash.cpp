#include "engine/doc/drawing/line_dash.h"

#include <algorithm>
#include <cmath>
#include <span>

namespace vellomar::doc {

namespace {

    // The DrawingML preset dash names, in the order of the presets after Solid.
    constexpr std::array<std::string_view, 10> ooxml_names { "dot", "dash", "lgDash", "dashDot", "lgDashDot",
        "lgDashDotDot", "sysDash", "sysDot", "sysDashDot", "sysDashDotDot" };

    // The presets' patterns in line widths, after Solid.
    constexpr std::array<std::array<float, 6>, 10> preset_patterns { {
        { 1, 3 },
        { 4, 3 },
        { 8, 3 },
        { 4, 3, 1, 3 },
        { 8, 3, 1, 3 },
        { 8, 3, 1, 3, 1, 3 },
        { 3, 1 },
        { 1, 1 },
        { 3, 1, 1, 1 },
        { 3, 1, 1, 1, 1, 1 },
    } };
    constexpr std::array<uint8_t, 10> preset_lengths { 2, 2, 2, 4, 4, 6, 2, 2, 4, 6 };

    float effective_width(float width) { return std::isfinite(width) ? std::clamp(width, 0.25f, 200.0f) : 0.75f; }

    float length(float v) { return std::clamp(v, 0.01f, 20000.0f); }

}

LineDash LineDash::from_ooxml(std::string_view name)
{
    for (size_t i = 0; i < ooxml_names.size(); ++i)
        if (ooxml_names[i] == name)
            return LineDash(DashPreset(i + 1));
    return LineDash();
}

bool LineDash::is_solid() const
{
    auto const* p = preset();
    return p && *p == DashPreset::Solid;
}

std::vector<float> LineDash::pattern(float width) const
{
    float const w = effective_width(width);
    std::vector<float> out;
    if (auto const* p = preset()) {
        if (*p == DashPreset::Solid)
            return out;
        size_t const i = size_t(*p) - 1;
        out.reserve(preset_lengths[i]);
        for (size_t k = 0; k < preset_lengths[i]; ++k)
            out.push_back(length(preset_patterns[i][k] * w));
        return out;
    }
    auto const drawn = std::span(*stops()).first(std::min(stops()->size(), kMaxDrawnStops));
    out.reserve(drawn.size() * 2);
    for (auto const& [dash, gap] : drawn) {
        out.push_back(length(float(dash) / 100000.0f * w));
        out.push_back(length(float(gap) / 100000.0f * w));
    }
    return out;
}

}
