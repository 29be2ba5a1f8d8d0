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

struct LegacyForm {
    struct CheckBox {
        std::string name;
        std::optional<float> size; // points
        bool checked = false;
        bool operator==(CheckBox const&) const = default;
    };

    struct DropDown {
        std::string name;
        std::vector<std::string> entries; // at most LegacyForm::max_entries
        uint64_t selected = 0; // an index into entries
        bool operator==(DropDown const&) const = default;
    };

    struct TextInput {
        std::string name;
        std::optional<uint32_t> max_length;
        bool operator==(TextInput const&) const = default;
    };

    using Kind = std::variant<CheckBox, DropDown, TextInput>;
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
