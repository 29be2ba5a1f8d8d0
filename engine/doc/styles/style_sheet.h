#pragma once
// The style sheet and the list definitions of a document. Both are shared between copies
// of a document and copied before a change (copy on write). Their own model comes with the
// styles-and-numbering area; here they are kept as the JSON objects they were read from.

#include "engine/doc/kept_record.h"

namespace vellomar::doc {

struct StyleSheet : KeptRecord {
    // The sheet a new document starts with.
    static StyleSheet builtin();
    bool operator==(StyleSheet const&) const = default;
};
constexpr std::string_view kept_record_name(StyleSheet const*) { return "StyleSheet"; }

struct Numbering : KeptRecord {
    bool operator==(Numbering const&) const = default;
};
constexpr std::string_view kept_record_name(Numbering const*) { return "Numbering"; }

}
