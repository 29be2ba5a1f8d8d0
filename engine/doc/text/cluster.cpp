#include "engine/doc/text/cluster.h"

#include "engine/doc/text/utf8_walk.h"

#include <algorithm>
#include <cstdint>
#include <memory>
#include <unicode/brkiter.h>
#include <unicode/utext.h>

namespace vellomar::doc::cluster {

namespace {

    bool in(char32_t c, char32_t lo, char32_t hi) { return c >= lo && c <= hi; }

    bool is_myanmar(char32_t c) { return in(c, 0x1000, 0x109F) || in(c, 0xA9E0, 0xA9FF) || in(c, 0xAA60, 0xAA7F); }

    bool is_myanmar_starter(char32_t c)
    {
        return in(c, 0x1000, 0x102A) || c == 0x103F || in(c, 0x1050, 0x1055) || in(c, 0x105A, 0x105D) || c == 0x1061
            || in(c, 0x1065, 0x1066) || in(c, 0x106E, 0x1070) || in(c, 0x1075, 0x1081) || c == 0x108E;
    }

    bool is_killer(char32_t c) { return c == 0x1037 || c == 0x1039 || c == 0x103A; }
    bool is_looked_across(char32_t c) { return c == 0x103B || c == 0x103E; }

    bool is_ascii(std::string_view text)
    {
        for (char ch : text)
            if (static_cast<uint8_t>(ch) >= 0x80)
                return false;
        return true;
    }

    // One grapheme iterator per thread, rebound to each text: layout asks for every
    // paragraph it shapes, and creating an iterator costs far more than rebinding one.
    // The UText reads the UTF-8 bytes in place, so ICU's indexes are byte offsets.
    class Graphemes {
    public:
        Graphemes()
        {
            UErrorCode status = U_ZERO_ERROR;
            m_iter.reset(icu::BreakIterator::createCharacterInstance(icu::Locale::getRoot(), status));
            if (U_FAILURE(status))
                m_iter.reset();
        }
        ~Graphemes() { utext_close(m_text); }
        Graphemes(Graphemes const&) = delete;
        Graphemes& operator=(Graphemes const&) = delete;

        // False when ICU could not be set up; callers then treat characters as graphemes.
        bool bind(std::string_view text)
        {
            // ICU's break iterators index with 32-bit integers.
            if (!m_iter || text.size() > size_t(INT32_MAX))
                return false;
            UErrorCode status = U_ZERO_ERROR;
            m_text = utext_openUTF8(m_text, text.data(), int64_t(text.size()), &status);
            if (U_FAILURE(status))
                return false;
            m_iter->setText(m_text, status);
            return U_SUCCESS(status);
        }
        icu::BreakIterator& iter() { return *m_iter; }

    private:
        std::unique_ptr<icu::BreakIterator> m_iter;
        UText* m_text = nullptr;
    };

    // The thread's iterator, bound to the call's text when first needed (ASCII text never
    // needs it); nothing when ICU could not be set up, and characters then count as
    // graphemes.
    class Lazy {
    public:
        explicit Lazy(std::string_view text)
            : m_text(text)
        {
        }
        icu::BreakIterator* get()
        {
            if (!m_tried) {
                m_tried = true;
                thread_local Graphemes g;
                m_iter = g.bind(m_text) ? &g.iter() : nullptr;
            }
            return m_iter;
        }

    private:
        std::string_view m_text;
        bool m_tried = false;
        icu::BreakIterator* m_iter = nullptr;
    };

    // ICU may place a boundary inside a malformed sequence; positions handed back always
    // sit on a character boundary.
    uint64_t settle(std::string_view text, int32_t pos, uint64_t fallback)
    {
        if (pos == icu::BreakIterator::DONE)
            return fallback;
        return utf8::floor_boundary(text, size_t(pos));
    }

    bool ascii_at(std::string_view text, uint64_t i)
    {
        return i >= text.size() || static_cast<uint8_t>(text[i]) < 0x80;
    }

    // Between two ASCII characters there is a grapheme boundary except inside CR LF, so
    // ASCII text needs no iterator.
    uint64_t next_grapheme_in(std::string_view text, uint64_t at, Lazy& g)
    {
        if (at >= text.size())
            return text.size();
        if (ascii_at(text, at) && ascii_at(text, at + 1))
            return text[at] == '\r' && at + 1 < text.size() && text[at + 1] == '\n' ? at + 2 : at + 1;
        auto* it = g.get();
        uint64_t const next = it ? settle(text, it->following(int32_t(at)), text.size()) : at;
        // Settling may land back on `at` inside malformed bytes; always move forward.
        return next > at ? next : at + utf8::decode(text, at).len;
    }

    uint64_t prev_grapheme_in(std::string_view text, uint64_t at, Lazy& g)
    {
        if (at == 0)
            return 0;
        at = std::min<uint64_t>(at, text.size());
        if (ascii_at(text, at - 1) && (at == 1 || ascii_at(text, at - 2)))
            return at >= 2 && text[at - 2] == '\r' && text[at - 1] == '\n' ? at - 2 : at - 1;
        auto* it = g.get();
        uint64_t const prev = it ? settle(text, it->preceding(int32_t(at)), 0) : at;
        return prev < at ? prev : utf8::previous_start(text, at);
    }

    bool is_cluster_boundary_in(std::string_view text, uint64_t at, Lazy& g)
    {
        if (at == 0 || at >= text.size())
            return true;
        if (!utf8::is_boundary(text, at))
            return false;
        if (ascii_at(text, at - 1) && ascii_at(text, at))
            return !(text[at - 1] == '\r' && text[at] == '\n');
        if (auto* it = g.get(); it && !it->isBoundary(int32_t(at)))
            return false;
        char32_t const p = utf8::decode(text, utf8::previous_start(text, at)).c;
        char32_t const n = utf8::decode(text, at).c;
        return !is_stacker(p) && !is_dependent_mark(n);
    }

}

bool is_stacker(char32_t c) { return c == 0x1039 || c == 0x17D2 || c == 0x1A60; }

bool is_dependent_mark(char32_t c)
{
    return in(c, 0x102B, 0x103E) || in(c, 0x1056, 0x1059) || in(c, 0x105E, 0x1060) || in(c, 0x1062, 0x1064)
        || in(c, 0x1067, 0x106D) || in(c, 0x1071, 0x1074) || in(c, 0x1082, 0x108D) || c == 0x108F
        || in(c, 0x109A, 0x109D) || in(c, 0x17B4, 0x17D1) || c == 0x17D3 || c == 0x17DD || in(c, 0x1A55, 0x1A5E)
        || in(c, 0x1A61, 0x1A7C) || c == 0x1A7F || c == 0xA9E5 || in(c, 0xAA7B, 0xAA7D);
}

bool is_cluster_boundary(std::string_view text, uint64_t at)
{
    Lazy g(text);
    return is_cluster_boundary_in(text, at, g);
}

uint64_t next_cluster_boundary(std::string_view text, uint64_t at)
{
    Lazy g(text);
    do
        at = next_grapheme_in(text, at, g);
    while (!is_cluster_boundary_in(text, at, g));
    return at;
}

uint64_t prev_cluster_boundary(std::string_view text, uint64_t at)
{
    Lazy g(text);
    do
        at = prev_grapheme_in(text, at, g);
    while (!is_cluster_boundary_in(text, at, g));
    return at;
}

std::vector<uint64_t> cluster_starts(std::string_view text)
{
    std::vector<uint64_t> out;
    if (text.empty())
        return out;
    if (is_ascii(text)) {
        out.reserve(text.size());
        for (size_t i = 0; i < text.size(); ++i)
            if (!(i > 0 && text[i - 1] == '\r' && text[i] == '\n'))
                out.push_back(i);
        return out;
    }
    out.push_back(0);
    auto starts_cluster = [&](uint64_t at) {
        char32_t const last = utf8::decode(text, utf8::previous_start(text, at)).c;
        char32_t const first = utf8::decode(text, at).c;
        return !is_stacker(last) && !is_dependent_mark(first);
    };
    Lazy g(text);
    if (auto* it = g.get()) {
        // One pass of the iterator over the whole text: far cheaper than a search from
        // each boundary.
        it->first();
        uint64_t prev = 0;
        for (int32_t b = it->next(); b != icu::BreakIterator::DONE; b = it->next()) {
            uint64_t const next = utf8::floor_boundary(text, size_t(b));
            if (next <= prev)
                continue;
            if (next >= text.size())
                break;
            if (starts_cluster(next))
                out.push_back(next);
            prev = next;
        }
        return out;
    }
    for (uint64_t start = 0;;) {
        uint64_t const next = next_grapheme_in(text, start, g);
        if (next >= text.size())
            break;
        if (starts_cluster(next))
            out.push_back(next);
        start = next;
    }
    return out;
}

std::vector<uint64_t> myanmar_breaks(std::string_view text)
{
    struct Char {
        uint64_t at;
        char32_t c;
    };
    std::vector<Char> chars;
    utf8::for_each_char(text, [&](size_t at, char32_t c) { chars.push_back({ at, c }); });
    std::vector<uint64_t> out;
    for (size_t k = 1; k < chars.size(); ++k) {
        char32_t const p = chars[k - 1].c;
        if (!is_myanmar(p) || is_stacker(p) || !is_myanmar_starter(chars[k].c))
            continue;
        size_t after = k + 1;
        if (after < chars.size() && is_looked_across(chars[after].c))
            ++after;
        if (after >= chars.size() || !is_killer(chars[after].c))
            out.push_back(chars[k].at);
    }
    return out;
}

}
