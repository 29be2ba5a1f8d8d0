// The document's text queries: story text, word counts and note options.

#include "engine/doc/root/block.h"
#include "engine/doc/root/document.h"
#include "engine/doc/styles/counters.h"

namespace vellomar::doc {

std::string Document::story_text(StoryRef ref, TextView view) const
{
    std::string out;
    if (auto const* blocks = story(ref))
        text_walk::text_of(*blocks, out, 0, view);
    if (!out.empty() && out.back() == '\n')
        out.pop_back();
    return out;
}

uint64_t Document::story_word_count(StoryRef ref) const
{
    auto const* blocks = story(ref);
    if (!blocks)
        return 0;
    Counters counters;
    static Numbering const no_lists;
    return text_walk::story_word_count_of(
        *blocks, numbering ? *numbering : no_lists, styles ? *styles : StyleSheet::builtin_ref(), counters, 0);
}

NoteOptions Document::note_options(SectionProps const& section, NoteKind kind) const
{
    bool const endnote = kind == NoteKind::Endnote;
    NoteProps const& own = endnote ? section.endnote_pr : section.footnote_pr;
    NoteProps const& doc = endnote ? settings.endnotePr : settings.footnotePr;

    NoteOptions out;
    auto const pos = own.pos ? own.pos : doc.pos;
    if (endnote)
        out.pos = pos == NotePos::SectEnd ? NotePos::SectEnd : NotePos::DocEnd;
    else
        out.pos = pos == NotePos::BeneathText ? NotePos::BeneathText : NotePos::PageBottom;
    out.num_fmt = own.num_fmt.value_or(endnote ? settings.endnoteFormat : settings.footnoteFormat);
    auto const start = own.num_start ? own.num_start : doc.num_start;
    out.num_start = start ? std::clamp<uint32_t>(*start, 1, 32767) : 1;
    out.num_restart = own.num_restart ? *own.num_restart : doc.num_restart.value_or(NoteRestart::Continuous);
    return out;
}

}
