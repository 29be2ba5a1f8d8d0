#pragma once
// The formatting records of tables, rows and cells: the table properties with their
// floating position and look flags, the row properties with the height rule, and the cell
// properties with their margins and cell picture. The JSON readers take values unchanged;
// the few readings that need a value in range (the floating distances, a cell's margins)
// bring it there where it is used.

#include "engine/doc/box.h"
#include "engine/doc/props/border.h"
#include "engine/doc/props/color.h"
#include "engine/doc/props/para_values.h"
#include "engine/doc/props/prop_change.h"
#include "engine/doc/props/text_direction.h"
#include "engine/doc/tables/anchor.h"
#include "engine/doc/tables/valign.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string>

namespace vellomar::doc {

// Where a floating table stands and how far the surrounding text keeps from it.
struct TableFloat {
    Anchor h_rel = Anchor::Column;
    Anchor v_rel = Anchor::Column;
    float x = 0; // used when h_align is absent
    float y = 0; // used when v_align is absent
    std::optional<FloatAlign> h_align;
    std::optional<FloatAlign> v_align;
    std::array<float, 4> dist {}; // left, top, right, bottom
    bool overlap = false;

    // The four distances in the order left, top, right, bottom, each within 0 to 1584
    // points; a value that is not finite (an infinity included) counts as 0.
    std::array<float, 4> dist_from_text() const;

    bool operator==(TableFloat const&) const = default;
};

// Which conditional parts of the table style apply to the table.
struct TableLook {
    bool header_row = true;
    bool total_row = false;
    bool banded_rows = true;
    bool first_column = true;
    bool last_column = false;
    bool banded_columns = false;

    bool operator==(TableLook const&) const = default;
};

struct TableProps {
    std::optional<std::string> style;
    std::optional<float> width;
    std::optional<float> width_pct;
    std::optional<Align> align;
    std::optional<float> indent;
    std::optional<Borders> borders;
    std::optional<std::array<float, 4>> cell_margins; // top, left, bottom, right
    bool fixed = false;
    TableLook look;
    std::optional<Rgb> shading;
    std::optional<std::string> caption;
    std::optional<std::string> description;
    std::optional<TableFloat> float_; // present when the table floats
    Box<PropChange<TableProps>> fmt_change;
    bool bidi_visual = false;
    std::optional<float> space_before;
    std::optional<float> space_after;

    bool operator==(TableProps const&) const = default;
};

enum class HeightRule { Auto, AtLeast, Exact };

template <> struct EnumNames<HeightRule> {
    static constexpr std::array<std::string_view, 3> names { "auto", "atLeast", "exact" };
};

struct RowProps {
    std::optional<float> height;
    HeightRule height_rule = HeightRule::Auto;
    bool header = false; // repeats at the top of each page
    bool cant_split = false;
    Box<TableProps> exceptions; // table properties that apply to this row instead
    uint32_t grid_before = 0;
    std::optional<float> w_before;
    uint32_t grid_after = 0;
    std::optional<float> w_after;
    Box<PropChange<RowProps>> fmt_change;

    bool operator==(RowProps const&) const = default;
};

enum class VMerge { None, Restart, Continue };

template <> struct EnumNames<VMerge> {
    static constexpr std::array<std::string_view, 3> names { "none", "restart", "continue" };
};

enum class PictureRepeat { None, Tile, Stretch };

template <> struct EnumNames<PictureRepeat> {
    static constexpr std::array<std::string_view, 3> names { "none", "tile", "stretch" };
};

// A picture that fills a cell; its bytes are in the document's media store under `media`.
struct CellPicture {
    std::string media;
    std::array<float, 2> size {}; // width, height in points
    PictureRepeat repeat = PictureRepeat::None;
    std::array<float, 2> align {}; // 0 at the left or top edge, 0.5 centred, 1 at the other edge

    bool operator==(CellPicture const&) const = default;
};

// The inner margins of a cell when neither the cell, its table nor the table's style sets
// them: top, left, bottom, right in points.
inline constexpr std::array<float, 4> DEFAULT_CELL_MARGINS { 0.0f, 5.4f, 0.0f, 5.4f };

struct CellProps {
    std::optional<float> width;
    std::optional<float> width_pct;
    uint32_t span = 0; // 0 and 1 both cover one grid column
    VMerge vmerge = VMerge::None;
    std::optional<Rgb> shading;
    std::optional<Borders> borders;
    std::optional<VAlign> valign;
    std::optional<std::array<float, 4>> margins; // top, left, bottom, right
    std::optional<std::array<std::optional<float>, 4>> partial_margins; // sides given alone
    TextDirection text_direction = TextDirection::Horizontal;
    bool text_direction_set = false; // an explicit "horizontal", told from an absent one
    bool no_wrap = false;
    bool hide_mark = false;
    Box<PropChange<CellProps>> fmt_change;
    Box<CellPicture> picture;

    // The four margins that count: the cell's own when it gives all four, else each side it
    // gives alone, else the fallback's.
    std::array<float, 4> resolved_margins(std::array<float, 4> const& fallback) const;

    bool operator==(CellProps const&) const = default;
};

}
