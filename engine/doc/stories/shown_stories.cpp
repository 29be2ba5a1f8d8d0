// Which stories the document shows and counts, and the reference rule that keeps text
// boxes: both follow the ties from objects in paragraphs to the parts they name.

#include "engine/doc/root/document.h"
#include "engine/doc/stories/block_edit.h"

#include <algorithm>
#include <unordered_set>

namespace vellomar::doc {

namespace {

    bool accepts(std::vector<PartKind> const& kinds, PartKind kind)
    {
        return std::ranges::find(kinds, kind) != kinds.end();
    }

    // The running header or footer references of the sections so far, and the slots a
    // section's pages show them in.
    struct Slots {
        std::optional<uint32_t> default_, first, even;

        void take(HeaderSet const& set)
        {
            if (set.default_)
                default_ = set.default_;
            if (set.first)
                first = set.first;
            if (set.even)
                even = set.even;
        }

        std::array<std::optional<uint32_t>, 3> shown(bool title_page, bool even_odd) const
        {
            return { title_page ? first : default_, even_odd ? even : std::nullopt,
                title_page ? default_ : std::nullopt };
        }
    };

}

std::vector<StoryRef> Document::reachable(std::vector<StoryRef> roots, ReferenceFinder const& refs) const
{
    std::unordered_set<StoryRef> seen(roots.begin(), roots.end());
    std::vector<StoryRef> out = std::move(roots);
    // The list grows while it is walked, so it is indexed rather than iterated.
    for (size_t i = 0; i < out.size(); ++i) {
        BlockList const* blocks = story(out[i]);
        if (!blocks)
            continue;
        edit::each_para(*blocks, [&](Paragraph const& p) {
            for (auto const& object : p.objects)
                for (auto const& [id, kinds] : refs(object)) {
                    auto it = parts.find(id);
                    if (it == parts.end() || !accepts(kinds, it->second.kind))
                        continue;
                    if (seen.insert(StoryRef::part(id)).second)
                        out.push_back(StoryRef::part(id));
                }
        });
    }
    return out;
}

std::vector<StoryRef> Document::counted_stories() const
{
    return reachable({ StoryRef::body() }, text_walk::notes_and_boxes);
}

std::vector<StoryRef> Document::shown_stories() const
{
    // A continuation box is shown as part of its chain's head, never on its own.
    std::unordered_set<uint32_t> continuations;
    for (auto const& chain : text_box_chains())
        continuations.insert(chain.begin() + 1, chain.end());
    auto const refs = [&](InlineObject const& object) {
        StoryRefs found = text_walk::notes_and_boxes(object);
        std::erase_if(found, [&](auto const& ref) { return continuations.contains(ref.first); });
        return found;
    };
    std::vector<StoryRef> out = reachable({ StoryRef::body() }, refs);

    Slots headers, footers;
    std::vector<StoryRef> roots;
    std::unordered_set<uint32_t> kept;
    auto const keep = [&](Slots const& slots, SectionProps const& section) {
        for (auto const& id : slots.shown(section.title_page, settings.evenOddHeaders)) {
            if (!id)
                continue;
            auto it = parts.find(*id);
            if (it == parts.end() || (it->second.kind != PartKind::Header && it->second.kind != PartKind::Footer))
                continue;
            if (kept.insert(*id).second)
                roots.push_back(StoryRef::part(*id));
        }
    };
    for (auto const& section : sections()) {
        headers.take(section.props->headers);
        footers.take(section.props->footers);
        keep(headers, *section.props);
        keep(footers, *section.props);
    }
    std::unordered_set<StoryRef> const first(out.begin(), out.end());
    for (StoryRef s : reachable(std::move(roots), refs))
        if (!first.contains(s))
            out.push_back(s);
    return out;
}

uint64_t Document::prune_text_boxes()
{
    auto const is_box = [](auto const& entry) { return entry.second.kind == PartKind::TextBox; };
    if (std::ranges::none_of(parts, is_box))
        return 0;
    // Every story that is not a text box is a root, so the note references that the walk
    // also follows reach nothing that is not already a root.
    std::vector<StoryRef> roots { StoryRef::body() };
    for (auto const& entry : parts)
        if (!is_box(entry))
            roots.push_back(StoryRef::part(entry.first));
    auto const reached = reachable(std::move(roots), text_walk::notes_and_boxes);
    std::unordered_set<StoryRef> const shown(reached.begin(), reached.end());
    uint64_t const removed = std::erase_if(
        parts, [&](auto const& entry) { return is_box(entry) && !shown.contains(StoryRef::part(entry.first)); });
    if (removed > 0)
        for (auto& [id, part] : parts)
            if (part.body.next && !parts.contains(*part.body.next))
                part.body.next.reset();
    return removed;
}

}
