// The small editing primitives of the document: typing, splitting paragraphs, inserting
// and removing blocks, formatting ranges and paragraphs, restyling, replacing a story and
// merging runs. The lookups for change make the blocks on their path private, so an edit
// never shows through a copy of the document that shares them.

#include "engine/base/try.h"
#include "engine/doc/root/document.h"
#include "engine/doc/stories/block_edit.h"

#include <fmt/format.h>

namespace vellomar::doc {

namespace {

    uint32_t last_index(Path const& path) { return path.empty() ? 0 : path.ix.back(); }

    // The path of the block after the path's block in the same list.
    Path next_path(Path const& path)
    {
        if (path.empty())
            return Path::top(1);
        uint32_t const i = path.ix.back();
        return path.with_last(i == UINT32_MAX ? i : i + 1);
    }

    std::vector<StoryRef> stories_of(Document const& doc)
    {
        std::vector<StoryRef> out { StoryRef::body() };
        for (auto const& [id, part] : doc.parts)
            out.push_back(StoryRef::part(id));
        return out;
    }

    // The change applied to a paragraph's mark, which never carries a link: a link the
    // change set is dropped, and the style goes back to what it was ("Hyperlink" to none).
    void change_mark(CharProps& mark, Document::CharChange const& change)
    {
        auto const noted = mark.style;
        change(mark);
        if (!mark.link)
            return;
        mark.link.reset();
        mark.style = noted && *noted != "Hyperlink" ? noted : std::nullopt;
    }

    std::expected<void, DocError> check_offset(Paragraph const& p, uint64_t off)
    {
        if (!p.is_char_boundary(off))
            return std::unexpected(DocError::not_char_boundary(off));
        return {};
    }

}

std::expected<Pos, DocError> Document::insert_text(Pos const& pos, std::string_view text, CharProps const& props)
{
    Paragraph* p = TRY(para_mut(pos.story, pos.path));
    uint64_t const inserted = TRY(p->insert_text(pos.off, text, props));
    return Pos { pos.story, pos.path, pos.off + inserted };
}

std::expected<Pos, DocError> Document::split_paragraph(Pos const& pos)
{
    Paragraph* p = TRY(para_mut(pos.story, pos.path));
    Paragraph second = TRY(p->split_off(pos.off));
    BlockList* list = TRY(container_mut(pos.story, pos.path));
    size_t const at = std::min<size_t>(size_t(last_index(pos.path)) + 1, list->size());
    list->insert(list->begin() + std::ptrdiff_t(at), para_block(std::move(second)));
    return Pos { pos.story, next_path(pos.path), 0 };
}

std::expected<void, DocError> Document::insert_block(StoryRef ref, Path const& path, Block block)
{
    if (Table const* t = block.table()) {
        uint64_t const enclosing = path.empty() ? 0 : (path.size() - 1) / 3;
        if (edit::table_height(*t) + enclosing > uint64_t(kMaxTableNesting))
            return std::unexpected(
                DocError::other(fmt::format("tables can't nest more than {} deep", kMaxTableNesting)));
    }
    BlockList* list = TRY(container_mut(ref, path));
    uint32_t const i = last_index(path);
    if (i > list->size())
        return std::unexpected(DocError::no_paragraph(path));
    list->insert(list->begin() + std::ptrdiff_t(i), std::make_shared<Block const>(std::move(block)));
    return {};
}

std::expected<Block, DocError> Document::remove_block(StoryRef ref, Path const& path)
{
    BlockList* list = TRY(container_mut(ref, path));
    uint32_t const i = last_index(path);
    if (i >= list->size())
        return std::unexpected(DocError::no_paragraph(path));
    BlockPtr removed = std::move((*list)[i]);
    list->erase(list->begin() + std::ptrdiff_t(i));
    // Every story and cell keeps a paragraph a caret can stand in, after any table.
    if (list->empty() || list->back()->table())
        list->push_back(para_block(Paragraph()));
    return std::move(make_mut(removed));
}

std::expected<void, DocError> Document::format_range(Pos const& a, Pos const& b, CharChange const& change)
{
    auto const [start, end] = edit::order(a, b);
    auto const paths = paths_between(start, end);
    // Both ends are checked first: they are the only offsets that can be wrong, and a range
    // that cannot be formatted whole is not formatted at all.
    for (auto const& path : paths) {
        Paragraph const* p = para(start.story, path);
        if (!p)
            return std::unexpected(DocError::no_paragraph(path));
        if (path == start.path)
            TRY(check_offset(*p, start.off));
        if (path == end.path)
            TRY(check_offset(*p, end.off));
    }
    for (auto const& path : paths) {
        Paragraph* p = TRY(para_mut(start.story, path));
        uint64_t const length = p->text.size();
        uint64_t const from = path == start.path ? start.off : 0;
        uint64_t const to = path == end.path ? end.off : length;
        TRY(p->format(from, to, change));
        if (from == 0 && to == length) {
            // The mark sets the height of an empty paragraph's line and the look of its
            // pilcrow, so a mark that changes is a change of the paragraph that layout
            // must see.
            CharProps const before = p->mark;
            change_mark(p->mark, change);
            if (p->mark != before)
                p->rev = next_rev();
        }
    }
    return {};
}

std::expected<void, DocError> Document::format_paragraphs(Pos const& a, Pos const& b, ParaChange const& change)
{
    auto const paths = para_paths_in(a, b);
    for (auto const& path : paths)
        if (!para(a.story, path))
            return std::unexpected(DocError::no_paragraph(path));
    for (auto const& path : paths) {
        Paragraph* p = TRY(para_mut(a.story, path));
        change(p->props);
        p->rev = next_rev();
    }
    return {};
}

uint64_t Document::restyle(std::string_view name, std::optional<std::string> const& new_name)
{
    uint64_t changed = 0;
    for (StoryRef ref : stories_of(*this)) {
        BlockList& list = *container_mut(ref, Path {}).value();
        // Blocks are tested before they are made private, so those without the style stay
        // shared.
        for (auto& slot : list)
            if (edit::uses_style(*slot, name, 0)) {
                uint64_t const n = edit::restyle_block(make_mut(slot), name, new_name, 0);
                changed = changed > UINT64_MAX - n ? UINT64_MAX : changed + n;
            }
    }
    return changed;
}

std::expected<void, DocError> Document::set_story(StoryRef ref, BlockList blocks)
{
    BlockList* list = TRY(container_mut(ref, Path {}));
    *list = std::move(blocks);
    if (list->empty())
        list->push_back(para_block(Paragraph()));
    return {};
}

void Document::normalize_runs()
{
    for (StoryRef ref : stories_of(*this))
        for (auto& slot : *container_mut(ref, Path {}).value())
            edit::each_para_mut(make_mut(slot), [](Paragraph& p) { p.normalize(); });
}

}
