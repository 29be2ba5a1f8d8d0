#pragma once
// JSON forms of the style sheet and its styles, and of the shared sheet and numbering a
// document holds. Keys are written in declaration order, so equal sheets give
// byte-identical compact text (the layout cache and the kept-markup fingerprints hash it).
//
// Style: "basedOn", "next", "linked", "priority" and "table" are written as null when
// absent, "locked" and "default" only when true. Sheet: "latentStyles" only when present.
// Every key is optional on reading: a style takes a default-made style's values, a sheet
// the built-in sheet's.

#include "engine/doc/json_support.h"
#include "engine/doc/props/char_props_json.h"
#include "engine/doc/props/para_props_json.h"
#include "engine/doc/styles/numbering_json.h"
#include "engine/doc/styles/style_sheet.h"
#include "engine/doc/styles/table_style_json.h"

#include <memory>

namespace vellomar::doc {

inline constexpr auto style_kind_json = make_enum_json<StyleKind>("StyleKind");
constexpr auto const& json_enum(StyleKind const*) { return style_kind_json; }

inline constexpr auto style_json = json::record<Style>("Style", json::defaults, json::field("id", &Style::id),
    json::field("name", &Style::name), json::field("kind", &Style::kind), json::field("basedOn", &Style::basedOn),
    json::field("next", &Style::next), json::field("linked", &Style::linked), json::field("para", &Style::para),
    json::field("chr", &Style::chr), json::field("priority", &Style::priority), json::field("quick", &Style::quick),
    json::field("hidden", &Style::hidden), json::field("builtin", &Style::builtin),
    json::field("locked", &Style::locked, json::omit_default),
    json::field("default", &Style::default_, json::omit_default), json::field("table", &Style::table));
constexpr auto const& json_record(Style const*) { return style_json; }

inline constexpr auto style_sheet_json = json::record<StyleSheet>("StyleSheet", json::defaults,
    json::field("defaultChr", &StyleSheet::defaultChr), json::field("defaultPara", &StyleSheet::defaultPara),
    json::field("defaultParaPresent", &StyleSheet::defaultParaPresent), json::field("styles", &StyleSheet::styles),
    json::field("latentStyles", &StyleSheet::latentStyles, json::omit_absent));
constexpr auto const& json_record(StyleSheet const*) { return style_sheet_json; }

}

namespace vellomar::json {

// A shared record of the document is read into a new shared value and written as its value.
template <class T> struct SharedValueCodec {
    static Result<void> read(Source& in, std::shared_ptr<T const>& out, Hints hints = {})
    {
        T value;
        TRY(Codec<T>::read(in, value, hints));
        out = std::make_shared<T const>(std::move(value));
        return {};
    }
    template <class Out> static void write(Out& w, std::shared_ptr<T const> const& v)
    {
        if (v)
            Codec<T>::write(w, *v);
        else
            w.null();
    }
};

template <> struct Codec<std::shared_ptr<doc::StyleSheet const>> : SharedValueCodec<doc::StyleSheet> {
};
template <> struct Codec<std::shared_ptr<doc::Numbering const>> : SharedValueCodec<doc::Numbering> {
};

}
