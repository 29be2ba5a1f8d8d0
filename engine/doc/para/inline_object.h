#pragma once
// The object that one U+FFFC of a paragraph's text stands for. The objects' own model
// (pictures, shapes, fields, markers, equations, ...) is built with the inline-object
// area; until then an object is held as the JSON value it was read from, which keeps it
// intact through reading, editing and writing of the paragraph around it.

#include <nlohmann/json.hpp>

namespace vellomar::doc {

struct InlineObject {
    nlohmann::json value = nlohmann::json::object();

    bool operator==(InlineObject const&) const = default;
};

}
