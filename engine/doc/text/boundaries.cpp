#include "engine/doc/text/boundaries.h"

#include "engine/doc/text/bidi.h"
#include "engine/doc/text/cluster.h"
#include "engine/doc/text/utf8_walk.h"

namespace vellomar::doc {

namespace {

    bool in(char32_t c, char32_t lo, char32_t hi) { return c >= lo && c <= hi; }

    bool is_terminator(char32_t c) { return c == '.' || c == '!' || c == '?'; }

    bool is_single_step(char32_t c)
    {
        return in(c, 0x0610, 0x061A) || in(c, 0x064B, 0x065F) || c == 0x0670 || in(c, 0x06D6, 0x06DC)
            || in(c, 0x06DF, 0x06E4) || in(c, 0x06E7, 0x06E8) || in(c, 0x06EA, 0x06ED) || in(c, 0x0897, 0x089F)
            || in(c, 0x08CA, 0x08E1) || in(c, 0x08E3, 0x08FF) || in(c, 0x0900, 0x0DFF) || in(c, 0x0E00, 0x0FFF)
            || in(c, 0x1000, 0x109F) || in(c, 0x1780, 0x17FF) || in(c, 0x1A20, 0x1AAF) || in(c, 0x1B00, 0x1B7F)
            || in(c, 0xA980, 0xA9FF) || in(c, 0xAA60, 0xAA7F) || in(c, 0x10EFA, 0x10EFF);
    }

    // A cursor over the text's characters.
    struct Text {
        std::string_view s;

        char32_t at(size_t i) const { return utf8::decode(s, i).c; }
        size_t after(size_t i) const { return i + utf8::decode(s, i).len; }
        char32_t before(size_t i) const { return at(utf8::previous_start(s, i)); }
        size_t back(size_t i) const { return utf8::previous_start(s, i); }

        template <class Pred> size_t skip_right(size_t i, Pred pred) const
        {
            while (i < s.size() && pred(at(i)))
                i = after(i);
            return i;
        }
        template <class Pred> size_t skip_left(size_t i, Pred pred) const
        {
            while (i > 0 && pred(before(i)))
                i = back(i);
            return i;
        }
    };

    bool is_word(char32_t c) { return bidi::is_word_char(c); }

}

uint64_t word_start(std::string_view s, uint64_t at)
{
    Text const t { s };
    size_t i = utf8::floor_boundary(s, at);
    i = t.skip_left(i, [](char32_t c) { return !is_word(c); });
    return t.skip_left(i, is_word);
}

uint64_t word_end(std::string_view s, uint64_t at)
{
    Text const t { s };
    size_t i = utf8::floor_boundary(s, at);
    if (i >= s.size())
        return s.size();
    auto const is_space = [](char32_t c) { return c == 0x20 || c == 0xA0; };
    char32_t const c = t.at(i);
    if (is_word(c) && c != '\'')
        i = t.skip_right(i, is_word);
    else
        i = t.after(i);
    return t.skip_right(i, is_space);
}

std::pair<uint64_t, uint64_t> word_at(std::string_view s, uint64_t at)
{
    Text const t { s };
    size_t const from = utf8::floor_boundary(s, at);
    size_t const start = t.skip_left(from, is_word);
    size_t end = t.skip_right(from, is_word);
    if (start == from && end == from && from < s.size())
        end = t.after(from);
    end = t.skip_right(end, [](char32_t c) { return c == 0x20; });
    return { start, end };
}

std::pair<uint64_t, uint64_t> sentence_at(std::string_view s, uint64_t at)
{
    Text const t { s };
    size_t const from = utf8::floor_boundary(s, at);

    size_t start = 0;
    bool after_terminator = false;
    for (size_t i = 0; i < s.size() && i <= from; i = t.after(i)) {
        char32_t const c = t.at(i);
        if (is_terminator(c)) {
            after_terminator = true;
        } else if (c != 0x20 && after_terminator) {
            start = i;
            after_terminator = false;
        }
    }

    after_terminator = from > 0 && from < s.size() && is_terminator(t.before(from)) && t.at(from) == 0x20;
    for (size_t i = from; i < s.size(); i = t.after(i)) {
        char32_t const c = t.at(i);
        if (after_terminator && c != 0x20)
            return { start, i };
        // A space keeps what the terminator before it said.
        if (is_terminator(c))
            after_terminator = true;
        else if (c != 0x20)
            after_terminator = false;
    }
    return { start, s.size() };
}

uint64_t next_boundary(std::string_view s, uint64_t at)
{
    return cluster::next_cluster_boundary(s, utf8::floor_boundary(s, at));
}

uint64_t prev_boundary(std::string_view s, uint64_t at)
{
    return cluster::prev_cluster_boundary(s, utf8::floor_boundary(s, at));
}

uint64_t backspace_from(std::string_view s, uint64_t at)
{
    size_t const from = utf8::floor_boundary(s, at);
    if (from == 0)
        return 0;
    size_t const prev = utf8::previous_start(s, from);
    if (is_single_step(utf8::decode(s, prev).c))
        return prev;
    return prev_boundary(s, from);
}

}
