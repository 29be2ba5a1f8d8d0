#pragma once
// List counters: whoever walks paragraphs in reading order (layout, the table of contents,
// cross-reference numbers, the word count) keeps one Counters value and asks it for the
// label of each numbered paragraph. Counters belong to list definitions, so the instances
// of one definition continue each other's numbering unless a start override restarts one.
// Level indexes above 8 count as 8; running values stop at 4294967295.

#include "engine/doc/styles/numbering.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

namespace vellomar::doc {

struct LevelFlags {
    std::optional<uint32_t> pending_start; // from a start override, taken by the next count
    bool counted = false; // counted since created or reset; if not, the next count starts afresh

    bool operator==(LevelFlags const&) const = default;
};

// What the last count of a definition's level recorded.
struct CountedLabel {
    std::vector<size_t> referenced; // the levels its template refers to
    std::optional<std::string> label; // absent for bullet and none levels

    bool operator==(CountedLabel const&) const = default;
};

using LevelValues = std::array<uint32_t, 9>;
using LevelFlagSet = std::array<LevelFlags, 9>;

struct Counters {
    std::unordered_map<uint32_t, LevelValues> counts; // by definition id
    std::unordered_set<uint64_t> met; // (instance id, level) whose start override was applied
    std::unordered_map<uint32_t, LevelFlagSet> flags; // by definition id
    std::unordered_map<uint64_t, CountedLabel> labels; // by (definition id, level)

    // Counts one paragraph of the list instance at the level; its label and the level that
    // draws it. Nothing for a missing instance, definition or level, or a level that shows
    // no label.
    std::optional<std::pair<std::string, Level>> next_label(Numbering const& numbering, uint32_t num, uint8_t level);
    // The label the level shows now, without counting.
    std::optional<std::string> current_label(Numbering const& numbering, uint32_t num, uint8_t level) const;
    std::vector<size_t> current_template_levels(Numbering const& numbering, uint32_t num, uint8_t level) const;
    // The definition's running values and which levels have a label now.
    std::optional<LevelValues> values(Numbering const& numbering, uint32_t num) const;
    std::optional<std::array<bool, 9>> started(Numbering const& numbering, uint32_t num) const;

    bool operator==(Counters const&) const = default;
};

// The label template of `level` filled with the values: a level that has not counted shows
// its start. Under a legal level every referenced format but decimalZero is decimal. At
// most 64 template characters are read, and filling stops once the text passes 256 bytes.
std::string render_label(
    Numbering const& numbering, uint32_t num, Level const& level, LevelValues const& values, LevelFlagSet const& flags);

// The longest label text filled before filling stops, in bytes.
inline constexpr size_t kMaxLabelBytes = 256;

}
