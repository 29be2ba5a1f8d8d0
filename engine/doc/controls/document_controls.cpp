// The document's operations over content controls and bookmarks: ranges, the control at a
// position, a control's text, fillable controls, bookmarks, the typing position next to
// block-level controls, and the removal of orphaned markers.

#include "engine/doc/controls/markers_access.h"
#include "engine/doc/root/document.h"

#include <algorithm>
#include <set>

namespace vellomar::doc {

namespace {

    bool holds_control_marker(Paragraph const& p) { return std::ranges::any_of(p.objects, markers::is_control_marker); }

    bool block_start_at(Paragraph const& p, uint64_t off)
    {
        InlineObject const* o = p.object_at(off);
        return o && markers::starts_block_control(*o);
    }

    bool control_end_at(Paragraph const& p, uint64_t off)
    {
        InlineObject const* o = p.object_at(off);
        return o && markers::is_control_end(*o);
    }

    // The stretch from..to of the paragraph's text with every placeholder replaced by the
    // plain text of its object.
    void append_plain(Paragraph const& p, uint64_t from, uint64_t to, std::string& out)
    {
        std::string_view const text = p.text;
        to = std::min<uint64_t>(to, text.size());
        size_t object = p.placeholders_before(from);
        for (uint64_t i = from; i < to;) {
            if (text.substr(i, kObjectPlaceholder.size()) == kObjectPlaceholder) {
                if (object < p.objects.size())
                    out += markers::plain_text(p.objects[object]);
                ++object;
                i += kObjectPlaceholder.size();
            } else {
                out += text[i++];
            }
        }
    }

}

std::vector<control::ControlRange> Document::control_ranges(StoryRef ref) const
{
    std::vector<control::ControlRange> out;
    if (BlockList const* list = story(ref)) {
        Path path;
        control::scan(ref, *list, path, 0, out);
    }
    return out;
}

std::optional<control::ControlRange> Document::control_at(Pos const& pos) const
{
    Paragraph const* p = para_at(pos);
    if (!p || (!holds_control_marker(*p) && !story_has_controls(pos.story)))
        return std::nullopt;
    auto ranges = control_ranges(pos.story);
    control::ControlRange* best = nullptr;
    // The latest start is the innermost control; among equal starts the later one scanned.
    for (auto& r : ranges)
        if (r.contains(pos) && (!best || r.start >= best->start))
            best = &r;
    if (!best)
        return std::nullopt;
    return std::move(*best);
}

bool Document::control_mut(Pos const& pos, std::function<void(ContentControl&)> const& edit)
{
    auto p = para_mut(pos.story, pos.path);
    if (!p)
        return false;
    // A change of the control's settings is a change of its paragraph.
    (*p)->rev = next_rev();
    InlineObject* object = (*p)->object_at_mut(pos.off);
    return object && markers::edit_start_control(*object, edit);
}

std::string Document::control_text(control::ControlRange const& range) const
{
    Pos const first = range.content_start();
    std::string out;
    for (auto const& path : paths_between(first, range.end)) {
        Paragraph const* p = para(range.start.story, path);
        if (!p)
            continue;
        if (!out.empty())
            out += '\n';
        uint64_t const from = path == first.path ? first.off : 0;
        uint64_t const to = path == range.end.path ? range.end.off : p->text.size();
        append_plain(*p, from, to, out);
    }
    return out;
}

uint64_t Document::fillable_controls() const
{
    uint64_t count = 0;
    auto const visit = [&](ContentControl const& c) {
        if (c.lock == ControlLock::Unlocked || c.lock == ControlLock::SdtLocked)
            ++count;
    };
    control::walk_controls(body, visit);
    for (auto const& [id, part] : parts)
        control::walk_controls(part.blocks, visit);
    return count;
}

std::vector<BookmarkEntry> Document::bookmarks() const
{
    std::vector<BookmarkEntry> out;
    for (auto const& path : para_paths(StoryRef::body())) {
        Paragraph const* p = para(StoryRef::body(), path);
        for (auto const& [off, object] : p->objects_with_offsets())
            if (auto name = markers::bookmark_start_name(*object))
                out.push_back({ std::string(*name), Pos { StoryRef::body(), path, off } });
    }
    return out;
}

Pos Document::typing_pos(Pos const& pos) const
{
    Paragraph const* p = para_at(pos);
    if (!p)
        return pos;
    constexpr uint64_t step = kObjectPlaceholder.size();
    Pos out = pos;
    if (pos.off % step == 0 && block_start_at(*p, pos.off)) {
        bool leading = true;
        for (uint64_t at = 0; at < pos.off && leading; at += step)
            leading = block_start_at(*p, at);
        if (leading) {
            while (block_start_at(*p, out.off))
                out.off += step;
            return out;
        }
    }
    if (pos.off != p->text.size() || pos.off < step || !control_end_at(*p, pos.off - step))
        return pos;
    std::set<uint64_t> ends;
    for (auto const& r : control_ranges(pos.story))
        if (r.control.block && r.end.path == pos.path)
            ends.insert(r.end.off);
    while (out.off >= step && control_end_at(*p, out.off - step) && ends.contains(out.off - step))
        out.off -= step;
    return out;
}

uint64_t Document::remove_orphans(
    StoryRef ref, std::vector<control::InlineOrphan> inline_orphans, std::vector<control::BlockOrphan> block_orphans)
{
    uint64_t removed = 0;
    // From the last marker to the first, so that each removal leaves the offsets of the
    // markers before it in the same paragraph as they were.
    std::ranges::sort(inline_orphans,
        [](auto const& a, auto const& b) { return std::tie(a.path, a.offset) < std::tie(b.path, b.offset); });
    for (auto it = inline_orphans.rbegin(); it != inline_orphans.rend(); ++it) {
        // Only a control marker is removed: an entry that no longer names one is stale, and
        // deleting whatever stands there now would lose text.
        Paragraph const* seen = para(ref, it->path);
        InlineObject const* object = seen ? seen->object_at(it->offset) : nullptr;
        if (!object || !markers::is_control_marker(*object))
            continue;
        auto p = para_mut(ref, it->path);
        if (p && (*p)->delete_range(it->offset, it->offset + kObjectPlaceholder.size()))
            ++removed;
    }
    // Higher open indexes of one table first, so that the lower ones still name their entry.
    std::ranges::sort(block_orphans, [](auto const& a, auto const& b) {
        if (a.path != b.path)
            return a.path < b.path;
        return a.index > b.index;
    });
    for (auto const& orphan : block_orphans) {
        auto t = table_mut(ref, orphan.path);
        if (!t)
            continue;
        ControlWrap& wrap = (*t)->controls;
        if (orphan.opening && orphan.index < wrap.open.size()) {
            wrap.open.erase(wrap.open.begin() + std::ptrdiff_t(orphan.index));
            ++removed;
        } else if (!orphan.opening && wrap.close > 0) {
            --wrap.close;
            ++removed;
        }
    }
    return removed;
}

}
