#include "engine/doc/stories/relink.h"

#include "engine/doc/stories/object_fields.h"
#include "engine/doc/text/object_text.h"

#include <vector>

namespace vellomar::doc {

namespace {

    // Groups nest at most this deep below a paragraph's object before relinking stops.
    constexpr uint32_t kMaxGroupDepth = 7;
    constexpr uint32_t kNoSuchId = UINT32_MAX;

    uint32_t mapped_or(std::map<uint32_t, uint32_t> const& map, uint32_t id, uint32_t missing)
    {
        auto it = map.find(id);
        return it == map.end() ? missing : it->second;
    }

    void set_id(nlohmann::json& value, uint32_t id) { value["id"] = id; }

}

std::optional<uint32_t> Relink::window(uint32_t rev) const
{
    if (rev >= rev_end || rev > UINT32_MAX - rev_shift)
        return std::nullopt;
    return rev + rev_shift;
}

void Relink::style(TextMap const& styles, std::optional<std::string>& style)
{
    if (!style)
        return;
    if (auto it = styles.find(*style); it != styles.end())
        style = it->second;
}

void Relink::para_props(ParaProps& props) const
{
    if (props.numbering && props.numbering->num != 0)
        props.numbering->num = mapped_or(numbering, props.numbering->num, 0);
    if (!props.style && default_style)
        props.style = default_style;
    else
        style(styles, props.style);
}

void Relink::char_props(CharProps& props) const
{
    style(styles, props.style);
    for (auto* mark : { &props.ins, &props.del })
        if (*mark)
            *mark = window(**mark);
    if (props.fmt_change) {
        if (auto rev = window(props.fmt_change->rev)) {
            props.fmt_change->rev = *rev;
            style(styles, props.fmt_change->old.style);
        } else {
            props.fmt_change.reset();
        }
    }
}

void Relink::paragraph(Paragraph& p) const
{
    para_props(p.props);
    for (auto& run : p.runs)
        char_props(run.props);
    char_props(p.mark);
    if (p.props.fmtChange) {
        if (auto rev = window(p.props.fmtChange->rev)) {
            p.props.fmtChange->rev = *rev;
            para_props(p.props.fmtChange->old);
        } else {
            p.props.fmtChange.reset();
        }
    }
    if (p.section && p.section->fmt_change) {
        if (auto rev = window(p.section->fmt_change->rev))
            p.section->fmt_change->rev = *rev;
        else
            p.section->fmt_change.reset();
    }
    if (p.props.numChange) {
        if (auto rev = window(p.props.numChange->rev))
            p.props.numChange->rev = *rev;
        else
            p.props.numChange.reset();
    }
    for (auto& object : p.objects)
        this->object(object, 0);
    p.rev = next_rev();
}

void Relink::table(Table& t) const
{
    // A tracked change of table, row or cell properties keeps its revision only inside the
    // window; the old table properties name a style too.
    auto const change = [&](auto& fmt_change) -> bool {
        if (!fmt_change)
            return false;
        if (auto rev = window(fmt_change->rev)) {
            fmt_change->rev = *rev;
            return true;
        }
        fmt_change.reset();
        return false;
    };
    style(styles, t.props.style);
    if (change(t.props.fmt_change))
        style(styles, t.props.fmt_change->old.style);
    for (auto& row : t.rows) {
        change(row.props.fmt_change);
        for (auto& cell : row.cells)
            change(cell.props.fmt_change);
    }
}

void Relink::block(Block& block) const
{
    if (auto* p = block.para())
        return paragraph(*p);
    std::vector<Block*> stack { &block };
    while (!stack.empty()) {
        Block* b = stack.back();
        stack.pop_back();
        if (auto* p = b->para()) {
            paragraph(*p);
            continue;
        }
        Table& t = *b->table();
        table(t);
        for (auto& row : t.rows)
            for (auto& cell : row.cells)
                for (auto& slot : cell.blocks)
                    stack.push_back(&make_mut(slot));
    }
}

void Relink::object(InlineObject& object, uint32_t depth) const { object_value(object.value, depth); }

void Relink::object_value(nlohmann::json& value, uint32_t depth) const
{
    switch (json_object_kind(value).value_or(ObjectKind::Opaque)) {
    case ObjectKind::Image:
        if (auto key = object_fields::text_of(value, "media"); !key.empty())
            if (auto it = media.find(key); it != media.end())
                value["media"] = it->second;
        break;
    case ObjectKind::Graphic:
        // The drawing is held by value in this form, so changing its items copies nothing
        // that another holder sees.
        if (auto g = value.find("graphic"); g != value.end() && g->is_object())
            if (auto items = g->find("items"); items != g->end() && items->is_array())
                for (auto& item : *items)
                    if (object_fields::text_of(item, "type") == "image")
                        if (auto it = media.find(object_fields::text_of(item, "media")); it != media.end())
                            item["media"] = it->second;
        break;
    case ObjectKind::Group:
        if (depth <= kMaxGroupDepth)
            for (auto* member : object_fields::group_members_mut(value))
                object_value(*member, depth + 1);
        break;
    case ObjectKind::NoteRef:
        set_id(value, mapped_or(notes, json_u32(value, "id").value_or(kNoSuchId), kNoSuchId));
        break;
    case ObjectKind::CommentStart:
    case ObjectKind::CommentEnd:
        set_id(value, mapped_or(comments, json_u32(value, "id").value_or(kNoSuchId), kNoSuchId));
        break;
    case ObjectKind::PermStart:
    case ObjectKind::PermEnd: {
        uint32_t const id = json_u32(value, "id").value_or(0);
        set_id(value, id > UINT32_MAX - perm_shift ? UINT32_MAX : id + perm_shift);
        break;
    }
    default:
        break;
    }
    auto const comes_along = [&](uint32_t story) {
        if (!incoming_boxes)
            return false;
        auto it = incoming_boxes->find(story);
        return it != incoming_boxes->end() && it->second.kind == PartKind::TextBox;
    };
    auto const clear_story = [&](nlohmann::json& shape) {
        if (auto story = object_fields::shape_story(shape); story && !comes_along(*story))
            shape.erase("story");
    };
    clear_story(value);
    for (auto* member : object_fields::group_members_mut(value))
        clear_story(*member);
}

}
