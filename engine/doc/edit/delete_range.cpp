// Range deletion: everything between two positions of one story goes, and the document
// stays well formed. End paragraphs in one block list are joined, tables go only whole, a
// removed section break hands its header and footer references on, and a content-control
// marker whose partner lies outside the range survives.
//
// Both ends are checked before anything changes. An error met later is passed on with the
// changes already made: callers that need all or nothing keep their own copy.

#include "engine/base/try.h"
#include "engine/doc/controls/control_ranges.h"
#include "engine/doc/controls/markers_access.h"
#include "engine/doc/root/document.h"
#include "engine/doc/stories/block_edit.h"

#include <algorithm>
#include <map>
#include <set>

namespace vellomar::doc {

namespace {

    using Marker = std::pair<Path, uint64_t>;
    using MarkerList = std::vector<Marker>;

    // The byte length of the object placeholder U+FFFC in UTF-8.
    constexpr uint64_t kPlaceholderBytes = 3;

    uint32_t last_index(Path const& path) { return path.empty() ? 0 : path.ix.back(); }

    Path parent(Path const& path)
    {
        Path out = path;
        if (!out.ix.empty())
            out.ix.pop_back();
        return out;
    }

    Path prefix_of(Path const& path, size_t len) { return Path { { path.ix.begin(), path.ix.begin() + len } }; }

    bool starts_with(Path const& path, Path const& prefix)
    {
        return path.size() >= prefix.size() && std::equal(prefix.ix.begin(), prefix.ix.end(), path.ix.begin());
    }

    // Whether the whole placeholder at `p` lies between the ordered ends.
    bool lies_inside(Path const& path, uint64_t off, Pos const& first, Pos const& last)
    {
        bool const after_first = path > first.path || (path == first.path && off >= first.off);
        bool const before_last = path < last.path || (path == last.path && off + kPlaceholderBytes <= last.off);
        return after_first && before_last;
    }

    // The kept offsets on one paragraph: one run of the sorted list, found by bisection.
    std::vector<uint64_t> kept_on(MarkerList const& kept, Path const& path)
    {
        auto const lo = std::lower_bound(kept.begin(), kept.end(), Marker { path, 0 });
        std::vector<uint64_t> out;
        for (auto it = lo; it != kept.end() && it->first == path; ++it)
            out.push_back(it->second);
        return out;
    }

    std::expected<void, DocError> check_end(Document const& doc, Pos const& pos)
    {
        Paragraph const* p = doc.para(pos.story, pos.path);
        if (!p)
            return std::unexpected(DocError::no_paragraph(pos.path));
        if (!p->is_char_boundary(pos.off))
            return std::unexpected(DocError::not_char_boundary(pos.off));
        return {};
    }

    // A copy of a marker that must move, with the character properties at its placeholder.
    struct MovedMarker {
        InlineObject object;
        CharProps props;
    };

    // Copies of the kept markers on the paths `want` accepts, in document order. Paths
    // whose paragraph is gone are passed over.
    template <class Want>
    std::vector<MovedMarker> collect(Document const& doc, StoryRef story, MarkerList const& kept, Want want)
    {
        std::vector<MovedMarker> out;
        for (auto it = kept.begin(); it != kept.end();) {
            auto group_end = std::find_if(it, kept.end(), [&](Marker const& m) { return m.first != it->first; });
            Paragraph const* p = want(it->first) ? doc.para(story, it->first) : nullptr;
            if (p) {
                for (auto const& [off, object] : p->objects_with_offsets()) {
                    auto const hit = std::lower_bound(it, group_end, Marker { it->first, off });
                    if (hit != group_end && hit->second == off)
                        // The run that holds the placeholder is the one props_at finds just past its first byte.
                        out.push_back({ *object, p->props_at(off + 1) });
                }
            }
            it = group_end;
        }
        return out;
    }

    struct Orphans {
        std::vector<control::InlineOrphan> inline_orphans;
        std::vector<control::BlockOrphan> block_orphans;
        bool empty() const { return inline_orphans.empty() && block_orphans.empty(); }
    };

    Orphans orphans_in(Document const& doc, StoryRef story)
    {
        Orphans out;
        if (BlockList const* list = doc.story(story)) {
            Path root;
            control::orphans(*list, root, 0, out.inline_orphans, out.block_orphans);
        }
        return out;
    }

    size_t common_container(Path const& a, Path const& b)
    {
        size_t k = 0;
        while (k < a.size() && k < b.size() && a.ix[k] == b.ix[k])
            ++k;
        return k / 3 * 3;
    }

    // Whether a table of the innermost list holding both ends, from the block of one end to
    // that of the other, carries wrapper entries of content controls.
    bool wraps_between(Document const& doc, Pos const& first, Pos const& last)
    {
        size_t const z = common_container(first.path, last.path);
        if (z >= first.path.size() || z >= last.path.size())
            return false;
        BlockList const* list = doc.container(first.story, prefix_of(first.path, z + 1));
        if (!list)
            return false;
        for (size_t i = first.path.ix[z]; i <= last.path.ix[z] && i < list->size(); ++i)
            if (Table const* t = (*list)[i]->table(); t && (!t->controls.open.empty() || t->controls.close > 0))
                return true;
        return false;
    }

    std::expected<void, DocError> append_markers(Document& doc, Pos const& at, std::vector<MovedMarker> markers)
    {
        Paragraph* p = TRY(doc.para_mut(at.story, at.path));
        uint64_t off = at.off;
        for (auto& m : markers) {
            TRY(p->insert_object(off, std::move(m.object), m.props));
            off += kPlaceholderBytes;
        }
        return {};
    }

}

MarkerList Document::kept_control_markers(Pos const& first, Pos const& last) const
{
    MarkerList kept;
    auto const paths = paths_between(first, last);
    bool const any = std::ranges::any_of(paths, [&](Path const& path) {
        Paragraph const* p = para(first.story, path);
        return p && std::ranges::any_of(p->objects, markers::is_control_marker);
    });
    if (!any)
        return kept;

    std::set<Marker> ends;
    for (auto const& r : control_ranges(first.story)) {
        bool const start_in = lies_inside(r.start.path, r.start.off, first, last);
        bool const end_in = lies_inside(r.end.path, r.end.off, first, last);
        if (start_in && !end_in)
            kept.emplace_back(r.start.path, r.start.off);
        if (end_in && !start_in)
            kept.emplace_back(r.end.path, r.end.off);
        ends.emplace(r.start.path, r.start.off);
        ends.emplace(r.end.path, r.end.off);
    }

    // A marker no inline range claims may pair with a wrapper on a table of its own block
    // list; such a control keeps its inline end. The events of each list are worked out once.
    std::map<Path, std::set<std::pair<uint32_t, uint64_t>>> noted_by_list;
    auto noted = [&](Path const& para_path) -> std::set<std::pair<uint32_t, uint64_t>> const& {
        // Keyed by the list's path: the paragraph's path without its last index.
        auto [it, fresh] = noted_by_list.try_emplace(parent(para_path));
        if (!fresh)
            return it->second;
        BlockList const* list = container(first.story, para_path);
        if (!list)
            return it->second;
        auto const events = control::control_events(*list);
        auto const pairing = control::pair_events(events);
        using Kind = control::ControlEvent::Kind;
        for (auto const& pair : pairing.pairs) {
            auto const& open = events[pair.start];
            auto const& close = events[pair.end];
            if (open.kind == Kind::InlineStart && !close.offset)
                it->second.emplace(open.block, *open.offset);
            else if (open.kind == Kind::BlockStart && close.offset)
                it->second.emplace(close.block, *close.offset);
        }
        return it->second;
    };
    for (auto const& path : paths) {
        Paragraph const* p = para(first.story, path);
        if (!p || std::ranges::none_of(p->objects, markers::is_control_marker))
            continue;
        for (auto const& [off, object] : p->objects_with_offsets()) {
            if (!markers::is_control_marker(*object) || !lies_inside(path, off, first, last)
                || ends.contains({ path, off }))
                continue;
            if (noted(path).contains({ last_index(path), off }))
                kept.emplace_back(path, off);
        }
    }
    std::ranges::sort(kept);
    kept.erase(std::unique(kept.begin(), kept.end()), kept.end());
    return kept;
}

std::expected<Pos, DocError> Document::delete_range(Pos const& a, Pos const& b)
{
    auto const [first, last] = edit::order(a, b);
    if (first.story != last.story)
        return std::unexpected(DocError::other("range spans stories"));
    if (first == last)
        return first;
    TRY(check_end(*this, first));
    TRY(check_end(*this, last));

    StoryRef const story = first.story;
    MarkerList const kept = kept_control_markers(first, last);

    // Inside one paragraph.
    if (first.path == last.path) {
        Paragraph* p = TRY(para_mut(story, first.path));
        TRY(p->delete_except(first.off, last.off, kept_on(kept, first.path)));
        return first;
    }

    // A table that goes whole takes its wrapper entries along, and a marker kept because it
    // pairs with one of them would be left with one end (a marker kept inside such a table
    // pairs with an end inside it, so it goes too). When the story was balanced before,
    // the ends this deletion leaves without a partner go as well.
    bool const balanced = (!kept.empty() || wraps_between(*this, first, last)) && orphans_in(*this, story).empty();
    Pos caret = TRY(delete_across(first, last, kept));
    if (balanced) {
        auto left = orphans_in(*this, story);
        // Markers removed before the caret in its paragraph move it back by their length.
        for (auto const& o : left.inline_orphans)
            if (o.path == caret.path && o.offset < caret.off)
                caret.off -= std::min(caret.off, kPlaceholderBytes);
        remove_orphans(story, std::move(left.inline_orphans), std::move(left.block_orphans));
    }
    return caret;
}

std::expected<Pos, DocError> Document::delete_across(Pos const& first, Pos const& last, MarkerList const& kept)
{
    StoryRef const story = first.story;
    auto delete_in = [&](Path const& path, uint64_t from, uint64_t to) -> std::expected<void, DocError> {
        Paragraph* p = TRY(para_mut(story, path));
        auto const spared = kept_on(kept, path);
        return p->delete_except(from, std::min<uint64_t>(to, p->text.size()), spared);
    };

    // Two paragraphs of one block list: join them.
    if (parent(first.path) == parent(last.path)) {
        uint32_t const ia = last_index(first.path), ib = last_index(last.path);
        auto moved
            = collect(*this, story, kept, [&](Path const& path) { return path != first.path && path != last.path; });
        TRY(delete_in(first.path, first.off, UINT64_MAX));
        {
            Paragraph const* head = para(story, first.path);
            TRY(append_markers(*this, Pos { story, first.path, head ? head->text.size() : 0 }, std::move(moved)));
        }
        TRY(delete_in(last.path, 0, last.off));
        Paragraph tail = *para(story, last.path);

        BlockList* list = TRY(container_mut(story, first.path));
        std::vector<SectionProps> between;
        if (ib <= list->size()) {
            for (uint32_t i = ia + 1; i < ib; ++i)
                if (Paragraph const* p = (*list)[i]->para(); p && p->section)
                    between.push_back(*p->section);
        }
        if (ib < list->size())
            list->erase(list->begin() + std::ptrdiff_t(ia) + 1, list->begin() + std::ptrdiff_t(ib) + 1);

        tail.props = ParaProps {};
        Box<SectionProps> tail_break = std::move(tail.section);
        tail.section.reset();
        Paragraph* joined = TRY(para_mut(story, first.path));
        joined->append(std::move(tail));
        Box<SectionProps> own_break = std::move(joined->section);
        joined->section = std::move(tail_break);
        joined->rev = next_rev();

        // In the body the sections merge; a later break's references win over an earlier
        // one's, since absorbing only fills what is missing. Elsewhere the breaks just go.
        if (story.is_body() && first.path.size() == 1) {
            SectionProps& section = section_mut(ia);
            for (auto it = between.rbegin(); it != between.rend(); ++it)
                section.absorb(*it);
            if (own_break)
                section.absorb(*own_break);
        }
        return first;
    }

    // Different block lists.
    bool const last_at_end = last.off == para(story, last.path)->text.size();
    auto const paths = paths_between(first, last);
    for (auto it = paths.rbegin(); it != paths.rend(); ++it) {
        if (!para(story, *it))
            continue;
        TRY(delete_in(*it, *it == first.path ? first.off : 0, *it == last.path ? last.off : UINT64_MAX));
    }

    size_t const z = common_container(first.path, last.path);
    // Both ends in cells of one table: only their text went.
    if (!(z < first.path.size() && z < last.path.size() && first.path.ix[z] < last.path.ix[z]))
        return first;
    uint32_t const g = first.path.ix[z], f = last.path.ix[z];
    Path const prefix = prefix_of(first.path, z);
    auto child = [&](uint32_t i) {
        Path out = prefix;
        out.ix.push_back(i);
        return out;
    };

    std::optional<std::vector<Path>> all_paths;
    auto inner_paras = [&](uint32_t i) {
        if (!all_paths)
            all_paths = para_paths(story);
        Path const at = child(i);
        std::vector<Path> out;
        for (auto it = std::upper_bound(all_paths->begin(), all_paths->end(), at);
             it != all_paths->end() && starts_with(*it, at); ++it)
            out.push_back(*it);
        return out;
    };
    auto walkable = [&](uint32_t i) {
        Block const* blk = block(story, child(i));
        return blk && !edit::deeper_than_walk(*blk, z / 3);
    };
    bool const first_whole = first.path.size() > z + 1 && first.off == 0 && walkable(g) && [&] {
        auto const inner = inner_paras(g);
        return !inner.empty() && inner.front() == first.path;
    }();
    bool const last_whole = last.path.size() > z + 1 && walkable(f) && last_at_end && [&] {
        auto const inner = inner_paras(f);
        return !inner.empty() && inner.back() == last.path;
    }();
    int64_t const lowest = first_whole ? g : int64_t(g) + 1;
    int64_t const highest = last_whole ? f : int64_t(f) - 1;

    BlockList* list = TRY(container_mut(story, child(g)));
    int64_t const top = std::min<int64_t>(highest, int64_t(list->size()) - 1);
    std::vector<int64_t> removed;
    for (int64_t i = top; i >= lowest; --i)
        if ((*list)[size_t(i)]->table())
            removed.push_back(i);
    if (removed.empty())
        return first;

    for (int64_t i : removed)
        list->erase(list->begin() + std::ptrdiff_t(i));
    if (list->empty() || list->back()->table())
        list->push_back(para_block(Paragraph()));

    uint32_t const n = uint32_t(removed.size());
    Pos const new_first = first_whole ? Pos { story, child(g), 0 } : first;
    Pos const new_last { story, last_whole ? child(f + 1 - n) : child(f >= n ? f - n : 0), 0 };

    if (new_first.path.size() == z + 1 && para_at(new_first) && para_at(new_last)
        && new_first.path.size() == new_last.path.size() && new_first.path <= new_last.path)
        return delete_range(new_first, new_last);
    return para_at(new_first) ? new_first : clamp(new_first);
}

}
