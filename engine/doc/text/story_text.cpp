#include "engine/doc/text/story_text.h"

#include "engine/base/limits.h"
#include "engine/doc/root/block.h"
#include "engine/doc/styles/counters.h"
#include "engine/doc/styles/style_sheet.h"
#include "engine/doc/text/counts.h"
#include "engine/doc/text/object_text.h"
#include "engine/doc/text/unicode_props.h"
#include "engine/doc/text/utf8_walk.h"

namespace vellomar::doc::text_walk {

namespace {

    std::string paragraph_text(Paragraph const& p, TextView view)
    {
        switch (view) {
        case TextView::Shown:
            return p.shown_text();
        case TextView::Final: {
            auto const deleted = p.deleted_ranges();
            return p.text_without(deleted);
        }
        case TextView::Plain:
            break;
        }
        return p.plain_text();
    }

    // A cell's text on one line: trailing line feeds go, inner ones become spaces.
    void append_cell(std::string& out, std::string cell)
    {
        while (!cell.empty() && cell.back() == '\n')
            cell.pop_back();
        std::replace(cell.begin(), cell.end(), '\n', ' ');
        out += cell;
    }

    uint64_t add(uint64_t a, uint64_t b) { return b > UINT64_MAX - a ? UINT64_MAX : a + b; }

    // The words of a label: its white-space separated tokens that hold a letter or digit.
    uint64_t label_words(std::string_view label)
    {
        uint64_t words = 0;
        bool counts = false;
        utf8::for_each_char(label, [&](size_t, char32_t c) {
            if (unicode::is_white_space(c)) {
                words += counts;
                counts = false;
            } else if (unicode::is_letter_or_digit(c)) {
                counts = true;
            }
        });
        return words + counts;
    }

    // The paragraph's own list reference, else its style chain's.
    std::optional<NumRef> list_of(Paragraph const& p, StyleSheet const& styles)
    {
        if (p.props.numbering)
            return p.props.numbering;
        auto const [para, chr] = styles.para_style_props_over(p.props.style.value_or("Normal"), {}, {});
        return para.numbering;
    }

}

void text_of(BlockList const& blocks, std::string& out, int depth, TextView view)
{
    if (depth > base::limits::kWalkTableDepth)
        return;
    for (auto const& block : blocks) {
        if (auto const* p = block->para()) {
            out += paragraph_text(*p, view);
            out += '\n';
        } else if (auto const* t = block->table()) {
            for (auto const& row : t->rows) {
                for (size_t c = 0; c < row.cells.size(); ++c) {
                    if (c > 0)
                        out += '\t';
                    std::string cell;
                    text_of(row.cells[c].blocks, cell, depth + 1, view);
                    append_cell(out, std::move(cell));
                }
                out += '\n';
            }
        }
    }
}

uint64_t story_word_count_of(
    BlockList const& blocks, Numbering const& numbering, StyleSheet const& styles, Counters& counters, int depth)
{
    if (depth > base::limits::kWalkTableDepth)
        return 0;
    uint64_t words = 0;
    for (auto const& block : blocks) {
        if (auto const* p = block->para()) {
            if (auto list = list_of(*p, styles); list && list->num != 0) {
                if (auto label = counters.next_label(numbering, list->num, list->level)) {
                    auto const format = label->second.format;
                    if (format != NumFormat::Bullet && format != NumFormat::None)
                        words = add(words, label_words(label->first));
                }
            }
            words = add(words, count_words(p->plain_text()));
        } else if (auto const* t = block->table()) {
            for (auto const& row : t->rows)
                for (auto const& cell : row.cells)
                    words = add(words, story_word_count_of(cell.blocks, numbering, styles, counters, depth + 1));
        }
    }
    return words;
}

std::vector<std::pair<uint32_t, std::vector<PartKind>>> notes_and_boxes(InlineObject const& object)
{
    std::vector<std::pair<uint32_t, std::vector<PartKind>>> out;
    if (auto note = object_note_id(object)) {
        out.push_back({ *note, { PartKind::Footnote, PartKind::Endnote } });
        return out;
    }
    for (uint32_t story : object_text_boxes(object))
        out.push_back({ story, { PartKind::TextBox } });
    return out;
}

}
