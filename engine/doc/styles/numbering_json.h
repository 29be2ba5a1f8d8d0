#pragma once
// JSON forms of the numbering records. Every key is optional on reading (a level takes the
// default level's values, the other records empty values); "name" of a definition and
// "style" of a level are written as null when absent, "nsid", "tmpl", "multi_level_type",
// "restartAfter" and "tab" are left out when absent and "levelOverrides" when empty. The
// snake-case key "multi_level_type" is part of the saved form.

#include "engine/doc/json_support.h"
#include "engine/doc/props/char_props_json.h"
#include "engine/doc/props/para_props_json.h"
#include "engine/doc/styles/numbering.h"
#include "engine/doc/styles/pair_json.h"

namespace vellomar::doc {

inline constexpr auto level_suffix_json = make_enum_json<LevelSuffix>("LevelSuffix");
constexpr auto const& json_enum(LevelSuffix const*) { return level_suffix_json; }

inline constexpr auto level_json = json::record<Level>("Level", json::defaults, json::field("start", &Level::start),
    json::field("format", &Level::format), json::field("text", &Level::text), json::field("align", &Level::align),
    json::field("indent", &Level::indent), json::field("hanging", &Level::hanging),
    json::field("suffix", &Level::suffix), json::field("chr", &Level::chr), json::field("restart", &Level::restart),
    json::field("restartAfter", &Level::restartAfter, json::omit_absent),
    json::field("tab", &Level::tab, json::omit_absent), json::field("legal", &Level::legal),
    json::field("style", &Level::style));

inline constexpr auto abstract_num_json = json::record<AbstractNum>("AbstractNum", json::defaults,
    json::field("id", &AbstractNum::id), json::field("name", &AbstractNum::name),
    json::field("levels", &AbstractNum::levels), json::field("nsid", &AbstractNum::nsid, json::omit_absent),
    json::field("tmpl", &AbstractNum::tmpl, json::omit_absent),
    json::field("multi_level_type", &AbstractNum::multi_level_type, json::omit_absent));
constexpr auto const& json_record(AbstractNum const*) { return abstract_num_json; }

inline constexpr auto num_json = json::record<Num>("Num", json::defaults, json::field("id", &Num::id),
    json::field("abstractId", &Num::abstractId), json::field("startOverrides", &Num::startOverrides),
    json::field("levelOverrides", &Num::levelOverrides, json::omit_empty));
constexpr auto const& json_record(Num const*) { return num_json; }

inline constexpr auto numbering_json = json::record<Numbering>("Numbering", json::defaults,
    json::field("abstracts", &Numbering::abstracts), json::field("nums", &Numbering::nums));
constexpr auto const& json_record(Numbering const*) { return numbering_json; }

}

namespace vellomar::json {

// A level's lengths have no spelling for a value that is not finite (null would not read
// back into them), so they are written as the nearest finite value: a saved document
// always opens again.
template <> struct Codec<doc::Level> {
    static Result<void> read(Source& in, doc::Level& out, Hints = {})
    {
        return detail::read_record(in, doc::level_json, out);
    }
    template <class Out> static void write(Out& w, doc::Level const& v)
    {
        if (std::isfinite(v.indent) && std::isfinite(v.hanging) && (!v.tab || std::isfinite(*v.tab)))
            return write_fields(w, v);
        doc::Level written = v;
        written.indent = doc::finite_for_writing(v.indent);
        written.hanging = doc::finite_for_writing(v.hanging);
        if (written.tab)
            written.tab = doc::finite_for_writing(*written.tab);
        write_fields(w, written);
    }
    template <class Out> static void write_fields(Out& w, doc::Level const& v)
    {
        w.begin_object();
        detail::write_fields(w, doc::level_json, v);
        w.end_object();
    }
};

}
