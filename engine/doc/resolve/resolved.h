#pragma once
// The effective formatting of a run (ResolvedChar) and of a paragraph (ResolvedPara): every
// property decided, with explicit optionals where the result may lack one. Layout, the
// formatting inspector and the writers read these, never the raw property records.

#include "engine/doc/box.h"
#include "engine/doc/drawing/text_effects.h"
#include "engine/doc/props/border.h"
#include "engine/doc/props/char_props.h"
#include "engine/doc/props/char_values.h"
#include "engine/doc/props/color.h"
#include "engine/doc/props/para_props.h"
#include "engine/doc/props/para_values.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace vellomar::doc {

struct ResolvedChar {
    std::string font;
    float size = 11;
    bool bold = false;
    bool italic = false;
    Underline underline = Underline::None;
    std::optional<Rgb> underlineColor;
    bool strike = false;
    bool doubleStrike = false;
    TextColor color;
    std::optional<Rgb> highlight;
    std::optional<Rgb> shading;
    std::optional<Border> border;
    VertAlign vertAlign = VertAlign::Baseline;
    bool caps = false;
    bool smallCaps = false;
    bool hidden = false;
    float spacing = 0;
    float scale = 100;
    float position = 0;
    float kern = 0;
    EmphasisMark emphasis = EmphasisMark::None;
    std::optional<Ligatures> ligatures;
    bool outline = false;
    bool shadow = false;
    bool emboss = false;
    bool engrave = false;
    Box<TextEffects> textEffects;
    std::optional<std::string> link;
    std::optional<uint32_t> ins;
    std::optional<uint32_t> del;
    std::optional<uint32_t> fmt; // revision of the tracked formatting change
    bool noProof = false;
    std::optional<std::string> lang;
    bool rtl = false;
    bool cs = false;
    std::string fontCs;
    std::optional<std::string> fontEa;
    float sizeCs = 11;
    bool boldCs = false;
    bool italicCs = false;

    // The merged formatting of a run as its resolved record: defaults for what is unset,
    // values brought into range, the symbol font preferred when it holds more than spaces.
    static ResolvedChar from(CharProps const& merged);

    // Whether `c` is shaped with the complex-script view: a right-to-left or complex-script
    // run, or a character of the Hebrew, Arabic, Indic, Thai and related blocks.
    bool uses_complex(char32_t c) const;
    // A copy whose font, size, bold and italic are the complex-script ones.
    ResolvedChar complex() const;

    bool operator==(ResolvedChar const&) const = default;
};

struct ResolvedPara {
    std::string style;
    Align align = Align::Left;
    float indentLeft = 0;
    float indentRight = 0;
    float indentFirst = 0; // negative: hanging
    float spaceBefore = 0;
    float spaceAfter = 0;
    bool beforeAuto = false;
    bool afterAuto = false;
    LineSpacing lineSpacing;
    bool contextualSpacing = false;
    bool mirrorIndents = false;
    bool adjustRightIndent = true;
    bool keepNext = false;
    bool keepLines = false;
    bool pageBreakBefore = false;
    bool widowControl = true;
    std::optional<uint8_t> outlineLevel;
    std::optional<NumRef> numbering;
    std::vector<TabStop> tabs; // sorted, without clear stops
    std::optional<Rgb> shading;
    std::optional<Borders> borders; // present only when a side is drawn
    std::array<float, 4> padding {}; // top, left, bottom, right: room of sides that draw nothing
    bool bidi = false;
    uint8_t dropCap = 0;
    bool dropCapMargin = false;
    float dropCapDistance = 0;
    std::optional<std::string> dropCapFont;
    std::optional<TextFrame> frame;
    bool suppressHyphens = false;
    bool suppressLineNumbers = false;
    bool kinsoku = true;
    bool wordWrap = true;
    bool overflowPunct = true;
    bool topLinePunct = false;
    bool autoSpaceDe = true;
    bool autoSpaceDn = true;
    bool snapToGrid = true;
    std::array<float, 3> indentChars {}; // left, right, first in character units; 0: points apply

    // The merged formatting of a paragraph as its resolved record: defaults for what is
    // unset, values brought into range, tab stops sorted, borders and frame normalised.
    // Character-unit indents are applied by the resolver (set_char_unit).
    static ResolvedPara from(ParaProps const& merged, std::string style);

    // Recomputes the point indents of the sides indented in character units, with `unit`
    // points a character (12 when it is not finite, else kept within 1..1638).
    void set_char_unit(float unit);

    bool operator==(ResolvedPara const&) const = default;
};

// The colour a highlight name paints; nothing for no highlight.
std::optional<Rgb> highlight_rgb(Highlight h);

}
