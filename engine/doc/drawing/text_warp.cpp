#include "engine/doc/drawing/text_warp.h"

#include <algorithm>
#include <array>

namespace vellomar::doc {

namespace {

    // ST_TextShapeType of DrawingML, in the order of the standard.
    constexpr std::array<std::string_view, 41> kPresets {
        "textNoShape",
        "textPlain",
        "textStop",
        "textTriangle",
        "textTriangleInverted",
        "textChevron",
        "textChevronInverted",
        "textRingInside",
        "textRingOutside",
        "textArchUp",
        "textArchDown",
        "textCircle",
        "textButton",
        "textArchUpPour",
        "textArchDownPour",
        "textCirclePour",
        "textButtonPour",
        "textCurveUp",
        "textCurveDown",
        "textCanUp",
        "textCanDown",
        "textWave1",
        "textWave2",
        "textDoubleWave1",
        "textWave4",
        "textInflate",
        "textDeflate",
        "textInflateBottom",
        "textDeflateBottom",
        "textInflateTop",
        "textDeflateTop",
        "textDeflateInflate",
        "textDeflateInflateDeflate",
        "textFadeRight",
        "textFadeLeft",
        "textFadeUp",
        "textFadeDown",
        "textSlantUp",
        "textSlantDown",
        "textCascadeUp",
        "textCascadeDown",
    };

    bool is_ascii_alnum(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9'); }

}

std::span<std::string_view const> TextWarp::presets() { return kPresets; }

std::optional<TextWarp> TextWarp::make(std::string_view preset)
{
    for (std::string_view name : kPresets)
        if (name == preset)
            return TextWarp { std::string(name), {} };
    return std::nullopt;
}

void TextWarp::set_adj(std::string_view name, int64_t value)
{
    if (name.empty() || name.size() > kMaxAdjustName || !std::all_of(name.begin(), name.end(), is_ascii_alnum))
        return;
    value = std::clamp(value, -kMaxAdjustValue, kMaxAdjustValue);
    for (auto& [key, v] : adj)
        if (key == name) {
            v = value;
            return;
        }
    if (adj.size() < kMaxAdjust)
        adj.emplace_back(std::string(name), value);
}

std::optional<int64_t> TextWarp::adj_value(std::string_view name) const
{
    for (auto const& [key, v] : adj)
        if (key == name)
            return v;
    return std::nullopt;
}

std::optional<TextWarp> TextWarp::sanitized() const
{
    auto out = make(preset);
    if (!out)
        return std::nullopt;
    for (auto const& [name, value] : adj)
        out->set_adj(name, value);
    return out;
}

}
