#pragma once
// The warp of a WordArt shape's text: one of the 41 DrawingML preset text shapes, tuned by
// named adjust values (DrawingML shape-guide values: angles in 60000ths of a degree,
// proportions in 100000ths). The operations below keep the adjust list within its limits;
// reading the JSON form does not, and `sanitized` brings a read warp back within them.

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace vellomar::doc {

struct TextWarp {
    std::string preset;
    std::vector<std::pair<std::string, int64_t>> adj; // in insertion order

    // Limits of the adjust list: entries, name length, and the magnitude of a value.
    static constexpr size_t kMaxAdjust = 8;
    static constexpr size_t kMaxAdjustName = 16;
    static constexpr int64_t kMaxAdjustValue = 100'000'000;

    // The preset names of the DrawingML text shape type, in the standard's order.
    static std::span<std::string_view const> presets();

    // A warp of the named preset (exact case) without adjust values; nothing for a name
    // that is not a preset.
    static std::optional<TextWarp> make(std::string_view preset);
    // Sets an adjust value, clamped to ±100,000,000. A name must be 1 to 16 ASCII letters
    // or digits, otherwise nothing changes. A known name keeps its place; a new one is
    // appended while fewer than 8 entries are held.
    void set_adj(std::string_view name, int64_t value);
    std::optional<int64_t> adj_value(std::string_view name) const;
    // The warp rebuilt through `make` and `set_adj` (invalid names dropped, values clamped,
    // at most 8 names, a repeated name at its first place with its last value); nothing
    // when the preset is not one of the 41.
    std::optional<TextWarp> sanitized() const;

    bool operator==(TextWarp const&) const = default;
};

}
