#pragma once
// Content controls around tables, rows and cells, and the review records a document
// keeps. The controls' own settings, comments and revisions are kept as the JSON objects
// they were read from until the content-control and review area brings their model.

#include "engine/doc/kept_record.h"

#include <cstdint>
#include <vector>

namespace vellomar::doc {

struct ContentControl : KeptRecord {
    bool operator==(ContentControl const&) const = default;
};
constexpr std::string_view kept_record_name(ContentControl const*) { return "ContentControl"; }

// The controls that open before a table, row or cell, and how many close after it.
struct ControlWrap {
    std::vector<ContentControl> open;
    uint32_t close = 0;

    bool empty() const { return open.empty() && close == 0; }
    bool operator==(ControlWrap const&) const = default;
};

inline constexpr auto control_wrap_json = json::record<ControlWrap>(
    "ControlWrap", json::defaults, json::field("open", &ControlWrap::open), json::field("close", &ControlWrap::close));
constexpr auto const& json_record(ControlWrap const*) { return control_wrap_json; }

struct Comment : KeptRecord {
    bool operator==(Comment const&) const = default;
};
constexpr std::string_view kept_record_name(Comment const*) { return "Comment"; }

struct Revision : KeptRecord {
    bool operator==(Revision const&) const = default;
};
constexpr std::string_view kept_record_name(Revision const*) { return "Revision"; }

}
