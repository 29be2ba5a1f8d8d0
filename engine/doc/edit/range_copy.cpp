// Range walks and copies: the paragraphs a range touches, the table it covers exactly, and
// copies of a range, a block, a rectangle of table cells and the whole body as fragments.
// Nothing here changes the document.

#include "engine/doc/controls/control_ranges.h"
#include "engine/doc/edit/fragment.h"
#include "engine/doc/stories/block_edit.h"

#include <algorithm>

namespace vellomar::doc {

namespace {

    Path parent(Path const& path)
    {
        Path out = path;
        if (!out.ix.empty())
            out.ix.pop_back();
        return out;
    }

    uint32_t last_index(Path const& path) { return path.empty() ? 0 : path.ix.back(); }

    bool starts_with(Path const& path, std::span<uint32_t const> prefix)
    {
        return path.size() >= prefix.size() && std::equal(prefix.begin(), prefix.end(), path.ix.begin());
    }

    // Keeps the text from `start` to `end` of a copied paragraph. A cut off a character
    // boundary is refused and leaves that side uncut.
    void cut(Paragraph& p, uint64_t start, uint64_t end)
    {
        uint64_t const len = p.text.size();
        if (std::min(len, end) < len)
            (void)p.delete_range(std::min(len, end), len);
        if (uint64_t const head = std::min<uint64_t>(p.text.size(), start); head > 0)
            (void)p.delete_range(0, head);
    }

}

std::vector<Path> Document::para_paths_in(Pos const& a, Pos const& b) const
{
    auto const [first, last] = edit::order(a, b);
    auto paths = paths_between(first, last);
    // A selection that ends at the very start of a paragraph does not take that paragraph in.
    if (last.off == 0 && first.path != last.path && paths.size() >= 2 && paths.back() == last.path)
        paths.pop_back();
    return paths;
}

std::optional<Path> Document::whole_table(Pos const& a, Pos const& b) const
{
    auto const [first, last] = edit::order(a, b);
    if (first.story != last.story || first.off != 0 || parent(first.path) == parent(last.path)
        || first.path.size() <= 3)
        return std::nullopt;
    std::optional<std::vector<Path>> paths; // read once, for the first table tried
    for (size_t len = 1; len + 3 <= first.path.size(); len += 3) {
        std::span<uint32_t const> const prefix(first.path.ix.data(), len);
        if (!starts_with(last.path, prefix))
            return std::nullopt;
        Path const table_path { { prefix.begin(), prefix.end() } };
        if (!table(first.story, table_path))
            continue;
        if (!paths)
            paths = para_paths(first.story);
        // The paragraphs inside the table follow one another in document order.
        auto begin = std::lower_bound(paths->begin(), paths->end(), table_path);
        auto end = begin;
        while (end != paths->end() && starts_with(*end, prefix))
            ++end;
        if (begin == end)
            continue;
        Paragraph const* tail = para(first.story, *(end - 1));
        if (first.path == *begin && last.path == *(end - 1) && (!tail || last.off >= tail->text.size()))
            return table_path;
    }
    return std::nullopt;
}

namespace {

    // Every copy ends here: control markers whose partner was not copied go, and the
    // text-box stories the blocks show come along.
    Fragment finish(PartMap const& parts, std::vector<Block> blocks)
    {
        control::balance_blocks(blocks);
        Fragment out;
        out.parts = Document::text_box_parts(parts, edit::borrowed(blocks));
        out.blocks = std::move(blocks);
        return out;
    }

}

Fragment Document::copy_range(Pos const& a, Pos const& b) const
{
    auto const [first, last] = edit::order(a, b);
    std::vector<Block> out;
    if (first.story != last.story)
        return finish(parts, std::move(out));
    if (parent(first.path) != parent(last.path)) {
        if (auto covered = whole_table(first, last))
            if (Block const* t = block(first.story, *covered))
                return finish(parts, { *t });
        // Paragraphs taken from table cells become top-level paragraphs of the copy.
        for (auto const& path : paths_between(first, last)) {
            Paragraph const* source = para(first.story, path);
            if (!source)
                continue;
            Paragraph p = *source;
            cut(p, path == first.path ? first.off : 0, path == last.path ? last.off : p.text.size());
            p.section.reset();
            out.emplace_back(std::move(p));
        }
        return finish(parts, std::move(out));
    }
    BlockList const* list = container(first.story, first.path);
    if (!list)
        return finish(parts, std::move(out));
    uint32_t const u = last_index(first.path), v = last_index(last.path);
    for (uint64_t i = u; i <= v && i < list->size(); ++i) {
        Block const& source = *(*list)[i];
        if (!source.para()) {
            out.push_back(source);
            continue;
        }
        Paragraph p = *source.para();
        uint64_t const length = p.text.size();
        cut(p, i == u ? first.off : 0, i == v ? last.off : length);
        // A paragraph copied through to its end keeps the section break it carries.
        if (i == v && last.off < length)
            p.section.reset();
        out.emplace_back(std::move(p));
    }
    return finish(parts, std::move(out));
}

std::optional<Fragment> Document::copy_block(StoryRef ref, Path const& path) const
{
    Block const* source = block(ref, path);
    if (!source)
        return std::nullopt;
    return finish(parts, { *source });
}

std::optional<Fragment> Document::copy_table_cells(
    StoryRef ref, Path const& path, uint32_t first_row, uint32_t last_row, uint32_t first_col, uint32_t last_col) const
{
    Table const* source = table(ref, path);
    if (!source)
        return std::nullopt;
    Table cells = source->slice(first_row, last_row, first_col, last_col);
    if (cells.rows.empty())
        return std::nullopt;
    std::vector<Block> blocks;
    blocks.emplace_back(std::move(cells));
    return finish(parts, std::move(blocks));
}

Fragment Document::body_fragment() const
{
    // The whole body is copied, so no control marker can lose its partner.
    Fragment out;
    out.blocks.reserve(body.size());
    for (auto const& block : body)
        out.blocks.push_back(*block);
    out.parts = text_box_parts(parts, body);
    return out;
}

}
