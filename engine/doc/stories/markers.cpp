// Markers in paragraph text: field ranges and their repair, stepping past field ends,
// permission ranges and the content-control test of a story.

#include "engine/doc/root/document.h"
#include "engine/doc/stories/block_edit.h"
#include "engine/doc/stories/object_fields.h"
#include "engine/doc/text/fields.h"
#include "engine/doc/text/object_text.h"

#include <algorithm>
#include <unordered_map>

namespace vellomar::doc {

namespace {

    std::vector<StoryRef> all_stories(Document const& doc)
    {
        std::vector<StoryRef> out { StoryRef::body() };
        for (auto const& [id, part] : doc.parts)
            out.push_back(StoryRef::part(id));
        return out;
    }

    fields::Scan scan_of(Document const& doc, StoryRef story)
    {
        BlockList const* blocks = doc.story(story);
        return blocks ? fields::scan_story(story, *blocks) : fields::Scan {};
    }

    // Deletes one stray marker's placeholder; false when it cannot be reached.
    bool remove_marker(Document& doc, StoryRef story, Path const& path, uint64_t off)
    {
        auto list = doc.container_mut(story, path);
        if (!list || path.empty() || path.ix.back() >= (*list)->size())
            return false;
        Paragraph* p = make_mut((**list)[path.ix.back()]).para();
        return p && p->delete_range(off, off + kObjectPlaceholder.size()).has_value();
    }

}

std::vector<fields::FieldRange> Document::field_ranges(StoryRef story) const { return scan_of(*this, story).ranges; }

uint64_t Document::balance_field_ranges()
{
    uint64_t removed = 0;
    for (StoryRef s : all_stories(*this)) {
        auto strays = scan_of(*this, s).unmatched;
        std::ranges::sort(strays);
        // From the last to the first, so that removing one leaves the offsets of the
        // others in the same paragraph as they were.
        for (auto it = strays.rbegin(); it != strays.rend(); ++it)
            if (remove_marker(*this, s, it->first, it->second))
                ++removed;
    }
    return removed;
}

bool Document::has_unbalanced_field_ranges() const
{
    return std::ranges::any_of(all_stories(*this), [&](StoryRef s) { return !scan_of(*this, s).unmatched.empty(); });
}

Pos Document::past_field_ends(Pos const& pos) const
{
    Paragraph const* p = para_at(pos);
    if (!p)
        return pos;
    Pos out = pos;
    for (InlineObject const* o = p->object_at(out.off); o && object_kind(*o) == ObjectKind::FieldEnd;
         o = p->object_at(out.off))
        out.off += kObjectPlaceholder.size();
    return out;
}

std::vector<PermRange> Document::perm_ranges() const
{
    std::vector<PermRange> out;
    for (StoryRef s : all_stories(*this)) {
        // Ranges with the same id nest: an end closes the innermost open one.
        std::unordered_map<uint32_t, std::vector<size_t>> pending;
        for (auto const& path : para_paths(s)) {
            Paragraph const* p = para(s, path);
            for (auto const& [off, object] : p->objects_with_offsets()) {
                auto const kind = object_kind(*object);
                uint32_t const id = json_u32(object->value, "id").value_or(0);
                if (kind == ObjectKind::PermStart) {
                    Pos const start { s, path, off + kObjectPlaceholder.size() };
                    pending[id].push_back(out.size());
                    out.push_back(PermRange { object_fields::text_of(object->value, "group"), id,
                        object_fields::text_of(object->value, "editor"), start, start });
                } else if (kind == ObjectKind::PermEnd) {
                    auto it = pending.find(id);
                    if (it == pending.end() || it->second.empty())
                        continue;
                    out[it->second.back()].end = Pos { s, path, off };
                    it->second.pop_back();
                }
            }
        }
        for (auto const& [id, open] : pending)
            for (size_t i : open)
                out[i].end = end_of(s);
    }
    return out;
}

bool Document::story_has_controls(StoryRef story) const
{
    BlockList const* blocks = this->story(story);
    if (!blocks)
        return false;
    auto const holds = [](Paragraph const& p) {
        return std::ranges::any_of(
            p.objects, [](InlineObject const& o) { return object_kind(o) == ObjectKind::ControlStart; });
    };
    return std::ranges::any_of(*blocks, [&](BlockPtr const& b) { return edit::any_para(*b, holds); });
}

}
