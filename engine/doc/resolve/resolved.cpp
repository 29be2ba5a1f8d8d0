#include "engine/doc/resolve/resolved.h"

#include "engine/doc/resolve/clamp.h"

#include <algorithm>
#include <bit>
#include <unicode/uchar.h>
#include <unicode/utf8.h>

namespace vellomar::doc {

namespace {

    // Highlight colours in the order of the Highlight enumeration after None.
    constexpr std::array<uint32_t, 16> highlight_palette {
        0xFFFF00, // yellow
        0x00FF00, // brightGreen
        0x00FFFF, // turquoise
        0xFF00FF, // pink
        0x0000FF, // blue
        0xFF0000, // red
        0x000080, // darkBlue
        0x008080, // teal
        0x008000, // green
        0x800080, // violet
        0x800000, // darkRed
        0x808000, // darkYellow
        0x808080, // gray50
        0xC0C0C0, // gray25
        0x000000, // black
        0xFFFFFF, // white
    };

    // Blocks whose text is shaped with the complex-script font: Hebrew to Arabic Extended,
    // the Indic scripts to Lao, the Hebrew and Arabic presentation forms, and two
    // supplementary ranges of right-to-left scripts.
    struct Range {
        char32_t first;
        char32_t last;
    };
    constexpr std::array<Range, 6> complex_blocks { {
        { 0x0590, 0x08FF },
        { 0x0900, 0x0EFF },
        { 0xFB1D, 0xFDFF },
        { 0xFE70, 0xFEFF },
        { 0x10800, 0x10FFF },
        { 0x1E800, 0x1EFFF },
    } };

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

}

ResolvedPara ResolvedPara::from(ParaProps const& m, std::string style)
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

ResolvedChar ResolvedChar::from(CharProps const& m)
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
    // A record that sets nothing counts as no effects.
    if (m.text_effects && !m.text_effects->is_empty())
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

std::optional<Rgb> highlight_rgb(Highlight h)
{
    if (h == Highlight::None)
        return std::nullopt;
    size_t const i = size_t(h) - 1;
    if (i >= highlight_palette.size())
        return std::nullopt;
    uint32_t const v = highlight_palette[i];
    return Rgb { uint8_t(v >> 16), uint8_t(v >> 8), uint8_t(v) };
}

bool ResolvedChar::uses_complex(char32_t c) const
{
    if (rtl || cs)
        return true;
    for (Range const& r : complex_blocks)
        if (c >= r.first && c <= r.last)
            return true;
    return false;
}

ResolvedChar ResolvedChar::complex() const
{
    ResolvedChar out = *this;
    out.font = fontCs;
    out.size = sizeCs;
    out.bold = boldCs;
    out.italic = italicCs;
    return out;
}

void ResolvedPara::set_char_unit(float unit)
{
    float const u = std::isfinite(unit) ? std::clamp(unit, kMinFontSize, kMaxFontSize) : kDefaultCharUnit;
    float* points[] = { &indentLeft, &indentRight, &indentFirst };
    for (size_t i = 0; i < 3; ++i)
        if (indentChars[i] != 0)
            *points[i] = std::clamp(indentChars[i] * u, -kMaxIndent, kMaxIndent);
}

}
