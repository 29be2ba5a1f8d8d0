#pragma once
// The dash style of a drawn line (a shape outline, a connector): a named preset, or custom
// stops of dash and gap lengths relative to the line width. `pattern` turns either into
// the dash and gap lengths in points that the renderers draw.

#include "engine/doc/props/enum_names.h"

#include <array>
#include <cstdint>
#include <string_view>
#include <variant>
#include <vector>

namespace vellomar::doc {

enum class DashPreset : uint8_t {
    Solid,
    Dot,
    Dash,
    LongDash,
    DashDot,
    LongDashDot,
    LongDashDotDot,
    SystemDash,
    SystemDot,
    SystemDashDot,
    SystemDashDotDot
};

template <> struct EnumNames<DashPreset> {
    static constexpr std::array<std::string_view, 11> names { "solid", "dot", "dash", "longDash", "dashDot",
        "longDashDot", "longDashDotDot", "systemDash", "systemDot", "systemDashDot", "systemDashDotDot" };
};

// A dash length and the gap after it, in thousandths of a percent of the line width
// (100000 is one width).
using DashStop = std::array<uint32_t, 2>;

struct LineDash : std::variant<DashPreset, std::vector<DashStop>> {
    using variant::variant;
    LineDash()
        : variant(DashPreset::Solid)
    {
    }

    // Custom stops beyond the first 64 take no part in drawing.
    static constexpr size_t kMaxDrawnStops = 64;

    static LineDash custom(std::vector<DashStop> stops) { return LineDash(std::move(stops)); }
    // The preset of a DrawingML preset dash name ("lgDash", "sysDot", ...), compared
    // exactly; any other name is solid.
    static LineDash from_ooxml(std::string_view name);

    // True for the solid preset only: custom dashes without stops are not solid.
    bool is_solid() const;
    // Dash, gap, dash, gap ... lengths in points at line `width` (taken as 0.75 when not
    // finite, else within 0.25..200), each within 0.01..20000; empty for a solid line.
    std::vector<float> pattern(float width) const;

    DashPreset const* preset() const { return std::get_if<DashPreset>(this); }
    std::vector<DashStop> const* stops() const { return std::get_if<std::vector<DashStop>>(this); }
};

}
