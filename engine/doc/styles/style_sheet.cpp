#include "engine/doc/styles/style_sheet.h"

#include "engine/doc/styles/gallery.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <unicode/uchar.h>
#include <unicode/utf8.h>
#include <unordered_set>

namespace vellomar::doc {

namespace {

    bool ascii_case_equal(std::string_view a, std::string_view b)
    {
        if (a.size() != b.size())
            return false;
        auto fold = [](char c) { return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c; };
        for (size_t i = 0; i < a.size(); ++i)
            if (fold(a[i]) != fold(b[i]))
                return false;
        return true;
    }

    // Letters and digits in the Unicode sense: Alphabetic, or a decimal, letter or other
    // number.
    bool id_character(UChar32 c)
    {
        if (u_hasBinaryProperty(c, UCHAR_ALPHABETIC))
            return true;
        auto const type = u_charType(c);
        return type == U_DECIMAL_DIGIT_NUMBER || type == U_LETTER_NUMBER || type == U_OTHER_NUMBER;
    }

    // The chain of a paragraph style, or of "Normal" when no style has that id.
    size_t para_chain_into(StyleSheet const& sheet, std::string_view id, std::array<Style const*, kMaxStyleChain>& out)
    {
        size_t const n = sheet.chain_into(id, out);
        return n != 0 ? n : sheet.chain_into("Normal", out);
    }

}

StyleSheet::StyleSheet()
    : StyleSheet(builtin_ref())
{
}

StyleSheet const& StyleSheet::builtin_ref()
{
    // Every new document and every sheet read without some of its keys copies the gallery,
    // so it is built once, on first use (thread-safe as a function-local static).
    static StyleSheet const sheet = build_gallery();
    return sheet;
}

StyleSheet StyleSheet::empty() { return StyleSheet(EmptyTag {}); }

Style const* StyleSheet::get(std::string_view id) const
{
    // Resolution looks up every style of a chain for every run. Imported ids share long
    // prefixes ("Style12", "Style13"), so the last byte rules most of them out before the
    // full comparison.
    auto same = [id](Style const& s) {
        return s.id.size() == id.size() && (id.empty() || s.id.back() == id.back()) && s.id == id;
    };
    auto it = std::find_if(styles.begin(), styles.end(), same);
    return it == styles.end() ? nullptr : &*it;
}

Style const* StyleSheet::find(std::string_view text) const
{
    if (Style const* s = get(text))
        return s;
    auto it
        = std::find_if(styles.begin(), styles.end(), [text](Style const& s) { return ascii_case_equal(s.name, text); });
    return it == styles.end() ? nullptr : &*it;
}

std::vector<Style const*> StyleSheet::chain(std::string_view id) const
{
    std::array<Style const*, kMaxStyleChain> found {};
    size_t const n = chain_into(id, found);
    return std::vector<Style const*>(found.begin(), found.begin() + long(n));
}

size_t StyleSheet::chain_into(std::string_view id, std::array<Style const*, kMaxStyleChain>& out) const
{
    size_t n = 0;
    Style const* current = get(id);
    while (current) {
        // get() answers the first style of an id, so one id is always the same style.
        bool const seen = std::find(out.begin(), out.begin() + long(n), current) != out.begin() + long(n);
        if (seen)
            break;
        out[n++] = current;
        if (!current->basedOn)
            break;
        Style const* parent = get(*current->basedOn);
        if (!parent || n >= kMaxStyleChain)
            break;
        current = parent;
    }
    std::reverse(out.begin(), out.begin() + long(n));
    return n;
}

std::string StyleSheet::new_id(std::string_view name) const
{
    std::string base;
    for (size_t i = 0; i < name.size();) {
        size_t const start = i;
        UChar32 c = 0;
        U8_NEXT(reinterpret_cast<uint8_t const*>(name.data()), i, name.size(), c);
        if (c >= 0 && id_character(c))
            base.append(name.substr(start, i - start));
    }
    if (base.empty())
        base = "Style";
    std::unordered_set<std::string_view> taken;
    taken.reserve(styles.size());
    for (auto const& s : styles)
        taken.insert(s.id);
    if (!taken.contains(base))
        return base;
    // Suffixes count past 9999 when need be: the caller stores its new style under the
    // answer, so a used id would replace another style. Among styles.size() + 1 numbers
    // one is always free.
    for (uint64_t n = 1;; ++n) {
        std::string candidate = base + std::to_string(n);
        if (!taken.contains(candidate))
            return candidate;
    }
}

void StyleSheet::upsert(Style style)
{
    auto it = std::find_if(styles.begin(), styles.end(), [&](Style const& s) { return s.id == style.id; });
    if (it != styles.end())
        *it = std::move(style);
    else
        styles.push_back(std::move(style));
}

std::optional<Style> StyleSheet::remove(std::string_view id)
{
    auto it = std::find_if(styles.begin(), styles.end(), [id](Style const& s) { return s.id == id; });
    if (it == styles.end())
        return std::nullopt;
    Style removed = std::move(*it);
    styles.erase(it);
    for (auto& s : styles) {
        if (s.basedOn && *s.basedOn == removed.id) {
            if (removed.basedOn && *removed.basedOn != s.id)
                s.basedOn = removed.basedOn;
            else
                s.basedOn.reset();
        }
        if (s.next && *s.next == removed.id)
            s.next.reset();
        if (s.linked && *s.linked == removed.id)
            s.linked.reset();
    }
    return removed;
}

void StyleSheet::add_default_gallery()
{
    StyleSheet const& gallery = builtin_ref();
    auto by_name = [this](std::string_view name) {
        return std::find_if(
            styles.begin(), styles.end(), [name](Style const& s) { return ascii_case_equal(s.name, name); });
    };
    for (Style const& g : gallery.styles) {
        if (!g.quick || g.kind == StyleKind::Table)
            continue;
        auto it = std::find_if(styles.begin(), styles.end(), [&g](Style const& s) { return s.id == g.id; });
        if (it == styles.end())
            it = by_name(g.name);
        if (it != styles.end()) {
            if (it->builtin && it->kind == g.kind) {
                it->quick = true;
                if (!it->priority)
                    it->priority = g.priority;
            }
            continue;
        }
        std::optional<std::string> candidates[] = { g.id, g.linked };
        for (auto const& candidate : candidates) {
            if (!candidate)
                continue;
            Style const* source = gallery.get(*candidate);
            if (!source || get(*candidate) || get(source->name) || by_name(source->name) != styles.end())
                continue;
            styles.push_back(*source);
        }
    }
}

std::pair<ParaProps, CharProps> StyleSheet::para_style_props_over(
    std::string_view id, ParaProps para, CharProps chr) const
{
    std::array<Style const*, kMaxStyleChain> chain {};
    size_t const n = para_chain_into(*this, id, chain);
    for (size_t i = 0; i < n; ++i) {
        Style const* s = chain[i];
        if (s->kind != StyleKind::Paragraph)
            continue;
        if (para.tabs && s->para.tabs) {
            ParaProps layer = s->para;
            layer.tabs = merge_tab_stops(*para.tabs, *s->para.tabs);
            para.overlay(layer);
        } else {
            para.overlay(s->para);
        }
        chr.overlay(s->chr);
    }
    para.style.reset();
    return { std::move(para), std::move(chr) };
}

std::vector<TabStop> merge_tab_stops(std::vector<TabStop> const& lower, std::vector<TabStop> const& upper)
{
    // Half a point: closer stops count as the same position.
    constexpr float kSamePosition = 0.5f;
    std::vector<TabStop> out;
    out.reserve(lower.size() + upper.size());
    for (TabStop const& low : lower) {
        bool const kept = std::all_of(upper.begin(), upper.end(),
            [&low](TabStop const& up) { return !(std::fabs(low.pos - up.pos) < kSamePosition); });
        if (kept)
            out.push_back(low);
    }
    out.insert(out.end(), upper.begin(), upper.end());
    return out;
}

PartFormat Style::table_part(TablePart p) const
{
    PartFormat out = table ? table->part(p) : PartFormat {};
    if (p == TablePart::WholeTable) {
        out.chr = chr;
        out.align = para.align;
    }
    return out;
}

void Style::set_table_part(TablePart p, PartFormat format)
{
    if (p == TablePart::WholeTable) {
        chr = format.chr;
        para.align = format.align;
    }
    TableStyleParts parts = table ? std::move(*table) : TableStyleParts {};
    parts.set_part(p, std::move(format));
    if (parts == TableStyleParts {})
        table.reset();
    else
        table = std::move(parts);
}

Style builtin_char_style(std::string_view id, std::string_view name, uint32_t priority, CharProps chr)
{
    Style s;
    s.id = id;
    s.name = name;
    s.kind = StyleKind::Character;
    s.basedOn = "DefaultParagraphFont";
    s.chr = std::move(chr);
    s.priority = priority;
    s.quick = true;
    s.builtin = true;
    return s;
}

Style builtin_table_style(std::string_view id, std::string_view name, TableStyleParts parts)
{
    Style s;
    s.id = id;
    s.name = name;
    s.kind = StyleKind::Table;
    s.basedOn = "TableNormal";
    s.para.spaceAfter = 0.0f;
    s.para.lineSpacing = LineSpacing::multiple(1);
    s.priority = 60;
    s.builtin = true;
    parts.bandSize = 1;
    parts.colBandSize = 1;
    s.table = std::move(parts);
    return s;
}

CharProps char_style_props_over(StyleSheet const& sheet, std::optional<std::string_view> para_style,
    std::optional<std::string_view> char_style, CharProps start)
{
    // Runs are resolved one by one, so this walks the chains in place and touches only the
    // character formatting.
    std::array<Style const*, kMaxStyleChain> chain {};
    size_t n = para_chain_into(sheet, para_style.value_or("Normal"), chain);
    for (size_t i = 0; i < n; ++i)
        if (chain[i]->kind == StyleKind::Paragraph)
            start.overlay(chain[i]->chr);
    if (char_style) {
        n = sheet.chain_into(*char_style, chain);
        for (size_t i = 0; i < n; ++i)
            if (chain[i]->kind == StyleKind::Paragraph || chain[i]->kind == StyleKind::Character)
                start.overlay(chain[i]->chr);
    }
    return start;
}

}
