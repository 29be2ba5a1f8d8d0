#pragma once
// What kind of content control a control is, with the settings that belong to that kind
// alone: the ten content-control types of word-processing documents. The kind is written
// as an object tagged by "type" (always first, every field of the kind after it); readers
// find "type" anywhere, take the alternative's number in place of its tag, and also take
// the array [tag, field...].

#include "engine/base/json/json.h"

#include <array>
#include <string>
#include <string_view>
#include <type_traits>
#include <variant>
#include <vector>

namespace vellomar::doc {

// One entry of a combo box or drop-down list.
struct ListItem {
    std::string display;
    std::string value;
    bool operator==(ListItem const&) const = default;
};

inline constexpr auto list_item_json = json::record<ListItem>(
    "ListItem", json::defaults, json::field("display", &ListItem::display), json::field("value", &ListItem::value));
constexpr auto const& json_record(ListItem const*) { return list_item_json; }

struct ControlKind {
    struct RichText {
        bool operator==(RichText const&) const = default;
    };
    struct Text {
        bool multi_line = false;
        bool operator==(Text const&) const = default;
    };
    struct CheckBox {
        bool checked = false;
        char32_t checked_char = 0;
        std::string checked_font;
        char32_t unchecked_char = 0;
        std::string unchecked_font;
        bool operator==(CheckBox const&) const = default;
    };
    struct ComboBox {
        std::vector<ListItem> items;
        std::string last_value;
        bool operator==(ComboBox const&) const = default;
    };
    struct DropDown {
        std::vector<ListItem> items;
        std::string last_value;
        bool operator==(DropDown const&) const = default;
    };
    // The texts are kept as the document gave them; nothing here parses a date.
    struct Date {
        std::string full_date;
        std::string format;
        std::string lid;
        std::string calendar;
        std::string store_as;
        bool operator==(Date const&) const = default;
    };
    struct Picture {
        bool operator==(Picture const&) const = default;
    };
    struct Gallery {
        bool list = false;
        std::string gallery;
        std::string category;
        bool unique = false;
        bool operator==(Gallery const&) const = default;
    };
    struct RepeatingSection {
        std::string title;
        bool no_insert_delete = false;
        bool operator==(RepeatingSection const&) const = default;
    };
    struct RepeatingSectionItem {
        bool operator==(RepeatingSectionItem const&) const = default;
    };

    using Value = std::variant<RichText, Text, CheckBox, ComboBox, DropDown, Date, Picture, Gallery, RepeatingSection,
        RepeatingSectionItem>;

    // The "type" texts, in the order of the alternatives.
    static constexpr std::array<std::string_view, 10> kTypes { "richText", "text", "checkBox", "comboBox", "dropDown",
        "date", "picture", "gallery", "repeatingSection", "repeatingSectionItem" };

    Value value;

    ControlKind() = default;
    template <class T>
    requires(!std::is_same_v<std::decay_t<T>, ControlKind> && std::is_constructible_v<Value, T&&>)
        ControlKind(T&& alternative)
        : value(std::forward<T>(alternative))
    {
    }

    std::string_view type() const { return kTypes[value.index()]; }
    template <class T> bool is() const { return std::holds_alternative<T>(value); }
    bool operator==(ControlKind const&) const = default;
};

// The placeholder text a control of the kind shows while it has no content of its own:
// "Type here." for rich text, plain text and galleries, "Pick an option." for lists,
// "Pick a date." for dates, nothing for the others.
std::string_view default_placeholder(ControlKind const& kind);

// The fields of the alternatives that have any (rich text, picture and repeating-section
// item have none). The absent-key rules differ by field: the check box's five fields and a
// list's items are required, every other field takes its default. The names make the
// reader's failures read "struct variant ControlKind::CheckBox".
inline constexpr auto text_kind_json = json::record<ControlKind::Text>(
    "variant ControlKind::Text", json::field("multiLine", &ControlKind::Text::multi_line, json::defaulted));
inline constexpr auto check_box_kind_json = json::record<ControlKind::CheckBox>("variant ControlKind::CheckBox",
    json::field("checked", &ControlKind::CheckBox::checked),
    json::field("checkedChar", &ControlKind::CheckBox::checked_char),
    json::field("checkedFont", &ControlKind::CheckBox::checked_font),
    json::field("uncheckedChar", &ControlKind::CheckBox::unchecked_char),
    json::field("uncheckedFont", &ControlKind::CheckBox::unchecked_font));
inline constexpr auto combo_box_kind_json = json::record<ControlKind::ComboBox>("variant ControlKind::ComboBox",
    json::field("items", &ControlKind::ComboBox::items),
    json::field("lastValue", &ControlKind::ComboBox::last_value, json::defaulted));
inline constexpr auto drop_down_kind_json = json::record<ControlKind::DropDown>("variant ControlKind::DropDown",
    json::field("items", &ControlKind::DropDown::items),
    json::field("lastValue", &ControlKind::DropDown::last_value, json::defaulted));
inline constexpr auto date_kind_json = json::record<ControlKind::Date>("variant ControlKind::Date", json::defaults,
    json::field("fullDate", &ControlKind::Date::full_date), json::field("format", &ControlKind::Date::format),
    json::field("lid", &ControlKind::Date::lid), json::field("calendar", &ControlKind::Date::calendar),
    json::field("storeAs", &ControlKind::Date::store_as));
inline constexpr auto gallery_kind_json
    = json::record<ControlKind::Gallery>("variant ControlKind::Gallery", json::defaults,
        json::field("list", &ControlKind::Gallery::list), json::field("gallery", &ControlKind::Gallery::gallery),
        json::field("category", &ControlKind::Gallery::category), json::field("unique", &ControlKind::Gallery::unique));
inline constexpr auto repeating_section_kind_json
    = json::record<ControlKind::RepeatingSection>("variant ControlKind::RepeatingSection", json::defaults,
        json::field("title", &ControlKind::RepeatingSection::title),
        json::field("noInsertDelete", &ControlKind::RepeatingSection::no_insert_delete));
constexpr auto const& json_record(ControlKind::Text const*) { return text_kind_json; }
constexpr auto const& json_record(ControlKind::CheckBox const*) { return check_box_kind_json; }
constexpr auto const& json_record(ControlKind::ComboBox const*) { return combo_box_kind_json; }
constexpr auto const& json_record(ControlKind::DropDown const*) { return drop_down_kind_json; }
constexpr auto const& json_record(ControlKind::Date const*) { return date_kind_json; }
constexpr auto const& json_record(ControlKind::Gallery const*) { return gallery_kind_json; }
constexpr auto const& json_record(ControlKind::RepeatingSection const*) { return repeating_section_kind_json; }
}

namespace vellomar::json {

template <> struct Codec<doc::ControlKind> {
    static Result<void> read(Source& in, doc::ControlKind& out, Hints = {});
    template <class Out> static void write(Out& w, doc::ControlKind const& v)
    {
        w.begin_object();
        w.key("type");
        w.string(v.type());
        std::visit(
            [&](auto const& alt) {
                if constexpr (!std::is_empty_v<std::decay_t<decltype(alt)>>)
                    detail::write_fields(w, json_record(&alt), alt);
            },
            v.value);
        w.end_object();
    }
};

}
