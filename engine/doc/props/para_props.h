#pragma once
// Paragraph formatting. Every field is optional; the same record is a paragraph's direct
// formatting, a style's paragraph part, the old formatting of a tracked change and a patch
// a command applies. Field names are the JSON keys.

#include "engine/doc/box.h"
#include "engine/doc/props/border.h"
#include "engine/doc/props/color.h"
#include "engine/doc/props/field.h"
#include "engine/doc/props/para_values.h"
#include "engine/doc/props/prop_change.h"

#include <optional>
#include <string>
#include <vector>

namespace vellomar::doc {

struct ParaProps {
    std::optional<std::string> style;
    std::optional<Align> align;
    std::optional<float> indentLeft;
    std::optional<float> indentRight;
    std::optional<float> indentFirst;
    std::optional<float> indentLeftChars;
    std::optional<float> indentRightChars;
    std::optional<float> indentFirstChars;
    std::optional<float> spaceBefore;
    std::optional<float> spaceAfter;
    std::optional<bool> spaceBeforeAuto;
    std::optional<bool> spaceAfterAuto;
    std::optional<LineSpacing> lineSpacing;
    std::optional<bool> contextualSpacing;
    std::optional<bool> mirrorIndents;
    std::optional<bool> adjustRightIndent;
    std::optional<bool> keepNext;
    std::optional<bool> keepLines;
    std::optional<bool> pageBreakBefore;
    std::optional<bool> widowControl;
    std::optional<uint8_t> outlineLevel;
    std::optional<NumRef> numbering;
    std::optional<std::vector<TabStop>> tabs;
    std::optional<Rgb> shading;
    std::optional<Borders> borders;
    std::optional<bool> suppressHyphens;
    std::optional<bool> suppressLineNumbers;
    std::optional<bool> bidi;
    std::optional<uint8_t> dropCap;
    std::optional<bool> dropCapMargin;
    std::optional<float> dropCapDistance;
    std::optional<std::string> dropCapFont;
    std::optional<TextFrame> frame;
    std::optional<bool> kinsoku;
    std::optional<bool> wordWrap;
    std::optional<bool> overflowPunct;
    std::optional<bool> topLinePunct;
    std::optional<bool> autoSpaceDE;
    std::optional<bool> autoSpaceDN;
    Box<NumChange> numChange;
    Box<PropChange<ParaProps>> fmtChange;
    std::optional<bool> snapToGrid;
    std::optional<TextAlignment> textAlignment;

    // Every formatting field set in `top` replaces this one's whole; the revision records
    // (numChange, fmtChange) are never taken from `top` and never dropped.
    void overlay(ParaProps const& top);
    ParaProps overlaid(ParaProps const& top) &&;
    // A copy without the revision records.
    ParaProps formatting() const;
    bool is_empty() const;
    // Sets the character-unit indent of each flagged side to a present 0, so that a point
    // indent written for that side takes effect.
    void cancel_char_indents(bool left, bool right, bool first);

    bool operator==(ParaProps const&) const = default;
};

inline constexpr auto para_props_fields = std::tuple {
    field_ref("style", &ParaProps::style),
    field_ref("align", &ParaProps::align),
    field_ref("indentLeft", &ParaProps::indentLeft),
    field_ref("indentRight", &ParaProps::indentRight),
    field_ref("indentFirst", &ParaProps::indentFirst),
    field_ref("indentLeftChars", &ParaProps::indentLeftChars),
    field_ref("indentRightChars", &ParaProps::indentRightChars),
    field_ref("indentFirstChars", &ParaProps::indentFirstChars),
    field_ref("spaceBefore", &ParaProps::spaceBefore),
    field_ref("spaceAfter", &ParaProps::spaceAfter),
    field_ref("spaceBeforeAuto", &ParaProps::spaceBeforeAuto),
    field_ref("spaceAfterAuto", &ParaProps::spaceAfterAuto),
    field_ref("lineSpacing", &ParaProps::lineSpacing),
    field_ref("contextualSpacing", &ParaProps::contextualSpacing),
    field_ref("mirrorIndents", &ParaProps::mirrorIndents),
    field_ref("adjustRightIndent", &ParaProps::adjustRightIndent),
    field_ref("keepNext", &ParaProps::keepNext),
    field_ref("keepLines", &ParaProps::keepLines),
    field_ref("pageBreakBefore", &ParaProps::pageBreakBefore),
    field_ref("widowControl", &ParaProps::widowControl),
    field_ref("outlineLevel", &ParaProps::outlineLevel),
    field_ref("numbering", &ParaProps::numbering),
    field_ref("tabs", &ParaProps::tabs),
    field_ref("shading", &ParaProps::shading),
    field_ref("borders", &ParaProps::borders),
    field_ref("suppressHyphens", &ParaProps::suppressHyphens),
    field_ref("suppressLineNumbers", &ParaProps::suppressLineNumbers),
    field_ref("bidi", &ParaProps::bidi),
    field_ref("dropCap", &ParaProps::dropCap),
    field_ref("dropCapMargin", &ParaProps::dropCapMargin),
    field_ref("dropCapDistance", &ParaProps::dropCapDistance),
    field_ref("dropCapFont", &ParaProps::dropCapFont),
    field_ref("frame", &ParaProps::frame),
    field_ref("kinsoku", &ParaProps::kinsoku),
    field_ref("wordWrap", &ParaProps::wordWrap),
    field_ref("overflowPunct", &ParaProps::overflowPunct),
    field_ref("topLinePunct", &ParaProps::topLinePunct),
    field_ref("autoSpaceDE", &ParaProps::autoSpaceDE),
    field_ref("autoSpaceDN", &ParaProps::autoSpaceDN),
    field_ref("numChange", &ParaProps::numChange),
    field_ref("fmtChange", &ParaProps::fmtChange),
    field_ref("snapToGrid", &ParaProps::snapToGrid),
    field_ref("textAlignment", &ParaProps::textAlignment),
};

static_assert(std::tuple_size_v<decltype(para_props_fields)> == 43);

}
