// Converting footnotes to endnotes and back. Part ids and reference ids stay; the
// references flip their kind, and the note styles of the converted text follow.

#include "engine/doc/root/document.h"
#include "engine/doc/stories/block_edit.h"
#include "engine/doc/stories/object_fields.h"
#include "engine/doc/text/object_text.h"

#include <algorithm>
#include <unordered_set>

namespace vellomar::doc {

namespace {

    using Converted = std::unordered_set<uint32_t>;

    // The style names of note text and note marks trade places; any other name stays.
    void rename_note_style(std::optional<std::string>& style)
    {
        static constexpr std::pair<std::string_view, std::string_view> kMap[] = {
            { "FootnoteText", "EndnoteText" },
            { "EndnoteText", "FootnoteText" },
            { "FootnoteReference", "EndnoteReference" },
            { "EndnoteReference", "FootnoteReference" },
        };
        if (!style)
            return;
        for (auto const& [from, to] : kMap)
            if (*style == from) {
                *style = to;
                return;
            }
    }

    bool converts(Converted const& converted, InlineObject const& object)
    {
        auto const id = object_note_id(object);
        return id && converted.contains(*id);
    }

    bool holds_converted(Converted const& converted, Paragraph const& p)
    {
        return std::ranges::any_of(p.objects, [&](InlineObject const& o) { return converts(converted, o); });
    }

    void convert_paragraph(Converted const& converted, Paragraph& p, bool in_note)
    {
        if (!in_note && !holds_converted(converted, p))
            return;
        auto const offsets = p.object_offsets();
        std::vector<uint64_t> noted;
        for (size_t i = 0; i < p.objects.size(); ++i) {
            if (!converts(converted, p.objects[i]))
                continue;
            auto& value = p.objects[i].value;
            bool const endnote = object_fields::note_kind(value) == NoteKind::Endnote;
            object_fields::set_note_kind(value, endnote ? NoteKind::Footnote : NoteKind::Endnote);
            if (i < offsets.size())
                noted.push_back(offsets[i]);
        }
        uint64_t start = 0;
        for (auto& run : p.runs) {
            uint64_t const end = start + run.len < start ? UINT64_MAX : start + run.len;
            if (std::ranges::any_of(noted, [&](uint64_t off) { return off >= start && off < end; }))
                rename_note_style(run.props.style);
            start = end;
        }
        if (in_note) {
            rename_note_style(p.props.style);
            rename_note_style(p.mark.style);
        }
        p.rev = next_rev();
    }

    // Only blocks that hold a converted reference are made private and changed.
    void convert_references(Converted const& converted, BlockList& blocks)
    {
        for (auto& slot : blocks)
            if (edit::any_para(*slot, [&](Paragraph const& p) { return holds_converted(converted, p); }))
                edit::each_para_mut(make_mut(slot), [&](Paragraph& p) { convert_paragraph(converted, p, false); });
    }

}

uint64_t Document::convert_notes(bool footnotes, bool endnotes)
{
    Converted converted;
    for (auto const& [id, part] : parts)
        if ((footnotes && part.kind == PartKind::Footnote) || (endnotes && part.kind == PartKind::Endnote))
            converted.insert(id);
    if (converted.empty())
        return 0;
    convert_references(converted, body);
    for (auto& [id, part] : parts) {
        if (!converted.contains(id)) {
            convert_references(converted, part.blocks);
            continue;
        }
        part.kind = part.kind == PartKind::Footnote ? PartKind::Endnote : PartKind::Footnote;
        for (auto& slot : part.blocks)
            edit::each_para_mut(make_mut(slot), [&](Paragraph& p) { convert_paragraph(converted, p, true); });
    }
    return converted.size();
}

}
