#pragma once
// The settings of a legacy form field (check box, drop-down, text input), read from the
// field's kept form-field markup when the field is drawn. The markup is searched, not
// parsed as XML: these helpers find start tags and "w:val" values and nothing more.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace vellomar::doc {

struct LegacyCheckBox {
    std::string name;
    std::optional<float> size; // points
    bool checked = false;
    bool operator==(LegacyCheckBox const&) const = default;
};

struct LegacyDropDown {
    std::string name;
    std::vector<std::string> entries; // at most max_entries
    uint64_t selected = 0; // an index into entries
    bool operator==(LegacyDropDown const&) const = default;
};

struct LegacyTextInput {
    std::string name;
    std::optional<uint32_t> max_length;
    bool operator==(LegacyTextInput const&) const = default;
};

struct LegacyForm {
    using Kind = std::variant<LegacyCheckBox, LegacyDropDown, LegacyTextInput>;
    Kind kind;
    bool operator==(LegacyForm const&) const = default;

    static constexpr size_t max_entries = 64;
    // The largest check-box size, in points.
    static constexpr float max_size = 1584;

    // The form field the markup describes, or nothing when it is none of the three kinds.
    static std::optional<LegacyForm> parse(std::string_view markup);
};

namespace legacy_form {

    // The first start tag "<name" followed by a space, "/" or ">", through its ">".
    std::optional<std::string_view> tag(std::string_view markup, std::string_view name);
    // Every such start tag, in order.
    std::vector<std::string_view> tags(std::string_view markup, std::string_view name);
    // The content of the first element of that name; the start tag itself when it is empty
    // ("/>"); nothing without an end tag.
    std::optional<std::string_view> element(std::string_view markup, std::string_view name);
    // The decoded "w:val" value of a start tag: the five named entities and numeric
    // references to allowed characters are decoded, any other "&" stays as written.
    std::optional<std::string> attr_in(std::string_view start_tag);

}

}
