#pragma once
// What the operations of `vellomar-probe doc run` share: reading their arguments, turning
// results into JSON, and the tables that name them.

#include "engine/base/json/json.h"
#include "engine/doc/root/root.h"

#include <functional>
#include <map>
#include <nlohmann/json.hpp>
#include <string>

namespace vellomar::probe {

using Json = nlohmann::ordered_json;

// An operation's failure: printed as its result line.
struct OpError {
    std::string message;
};

inline Json tree(std::string const& compact) { return Json::parse(compact); }
template <class T> Json as_json(T const& value) { return tree(json::to_compact(value)); }

inline Json const& arg(Json const& op, char const* key)
{
    auto it = op.find(key);
    if (it == op.end())
        throw OpError { std::string("missing \"") + key + "\"" };
    return *it;
}

template <class T> T read_arg(Json const& op, char const* key)
{
    auto value = json::from_text<T>(arg(op, key).dump());
    if (!value)
        throw OpError { std::string("\"") + key + "\": " + value.error().message() };
    return std::move(*value);
}

inline doc::StoryRef story_arg(Json const& op)
{
    return op.contains("story") ? read_arg<doc::StoryRef>(op, "story") : doc::StoryRef::body();
}

using Op = std::function<Json(doc::Document&, Json const&)>;
using OpTable = std::map<std::string, Op, std::less<>>;

// The range, control, copy and editing operations.
OpTable const& range_ops();

}
