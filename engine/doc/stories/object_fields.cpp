#include "engine/doc/stories/object_fields.h"

#include "engine/doc/text/object_text.h"

#include <algorithm>
#include <cmath>

namespace vellomar::doc::object_fields {

namespace {

    // A group lays out this many members at most.
    constexpr size_t kMaxMembers = 1000;
    // The largest width or height a member rectangle gets, in points.
    constexpr float kMaxSide = 4000;

    std::optional<ObjectKind> kind_of(nlohmann::json const& object) { return json_object_kind(object); }

    float number_of(nlohmann::json const& object, char const* key)
    {
        auto it = object.is_object() ? object.find(key) : object.end();
        if (it == object.end() || !it->is_number())
            return 0;
        float const v = it->get<float>();
        return std::isfinite(v) ? v : 0;
    }

    float scale(nlohmann::json const& group, char const* extent, float side)
    {
        auto it = group.find(extent);
        if (it == group.end() || !it->is_number())
            return 1;
        float const ch = it->get<float>();
        if (!std::isfinite(ch) || ch <= 0)
            return 1;
        return (std::isfinite(side) ? side : 0) / ch;
    }

    float clamp_side(float v) { return v < 0 ? 0 : v > kMaxSide ? kMaxSide : v; }

    template <class J> auto members_of(J& group)
    {
        std::vector<J*> out;
        if (kind_of(group) != ObjectKind::Group)
            return out;
        auto it = group.find("children");
        if (it == group.end() || !it->is_array())
            return out;
        for (auto& child : *it)
            if (child.is_object())
                if (auto obj = child.find("obj"); obj != child.end() && obj->is_object())
                    out.push_back(&*obj);
        return out;
    }

}

std::optional<uint32_t> shape_id(nlohmann::json const& object)
{
    if (kind_of(object) != ObjectKind::Shape)
        return std::nullopt;
    auto extra = object.find("extra");
    if (extra == object.end())
        return std::nullopt;
    return json_u32(*extra, "id");
}

std::vector<nlohmann::json const*> group_members(nlohmann::json const& group) { return members_of(group); }
std::vector<nlohmann::json*> group_members_mut(nlohmann::json& group) { return members_of(group); }

std::vector<std::pair<Rect, nlohmann::json const*>> group_rects(
    nlohmann::json const& group, float x, float y, float w, float h)
{
    std::vector<std::pair<Rect, nlohmann::json const*>> out;
    if (kind_of(group) != ObjectKind::Group)
        return out;
    auto children = group.find("children");
    if (children == group.end() || !children->is_array())
        return out;
    float const sx = scale(group, "ch_w", w);
    float const sy = scale(group, "ch_h", h);
    size_t const n = std::min(children->size(), kMaxMembers);
    for (size_t i = 0; i < n; ++i) {
        auto const& child = (*children)[i];
        if (!child.is_object())
            continue;
        auto obj = child.find("obj");
        if (obj == child.end())
            continue;
        auto const kind = kind_of(*obj);
        if (kind != ObjectKind::Image && kind != ObjectKind::Graphic && kind != ObjectKind::Shape)
            continue;
        auto const [mw, mh] = size_of(*obj);
        Rect r { x + number_of(child, "x") * sx, y + number_of(child, "y") * sy, clamp_side(mw * sx),
            clamp_side(mh * sy) };
        out.push_back({ r, &*obj });
    }
    return out;
}

std::pair<float, float> size_of(nlohmann::json const& object)
{
    return { number_of(object, "w"), number_of(object, "h") };
}

std::optional<uint32_t> shape_story(nlohmann::json const& object)
{
    if (kind_of(object) != ObjectKind::Shape)
        return std::nullopt;
    return json_u32(object, "story");
}

NoteKind note_kind(nlohmann::json const& object)
{
    auto it = object.find("kind");
    bool const endnote = it != object.end()
        && ((it->is_string() && it->get_ref<std::string const&>() == "endnote") || (it->is_number() && *it == 1));
    return endnote ? NoteKind::Endnote : NoteKind::Footnote;
}

void set_note_kind(nlohmann::json& object, NoteKind kind)
{
    object["kind"] = kind == NoteKind::Endnote ? "endnote" : "footnote";
}

std::string text_of(nlohmann::json const& object, char const* key)
{
    auto it = object.is_object() ? object.find(key) : object.end();
    if (it == object.end() || !it->is_string())
        return {};
    return it->get<std::string>();
}

}
