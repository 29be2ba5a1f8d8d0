#pragma once
// A JSON value kept as it was read, for records whose own model is not built here.

#include <nlohmann/json.hpp>

namespace vellomar::doc {

struct JsonValue {
    nlohmann::json value;
    bool operator==(JsonValue const&) const = default;
};

}
