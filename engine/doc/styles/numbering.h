#pragma once
// A document's list definitions (AbstractNum: the look of each level), its list instances
// (Num: what a paragraph's numbering reference names) and the level record both use. The
// records follow WordprocessingML numbering, which the DOCX reader and writer map to and
// from them. Ids need not be unique in data that was read, so every lookup takes the first
// match in list order; the changes here never add a second definition or instance under an
// id already in use.

#include "engine/doc/doc_error.h"
#include "engine/doc/props/char_props.h"
#include "engine/doc/props/para_values.h"
#include "engine/doc/section/num_format.h"

#include <cstdint>
#include <expected>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace vellomar::doc {

struct ListKind;

// What follows a list label.
enum class LevelSuffix : uint8_t { Tab, Space, Nothing };

template <> struct EnumNames<LevelSuffix> {
    static constexpr std::array<std::string_view, 3> names { "tab", "space", "nothing" };
};

// One list level. A default-made level is the plain decimal level "%1." at 36 pt with an
// 18 pt hanging label followed by a tab.
struct Level {
    uint32_t start = 1;
    NumFormat format = NumFormat::Decimal; // None: the level shows no label
    std::string text = "%1."; // %1 to %9 stand for the counters of levels 0 to 8
    Align align = Align::Left;
    float indent = 36; // points
    float hanging = 18; // points
    LevelSuffix suffix = LevelSuffix::Tab;
    CharProps chr;
    bool restart = true; // false: never restarts when a higher level advances
    std::optional<uint8_t> restartAfter; // only levels below this index restart the counter
    std::optional<float> tab; // points
    bool legal = false;
    std::optional<std::string> style; // id of the linked paragraph style

    bool operator==(Level const&) const = default;
};

// A list definition: element i of `levels` is level i.
struct AbstractNum {
    uint32_t id = 0;
    std::optional<std::string> name;
    std::vector<Level> levels;
    std::optional<std::string> nsid;
    std::optional<std::string> tmpl;
    std::optional<std::string> multi_level_type;

    bool operator==(AbstractNum const&) const = default;
};

// A list instance: a definition, with start values and whole levels replaced per level
// index (the first pair for an index counts).
struct Num {
    uint32_t id = 0;
    uint32_t abstractId = 0;
    std::vector<std::pair<uint8_t, uint32_t>> startOverrides;
    std::vector<std::pair<uint8_t, Level>> levelOverrides;

    bool operator==(Num const&) const = default;
};

struct Numbering {
    std::vector<AbstractNum> abstracts;
    std::vector<Num> nums;

    // ---- Lookups: nothing for what does not exist. ----
    Num const* num(uint32_t id) const;
    // The definition of the first instance with that id.
    AbstractNum const* abstract_of(uint32_t num_id) const;
    // The effective level of a numbering reference: the instance's override for the level,
    // else the definition's level.
    Level const* level(uint32_t num_id, uint8_t level) const;
    // Whether a paragraph with that reference shows a label: its instance and definition
    // exist and the effective level (levels above 8 answer for 8) has a format other than
    // none.
    bool shows_label(uint32_t num_id, uint8_t level) const;

    // ---- Changes. ----
    // Adds a definition with exactly these levels and that name, and an instance that uses
    // it; answers the instance's id. Fails with "no free list id" and changes nothing when
    // either id space is full.
    std::expected<uint32_t, DocError> try_add_levels(std::optional<std::string> name, std::vector<Level> levels);
    // The id the next new instance gets.
    std::optional<uint32_t> free_num_id() const;
    // The id the next new definition gets.
    std::optional<uint32_t> free_abstract_id() const;
    // Adds an instance that numbers the same definition afresh: start overrides with every
    // effective level's start, the same level overrides. Answers its id; nothing (and no
    // change) for an unknown instance or when no id is free.
    std::optional<uint32_t> restart(uint32_t num_id);

    // ---- Lists of a kind (list_kind.h). ----
    // Adds a list with the kind's nine levels and no name.
    std::expected<uint32_t, DocError> try_add_list(ListKind const& kind);
    // As try_add_list; 0 (never the id of a list the engine makes) when no id is free.
    uint32_t add_list(ListKind const& kind);
    // The first instance whose definition's level 0 has the kind's format and text.
    std::optional<uint32_t> find_kind(ListKind const& kind) const;

    bool operator==(Numbering const&) const = default;
};

}
