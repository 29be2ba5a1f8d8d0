#include "engine/doc/text/object_text.h"

#include <array>

namespace vellomar::doc {

namespace {

    constexpr std::array<std::string_view, 20> kTags { "image", "graphic", "shape", "group", "field", "fieldStart",
        "fieldEnd", "controlStart", "controlEnd", "noteRef", "bookmarkStart", "bookmarkEnd", "commentStart",
        "commentEnd", "permStart", "permEnd", "equation", "ruby", "positionalTab", "opaque" };

    // A non-negative whole number, whether the value tree holds it signed or unsigned.
    std::optional<uint64_t> whole_number(nlohmann::json const& value)
    {
        if (value.is_number_unsigned())
            return value.get<uint64_t>();
        if (value.is_number_integer() && value.get<int64_t>() >= 0)
            return uint64_t(value.get<int64_t>());
        return std::nullopt;
    }

    std::optional<ObjectKind> kind_of(nlohmann::json const& value)
    {
        if (!value.is_object())
            return std::nullopt;
        auto it = value.find("type");
        if (it == value.end())
            return std::nullopt;
        if (it->is_string()) {
            auto const& tag = it->get_ref<std::string const&>();
            for (size_t i = 0; i < kTags.size(); ++i)
                if (kTags[i] == tag)
                    return ObjectKind(i);
        } else if (auto n = whole_number(*it); n && *n < kTags.size()) {
            return ObjectKind(*n);
        }
        return std::nullopt;
    }

    std::string_view string_field(nlohmann::json const& value, char const* key)
    {
        auto it = value.find(key);
        if (it == value.end() || !it->is_string())
            return {};
        return it->get_ref<std::string const&>();
    }

    void collect_boxes(nlohmann::json const& value, std::vector<uint32_t>& out)
    {
        auto const kind = kind_of(value);
        if (kind == ObjectKind::Shape) {
            if (auto story = json_u32(value, "story"))
                out.push_back(*story);
        } else if (kind == ObjectKind::Group) {
            auto it = value.find("children");
            if (it == value.end() || !it->is_array())
                return;
            // Each member carries its own optional story; a nested group's members are
            // its own business.
            for (auto const& child : *it)
                if (auto obj = child.is_object() ? child.find("obj") : child.end();
                    obj != child.end() && obj->is_object())
                    if (auto story = json_u32(*obj, "story"))
                        out.push_back(*story);
        }
    }

}

std::optional<ObjectKind> object_kind(InlineObject const& object) { return kind_of(object.value); }
std::optional<ObjectKind> json_object_kind(nlohmann::json const& value) { return kind_of(value); }

std::string_view object_plain_text(InlineObject const& object)
{
    switch (kind_of(object.value).value_or(ObjectKind::Image)) {
    case ObjectKind::Field:
        return string_field(object.value, "result");
    case ObjectKind::Equation:
        return string_field(object.value, "linear");
    case ObjectKind::Ruby:
        return string_field(object.value, "base");
    case ObjectKind::PositionalTab:
        return "\t";
    case ObjectKind::Opaque:
        return string_field(object.value, "text");
    default:
        return {};
    }
}

std::vector<uint32_t> object_text_boxes(InlineObject const& object)
{
    std::vector<uint32_t> out;
    collect_boxes(object.value, out);
    return out;
}

std::optional<uint32_t> object_note_id(InlineObject const& object)
{
    if (kind_of(object.value) != ObjectKind::NoteRef)
        return std::nullopt;
    return json_u32(object.value, "id");
}

std::optional<uint32_t> json_u32(nlohmann::json const& value, char const* key)
{
    if (!value.is_object())
        return std::nullopt;
    auto it = value.find(key);
    if (it == value.end())
        return std::nullopt;
    auto n = whole_number(*it);
    if (!n || *n > UINT32_MAX)
        return std::nullopt;
    return uint32_t(*n);
}

std::optional<uint32_t> object_comment_start(InlineObject const& object)
{
    if (kind_of(object.value) != ObjectKind::CommentStart)
        return std::nullopt;
    return json_u32(object.value, "id");
}

std::string object_instr(InlineObject const& object) { return std::string(string_field(object.value, "instr")); }

bool object_locked(InlineObject const& object)
{
    auto it = object.value.find("locked");
    return it != object.value.end() && it->is_boolean() && it->get<bool>();
}

}
