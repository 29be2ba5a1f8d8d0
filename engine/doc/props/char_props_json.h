#pragma once
// JSON forms of character formatting: the value enumerations, ligatures, East Asian
// layout, the property-change records and CharProps itself (text effects have theirs with
// the drawing records). Absent fields are left out; readers take objects with keys in any
// order or the positional array.

#include "engine/base/limits.h"
#include "engine/doc/drawing/text_effects_json.h"
#include "engine/doc/json_support.h"
#include "engine/doc/props/border_json.h"
#include "engine/doc/props/char_props.h"
#include "engine/doc/props/color_json.h"
#include "engine/doc/props/enum_json.h"

namespace vellomar::doc {

inline constexpr auto underline_json = make_enum_json<Underline>("Underline");
inline constexpr auto highlight_json = make_enum_json<Highlight>("Highlight");
inline constexpr auto vert_align_json = make_enum_json<VertAlign>("VertAlign");
inline constexpr auto emphasis_json = make_enum_json<EmphasisMark>("EmphasisMark");
inline constexpr auto combine_brackets_json = make_enum_json<CombineBrackets>("CombineBrackets");
constexpr auto const& json_enum(Underline const*) { return underline_json; }
constexpr auto const& json_enum(Highlight const*) { return highlight_json; }
constexpr auto const& json_enum(VertAlign const*) { return vert_align_json; }
constexpr auto const& json_enum(EmphasisMark const*) { return emphasis_json; }
constexpr auto const& json_enum(CombineBrackets const*) { return combine_brackets_json; }

// All four flags are always written; a missing one reads as false.
inline constexpr auto ligatures_json = json::record<Ligatures>("Ligatures", json::defaults,
    json::field("standard", &Ligatures::standard), json::field("contextual", &Ligatures::contextual),
    json::field("historical", &Ligatures::historical), json::field("discretional", &Ligatures::discretional));
constexpr auto const& json_record(Ligatures const*) { return ligatures_json; }

inline constexpr auto east_asian_layout_json = json::record<EastAsianLayout>("EastAsianLayout", json::defaults,
    json::field("id", &EastAsianLayout::id, json::omit_absent),
    json::field("combine", &EastAsianLayout::combine, json::omit_absent),
    json::field("combineBrackets", &EastAsianLayout::combine_brackets, json::omit_absent),
    json::field("vert", &EastAsianLayout::vert, json::omit_absent),
    json::field("vertCompress", &EastAsianLayout::vert_compress, json::omit_absent));
constexpr auto const& json_record(EastAsianLayout const*) { return east_asian_layout_json; }

template <class T>
inline constexpr auto prop_change_json = json::record<PropChange<T>>(
    "PropChange", json::field("rev", &PropChange<T>::rev), json::field("old", &PropChange<T>::old));
template <class T> constexpr auto const& json_record(PropChange<T> const*) { return prop_change_json<T>; }

inline constexpr auto num_change_json = json::record<NumChange>(
    "NumChange", json::defaults, json::field("rev", &NumChange::rev), json::field("original", &NumChange::original));
constexpr auto const& json_record(NumChange const*) { return num_change_json; }

template <class Tuple, size_t... I> constexpr auto make_char_props_json(Tuple const& fields, std::index_sequence<I...>)
{
    return json::record<CharProps>("CharProps", json::defaults,
        json::field(std::get<I>(fields).key, std::get<I>(fields).member, json::omit_absent)...);
}

inline constexpr auto char_props_json = make_char_props_json(
    char_props_fields, std::make_index_sequence<std::tuple_size_v<decltype(char_props_fields)>> {});

// The position (0 to 46) of a key of the character-property form, or nothing for a key the
// form does not have.
std::optional<size_t> char_props_field_index(std::string_view key);
constexpr std::string_view char_props_expectation() { return "struct CharProps"; }

// Tracked changes nest (the formatting before a change may carry a change again). Readers
// refuse nesting deeper than the limit (the depth rides on the read's source) and writers
// leave out changes below it, so that whatever is written stays readable inside any
// enclosing record. A write runs to its end on one thread without writing anything else
// in between, so its depth is counted per thread.
class WriteChangeDepth {
public:
    WriteChangeDepth() { ++s_depth; }
    ~WriteChangeDepth() { --s_depth; }
    WriteChangeDepth(WriteChangeDepth const&) = delete;
    WriteChangeDepth& operator=(WriteChangeDepth const&) = delete;
    // A record at the limit is written without its change.
    static bool at_limit() { return s_depth >= base::limits::kPropChangeDepth; }

private:
    static inline thread_local int s_depth = 0;
};

// One more level of tracked changes open in a read, for the scope's life.
class ReadChangeDepth {
public:
    explicit ReadChangeDepth(json::Source& in)
        : m_depth(in.read_state().change_depth)
    {
        ++m_depth;
    }
    ~ReadChangeDepth() { --m_depth; }
    ReadChangeDepth(ReadChangeDepth const&) = delete;
    ReadChangeDepth& operator=(ReadChangeDepth const&) = delete;
    // A record deeper than the limit is refused.
    bool exceeded() const { return m_depth > base::limits::kPropChangeDepth; }

private:
    int& m_depth;
};

}

namespace vellomar::json {

// CharProps and ParaProps share one codec shape: their field table plus the nesting guard
// of their formatting-change field.
template <class R, auto const& Table, auto ChangeMember> struct ChangeNestingCodec {
    static Result<void> read(Source& in, R& out, Hints = {})
    {
        doc::ReadChangeDepth depth(in);
        if (depth.exceeded())
            return std::unexpected(in.fail("recursion limit exceeded"));
        return detail::read_record(in, Table, out);
    }
    template <class Out> static void write(Out& w, R const& v)
    {
        doc::WriteChangeDepth depth;
        if (doc::WriteChangeDepth::at_limit() && v.*ChangeMember) {
            R trimmed = v;
            (trimmed.*ChangeMember).reset();
            write_plain(w, trimmed);
            return;
        }
        write_plain(w, v);
    }
    template <class Out> static void write_plain(Out& w, R const& v)
    {
        w.begin_object();
        detail::write_fields(w, Table, v);
        w.end_object();
    }
};

template <>
struct Codec<doc::CharProps> : ChangeNestingCodec<doc::CharProps, doc::char_props_json, &doc::CharProps::fmt_change> {
};

}
