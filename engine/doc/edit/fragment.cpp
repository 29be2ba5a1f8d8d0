#include "engine/doc/edit/fragment.h"

#include "engine/doc/stories/block_edit.h"
#include "engine/doc/text/story_text.h"
#include "engine/doc/white_space.h"

#include <algorithm>

namespace vellomar::doc {

namespace {

    std::string text_in_view(std::span<Block const> blocks, TextView view)
    {
        std::string out;
        text_walk::text_of(edit::borrowed(blocks), out, 0, view);
        if (!out.empty() && out.back() == '\n')
            out.pop_back();
        return out;
    }

    void repoint(Paragraph& p, std::function<std::optional<uint32_t>(uint32_t)> const& map)
    {
        bool changed = false;
        for (auto& object : p.objects)
            changed = markers::repoint_text_boxes(object, map) || changed;
        if (changed)
            p.rev = next_rev();
    }

}

Fragment Fragment::from_text(std::string_view text)
{
    Fragment out;
    size_t start = 0;
    for (;;) {
        size_t const end = text.find('\n', start);
        std::string_view line
            = text.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start);
        while (!line.empty() && line.back() == '\r')
            line.remove_suffix(1);
        out.blocks.emplace_back(Paragraph::with_text(line, CharProps {}));
        if (end == std::string_view::npos)
            break;
        start = end + 1;
    }
    return out;
}

Document Fragment::to_document() const
{
    Document doc;
    doc.body.clear();
    doc.body.reserve(blocks.size());
    for (auto const& block : blocks)
        doc.body.push_back(std::make_shared<Block const>(block));
    return doc;
}

std::string Fragment::plain_text() const { return text_in_view(blocks, TextView::Plain); }
std::string Fragment::clipboard_text() const { return text_in_view(blocks, TextView::Shown); }

std::optional<markers::EquationText> Fragment::sole_equation() const
{
    std::optional<markers::EquationText> found;
    for (auto const& block : blocks) {
        Paragraph const* p = block.para();
        if (!p)
            return std::nullopt;
        std::string_view text = p->text;
        for (;;) {
            size_t const at = text.find(kObjectPlaceholder);
            if (has_non_white_space(text.substr(0, at)))
                return std::nullopt;
            if (at == std::string_view::npos)
                break;
            // Only the first placeholder of the whole fragment may be there, and it must be
            // the paragraph's first object, an equation.
            if (found || p->objects.empty())
                return std::nullopt;
            found = markers::equation(p->objects.front());
            if (!found)
                return std::nullopt;
            text.remove_prefix(at + kObjectPlaceholder.size());
        }
    }
    return found;
}

void Fragment::append_piece(Fragment piece)
{
    if (piece.blocks.empty())
        return;
    // Every piece ends with an empty paragraph that carries its closing mark.
    Block const& last = piece.blocks.back();
    if (piece.blocks.size() == 1 || last.table() || !last.para()->text.empty()) {
        Paragraph closing;
        if (Paragraph const* p = last.para())
            closing.props = p->props;
        piece.blocks.emplace_back(std::move(closing));
    }
    // The piece's parts take ids past this fragment's largest, in ascending order, for as
    // long as ids are left.
    std::map<uint32_t, uint32_t> renumbered;
    uint64_t next = parts.empty() ? 1 : uint64_t(parts.rbegin()->first) + 1;
    for (auto const& [id, part] : piece.parts) {
        if (next > UINT32_MAX)
            break;
        renumbered.emplace(id, uint32_t(next++));
    }
    auto const map = [&](uint32_t id) -> std::optional<uint32_t> {
        auto it = renumbered.find(id);
        return it == renumbered.end() ? std::nullopt : std::optional(it->second);
    };
    for (auto& block : piece.blocks)
        edit::each_para_mut(block, [&](Paragraph& p) { repoint(p, map); });
    for (auto& [id, part] : piece.parts) {
        auto it = renumbered.find(id);
        if (it == renumbered.end())
            continue;
        for (auto& slot : part.blocks)
            edit::each_para_mut(make_mut(slot), [&](Paragraph& p) { repoint(p, map); });
        parts.insert_or_assign(it->second, std::move(part));
    }
    if (blocks.size() > 1 && blocks.back().para() && blocks.back().para()->text.empty())
        blocks.pop_back();
    std::ranges::move(piece.blocks, std::back_inserter(blocks));
}

namespace edit {

    BlockList borrowed(std::span<Block const> blocks)
    {
        BlockList out;
        out.reserve(blocks.size());
        // An aliasing pointer with no owner: it allocates nothing and frees nothing.
        for (auto const& block : blocks)
            out.push_back(BlockPtr(std::shared_ptr<void>(), &block));
        return out;
    }

    uint32_t perm_end(BlockList const& blocks)
    {
        uint32_t end = 0;
        each_para(blocks, [&](Paragraph const& p) {
            for (auto const& object : p.objects)
                if (auto id = markers::perm_id(object))
                    end = std::max(end, *id == UINT32_MAX ? UINT32_MAX : *id + 1);
        });
        return end;
    }

}

}
