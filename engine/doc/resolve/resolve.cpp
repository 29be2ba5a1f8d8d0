#include "engine/doc/resolve/resolve.h"

#include "engine/doc/resolve/clamp.h"

#include <algorithm>

namespace vellomar::doc {

namespace {

    constexpr std::string_view kNormal = "Normal";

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
    ResolvedPara r = ResolvedPara::from(base, std::string(id));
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
    return ResolvedChar::from(base);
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
