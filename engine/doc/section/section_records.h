#pragma once
// The small records a section's page setup is made of: note settings, the header and
// footer references, the text columns, line numbering and the document grid. Readers keep
// values as given; the geometry (section_props.h) bounds them where it uses them.

#include "engine/doc/section/num_format.h"
#include "engine/doc/section/section_enums.h"

#include <cstdint>
#include <optional>
#include <vector>

namespace vellomar::doc {

// Placement and numbering of footnotes or endnotes. An absent setting takes the value one
// level up: the document settings for a section, the defaults for the settings.
struct NoteProps {
    std::optional<NotePos> pos;
    std::optional<NumFormat> num_fmt;
    std::optional<uint32_t> num_start;
    std::optional<NoteRestart> num_restart;

    bool is_empty() const { return !pos && !num_fmt && !num_start && !num_restart; }
    bool operator==(NoteProps const&) const = default;
};

// The note options in force for a section, every one decided.
struct NoteOptions {
    NotePos pos = NotePos::PageBottom;
    NumFormat num_fmt = NumFormat::Decimal;
    uint32_t num_start = 1;
    NoteRestart num_restart = NoteRestart::Continuous;

    bool operator==(NoteOptions const&) const = default;
};

// The header (or footer) parts of a section for ordinary pages, its first page and even
// pages, as part ids. An absent entry continues the previous section's.
struct HeaderSet {
    std::optional<uint32_t> default_; // `default` is a keyword; the JSON key is "default"
    std::optional<uint32_t> first;
    std::optional<uint32_t> even;

    bool operator==(HeaderSet const&) const = default;
};

// One listed column: its width and the gap after it, in points.
struct ColumnWidth {
    float width = 0;
    float space = 0;

    bool operator==(ColumnWidth const&) const = default;
};

struct Columns {
    uint32_t count = 1;
    float space = 36; // gap between equal columns
    bool separator = false; // a line between columns
    // Columns of unequal width, in column order; used only when it lists exactly `count`
    // columns.
    std::vector<ColumnWidth> widths;

    bool operator==(Columns const&) const = default;
};

struct LineNumbering {
    uint32_t count_by = 1;
    uint32_t start = 1;
    float distance = 0; // 0 or less: no distance set
    LineNumberRestart restart = LineNumberRestart::Page;

    bool operator==(LineNumbering const&) const = default;
};

struct DocGrid {
    DocGridType kind = DocGridType::Default;
    float line_pitch = 18;
    int32_t char_space = 0; // 1/4096 point added to the font size for the character pitch

    bool operator==(DocGrid const&) const = default;
};

// The pitches a grid gives. They live beside the record rather than in it because the
// record's field `line_pitch` would hide a member function of that name.
namespace doc_grid {
    // Character and line pitches are kept within this range (points).
    inline constexpr float kMinPitch = 1;
    inline constexpr float kMaxPitch = 1584;
    // `char_space` is bounded to ±1584 points' worth of 1/4096 point.
    inline constexpr int32_t kCharSpaceBound = 6488064;
    inline constexpr float kCharSpaceUnit = 1.0f / 4096;

    // A font size as pitches use it: 1 to 1584 points, 10.5 when it is not finite.
    float sanitized_font_size(float size);
    // The grid's line pitch within 1 to 1584 points; 18 when it is not finite.
    float line_pitch(DocGrid const& grid);
    // The font size plus the grid's `char_space`, within 1 to 1584 points.
    float char_pitch(DocGrid const& grid, float font_size);
    // The `char_space` with which `char_pitch` gives the wanted pitch for this font size;
    // a wanted pitch that is not finite stands for the font size itself.
    int32_t char_space_for(float pitch, float font_size);
}

}
