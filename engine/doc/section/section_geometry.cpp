// Column boxes and the document grid's counts of a section.

#include "engine/base/saturating_cast.h"
#include "engine/doc/props/section_props.h"

#include <algorithm>
#include <cmath>

namespace vellomar::doc {

namespace {

    // The floor of every width and height computed here, and the largest column count.
    constexpr float kMinExtent = 18;
    constexpr uint32_t kMaxColumns = 45;
    // Added before a count is rounded down, so that a width that is a whole number of
    // pitches up to float error still counts them all.
    constexpr float kCountTolerance = 0.001f;
    constexpr float kNoGridLinePitch = 18;

    float at_least_min(float v) { return std::isnan(v) || v < kMinExtent ? kMinExtent : v; }

    float text_width(SectionProps const& s)
    {
        return at_least_min(s.page_w - s.margin_left - s.margin_right - s.gutter);
    }

    float text_height(SectionProps const& s) { return at_least_min(s.page_h - s.margin_top - s.margin_bottom); }

    uint32_t count_of(float extent, float pitch)
    {
        uint32_t const n = base::saturating_cast<uint32_t>(std::floor(extent / pitch + kCountTolerance));
        return std::max(n, 1u);
    }

    bool has_line_grid(DocGridType kind) { return kind != DocGridType::Default; }

    bool has_char_grid(DocGridType kind)
    {
        return kind == DocGridType::LinesAndChars || kind == DocGridType::SnapToChars;
    }

}

std::vector<ColumnBox> SectionProps::column_boxes() const
{
    float const w = text_width(*this);
    uint32_t const n = std::clamp(columns.count, 1u, kMaxColumns);
    std::vector<ColumnBox> boxes;
    boxes.reserve(n);
    if (columns.widths.size() == n) {
        float x = 0;
        for (auto const& listed : columns.widths) {
            boxes.push_back({ x, std::max(listed.width, kMinExtent) });
            // Width plus space first, then the offset: the order fixes the float result.
            x = (listed.width + listed.space) + x;
        }
    } else {
        float const gap = std::isnan(columns.space) ? 0.0f : std::max(columns.space, 0.0f);
        float const width = at_least_min((w - float(n - 1) * gap) / float(n));
        for (uint32_t i = 0; i < n; ++i)
            boxes.push_back({ float(i) * (gap + width), width });
    }
    if (rtl) {
        for (auto& box : boxes)
            box.x = w - box.x - box.width;
    }
    return boxes;
}

std::optional<float> SectionProps::grid_char_pitch(float font_size) const
{
    if (!doc_grid || !has_char_grid(doc_grid->kind))
        return std::nullopt;
    return doc_grid::char_pitch(*doc_grid, font_size);
}

std::optional<float> SectionProps::grid_line_pitch() const
{
    if (!doc_grid || !has_line_grid(doc_grid->kind))
        return std::nullopt;
    return doc_grid::line_pitch(*doc_grid);
}

uint32_t SectionProps::grid_chars_per_line(float font_size) const
{
    // Any grid, a default one included, adds its character space here.
    float added = 0;
    if (doc_grid)
        added = float(std::clamp(doc_grid->char_space, -doc_grid::kCharSpaceBound, doc_grid::kCharSpaceBound))
            * doc_grid::kCharSpaceUnit;
    float const pitch
        = std::clamp(added + doc_grid::sanitized_font_size(font_size), doc_grid::kMinPitch, doc_grid::kMaxPitch);
    return count_of(text_width(*this), pitch);
}

uint32_t SectionProps::grid_lines_per_page() const
{
    float const pitch = doc_grid ? doc_grid::line_pitch(*doc_grid) : kNoGridLinePitch;
    return count_of(text_height(*this), pitch);
}

void SectionProps::absorb(SectionProps const& other)
{
    for (auto [mine, theirs] : { std::pair { &headers, &other.headers }, std::pair { &footers, &other.footers } }) {
        if (!mine->default_)
            mine->default_ = theirs->default_;
        if (!mine->first)
            mine->first = theirs->first;
        if (!mine->even)
            mine->even = theirs->even;
    }
}

}
