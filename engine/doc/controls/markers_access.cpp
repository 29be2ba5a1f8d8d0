#include "engine/doc/controls/markers_access.h"

#include "engine/doc/props/char_props_json.h"
#include "engine/doc/stories/object_fields.h"
#include "engine/doc/text/object_text.h"

namespace vellomar::doc::markers {

namespace {

    using Json = nlohmann::json;

    // Estimates saturate rather than wrap.
    uint64_t add(uint64_t a, uint64_t b) { return a > UINT64_MAX - b ? UINT64_MAX : a + b; }

    Json const* member(Json const& value, char const* key)
    {
        if (!value.is_object())
            return nullptr;
        auto it = value.find(key);
        return it == value.end() ? nullptr : &*it;
    }

    std::string_view text_member(Json const& value, char const* key)
    {
        Json const* m = member(value, key);
        return m && m->is_string() ? std::string_view(m->get_ref<std::string const&>()) : std::string_view {};
    }

    uint64_t text_bytes(Json const& value, std::initializer_list<char const*> keys)
    {
        uint64_t total = 0;
        for (char const* key : keys)
            total = add(total, text_member(value, key).size());
        return total;
    }

    // The two texts of the alternative text of an object's floating placement.
    uint64_t float_alt_bytes(Json const& value)
    {
        Json const* placement = member(value, "float");
        Json const* alt = placement ? member(*placement, "alt") : nullptr;
        return alt ? text_bytes(*alt, { "text", "title" }) : 0;
    }

    uint64_t warp_bytes(Json const& shape)
    {
        Json const* extra = member(shape, "extra");
        Json const* warp = extra ? member(*extra, "warp") : nullptr;
        if (!warp)
            return 0;
        uint64_t total = text_member(*warp, "preset").size();
        if (Json const* adj = member(*warp, "adj"); adj && adj->is_array())
            for (auto const& entry : *adj) {
                // Each adjust value is a name and a number.
                uint64_t const name = entry.is_array() && !entry.empty() && entry[0].is_string()
                    ? entry[0].get_ref<std::string const&>().size()
                    : 0;
                total = add(total, add(32, name));
            }
        return total;
    }

    // Fixed shares of the estimate: one group member, one control-start marker, one ruby.
    constexpr uint64_t kMemberShare = 376;
    constexpr uint64_t kControlShare = 720;
    constexpr uint64_t kRubyShare = 368;

    ObjectCost cost_of(Json const& value, TreeBytes const& tree_bytes);

    ObjectCost group_cost(Json const& group, TreeBytes const& tree_bytes)
    {
        ObjectCost out { float_alt_bytes(group), false };
        for (Json const* m : object_fields::group_members(group)) {
            ObjectCost const own = cost_of(*m, tree_bytes);
            out.bytes = add(out.bytes, add(kMemberShare, own.bytes));
            out.shows_text_box = out.shows_text_box || own.shows_text_box;
        }
        return out;
    }

    ObjectCost cost_of(Json const& value, TreeBytes const& tree_bytes)
    {
        auto const kind = json_object_kind(value);
        if (!kind)
            return {};
        switch (*kind) {
        case ObjectKind::Image:
            return { add(text_bytes(value, { "media", "alt" }), float_alt_bytes(value)), false };
        case ObjectKind::Graphic:
            return { add(text_bytes(value, { "alt" }), float_alt_bytes(value)), false };
        case ObjectKind::Shape:
            return { add(float_alt_bytes(value), warp_bytes(value)), object_fields::shape_story(value).has_value() };
        case ObjectKind::Group:
            return group_cost(value, tree_bytes);
        case ObjectKind::Field:
            return { text_bytes(value, { "instr", "result", "form" }), false };
        case ObjectKind::FieldStart:
            return { text_bytes(value, { "instr" }), false };
        case ObjectKind::ControlStart: {
            Json const* control = member(value, "control");
            auto read = control ? json::from_tree<ContentControl>(*control) : json::Result<ContentControl> {};
            return { add(kControlShare, json::count(read ? *read : ContentControl {})), false };
        }
        case ObjectKind::NoteRef:
            return { text_bytes(value, { "custom" }), false };
        case ObjectKind::BookmarkStart:
        case ObjectKind::BookmarkEnd:
            return { text_bytes(value, { "name" }), false };
        case ObjectKind::PermStart:
            return { text_bytes(value, { "group", "editor" }), false };
        case ObjectKind::Equation: {
            Json const* tree = member(value, "math");
            uint64_t const heap = tree ? tree_bytes(*tree) : tree_bytes(Json::object());
            return { add(text_bytes(value, { "linear" }), heap), false };
        }
        case ObjectKind::Ruby: {
            uint64_t props = 2; // "{}": a ruby without character properties
            if (Json const* p = member(value, "props"))
                if (auto read = json::from_tree<CharProps>(*p))
                    props = json::count(*read);
            return { add(text_bytes(value, { "base", "ruby", "lang" }), add(kRubyShare, props)), false };
        }
        case ObjectKind::Opaque:
            return { text_bytes(value, { "format", "xml", "text" }), false };
        default:
            return {};
        }
    }

}

bool is_control_start(InlineObject const& object) { return object_kind(object) == ObjectKind::ControlStart; }
bool is_control_end(InlineObject const& object) { return object_kind(object) == ObjectKind::ControlEnd; }

bool is_control_marker(InlineObject const& object)
{
    auto const kind = object_kind(object);
    return kind == ObjectKind::ControlStart || kind == ObjectKind::ControlEnd;
}

ContentControl start_control(InlineObject const& object)
{
    if (!is_control_start(object))
        return {};
    Json const* control = member(object.value, "control");
    if (!control)
        return {};
    auto read = json::from_tree<ContentControl>(*control);
    return read ? std::move(*read) : ContentControl {};
}

bool starts_block_control(InlineObject const& object)
{
    if (!is_control_start(object))
        return false;
    // Only the flag is wanted, so the control is not read whole.
    Json const* control = member(object.value, "control");
    Json const* block = control ? member(*control, "block") : nullptr;
    return block && block->is_boolean() && block->get<bool>();
}

bool edit_start_control(InlineObject& object, std::function<void(ContentControl&)> const& edit)
{
    if (!is_control_start(object))
        return false;
    // A control that does not read is left as it is rather than replaced by an edited
    // default one.
    Json const* stored = member(object.value, "control");
    auto control = stored ? json::from_tree<ContentControl>(*stored) : json::Result<ContentControl> {};
    if (!stored || !control)
        return false;
    edit(*control);
    object.value["control"] = json::to_tree(*control);
    return true;
}

std::optional<std::string_view> bookmark_start_name(InlineObject const& object)
{
    if (object_kind(object) != ObjectKind::BookmarkStart)
        return std::nullopt;
    return text_member(object.value, "name");
}

std::string_view plain_text(InlineObject const& object) { return object_plain_text(object); }

std::vector<uint32_t> text_boxes(InlineObject const& object) { return object_text_boxes(object); }

bool repoint_text_boxes(InlineObject& object, std::function<std::optional<uint32_t>(uint32_t)> const& map)
{
    bool changed = false;
    auto const repoint = [&](Json& holder) {
        auto id = json_u32(holder, "story");
        if (!id)
            return;
        if (auto to = map(*id); to && *to != *id) {
            holder["story"] = *to;
            changed = true;
        }
    };
    auto const kind = object_kind(object);
    if (kind == ObjectKind::Shape)
        repoint(object.value);
    else if (kind == ObjectKind::Group)
        for (Json* m : object_fields::group_members_mut(object.value))
            repoint(*m);
    return changed;
}

std::optional<uint32_t> perm_id(InlineObject const& object)
{
    auto const kind = object_kind(object);
    if (kind != ObjectKind::PermStart && kind != ObjectKind::PermEnd)
        return std::nullopt;
    return json_u32(object.value, "id");
}

std::optional<EquationText> equation(InlineObject const& object)
{
    if (object_kind(object) != ObjectKind::Equation)
        return std::nullopt;
    Json const* display = member(object.value, "display");
    return EquationText { text_member(object.value, "linear"),
        display && display->is_boolean() && display->get<bool>() };
}

ObjectCost object_cost(InlineObject const& object, TreeBytes const& tree_bytes)
{
    return cost_of(object.value, tree_bytes);
}

}
