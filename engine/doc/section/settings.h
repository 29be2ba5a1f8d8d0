#pragma once
// Document settings (doc_settings.h), core and custom document properties and
// bibliography sources (bib_source.h).

#include "engine/doc/kept_record.h"
#include "engine/doc/section/bib_source.h"
#include "engine/doc/section/doc_settings.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vellomar::doc {

struct CoreProps {
    std::string title;
    std::string subject;
    std::string creator;
    std::string keywords;
    std::string description;
    std::string category;
    std::string lastModifiedBy;
    std::string created;
    std::string modified;
    uint32_t revision = 0; // 0: none recorded
    bool operator==(CoreProps const&) const = default;
};

inline constexpr auto core_props_json = json::record<CoreProps>("CoreProps", json::defaults,
    json::field("title", &CoreProps::title), json::field("subject", &CoreProps::subject),
    json::field("creator", &CoreProps::creator), json::field("keywords", &CoreProps::keywords),
    json::field("description", &CoreProps::description), json::field("category", &CoreProps::category),
    json::field("lastModifiedBy", &CoreProps::lastModifiedBy), json::field("created", &CoreProps::created),
    json::field("modified", &CoreProps::modified), json::field("revision", &CoreProps::revision));
constexpr auto const& json_record(CoreProps const*) { return core_props_json; }

// A custom document property; `kind` is the value type, a variant type name of the Office
// document-properties format without "vt:" ("lpwstr" for a text value), or "raw" for the
// XML of a value element that has no simple text form.
struct CustomProp {
    std::string name;
    std::string kind;
    std::string value;
    std::optional<std::string> linkTarget;
    bool odfUserField = false;
    bool operator==(CustomProp const&) const = default;
};

// Every key may be missing; an absent link target and a false user-field flag are left
// out, and an empty link target is written (it still links).
inline constexpr auto custom_prop_json = json::record<CustomProp>("CustomProp", json::defaults,
    json::field("name", &CustomProp::name), json::field("kind", &CustomProp::kind),
    json::field("value", &CustomProp::value), json::field("linkTarget", &CustomProp::linkTarget, json::omit_absent),
    json::field("odfUserField", &CustomProp::odfUserField, json::omit_default));
constexpr auto const& json_record(CustomProp const*) { return custom_prop_json; }

// The value types the file-format writers understand: the variant types of the Office
// document-properties format by their names without "vt:", and "raw".
inline constexpr std::array<std::string_view, 23> kCustomPropKinds { "lpwstr", "lpstr", "bstr", "i1", "i2", "i4", "i8",
    "int", "ui1", "ui2", "ui4", "ui8", "uint", "r4", "r8", "decimal", "cy", "bool", "filetime", "date", "error",
    "clsid", "raw" };

// Whether `kind` is one of kCustomPropKinds (compared exactly). Readers keep any kind; the
// Office writer writes one outside the vocabulary as "lpwstr".
bool is_custom_prop_kind(std::string_view kind);

// Property names compare ignoring the case of the ASCII letters only.
bool same_prop_name(std::string_view a, std::string_view b);

// The operations by name on a list of custom properties. Lookup answers the first match's
// value; setting gives the first match (or a new property at the end) the text value, as
// "lpwstr"; removal removes every match and answers whether there was one.
std::optional<std::string> find_custom_prop(std::vector<CustomProp> const& props, std::string_view name);
void set_custom_prop(std::vector<CustomProp>& props, std::string_view name, std::string_view value);
bool remove_custom_prop(std::vector<CustomProp>& props, std::string_view name);

}
