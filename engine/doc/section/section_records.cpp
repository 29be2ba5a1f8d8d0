#include "engine/doc/section/section_records.h"

#include "engine/base/saturating_cast.h"

#include <algorithm>
#include <cmath>

namespace vellomar::doc::doc_grid {

float sanitized_font_size(float size)
{
    if (!std::isfinite(size))
        return 10.5f;
    return std::clamp(size, kMinPitch, kMaxPitch);
}

float line_pitch(DocGrid const& grid)
{
    if (!std::isfinite(grid.line_pitch))
        return 18;
    return std::clamp(grid.line_pitch, kMinPitch, kMaxPitch);
}

float char_pitch(DocGrid const& grid, float font_size)
{
    float const added = float(std::clamp(grid.char_space, -kCharSpaceBound, kCharSpaceBound)) * kCharSpaceUnit;
    return std::clamp(sanitized_font_size(font_size) + added, kMinPitch, kMaxPitch);
}

int32_t char_space_for(float pitch, float font_size)
{
    float const wanted = std::isfinite(pitch) ? std::clamp(pitch, kMinPitch, kMaxPitch) : font_size;
    // std::round rounds halves away from zero.
    float const units = std::round((wanted - sanitized_font_size(font_size)) * 4096.0f);
    return std::clamp(base::saturating_cast<int32_t>(units), -kCharSpaceBound, kCharSpaceBound);
}

}
