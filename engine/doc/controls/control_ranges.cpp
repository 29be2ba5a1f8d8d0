#include "engine/doc/controls/control_ranges.h"

#include "engine/doc/controls/markers_access.h"
#include "engine/doc/root/document.h"

#include <algorithm>

namespace vellomar::doc::control {

namespace {

    // Indexes that do not fit a path element are stored as the largest one.
    uint32_t index32(size_t i) { return i > UINT32_MAX ? UINT32_MAX : uint32_t(i); }

    Block const& block_at(BlockList const& list, size_t i) { return *list[i]; }
    Block const& block_at(std::span<Block const> list, size_t i) { return list[i]; }

    void paragraph_events(Paragraph const& p, uint32_t b, std::vector<ControlEvent>& out)
    {
        // Most paragraphs hold no control marker; their text is not walked.
        if (std::ranges::none_of(p.objects, markers::is_control_marker))
            return;
        // Placeholders beyond the object list, and objects beyond the last placeholder,
        // pair with nothing.
        for (auto const& [off, object] : p.objects_with_offsets()) {
            if (markers::is_control_start(*object))
                out.push_back({ ControlEvent::Kind::InlineStart, b, off, nullptr, object });
            else if (markers::is_control_end(*object))
                out.push_back({ ControlEvent::Kind::End, b, off, nullptr, nullptr });
        }
    }

    void table_events(Table const& t, uint32_t b, std::vector<ControlEvent>& out)
    {
        for (auto const& entry : t.controls.open)
            out.push_back({ ControlEvent::Kind::BlockStart, b, std::nullopt, &entry, nullptr });
        for (uint32_t i = 0; i < std::min(t.controls.close, kMaxCloseEnds); ++i)
            out.push_back({ ControlEvent::Kind::End, b, std::nullopt, nullptr, nullptr });
    }

    template <class List> std::vector<ControlEvent> events_of(List const& blocks)
    {
        std::vector<ControlEvent> out;
        for (size_t i = 0; i < blocks.size(); ++i) {
            Block const& block = block_at(blocks, i);
            if (Paragraph const* p = block.para())
                paragraph_events(*p, index32(i), out);
            else if (Table const* t = block.table())
                table_events(*t, index32(i), out);
        }
        return out;
    }

    // Calls `step` with the block list of every cell of the list's tables, the path
    // extended to the cell while it runs.
    template <class List, class Step> void each_cell(List const& blocks, Path& path, Step&& step)
    {
        for (size_t i = 0; i < blocks.size(); ++i) {
            Table const* t = block_at(blocks, i).table();
            if (!t)
                continue;
            for (size_t r = 0; r < t->rows.size(); ++r)
                for (size_t c = 0; c < t->rows[r].cells.size(); ++c) {
                    path.ix.insert(path.ix.end(), { index32(i), index32(r), index32(c) });
                    step(t->rows[r].cells[c].blocks);
                    path.ix.resize(path.ix.size() - 3);
                }
        }
    }

    Path extended(Path const& path, uint32_t block)
    {
        Path out = path;
        out.ix.push_back(block);
        return out;
    }

    template <class List>
    void orphans_of(List const& blocks, Path& path, int depth, std::vector<InlineOrphan>& inline_orphans,
        std::vector<BlockOrphan>& block_orphans)
    {
        if (depth > kMaxControlDepth)
            return;
        auto const events = events_of(blocks);
        auto const pairing = pair_events(events);
        if (!pairing.unmatched.empty()) {
            // A block start's ordinal is its index in its table's open list; the starts of
            // one table come one after another.
            std::vector<uint32_t> ordinal(events.size(), 0);
            for (size_t j = 1; j < events.size(); ++j)
                if (events[j].kind == ControlEvent::Kind::BlockStart
                    && events[j - 1].kind == ControlEvent::Kind::BlockStart && events[j - 1].block == events[j].block)
                    ordinal[j] = ordinal[j - 1] + 1;
            for (size_t u : pairing.unmatched) {
                ControlEvent const& e = events[u];
                if (e.offset)
                    inline_orphans.push_back({ extended(path, e.block), *e.offset });
                else if (e.kind == ControlEvent::Kind::End)
                    block_orphans.push_back({ extended(path, e.block), 0, false });
                else
                    block_orphans.push_back({ extended(path, e.block), ordinal[u], true });
            }
        }
        each_cell(blocks, path,
            [&](BlockList const& cell) { orphans_of(cell, path, depth + 1, inline_orphans, block_orphans); });
    }

    void go(BlockList const& blocks, ControlVisit const& visit, int depth)
    {
        if (depth > kMaxControlDepth)
            return;
        for (auto const& block : blocks) {
            if (Paragraph const* p = block->para()) {
                for (auto const& object : p->objects)
                    if (markers::is_control_start(object))
                        visit(markers::start_control(object));
                continue;
            }
            Table const& t = *block->table();
            for (auto const& c : t.controls.open)
                visit(c);
            for (auto const& row : t.rows) {
                for (auto const& c : row.controls.open)
                    visit(c);
                for (auto const& cell : row.cells) {
                    for (auto const& c : cell.controls.open)
                        visit(c);
                    go(cell.blocks, visit, depth + 1);
                }
            }
        }
    }

}

ContentControl event_control(ControlEvent const& event)
{
    if (event.wrapped)
        return *event.wrapped;
    return event.marker ? markers::start_control(*event.marker) : ContentControl {};
}

std::vector<ControlEvent> control_events(BlockList const& blocks) { return events_of(blocks); }
std::vector<ControlEvent> control_events(std::span<Block const> blocks) { return events_of(blocks); }

Pairing pair_events(std::span<ControlEvent const> events)
{
    Pairing out;
    std::vector<size_t> open;
    for (size_t j = 0; j < events.size(); ++j) {
        if (events[j].is_start()) {
            open.push_back(j);
        } else if (open.empty()) {
            out.unmatched.push_back(j);
        } else {
            size_t const s = open.back();
            open.pop_back();
            out.pairs.push_back({ s, j, index32(open.size()) });
        }
    }
    out.unmatched.insert(out.unmatched.end(), open.begin(), open.end());
    std::ranges::sort(out.unmatched);
    return out;
}

Pos ControlRange::content_start() const { return Pos { start.story, start.path, start.off + 3 }; }

bool ControlRange::contains(Pos const& pos) const
{
    if (pos.story != start.story)
        return false;
    auto const at = std::tie(pos.path, pos.off);
    uint64_t const first = start.off + 3;
    return !(at < std::tie(start.path, first)) && !(std::tie(end.path, end.off) < at);
}

void scan(StoryRef story, BlockList const& blocks, Path& path, int depth, std::vector<ControlRange>& out)
{
    if (depth > kMaxControlDepth)
        return;
    auto const events = control_events(blocks);
    if (!events.empty()) {
        for (auto const& pair : pair_events(events).pairs) {
            ControlEvent const& s = events[pair.start];
            ControlEvent const& e = events[pair.end];
            if (s.kind != ControlEvent::Kind::InlineStart || !e.offset)
                continue;
            out.push_back({ event_control(s), Pos { story, extended(path, s.block), *s.offset },
                Pos { story, extended(path, e.block), *e.offset }, pair.depth });
        }
    }
    each_cell(blocks, path, [&](BlockList const& cell) { scan(story, cell, path, depth + 1, out); });
}

void walk_controls(BlockList const& blocks, ControlVisit const& visit) { go(blocks, visit, 0); }

void orphans(BlockList const& blocks, Path& path, int depth, std::vector<InlineOrphan>& inline_orphans,
    std::vector<BlockOrphan>& block_orphans)
{
    orphans_of(blocks, path, depth, inline_orphans, block_orphans);
}

void balance_blocks(std::vector<Block>& blocks)
{
    // The orphans are looked for in the caller's blocks themselves: a list without any, the
    // usual case, costs one walk and no copy.
    std::vector<InlineOrphan> inline_orphans;
    std::vector<BlockOrphan> block_orphans;
    Path path;
    orphans_of(std::span<Block const>(blocks), path, 0, inline_orphans, block_orphans);
    if (inline_orphans.empty() && block_orphans.empty())
        return;
    // The removal works on a document's body; a fresh document holds the blocks meanwhile.
    Document holder;
    holder.body.clear();
    holder.body.reserve(blocks.size());
    for (auto& block : blocks)
        holder.body.push_back(std::make_shared<Block const>(std::move(block)));
    holder.remove_orphans(StoryRef::body(), std::move(inline_orphans), std::move(block_orphans));
    for (size_t i = 0; i < blocks.size() && i < holder.body.size(); ++i)
        blocks[i] = std::move(make_mut(holder.body[i]));
}

}
