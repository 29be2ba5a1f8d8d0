#include "engine/doc/resolve/resolve.h"

#include "engine/doc/resolve/clamp.h"

#include <algorithm>
#include <bit>
#include <unicode/uchar.h>
#include <unicode/utf8.h>

namespace vellomar::doc {

namespace {

    constexpr std::string_view kNormal = "Normal";
    constexpr std::string_view kDefaultFont = "Aptos";
    constexpr float kAutoSpace = 14; // automatic space before or after, in points
    constexpr uint8_t kMaxDropCap = 10;
    constexpr uint8_t kNoOutline = 9; // outline levels run 0..8; 9 is body text

    // The float's place in the IEEE total order, as a signed integer.
    int32_t total_order_key(float f)
    {
        int32_t const bits = std::bit_cast<int32_t>(f);
        return bits ^ int32_t(uint32_t(bits >> 31) >> 1);
    }

    // Holds a character other than white space.
    bool has_ink(std::string_view text)
    {
        for (size_t i = 0; i < text.size();) {
            UChar32 c = 0;
            U8_NEXT(reinterpret_cast<uint8_t const*>(text.data()), i, text.size(), c);
            if (c < 0 || !u_isUWhiteSpace(c))
                return true;
        }
        return false;
    }

    bool drawn(std::optional<Border> const& b) { return b && b->style != BorderStyle::None && b->width > 0; }

    // The room a side that draws nothing keeps between the text and the box.
    float room(std::optional<Border> const& b)
    {
        if (!b || drawn(b) || !(b->space > 0))
            return 0;
        return std::min(finite_or(b->space, 0), kMaxIndent);
    }

    LineSpacing resolved_line_spacing(std::optional<LineSpacing> const& merged)
    {
        // The float nearest to 0.06 lines.
        constexpr float kMinMultiple = 0.06f;
        if (!merged)
            return LineSpacing::multiple(1);
        float const v = merged->value;
        bool const ok = std::isfinite(v);
        switch (merged->rule) {
        case LineSpacing::Rule::AtLeast:
            return LineSpacing::at_least(ok ? std::clamp(v, 0.0f, kMaxIndent) : 0);
        case LineSpacing::Rule::Exactly:
            return LineSpacing::exactly(ok ? std::clamp(v, 0.7f, kMaxIndent) : 12);
        case LineSpacing::Rule::Multiple:
            break;
        }
        return LineSpacing::multiple(ok ? std::clamp(v, kMinMultiple, 132.0f) : 1);
    }

    std::vector<TabStop> resolved_tabs(std::optional<std::vector<TabStop>> const& merged)
    {
        std::vector<TabStop> out;
        if (!merged)
            return out;
        out.reserve(merged->size());
        for (TabStop const& t : *merged)
            if (t.align != TabAlign::Clear && std::isfinite(t.pos))
                out.push_back(t);
        std::stable_sort(out.begin(), out.end(),
            [](TabStop const& a, TabStop const& b) { return total_order_key(a.pos) < total_order_key(b.pos); });
        return out;
    }

    std::optional<TextFrame> resolved_frame(ParaProps const& m)
    {
        if (!m.frame || (m.dropCap && *m.dropCap != 0))
            return std::nullopt;
        TextFrame f = *m.frame;
        bool const no_width = f.w && *f.w == 0;
        bool const no_height = f.h && *f.h == 0;
        if (no_width && no_height)
            return std::nullopt;
        if (no_width)
            f.w.reset();
        if (no_height)
            f.h.reset();
        return f;
    }

    // Overlays the paragraph's own properties, its tab stops merged with the inherited
    // ones.
    void overlay_direct(ParaProps& base, ParaProps const& own)
    {
        std::optional<std::vector<TabStop>> tabs;
        if (base.tabs && own.tabs)
            tabs = merge_tab_stops(*base.tabs, *own.tabs);
        base.overlay(own);
        if (tabs)
            base.tabs = std::move(tabs);
    }

}

ResolvedPara resolved_para_from(ParaProps const& m, std::string style)
{
    ResolvedPara r;
    r.style = std::move(style);
    r.align = m.align.value_or(Align::Left);
    r.indentLeft = clamped(m.indentLeft, 0, -kMaxIndent, kMaxIndent);
    r.indentRight = clamped(m.indentRight, 0, -kMaxIndent, kMaxIndent);
    r.indentFirst = clamped(m.indentFirst, 0, -kMaxIndent, kMaxIndent);
    r.beforeAuto = m.spaceBeforeAuto.value_or(false);
    r.afterAuto = m.spaceAfterAuto.value_or(false);
    r.spaceBefore = r.beforeAuto ? kAutoSpace : clamped(m.spaceBefore, 0, 0, kMaxIndent);
    r.spaceAfter = r.afterAuto ? kAutoSpace : clamped(m.spaceAfter, 0, 0, kMaxIndent);
    r.lineSpacing = resolved_line_spacing(m.lineSpacing);
    r.contextualSpacing = m.contextualSpacing.value_or(false);
    r.mirrorIndents = m.mirrorIndents.value_or(false);
    r.adjustRightIndent = m.adjustRightIndent.value_or(true);
    r.keepNext = m.keepNext.value_or(false);
    r.keepLines = m.keepLines.value_or(false);
    r.pageBreakBefore = m.pageBreakBefore.value_or(false);
    r.widowControl = m.widowControl.value_or(true);
    if (m.outlineLevel && *m.outlineLevel < kNoOutline)
        r.outlineLevel = m.outlineLevel;
    if (m.numbering && m.numbering->num != 0)
        r.numbering = m.numbering;
    r.tabs = resolved_tabs(m.tabs);
    r.shading = m.shading;
    if (m.borders) {
        Borders const& b = *m.borders;
        if (drawn(b.top) || drawn(b.left) || drawn(b.bottom) || drawn(b.right) || drawn(b.between) || drawn(b.inside_v))
            r.borders = b;
        r.padding = { room(b.top), room(b.left), room(b.bottom), room(b.right) };
    }
    r.bidi = m.bidi.value_or(false);
    r.dropCap = std::min(m.dropCap.value_or(0), kMaxDropCap);
    r.dropCapMargin = m.dropCapMargin.value_or(false);
    r.dropCapDistance = clamped(m.dropCapDistance, 0, 0, kMaxIndent);
    if (m.dropCapFont && has_ink(*m.dropCapFont))
        r.dropCapFont = m.dropCapFont;
    r.frame = resolved_frame(m);
    r.suppressHyphens = m.suppressHyphens.value_or(false);
    r.suppressLineNumbers = m.suppressLineNumbers.value_or(false);
    r.kinsoku = m.kinsoku.value_or(true);
    r.wordWrap = m.wordWrap.value_or(true);
    r.overflowPunct = m.overflowPunct.value_or(true);
    r.topLinePunct = m.topLinePunct.value_or(false);
    r.autoSpaceDe = m.autoSpaceDE.value_or(true);
    r.autoSpaceDn = m.autoSpaceDN.value_or(true);
    r.snapToGrid = m.snapToGrid.value_or(true);
    r.indentChars = { clamped(m.indentLeftChars, 0, -kMaxIndent, kMaxIndent),
        clamped(m.indentRightChars, 0, -kMaxIndent, kMaxIndent),
        clamped(m.indentFirstChars, 0, -kMaxIndent, kMaxIndent) };
    return r;
}

ResolvedChar resolved_char_from(CharProps const& m)
{
    ResolvedChar r;
    if (m.sym_font && has_ink(*m.sym_font))
        r.font = *m.sym_font;
    else
        r.font = m.font ? *m.font : std::string(kDefaultFont);
    r.size = clamped(m.size, kDefaultFontSize, kMinFontSize, kMaxFontSize);
    r.bold = m.bold.value_or(false);
    r.italic = m.italic.value_or(false);
    r.underline = m.underline.value_or(Underline::None);
    r.underlineColor = m.underline_color;
    r.strike = m.strike.value_or(false);
    r.doubleStrike = m.double_strike.value_or(false);
    r.color = m.color.value_or(TextColor::automatic());
    if (m.highlight)
        r.highlight = highlight_rgb(*m.highlight);
    r.shading = m.shading;
    if (drawn(m.border))
        r.border = m.border;
    r.vertAlign = m.vert_align.value_or(VertAlign::Baseline);
    r.caps = m.caps.value_or(false);
    r.smallCaps = m.small_caps.value_or(false);
    r.hidden = m.hidden.value_or(false);
    r.spacing = clamped(m.spacing, 0, -100, 100);
    r.scale = clamped(m.scale, 100, 1, 600);
    r.position = clamped(m.position, 0, -800, 800);
    r.kern = clamped(m.kern, 0, 0, kMaxFontSize);
    r.emphasis = m.emphasis.value_or(EmphasisMark::None);
    r.ligatures = m.ligatures;
    r.outline = m.outline.value_or(false);
    r.shadow = m.shadow.value_or(false);
    r.emboss = m.emboss.value_or(false);
    r.engrave = m.engrave.value_or(false);
    // Effects are taken as they are until the effects model clamps them; a record that
    // sets nothing counts as no effects.
    if (m.text_effects && *m.text_effects != TextEffects {})
        r.textEffects = *m.text_effects;
    r.link = m.link;
    r.ins = m.ins;
    r.del = m.del;
    if (m.fmt_change)
        r.fmt = m.fmt_change->rev;
    r.noProof = m.no_proof.value_or(false);
    r.lang = m.lang;
    r.rtl = m.rtl.value_or(false);
    r.cs = m.cs.value_or(false);
    if (m.font_cs)
        r.fontCs = *m.font_cs;
    else
        r.fontCs = m.font ? *m.font : std::string(kDefaultFont);
    r.fontEa = m.font_ea;
    bool const own_cs_size = m.size_cs && std::isfinite(*m.size_cs);
    r.sizeCs = own_cs_size ? std::clamp(*m.size_cs, kMinFontSize, kMaxFontSize) : r.size;
    r.boldCs = m.bold_cs.value_or(r.bold);
    r.italicCs = m.italic_cs.value_or(r.italic);
    return r;
}

ResolvedPara resolve_para(StyleSheet const& sheet, ParaProps const& para)
{
    return resolve_para_in(sheet, para, nullptr);
}

ResolvedPara resolve_para_in(StyleSheet const& sheet, ParaProps const& para, ParaProps const* table_patch)
{
    std::string_view const id = para.style ? std::string_view(*para.style) : kNormal;
    ParaProps base = sheet.defaultPara;
    if (table_patch)
        base.overlay(*table_patch); // its style reference is cleared with the style layers
    base = sheet.para_style_props_over(id, std::move(base), CharProps {}).first;
    overlay_direct(base, para);
    ResolvedPara r = resolved_para_from(base, std::string(id));
    if (r.indentChars != std::array<float, 3> {})
        r.set_char_unit(resolve_char_in(sheet, id, nullptr, CharProps {}).size);
    return r;
}

ResolvedChar resolve_char(StyleSheet const& sheet, std::optional<std::string_view> para_style, CharProps const& run)
{
    return resolve_char_in(sheet, para_style, nullptr, run);
}

ResolvedChar resolve_char_in(StyleSheet const& sheet, std::optional<std::string_view> para_style,
    CharProps const* table_patch, CharProps const& run)
{
    CharProps base = sheet.defaultChr;
    // Style references of the layers are never read: the resolved run has none.
    if (table_patch)
        base.overlay(*table_patch);
    base = char_style_props_over(sheet, para_style, run.style, std::move(base));
    // A symbol font comes only from the run itself.
    base.sym_font.reset();
    base.overlay(run);
    return resolved_char_from(base);
}

std::pair<ParaProps, CharProps> para_style_props(StyleSheet const& sheet, std::string_view id)
{
    return sheet.para_style_props_over(id, sheet.defaultPara, sheet.defaultChr);
}

std::pair<bool, bool> indents_over_list(StyleSheet const& sheet, std::string_view id)
{
    std::array<Style const*, kMaxStyleChain> chain {};
    size_t const n = sheet.chain_into(id, chain);
    size_t from = n;
    while (from > 0 && !chain[from - 1]->para.numbering)
        --from;
    if (from == 0)
        return { false, false };
    bool left = false;
    bool first = false;
    for (size_t i = from - 1; i < n; ++i) {
        ParaProps const& p = chain[i]->para;
        left = left || p.indentLeft || (p.indentLeftChars && *p.indentLeftChars != 0);
        first = first || p.indentFirst || (p.indentFirstChars && *p.indentFirstChars != 0);
    }
    return { left, first };
}

}
