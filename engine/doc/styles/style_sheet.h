#pragma once
// The style sheet of a document: the default character and paragraph formatting, the
// ordered list of named styles of four kinds, and the latent-style declarations kept from
// an imported file. A document holds its sheet and its list definitions (numbering.h)
// shared, and copies them before a change (copy on write).
//
// Style ids are compared exactly and need not be unique in data that was read, so every
// lookup takes the first match in list order; upsert never adds a second style under an
// id in use. References between styles (basedOn, next, linked) are not checked: a chain
// walk stops at a missing parent, a cycle or 32 styles.

#include "engine/doc/props/char_props.h"
#include "engine/doc/props/para_props.h"
#include "engine/doc/styles/numbering.h"
#include "engine/doc/styles/table_style.h"

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace vellomar::doc {

enum class StyleKind : uint8_t { Paragraph, Character, Table, Numbering };

template <> struct EnumNames<StyleKind> {
    static constexpr std::array<std::string_view, 4> names { "paragraph", "character", "table", "numbering" };
};

struct Style {
    std::string id; // no spaces ("Heading1"); compared exactly
    std::string name; // display name ("Heading 1"); found without regard to ASCII case
    StyleKind kind = StyleKind::Paragraph;
    std::optional<std::string> basedOn;
    std::optional<std::string> next;
    std::optional<std::string> linked;
    ParaProps para;
    CharProps chr;
    std::optional<uint32_t> priority;
    bool quick = false;
    bool hidden = false;
    bool builtin = false;
    bool locked = false;
    bool default_ = false; // the default style of its kind
    std::optional<TableStyleParts> table; // table styles only

    // The format of one region of a table style. The whole table's character formatting
    // and alignment are the style's own `chr` and paragraph alignment.
    PartFormat table_part(TablePart p) const;
    // Makes `format` the region's whole format; a style whose regions all end up empty
    // keeps no `table` member.
    void set_table_part(TablePart p, PartFormat format);

    bool operator==(Style const&) const = default;
};

// The longest basedOn chain that is followed.
inline constexpr size_t kMaxStyleChain = 32;

struct StyleSheet {
    CharProps defaultChr;
    ParaProps defaultPara;
    bool defaultParaPresent = true;
    std::vector<Style> styles;
    std::optional<std::string> latentStyles; // the latentStyles element of a DOCX file, verbatim

    // A default-made sheet is the built-in one, which new documents start from.
    StyleSheet();
    static StyleSheet const& builtin_ref();
    static StyleSheet builtin() { return builtin_ref(); }
    // No styles and no defaults; importers start from it.
    static StyleSheet empty();

    // ---- Lookups: nothing for what does not exist. ----
    Style const* get(std::string_view id) const;
    // By id, else by name compared with only A to Z folded to a to z.
    Style const* find(std::string_view text) const;
    // The style and its basedOn ancestors, the farthest ancestor first.
    std::vector<Style const*> chain(std::string_view id) const;
    // The same chain written into `out` without allocating; answers its length.
    size_t chain_into(std::string_view id, std::array<Style const*, kMaxStyleChain>& out) const;

    // ---- Changes. ----
    // A fresh id from a display name: its letters and digits ("Style" when none), with the
    // first free number appended when that is taken.
    std::string new_id(std::string_view name) const;
    // Replaces the style with the same id in place, or appends it.
    void upsert(Style style);
    // Takes the style out; styles based on it inherit from its parent instead, and next
    // and linked references to it are cleared.
    std::optional<Style> remove(std::string_view id);
    // Merges the gallery's quick-format paragraph and character styles, for a sheet read
    // from a file that brought none: a style the sheet already has under the gallery
    // style's id or name (ASCII case folded) blocks it, and a built-in one of the same kind
    // only becomes quick, taking the gallery's priority when it has none. Missing styles
    // are appended with their linked style when the gallery has that. Nothing is removed
    // or reordered, and a second run adds nothing.
    void add_default_gallery();

    // ---- Formatting of the paragraph-style chain. ----
    // Lays the paragraph and character formatting of the paragraph styles of the chain of
    // `id` ("Normal" when no style has that id), root first, over the bases. Tab stops of
    // a style merge with the inherited ones (merge_tab_stops); the result has no style
    // reference.
    std::pair<ParaProps, CharProps> para_style_props_over(std::string_view id, ParaProps para, CharProps chr) const;

    bool operator==(StyleSheet const&) const = default;

private:
    struct EmptyTag { };
    explicit StyleSheet(EmptyTag) { }
};

// Tab stops of a layer over inherited ones: every lower stop at least half a point away
// from all upper stops, in order, then the upper stops. A "clear" stop thereby removes the
// inherited stop it sits on; resolution drops it afterwards.
std::vector<TabStop> merge_tab_stops(std::vector<TabStop> const& lower, std::vector<TabStop> const& upper);

// One built-in character style of the gallery: based on "DefaultParagraphFont", quick.
Style builtin_char_style(std::string_view id, std::string_view name, uint32_t priority, CharProps chr);
// One built-in table style of the gallery: based on "TableNormal", priority 60, no space
// after and single line spacing, bands of one row and one column.
Style builtin_table_style(std::string_view id, std::string_view name, TableStyleParts parts);
// The character formatting that the paragraph style chain ("Normal" when none is given)
// and then the character style chain give on top of `start`.
CharProps char_style_props_over(StyleSheet const& sheet, std::optional<std::string_view> para_style,
    std::optional<std::string_view> char_style, CharProps start);

}
