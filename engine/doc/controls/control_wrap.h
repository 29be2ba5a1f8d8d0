#pragma once
// The block-level content controls around a table, a table row or a table cell: those
// that open just before it, outermost first, and how many close just after it. A control
// opened here may close at a later element or at a marker in paragraph text, and the
// other way round; starts and ends are paired by their order, not by a name.

#include "engine/doc/controls/content_control.h"

#include <cstdint>
#include <vector>

namespace vellomar::doc {

struct ControlWrap {
    std::vector<ContentControl> open;
    uint32_t close = 0;

    bool empty() const { return open.empty() && close == 0; }
    bool operator==(ControlWrap const&) const = default;
};

// Both keys are always written by the wrapper itself; the table, row and cell leave the
// whole wrapper out when it is empty.
inline constexpr auto control_wrap_json = json::record<ControlWrap>(
    "ControlWrap", json::defaults, json::field("open", &ControlWrap::open), json::field("close", &ControlWrap::close));
constexpr auto const& json_record(ControlWrap const*) { return control_wrap_json; }

}
