#pragma once
// JSON form of text warps: {"preset": ..., "adj": [[name, value], ...]}, "adj" left out
// when empty; or the positional array [preset, adj]. Values are taken as read: neither the
// preset nor the adjust list is checked.

#include "engine/base/json/json.h"
#include "engine/doc/drawing/text_warp.h"

namespace vellomar::doc {

inline constexpr auto text_warp_json = json::record<TextWarp>("TextWarp", json::field("preset", &TextWarp::preset),
    json::field("adj", &TextWarp::adj, json::omit_empty, json::defaulted));
constexpr auto const& json_record(TextWarp const*) { return text_warp_json; }

}

namespace vellomar::json {

// One adjust entry: a two-element array of its name and an integer value.
template <> struct Codec<std::pair<std::string, int64_t>> {
    static Result<void> read(Source& in, std::pair<std::string, int64_t>& out, Hints = {});
    template <class Out> static void write(Out& w, std::pair<std::string, int64_t> const& v)
    {
        w.begin_array();
        w.string(v.first);
        w.i64(v.second);
        w.end_array();
    }
};

}
