#pragma once
// JSON forms of the resolved records, written only (into value trees for the inspector and
// the paragraph query, or as text): every key in field order, absent optionals as null
// except "textEffects", "fontEa", "dropCapFont" and "frame", which are left out. The
// resolved spellings "autoSpaceDe" and "autoSpaceDn" differ from the property records'
// "autoSpaceDE" and "autoSpaceDN" on purpose.
//
// Also the patch of two property records: the properties that the first sets to another
// value than the second, found by comparing their JSON forms.

#include "engine/doc/props/char_props_json.h"
#include "engine/doc/props/para_props_json.h"
#include "engine/doc/resolve/resolved.h"

namespace vellomar::doc {

inline constexpr auto resolved_char_json = json::record<ResolvedChar>("ResolvedChar",
    json::field("font", &ResolvedChar::font), json::field("size", &ResolvedChar::size),
    json::field("bold", &ResolvedChar::bold), json::field("italic", &ResolvedChar::italic),
    json::field("underline", &ResolvedChar::underline), json::field("underlineColor", &ResolvedChar::underlineColor),
    json::field("strike", &ResolvedChar::strike), json::field("doubleStrike", &ResolvedChar::doubleStrike),
    json::field("color", &ResolvedChar::color), json::field("highlight", &ResolvedChar::highlight),
    json::field("shading", &ResolvedChar::shading), json::field("border", &ResolvedChar::border),
    json::field("vertAlign", &ResolvedChar::vertAlign), json::field("caps", &ResolvedChar::caps),
    json::field("smallCaps", &ResolvedChar::smallCaps), json::field("hidden", &ResolvedChar::hidden),
    json::field("spacing", &ResolvedChar::spacing), json::field("scale", &ResolvedChar::scale),
    json::field("position", &ResolvedChar::position), json::field("kern", &ResolvedChar::kern),
    json::field("emphasis", &ResolvedChar::emphasis), json::field("ligatures", &ResolvedChar::ligatures),
    json::field("outline", &ResolvedChar::outline), json::field("shadow", &ResolvedChar::shadow),
    json::field("emboss", &ResolvedChar::emboss), json::field("engrave", &ResolvedChar::engrave),
    json::field("textEffects", &ResolvedChar::textEffects, json::omit_absent), json::field("link", &ResolvedChar::link),
    json::field("ins", &ResolvedChar::ins), json::field("del", &ResolvedChar::del),
    json::field("fmt", &ResolvedChar::fmt), json::field("noProof", &ResolvedChar::noProof),
    json::field("lang", &ResolvedChar::lang), json::field("rtl", &ResolvedChar::rtl),
    json::field("cs", &ResolvedChar::cs), json::field("fontCs", &ResolvedChar::fontCs),
    json::field("fontEa", &ResolvedChar::fontEa, json::omit_absent), json::field("sizeCs", &ResolvedChar::sizeCs),
    json::field("boldCs", &ResolvedChar::boldCs), json::field("italicCs", &ResolvedChar::italicCs));
constexpr auto const& json_record(ResolvedChar const*) { return resolved_char_json; }

inline constexpr auto resolved_para_json = json::record<ResolvedPara>("ResolvedPara",
    json::field("style", &ResolvedPara::style), json::field("align", &ResolvedPara::align),
    json::field("indentLeft", &ResolvedPara::indentLeft), json::field("indentRight", &ResolvedPara::indentRight),
    json::field("indentFirst", &ResolvedPara::indentFirst), json::field("spaceBefore", &ResolvedPara::spaceBefore),
    json::field("spaceAfter", &ResolvedPara::spaceAfter), json::field("beforeAuto", &ResolvedPara::beforeAuto),
    json::field("afterAuto", &ResolvedPara::afterAuto), json::field("lineSpacing", &ResolvedPara::lineSpacing),
    json::field("contextualSpacing", &ResolvedPara::contextualSpacing),
    json::field("mirrorIndents", &ResolvedPara::mirrorIndents),
    json::field("adjustRightIndent", &ResolvedPara::adjustRightIndent),
    json::field("keepNext", &ResolvedPara::keepNext), json::field("keepLines", &ResolvedPara::keepLines),
    json::field("pageBreakBefore", &ResolvedPara::pageBreakBefore),
    json::field("widowControl", &ResolvedPara::widowControl), json::field("outlineLevel", &ResolvedPara::outlineLevel),
    json::field("numbering", &ResolvedPara::numbering), json::field("tabs", &ResolvedPara::tabs),
    json::field("shading", &ResolvedPara::shading), json::field("borders", &ResolvedPara::borders),
    json::field("padding", &ResolvedPara::padding), json::field("bidi", &ResolvedPara::bidi),
    json::field("dropCap", &ResolvedPara::dropCap), json::field("dropCapMargin", &ResolvedPara::dropCapMargin),
    json::field("dropCapDistance", &ResolvedPara::dropCapDistance),
    json::field("dropCapFont", &ResolvedPara::dropCapFont, json::omit_absent),
    json::field("frame", &ResolvedPara::frame, json::omit_absent),
    json::field("suppressHyphens", &ResolvedPara::suppressHyphens),
    json::field("suppressLineNumbers", &ResolvedPara::suppressLineNumbers),
    json::field("kinsoku", &ResolvedPara::kinsoku), json::field("wordWrap", &ResolvedPara::wordWrap),
    json::field("overflowPunct", &ResolvedPara::overflowPunct),
    json::field("topLinePunct", &ResolvedPara::topLinePunct), json::field("autoSpaceDe", &ResolvedPara::autoSpaceDe),
    json::field("autoSpaceDn", &ResolvedPara::autoSpaceDn), json::field("snapToGrid", &ResolvedPara::snapToGrid),
    json::field("indentChars", &ResolvedPara::indentChars));
constexpr auto const& json_record(ResolvedPara const*) { return resolved_para_json; }

// The value trees the inspector and the paragraph query report. Keys come out sorted, as
// every value tree keeps them.
json::Tree to_value(ResolvedChar const& r);
json::Tree to_value(ResolvedPara const& r);

// Equality of JSON values as the patches need it: null equals null, numbers are equal
// only within one kind (a float never equals an integer), arrays element by element,
// objects by their keys and values.
bool json_equal(json::Tree const& a, json::Tree const& b);

// The properties that `changed` sets to another value than `base` does, or that `base`
// leaves unset; never a clearing. Empty when the forms cannot be compared or read back.
CharProps diff_patch(CharProps const& changed, CharProps const& base);
ParaProps diff_patch(ParaProps const& changed, ParaProps const& base);

}
