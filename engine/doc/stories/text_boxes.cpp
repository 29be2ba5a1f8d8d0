// Text-box stories: the parts that blocks show, chains of linked boxes, the sizes and
// anchors of the shapes that show them, and the reading-order walk that enters a box right
// after the object that shows it.

#include "engine/doc/root/document.h"
#include "engine/doc/stories/block_edit.h"
#include "engine/doc/stories/box_walk_guard.h"
#include "engine/doc/stories/object_fields.h"
#include "engine/doc/text/object_text.h"

#include <algorithm>
#include <unordered_map>

namespace vellomar::doc {

namespace {

    // A chain holds at most this many boxes; longer link sequences are cut.
    constexpr size_t kMaxChain = 256;

    Part const* text_box(PartMap const& parts, uint32_t id)
    {
        auto it = parts.find(id);
        return it != parts.end() && it->second.kind == PartKind::TextBox ? &it->second : nullptr;
    }

    void boxes_of(BlockList const& blocks, std::vector<uint32_t>& out)
    {
        edit::each_para(blocks, [&](Paragraph const& p) {
            for (auto const& object : p.objects)
                std::ranges::copy(object_text_boxes(object), std::back_inserter(out));
        });
    }

    using ParaObjectVisit = std::function<bool(Paragraph const&, size_t)>;

    // Walks the paragraphs of the list and their objects in order; when the visitor asks
    // for it, the text boxes an object shows are walked right away, before the next object.
    void reading_order(PartMap const& parts, Block const& block, ParaObjectVisit const& visit, BoxWalkGuard& guard)
    {
        edit::each_para(block, [&](Paragraph const& p) {
            for (size_t i = 0; i < p.objects.size(); ++i) {
                if (!visit(p, i))
                    continue;
                for (uint32_t id : object_text_boxes(p.objects[i])) {
                    Part const* box = text_box(parts, id);
                    if (!box || !guard.enter(id))
                        continue;
                    for (auto const& b : box->blocks)
                        reading_order(parts, *b, visit, guard);
                    guard.leave();
                }
            }
        });
    }

}

PartMap Document::text_box_parts(PartMap const& parts, BlockList const& blocks)
{
    PartMap out;
    if (parts.empty())
        return out;
    std::vector<uint32_t> pending;
    boxes_of(blocks, pending);
    while (!pending.empty()) {
        uint32_t const id = pending.back();
        pending.pop_back();
        Part const* box = out.contains(id) ? nullptr : text_box(parts, id);
        if (!box)
            continue;
        boxes_of(box->blocks, pending);
        out.emplace(id, *box);
    }
    return out;
}

TextBoxChains Document::text_box_chains() const
{
    // A link counts only for the first box, in id order, that names its target.
    std::unordered_map<uint32_t, uint32_t> before;
    for (auto const& [id, part] : parts) {
        auto const next = part.body.next;
        if (part.kind == PartKind::TextBox && next && *next != id && text_box(parts, *next))
            before.try_emplace(*next, id);
    }
    TextBoxChains out;
    for (auto const& [id, part] : parts) {
        auto const next = part.body.next;
        if (part.kind != PartKind::TextBox || before.contains(id) || !next)
            continue;
        if (auto it = before.find(*next); it == before.end() || it->second != id)
            continue;
        std::vector<uint32_t> chain { id };
        for (auto link = next; link && chain.size() < kMaxChain;) {
            auto it = before.find(*link);
            if (it == before.end() || it->second != chain.back() || std::ranges::find(chain, *link) != chain.end())
                break;
            chain.push_back(*link);
            link = parts.at(*link).body.next;
        }
        out.push_back(std::move(chain));
    }
    return out;
}

std::optional<std::vector<uint32_t>> Document::text_box_chain(uint32_t id) const
{
    for (auto& chain : text_box_chains())
        if (std::ranges::find(chain, id) != chain.end())
            return std::move(chain);
    return std::nullopt;
}

TextBoxSizes Document::text_box_sizes(std::set<uint32_t> const& ids) const
{
    TextBoxSizes out;
    auto const record = [&](nlohmann::json const& shape, std::pair<float, float> size) {
        if (auto story = object_fields::shape_story(shape); story && ids.contains(*story))
            out.try_emplace(*story, size);
    };
    auto const walk = [&](BlockList const& blocks) {
        edit::each_para(blocks, [&](Paragraph const& p) {
            for (auto const& object : p.objects) {
                record(object.value, object_fields::size_of(object.value));
                auto const [w, h] = object_fields::size_of(object.value);
                for (auto const& [rect, member] : object_fields::group_rects(object.value, 0, 0, w, h))
                    record(*member, { rect[2], rect[3] });
            }
        });
    };
    walk(body);
    for (auto const& [id, part] : parts)
        walk(part.blocks);
    return out;
}

std::optional<Pos> Document::text_box_anchor(uint32_t id) const
{
    std::vector<StoryRef> stories { StoryRef::body() };
    for (auto const& [part_id, part] : parts)
        if (part_id != id)
            stories.push_back(StoryRef::part(part_id));
    for (StoryRef s : stories)
        for (auto& path : para_paths(s)) {
            Paragraph const* p = para(s, path);
            for (auto const& [off, object] : p->objects_with_offsets())
                if (auto const boxes = object_text_boxes(*object); std::ranges::find(boxes, id) != boxes.end())
                    return Pos { s, std::move(path), off + kObjectPlaceholder.size() };
        }
    return std::nullopt;
}

std::vector<uint32_t> Document::notes_in_text_box(uint32_t id) const
{
    std::vector<uint32_t> out;
    BoxWalkGuard guard;
    Part const* box = text_box(parts, id);
    if (!box || !guard.enter(id))
        return out;
    auto const collect = [&](Paragraph const& p, size_t i) {
        if (auto note = object_note_id(p.objects[i]))
            out.push_back(*note);
        return true;
    };
    for (auto const& b : box->blocks)
        reading_order(parts, *b, collect, guard);
    guard.leave();
    return out;
}

void Document::objects_in_reading_order_by_block(BlockObjectVisit const& visit) const
{
    BoxWalkGuard guard;
    for (size_t b = 0; b < body.size(); ++b) {
        reading_order(
            parts, *body[b], [&](Paragraph const& p, size_t i) { return visit(b, p, i); }, guard);
    }
}

}
