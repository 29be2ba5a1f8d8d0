#pragma once
// Character formatting: the properties a run, a paragraph mark, a style, a list level or a
// tracked change sets. Every field is optional; an unset field says nothing, so records
// are laid over each other (overlay) to find the effective formatting.

#include "engine/doc/box.h"
#include "engine/doc/drawing/text_effects.h"
#include "engine/doc/props/border.h"
#include "engine/doc/props/char_values.h"
#include "engine/doc/props/color.h"
#include "engine/doc/props/field.h"
#include "engine/doc/props/prop_change.h"

#include <cstdint>
#include <optional>
#include <string>

namespace vellomar::doc {

struct CharProps {
    std::optional<std::string> style;
    std::optional<std::string> font;
    std::optional<std::string> sym_font;
    std::optional<float> size;
    std::optional<bool> bold;
    std::optional<bool> italic;
    std::optional<Underline> underline;
    std::optional<Rgb> underline_color;
    std::optional<bool> strike;
    std::optional<bool> double_strike;
    std::optional<TextColor> color;
    std::optional<Highlight> highlight;
    std::optional<Rgb> shading;
    std::optional<Border> border;
    std::optional<VertAlign> vert_align;
    std::optional<bool> caps;
    std::optional<bool> small_caps;
    std::optional<bool> hidden;
    std::optional<bool> web_hidden;
    std::optional<bool> snap_to_grid;
    std::optional<float> spacing;
    std::optional<float> scale;
    std::optional<float> position;
    std::optional<float> kern;
    std::optional<EmphasisMark> emphasis;
    std::optional<Ligatures> ligatures;
    std::optional<bool> outline;
    std::optional<bool> shadow;
    std::optional<bool> emboss;
    std::optional<bool> engrave;
    Box<TextEffects> text_effects;
    std::optional<std::string> lang;
    std::optional<bool> no_proof;
    std::optional<bool> rtl;
    std::optional<bool> cs;
    std::optional<std::string> font_cs;
    std::optional<std::string> font_ea;
    std::optional<float> size_cs;
    std::optional<bool> bold_cs;
    std::optional<bool> italic_cs;
    std::optional<std::string> lang_bidi;
    std::optional<std::string> lang_ea;
    std::optional<EastAsianLayout> east_asian_layout;
    std::optional<std::string> link;
    std::optional<uint32_t> ins;
    std::optional<uint32_t> del;
    Box<PropChange<CharProps>> fmt_change;

    // Every field set in `other` replaces this one's (records whole); text effects merge
    // member by member.
    void overlay(CharProps const& other);
    CharProps overlaid(CharProps const& other) &&;
    // Unsets the fields that `other` sets to an equal value (text effects and the
    // formatting change always stay).
    CharProps minus(CharProps const& other) &&;
    // All formatting unset; the symbol font, link and revision marks kept.
    CharProps cleared() const;
    // A copy without the link and the revision marks.
    CharProps formatting() const;
    CharProps without_symbol() &&;
    // A copy without the link and the "Hyperlink" style that came with it.
    CharProps unlinked() const;
    // The font to show: a non-blank symbol font, else the font.
    std::optional<std::string_view> shown_font() const;
    bool is_empty() const;

    bool operator==(CharProps const&) const = default;
};

// The fields in declaration order with their JSON keys.
inline constexpr auto char_props_fields = std::tuple {
    field_ref("style", &CharProps::style),
    field_ref("font", &CharProps::font),
    field_ref("symFont", &CharProps::sym_font),
    field_ref("size", &CharProps::size),
    field_ref("bold", &CharProps::bold),
    field_ref("italic", &CharProps::italic),
    field_ref("underline", &CharProps::underline),
    field_ref("underlineColor", &CharProps::underline_color),
    field_ref("strike", &CharProps::strike),
    field_ref("doubleStrike", &CharProps::double_strike),
    field_ref("color", &CharProps::color),
    field_ref("highlight", &CharProps::highlight),
    field_ref("shading", &CharProps::shading),
    field_ref("border", &CharProps::border),
    field_ref("vertAlign", &CharProps::vert_align),
    field_ref("caps", &CharProps::caps),
    field_ref("smallCaps", &CharProps::small_caps),
    field_ref("hidden", &CharProps::hidden),
    field_ref("webHidden", &CharProps::web_hidden),
    field_ref("snapToGrid", &CharProps::snap_to_grid),
    field_ref("spacing", &CharProps::spacing),
    field_ref("scale", &CharProps::scale),
    field_ref("position", &CharProps::position),
    field_ref("kern", &CharProps::kern),
    field_ref("emphasis", &CharProps::emphasis),
    field_ref("ligatures", &CharProps::ligatures),
    field_ref("outline", &CharProps::outline),
    field_ref("shadow", &CharProps::shadow),
    field_ref("emboss", &CharProps::emboss),
    field_ref("engrave", &CharProps::engrave),
    field_ref("textEffects", &CharProps::text_effects),
    field_ref("lang", &CharProps::lang),
    field_ref("noProof", &CharProps::no_proof),
    field_ref("rtl", &CharProps::rtl),
    field_ref("cs", &CharProps::cs),
    field_ref("fontCs", &CharProps::font_cs),
    field_ref("fontEa", &CharProps::font_ea),
    field_ref("sizeCs", &CharProps::size_cs),
    field_ref("boldCs", &CharProps::bold_cs),
    field_ref("italicCs", &CharProps::italic_cs),
    field_ref("langBidi", &CharProps::lang_bidi),
    field_ref("langEa", &CharProps::lang_ea),
    field_ref("eastAsianLayout", &CharProps::east_asian_layout),
    field_ref("link", &CharProps::link),
    field_ref("ins", &CharProps::ins),
    field_ref("del", &CharProps::del),
    field_ref("fmtChange", &CharProps::fmt_change),
};

static_assert(std::tuple_size_v<decltype(char_props_fields)> == 47);

}
