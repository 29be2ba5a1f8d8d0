#pragma once
// Style resolution: the effective formatting of a paragraph or a run, from the layers
// document defaults, the table style's patch (inside a styled table cell), the style
// chains and the direct formatting. Each later layer replaces exactly what it sets; flags
// are plain values, never toggled. The functions only read the sheet, so any number may
// run at once over one shared sheet.

#include "engine/doc/resolve/resolved.h"
#include "engine/doc/styles/style_sheet.h"

#include <optional>
#include <string_view>
#include <utility>

namespace vellomar::doc {

// The paragraph's effective formatting. Its style ("Normal" when it names none) is looked
// up with "Normal" as the fallback, while the result keeps the id as given.
ResolvedPara resolve_para(StyleSheet const& sheet, ParaProps const& para);
// The same inside a styled table cell: `table_patch` (when not null) lies between the
// document defaults and the paragraph style.
ResolvedPara resolve_para_in(StyleSheet const& sheet, ParaProps const& para, ParaProps const* table_patch);

// A run's effective formatting; `para_style` is the style of the paragraph that holds it
// ("Normal" when absent).
ResolvedChar resolve_char(StyleSheet const& sheet, std::optional<std::string_view> para_style, CharProps const& run);
ResolvedChar resolve_char_in(StyleSheet const& sheet, std::optional<std::string_view> para_style,
    CharProps const* table_patch, CharProps const& run);

// What the document defaults and the paragraph style chain of `id` give before direct
// formatting.
std::pair<ParaProps, CharProps> para_style_props(StyleSheet const& sheet, std::string_view id);

// Whether the style chain of `id` sets its own left and first-line indents at or below the
// style that brings the numbering; layout then keeps them over the list level's.
std::pair<bool, bool> indents_over_list(StyleSheet const& sheet, std::string_view id);

}
