#include "engine/doc/root/document.h"

#include "engine/base/cow.h"
#include "engine/base/try.h"
#include "engine/doc/root/compare.h"
#include "engine/doc/root/text_walk.h"
#include "engine/doc/section/section_defaults.h"

namespace vellomar::doc {

namespace {

    // A path addresses a block when it is empty (block 0) or has 1 + 3k elements.
    bool well_formed(Path const& path) { return path.empty() || (path.size() - 1) % 3 == 0; }

    uint32_t last_index(Path const& path) { return path.empty() ? 0 : path.ix.back(); }

    bool ends_with_table(BlockList const& blocks) { return !blocks.empty() && blocks.back()->table(); }

}

Document::Document()
    : body { para_block(Paragraph()) }
    , lastSection(new_document_section())
    , styles(std::make_shared<StyleSheet const>(StyleSheet::builtin()))
    , numbering(std::make_shared<Numbering const>())
{
}

Document Document::from_text(std::string_view text)
{
    Document doc;
    doc.body.clear();
    size_t start = 0;
    for (;;) {
        size_t const end = text.find('\n', start);
        std::string_view piece
            = text.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start);
        while (!piece.empty() && piece.back() == '\r')
            piece.remove_suffix(1);
        doc.body.push_back(para_block(Paragraph::with_text(piece, CharProps {})));
        if (end == std::string_view::npos)
            break;
        start = end + 1;
    }
    doc.ensure_nonempty();
    return doc;
}

void Document::ensure_nonempty()
{
    if (body.empty() || ends_with_table(body))
        body.push_back(para_block(Paragraph()));
    for (auto& slot : body) {
        Table const* table = slot->table();
        if (!table)
            continue;
        bool needs = false;
        for (auto const& row : table->rows)
            for (auto const& cell : row.cells)
                needs = needs || cell.blocks.empty() || ends_with_table(cell.blocks);
        if (!needs)
            continue;
        for (auto& row : make_mut(slot).table()->rows)
            for (auto& cell : row.cells)
                if (cell.blocks.empty() || ends_with_table(cell.blocks))
                    cell.blocks.push_back(para_block(Paragraph()));
    }
    for (auto& [id, part] : parts) {
        if (part.blocks.empty())
            part.blocks.push_back(para_block(Paragraph()));
    }
}

uint64_t Document::paragraph_count() const { return text_walk::count_paragraphs(body, 0); }

BlockList const* Document::story(StoryRef ref) const
{
    if (ref.is_body())
        return &body;
    auto it = parts.find(ref.id);
    return it == parts.end() ? nullptr : &it->second.blocks;
}

BlockList const* Document::container(StoryRef ref, Path const& path) const
{
    if (!well_formed(path))
        return nullptr;
    BlockList const* list = story(ref);
    for (size_t i = 0; list && i + 1 < path.size(); i += 3) {
        uint32_t const t = path.ix[i], r = path.ix[i + 1], c = path.ix[i + 2];
        if (t >= list->size())
            return nullptr;
        Table const* table = (*list)[t]->table();
        if (!table || r >= table->rows.size() || c >= table->rows[r].cells.size())
            return nullptr;
        list = &table->rows[r].cells[c].blocks;
    }
    return list;
}

Block const* Document::block(StoryRef ref, Path const& path) const
{
    BlockList const* list = container(ref, path);
    uint32_t const i = last_index(path);
    if (!list || i >= list->size())
        return nullptr;
    return (*list)[i].get();
}

Paragraph const* Document::para(StoryRef ref, Path const& path) const
{
    Block const* b = block(ref, path);
    return b ? b->para() : nullptr;
}

Table const* Document::table(StoryRef ref, Path const& path) const
{
    Block const* b = block(ref, path);
    return b ? b->table() : nullptr;
}

std::expected<BlockList*, DocError> Document::container_mut(StoryRef ref, Path const& path)
{
    if (!well_formed(path))
        return std::unexpected(DocError::no_paragraph(path));
    BlockList* list = nullptr;
    if (ref.is_body()) {
        list = &body;
    } else {
        auto it = parts.find(ref.id);
        if (it == parts.end())
            return std::unexpected(DocError::no_story(ref));
        list = &it->second.blocks;
    }
    for (size_t i = 0; i + 1 < path.size(); i += 3) {
        uint32_t const t = path.ix[i], r = path.ix[i + 1], c = path.ix[i + 2];
        if (t >= list->size() || !(*list)[t]->table())
            return std::unexpected(DocError::no_paragraph(path));
        Table& table = *make_mut((*list)[t]).table();
        if (r >= table.rows.size() || c >= table.rows[r].cells.size())
            return std::unexpected(DocError::no_paragraph(path));
        list = &table.rows[r].cells[c].blocks;
    }
    return list;
}

std::expected<Paragraph*, DocError> Document::para_mut(StoryRef ref, Path const& path)
{
    auto list = TRY(container_mut(ref, path));
    uint32_t const i = last_index(path);
    if (i >= list->size() || !(*list)[i]->para())
        return std::unexpected(DocError::no_paragraph(path));
    return make_mut((*list)[i]).para();
}

std::expected<Table*, DocError> Document::table_mut(StoryRef ref, Path const& path)
{
    auto list = TRY(container_mut(ref, path));
    uint32_t const i = last_index(path);
    if (i >= list->size() || !(*list)[i]->table())
        return std::unexpected(DocError::no_paragraph(path));
    return make_mut((*list)[i]).table();
}

StyleSheet& Document::styles_mut() { return base::make_mut(styles); }

Numbering& Document::numbering_mut() { return base::make_mut(numbering); }

std::vector<Path> Document::para_paths(StoryRef ref) const
{
    std::vector<Path> out;
    if (BlockList const* list = story(ref)) {
        Path prefix;
        text_walk::walk(*list, prefix, out, 0);
    }
    return out;
}

std::vector<Path> Document::paths_between(Pos const& a, Pos const& b) const
{
    std::vector<Path> out;
    if (a.story != b.story)
        return out;
    BlockList const* list = story(a.story);
    if (!list)
        return out;
    Pos const& lo = min(a, b);
    Pos const& hi = max(a, b);
    Path prefix;
    text_walk::walk_between(*list, prefix, out, 0, lo.path, hi.path);
    return out;
}

bool Document::same_content(Document const& o) const
{
    return same_blocks(body, o.body) && same_parts(parts, o.parts) && lastSection == o.lastSection
        && (styles == o.styles || (styles && o.styles && *styles == *o.styles))
        && (numbering == o.numbering || (numbering && o.numbering && *numbering == *o.numbering))
        && comments == o.comments && revisions == o.revisions && settings == o.settings && core == o.core
        && sources == o.sources && customProps == o.customProps
        && same_separators(footnoteSeparators, o.footnoteSeparators)
        && same_separators(endnoteSeparators, o.endnoteSeparators) && same_bytes(media, o.media)
        && same_bytes(passthrough, o.passthrough) && same_glossary(glossary, o.glossary);
}

}
