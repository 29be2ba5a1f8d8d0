#pragma once
// The closed enumerations of a section's page setup and of its note, line-numbering and
// grid settings, with their JSON names and their Word values. The number formats are in
// num_format.h.
//
// JSON reads a name exactly (or {"name": null}); a name the reader does not know fails
// and the error lists the accepted names in declaration order. Word values never fail:
// each lookup has its fallback.

#include "engine/base/json/json.h"
#include "engine/doc/props/enum_json.h"
#include "engine/doc/props/enum_names.h"

#include <optional>
#include <string_view>

namespace vellomar::doc {

enum class SectionStart { NextPage, Continuous, EvenPage, OddPage, NextColumn };
enum class PageVAlign { Top, Center, Justify, Bottom };
enum class ChapterSep { Hyphen, Period, Colon, EmDash, EnDash };
enum class NotePos { PageBottom, BeneathText, SectEnd, DocEnd };
enum class NoteRestart { Continuous, EachSect, EachPage };
enum class LineNumberRestart { Page, Section, Continuous };
enum class DocGridType { Default, Lines, LinesAndChars, SnapToChars };

template <> struct EnumNames<SectionStart> {
    static constexpr std::array<std::string_view, 5> names { "nextPage", "continuous", "evenPage", "oddPage",
        "nextColumn" };
};
template <> struct EnumNames<PageVAlign> {
    static constexpr std::array<std::string_view, 4> names { "top", "center", "justify", "bottom" };
};
template <> struct EnumNames<ChapterSep> {
    static constexpr std::array<std::string_view, 5> names { "hyphen", "period", "colon", "emDash", "enDash" };
};
template <> struct EnumNames<NotePos> {
    static constexpr std::array<std::string_view, 4> names { "pageBottom", "beneathText", "sectEnd", "docEnd" };
};
template <> struct EnumNames<NoteRestart> {
    static constexpr std::array<std::string_view, 3> names { "continuous", "eachSect", "eachPage" };
};
template <> struct EnumNames<LineNumberRestart> {
    static constexpr std::array<std::string_view, 3> names { "page", "section", "continuous" };
};
template <> struct EnumNames<DocGridType> {
    static constexpr std::array<std::string_view, 4> names { "default", "lines", "linesAndChars", "snapToChars" };
};

inline constexpr auto section_start_json = make_enum_json<SectionStart>("SectionStart");
inline constexpr auto chapter_sep_json = make_enum_json<ChapterSep>("ChapterSep");
inline constexpr auto note_pos_json = make_enum_json<NotePos>("NotePos");
inline constexpr auto note_restart_json = make_enum_json<NoteRestart>("NoteRestart");
inline constexpr auto line_number_restart_json = make_enum_json<LineNumberRestart>("LineNumberRestart");
inline constexpr auto doc_grid_type_json = make_enum_json<DocGridType>("DocGridType");
constexpr auto const& json_enum(SectionStart const*) { return section_start_json; }
constexpr auto const& json_enum(ChapterSep const*) { return chapter_sep_json; }
constexpr auto const& json_enum(NotePos const*) { return note_pos_json; }
constexpr auto const& json_enum(NoteRestart const*) { return note_restart_json; }
constexpr auto const& json_enum(LineNumberRestart const*) { return line_number_restart_json; }
constexpr auto const& json_enum(DocGridType const*) { return doc_grid_type_json; }

// PageVAlign also reads "both" (the Word word) and "justified"; it always writes "justify".
// Its reading table lists each alias just before the name it stands for, which is the
// order the unknown-name error gives.
inline constexpr auto page_valign_read_json = json::enumeration<PageVAlign>("PageVAlign",
    json::spelling(PageVAlign::Top, "top"), json::spelling(PageVAlign::Center, "center"),
    json::spelling(PageVAlign::Justify, "both"), json::spelling(PageVAlign::Justify, "justified"),
    json::spelling(PageVAlign::Justify, "justify"), json::spelling(PageVAlign::Bottom, "bottom"));

// Word values. Each lookup compares the text byte for byte.
namespace section_start {
    // "oddPage", "evenPage", "continuous" and "nextColumn" by name; anything else, and a
    // missing attribute, give nextPage.
    SectionStart from_ooxml(std::optional<std::string_view> value);
    std::string_view ooxml(SectionStart value);
}
namespace page_valign {
    // "both" gives justify, "center" and "bottom" by name; anything else, and a missing
    // element, give top.
    PageVAlign from_ooxml(std::optional<std::string_view> value);
    // "both" for justify; nothing for top, which Word leaves unwritten.
    std::optional<std::string_view> ooxml(PageVAlign value);
}
namespace chapter_sep {
    std::optional<ChapterSep> from_ooxml(std::string_view value);
    std::string_view ooxml(ChapterSep value);
    // The separator character itself.
    std::string_view mark(ChapterSep value);
}
namespace note_pos {
    std::optional<NotePos> from_ooxml(std::string_view value);
    std::string_view ooxml(NotePos value);
}
namespace note_restart {
    std::optional<NoteRestart> from_ooxml(std::string_view value);
    std::string_view ooxml(NoteRestart value);
}
namespace line_number_restart {
    // "newSection" gives section, "continuous" continuous; anything else, and a missing
    // attribute, give page.
    LineNumberRestart from_ooxml(std::optional<std::string_view> value);
    // "newPage", "newSection" or "continuous".
    std::string_view ooxml(LineNumberRestart value);
}
namespace doc_grid_type {
    std::optional<DocGridType> from_ooxml(std::string_view value);
    // Nothing for default, which Word leaves unwritten.
    std::optional<std::string_view> ooxml(DocGridType value);
}

}

namespace vellomar::json {

template <> struct Codec<doc::PageVAlign> {
    static Result<void> read(Source& in, doc::PageVAlign& out, Hints = {})
    {
        return detail::read_enum(in, doc::page_valign_read_json, out);
    }
    template <class Out> static void write(Out& w, doc::PageVAlign v) { w.string(doc::spelling(v)); }
};

}
