#pragma once
// Link targets: the target of a HYPERLINK field instruction (Word, RTF and .doc readers),
// and whether a target may be written as a live link by an exporter.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vellomar::doc::link {

struct FieldArg {
    std::string text;
    bool quoted = false;
    bool operator==(FieldArg const&) const = default;
};

// The tokens of a field instruction: white-space separated, or double-quoted with
// backslash escapes inside the quotes.
std::vector<FieldArg> field_args(std::string_view instr);

// The address (and "#anchor" from a \l switch) of a HYPERLINK instruction; nothing for any
// other field or when it names no target.
std::optional<std::string> hyperlink_target(std::string_view instr);

// Whether a target may be a live link: a relative reference, or an http, https or mailto
// address. This answers nothing about escaping: a writer must still escape what it writes.
bool is_safe_href(std::string_view href);

}
