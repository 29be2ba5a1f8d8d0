#pragma once
// JSON forms of paragraph formatting: line spacing, tab stops, the numbering reference,
// the alignments, the text frame and ParaProps itself.

#include "engine/doc/json_support.h"
#include "engine/doc/props/border_json.h"
#include "engine/doc/props/char_props_json.h"
#include "engine/doc/props/color_json.h"
#include "engine/doc/props/enum_json.h"
#include "engine/doc/props/para_props.h"

namespace vellomar::doc {

inline constexpr auto line_spacing_rule_json = make_enum_json<LineSpacing::Rule>("LineSpacing");
inline constexpr auto tab_align_json = make_enum_json<TabAlign>("TabAlign");
inline constexpr auto tab_leader_json = make_enum_json<TabLeader>("TabLeader");
inline constexpr auto align_json = make_enum_json<Align>("Align");
inline constexpr auto text_alignment_json = make_enum_json<TextAlignment>("TextAlignment");
constexpr auto const& json_enum(TabAlign const*) { return tab_align_json; }
constexpr auto const& json_enum(TabLeader const*) { return tab_leader_json; }
constexpr auto const& json_enum(Align const*) { return align_json; }
constexpr auto const& json_enum(TextAlignment const*) { return text_alignment_json; }

inline constexpr auto tab_stop_json = json::record<TabStop>("TabStop", json::field("pos", &TabStop::pos),
    json::field("align", &TabStop::align, json::defaulted), json::field("leader", &TabStop::leader, json::defaulted));

inline constexpr auto num_ref_json
    = json::record<NumRef>("NumRef", json::field("num", &NumRef::num), json::field("level", &NumRef::level));
constexpr auto const& json_record(NumRef const*) { return num_ref_json; }

inline constexpr auto text_frame_json = json::record<TextFrame>("TextFrame", json::defaults,
    json::field("w", &TextFrame::w), json::field("h", &TextFrame::h), json::field("hExact", &TextFrame::hExact),
    json::field("x", &TextFrame::x), json::field("y", &TextFrame::y), json::field("xAlign", &TextFrame::xAlign),
    json::field("yAlign", &TextFrame::yAlign), json::field("hAnchor", &TextFrame::hAnchor),
    json::field("vAnchor", &TextFrame::vAnchor), json::field("wrap", &TextFrame::wrap),
    json::field("anchorLock", &TextFrame::anchorLock, json::omit_absent), json::field("hSpace", &TextFrame::hSpace),
    json::field("vSpace", &TextFrame::vSpace));

template <class Tuple, size_t... I> constexpr auto make_para_props_json(Tuple const& fields, std::index_sequence<I...>)
{
    return json::record<ParaProps>("ParaProps", json::defaults,
        json::field(std::get<I>(fields).key, std::get<I>(fields).member, json::omit_absent)...);
}

inline constexpr auto para_props_json = make_para_props_json(
    para_props_fields, std::make_index_sequence<std::tuple_size_v<decltype(para_props_fields)>> {});

}

namespace vellomar::json {

template <> struct Codec<doc::LineSpacing> {
    static Result<void> read(Source& in, doc::LineSpacing& out, Hints = {});
    template <class Out> static void write(Out& w, doc::LineSpacing const& v)
    {
        w.begin_object();
        w.key("rule");
        w.string(doc::spelling(v.rule));
        w.key("value");
        w.f32(doc::finite_for_writing(v.value));
        w.end_object();
    }
};

template <> struct Codec<doc::TabStop> {
    static Result<void> read(Source& in, doc::TabStop& out, Hints = {})
    {
        return detail::read_record(in, doc::tab_stop_json, out);
    }
    template <class Out> static void write(Out& w, doc::TabStop const& v)
    {
        doc::TabStop written = v;
        written.pos = doc::finite_for_writing(v.pos);
        w.begin_object();
        detail::write_fields(w, doc::tab_stop_json, written);
        w.end_object();
    }
};

template <> struct Codec<doc::TextFrame> {
    static Result<void> read(Source& in, doc::TextFrame& out, Hints = {})
    {
        return detail::read_record(in, doc::text_frame_json, out);
    }
    template <class Out> static void write(Out& w, doc::TextFrame const& v)
    {
        doc::TextFrame written = v;
        for (float* length : { &written.x, &written.y, &written.hSpace, &written.vSpace })
            *length = doc::finite_for_writing(*length);
        w.begin_object();
        detail::write_fields(w, doc::text_frame_json, written);
        w.end_object();
    }
};

template <>
struct Codec<doc::ParaProps> : ChangeNestingCodec<doc::ParaProps, doc::para_props_json, &doc::ParaProps::fmtChange> {
};

}
