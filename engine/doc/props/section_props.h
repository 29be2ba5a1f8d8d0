#pragma once
// The properties of a section, carried by the paragraph that ends it. The sections model
// comes with the document settings area; until then the record is held as the JSON value
// it was read from so that it survives reading, splitting, joining and writing unchanged.

#include <nlohmann/json.hpp>

namespace vellomar::doc {

struct SectionProps {
    nlohmann::json value = nlohmann::json::object();

    bool operator==(SectionProps const&) const = default;
};

}
