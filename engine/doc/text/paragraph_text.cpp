// The text views of a paragraph.

#include "engine/base/utf8.h"
#include "engine/doc/para/paragraph.h"
#include "engine/doc/text/object_text.h"
#include "engine/doc/text/symbol_fonts.h"
#include "engine/doc/text/utf8_walk.h"

#include <algorithm>

namespace vellomar::doc {

namespace {

    // Walks the text character by character, giving each placeholder its object (counted
    // from 0 in text order; a placeholder without an object stands for nothing).
    template <class OnChar, class OnObject> void walk_text(Paragraph const& p, OnChar&& on_char, OnObject&& on_object)
    {
        size_t object = 0;
        for (size_t i = 0; i < p.text.size();) {
            auto const d = utf8::decode(p.text, i);
            if (d.c == 0xFFFC && d.len == 3) {
                on_object(i, object < p.objects.size() ? &p.objects[object] : nullptr);
                ++object;
            } else {
                on_char(i, d);
            }
            i += d.len;
        }
    }

}

std::string Paragraph::plain_text() const
{
    std::string out;
    out.reserve(text.size());
    walk_text(
        *this, [&](size_t i, utf8::Decoded d) { out.append(text, i, d.len); },
        [&](size_t, InlineObject const* object) {
            if (object)
                out += object_plain_text(*object);
        });
    return out;
}

std::string Paragraph::shown_text() const
{
    std::string out;
    out.reserve(text.size());
    // Runs are in text order, so the covering run only ever moves forward.
    size_t run = 0;
    uint64_t run_start = 0;
    walk_text(
        *this,
        [&](size_t i, utf8::Decoded d) {
            while (run < runs.size() && i - run_start >= runs[run].len)
                run_start += runs[run++].len;
            symbol_fonts::SymbolTable const* table = nullptr;
            if (run < runs.size())
                if (auto font = runs[run].props.shown_font())
                    table = symbol_fonts::table(*font);
            if (table)
                if (auto mapped = symbol_fonts::map_code(*table, d.c)) {
                    base::append_utf8(out, *mapped);
                    return;
                }
            out.append(text, i, d.len);
        },
        [&](size_t, InlineObject const* object) {
            if (object)
                out += object_plain_text(*object);
        });
    return out;
}

std::string Paragraph::text_without(std::span<ByteRange const> ranges) const
{
    std::vector<ByteRange> sorted(ranges.begin(), ranges.end());
    std::sort(sorted.begin(), sorted.end(), [](ByteRange a, ByteRange b) { return a.start < b.start; });
    // The first range in sorted order that ends after the offset decides; ranges that end
    // before it are passed for good because offsets only grow.
    size_t first = 0;
    auto left_out = [&](uint64_t at) {
        while (first < sorted.size() && sorted[first].end <= at)
            ++first;
        return first < sorted.size() && sorted[first].start <= at;
    };
    std::string out;
    out.reserve(text.size());
    walk_text(
        *this,
        [&](size_t i, utf8::Decoded d) {
            if (!left_out(i))
                out.append(text, i, d.len);
        },
        [&](size_t i, InlineObject const* object) {
            if (object && !left_out(i))
                out += object_plain_text(*object);
        });
    return out;
}

}
