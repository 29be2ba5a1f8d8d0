#pragma once

#include <optional>
#include <span>
#include <string_view>

namespace vellomar::geom {

// One named paper size, portrait, in points.
struct PaperSize {
    std::string_view name;
    float width = 0;
    float height = 0;

    friend bool operator==(PaperSize const&, PaperSize const&) = default;
};

// The named paper sizes, in the order they are searched.
std::span<PaperSize const> paper_table();

// The paper whose name matches `name` after trimming Unicode white space from both ends,
// ignoring ASCII letter case only; its name is the table's spelling.
std::optional<PaperSize> paper_by_name(std::string_view name);

}
