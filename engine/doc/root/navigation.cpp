#include "engine/doc/root/document.h"

#include "engine/doc/section/section_defaults.h"

#include <algorithm>

namespace vellomar::doc {

namespace {

    bool is_continuation(char c) { return (static_cast<unsigned char>(c) & 0xc0) == 0x80; }

    // The offset cut to the text and moved back to the first byte of its character.
    uint64_t clamp_offset(std::string const& text, uint64_t off)
    {
        uint64_t at = std::min<uint64_t>(off, text.size());
        while (at > 0 && at < text.size() && is_continuation(text[at]))
            --at;
        return at;
    }

}

Pos Document::clamp(Pos const& pos) const
{
    if (Paragraph const* p = para(pos.story, pos.path))
        return Pos { pos.story, pos.path, clamp_offset(p->text, pos.off) };
    StoryRef const ref = pos.story.is_body() || parts.contains(pos.story.id) ? pos.story : StoryRef::body();
    auto const paths = para_paths(ref);
    Path chosen = Path::top(0);
    if (!paths.empty()) {
        auto after = std::upper_bound(paths.begin(), paths.end(), pos.path);
        chosen = after == paths.begin() ? paths.front() : *(after - 1);
    }
    Paragraph const* p = para(ref, chosen);
    return Pos { ref, chosen, p ? clamp_offset(p->text, pos.off) : 0 };
}

Pos Document::start_of(StoryRef ref) const
{
    auto const paths = para_paths(ref);
    return Pos { ref, paths.empty() ? Path::top(0) : paths.front(), 0 };
}

Pos Document::end_of(StoryRef ref) const
{
    auto const paths = para_paths(ref);
    if (paths.empty())
        return Pos { ref, Path::top(0), 0 };
    Paragraph const* p = para(ref, paths.back());
    return Pos { ref, paths.back(), p ? p->text.size() : 0 };
}

std::optional<Path> Document::next_para(StoryRef ref, Path const& path) const
{
    auto const paths = para_paths(ref);
    auto it = std::lower_bound(paths.begin(), paths.end(), path);
    if (it == paths.end() || *it != path || it + 1 == paths.end())
        return std::nullopt;
    return *(it + 1);
}

std::optional<Path> Document::prev_para(StoryRef ref, Path const& path) const
{
    auto const paths = para_paths(ref);
    auto it = std::lower_bound(paths.begin(), paths.end(), path);
    if (it == paths.end() || *it != path || it == paths.begin())
        return std::nullopt;
    return *(it - 1);
}

std::vector<SectionEntry> Document::sections() const
{
    std::vector<SectionEntry> out;
    for (size_t i = 0; i < body.size(); ++i) {
        Paragraph const* p = body[i]->para();
        if (p && p->section)
            out.push_back({ uint32_t(i), p->section.get() });
    }
    out.push_back({ body.empty() ? 0 : uint32_t(body.size() - 1), &lastSection });
    return out;
}

size_t Document::section_index_of(uint32_t block) const
{
    auto const list = sections();
    for (size_t i = 0; i < list.size(); ++i) {
        if (list[i].last >= block)
            return i;
    }
    return 0;
}

SectionProps& Document::section_mut(uint32_t block)
{
    // The block of a section break belongs to the section that the break ends; every block
    // after the last break, and any index past the body, to the last section.
    for (size_t i = 0; i < body.size(); ++i) {
        if (i < block)
            continue;
        Paragraph const* p = body[i]->para();
        if (p && p->section)
            return *make_mut(body[i]).para()->section;
    }
    return lastSection;
}

bool Document::remove_section_break(uint32_t block)
{
    if (block >= body.size())
        return false;
    Paragraph const* p = body[block]->para();
    if (!p || !p->section)
        return false;
    Paragraph& own = *make_mut(body[block]).para();
    SectionProps removed = std::move(*own.section);
    own.section.reset();
    own.rev = next_rev();
    // The following section keeps its own header and footer references and takes over the
    // removed section's for the slots it leaves empty; nothing else of the removed
    // properties survives.
    absorb(section_mut(block), removed);
    return true;
}

}
