// Paragraphs whose run lengths end inside a character: the reader, normalize() and the
// edits all move such a boundary to the end of the character, so every character keeps
// the formatting of the run that holds its first byte.

#include "engine/doc/para/paragraph.h"
#include "engine/doc/para/paragraph_json.h"

#include <gtest/gtest.h>

#include <fmt/format.h>

namespace vellomar::doc {
namespace {

    struct CutRuns {
        char const* what;
        std::string text;
        std::vector<std::pair<uint64_t, bool>> runs; // length, bold
        std::string bold; // per character: 'B' bold, '.' plain
    };

    std::vector<CutRuns> const& cases()
    {
        static std::vector<CutRuns> const all {
            { "the run after a cut keeps its formatting",
                "\xE2\x82\xAC"
                "a",
                { { 1, false }, { 1, false }, { 2, true } }, ".B" },
            { "a cut run formats the whole character",
                "a\xE2\x82\xAC"
                "b",
                { { 2, true }, { 2, false }, { 1, true } }, "BBB" },
            { "two cuts in a row", "\xC3\xA9\xE2\x82\xAC", { { 1, true }, { 3, false }, { 1, true } }, "B." },
            { "runs wholly inside one character",
                "\xE2\x82\xAC"
                "xy",
                { { 1, true }, { 1, false }, { 1, false }, { 2, false } }, "B.." },
            { "a four-byte character cut twice", "x\xF0\x9F\x98\x80y", { { 2, false }, { 2, true }, { 2, true } },
                "..B" },
            { "boundaries already on characters",
                "\xC3\xA9"
                "ab",
                { { 2, true }, { 1, false }, { 1, true } }, "B.B" },
        };
        return all;
    }

    Paragraph make(CutRuns const& c)
    {
        Paragraph p;
        p.text = c.text;
        for (auto const& [len, bold] : c.runs) {
            CharProps props;
            if (bold)
                props.bold = true;
            p.runs.push_back(Run { len, props });
        }
        return p;
    }

    std::vector<uint64_t> char_starts(std::string const& text)
    {
        std::vector<uint64_t> out;
        for (uint64_t i = 0; i < text.size(); ++i)
            if ((static_cast<unsigned char>(text[i]) & 0xc0) != 0x80)
                out.push_back(i);
        return out;
    }

    // One letter per character from a per-run property, read at the character's first byte.
    template <class F> std::string per_char(Paragraph const& p, F const& flag)
    {
        std::string out;
        auto const ranges = p.run_ranges();
        for (uint64_t s : char_starts(p.text)) {
            char c = '?';
            for (auto const& [range, props] : ranges)
                if (range.start <= s && s < range.end)
                    c = flag(*props);
            out += c;
        }
        return out;
    }

    std::string bold_of(Paragraph const& p)
    {
        return per_char(p, [](CharProps const& c) { return c.bold.value_or(false) ? 'B' : '.'; });
    }

    // Runs that cover the text exactly, each ending on a character boundary.
    void expect_normal(Paragraph const& p, char const* what)
    {
        uint64_t end = 0;
        for (auto const& run : p.runs) {
            end += run.len;
            EXPECT_TRUE(p.is_char_boundary(end)) << what << ": run ends at " << end;
        }
        EXPECT_EQ(end, p.text.size()) << what;
    }

    TEST(CutRuns, NormalizeKeepsEachCharactersFormatting)
    {
        for (auto const& c : cases()) {
            auto p = make(c);
            p.normalize();
            EXPECT_EQ(bold_of(p), c.bold) << c.what;
            expect_normal(p, c.what);
        }
    }

    TEST(CutRuns, TheReaderSnapsTheBoundaries)
    {
        for (auto const& c : cases()) {
            auto p = json::from_text<Paragraph>(json::to_compact(make(c)));
            ASSERT_TRUE(p) << c.what << ": " << p.error().message();
            for (auto const& run : p->runs)
                EXPECT_NE(run.len, 0u) << c.what;
            EXPECT_EQ(bold_of(*p), c.bold) << c.what;
            // What was read is already where normalize() puts it.
            Paragraph normal = *p;
            normal.normalize();
            EXPECT_EQ(bold_of(normal), c.bold) << c.what;
            // Written and read again, nothing moves.
            auto again = json::from_text<Paragraph>(json::to_compact(*p));
            ASSERT_TRUE(again) << c.what;
            EXPECT_EQ(again->runs, p->runs) << c.what;
        }
    }

    TEST(CutRuns, FormatChangesOnlyTheRange)
    {
        for (auto const& c : cases()) {
            auto const starts = char_starts(c.text);
            // Each single character in turn, and all but the first.
            for (size_t k = 0; k <= starts.size(); ++k) {
                uint64_t const lo = k < starts.size() ? starts[k] : starts[1];
                uint64_t const hi
                    = k < starts.size() ? (k + 1 < starts.size() ? starts[k + 1] : c.text.size()) : c.text.size();
                auto p = make(c);
                ASSERT_TRUE(p.format(lo, hi, [](CharProps& props) { props.italic = true; })) << c.what;
                std::string want_italic;
                for (uint64_t s : starts)
                    want_italic += s >= lo && s < hi ? 'I' : '.';
                auto const what = fmt::format("{} [{}, {})", c.what, lo, hi);
                EXPECT_EQ(bold_of(p), c.bold) << what;
                EXPECT_EQ(per_char(p, [](CharProps const& props) { return props.italic.value_or(false) ? 'I' : '.'; }),
                    want_italic)
                    << what;
                expect_normal(p, what.c_str());
            }
        }
    }

    TEST(CutRuns, OtherEditsKeepEachCharactersFormatting)
    {
        for (auto const& c : cases()) {
            auto inserted = make(c);
            ASSERT_TRUE(inserted.insert_text(inserted.text.size(), "z", {}));
            EXPECT_EQ(bold_of(inserted), c.bold + ".") << c.what;

            auto split = make(c);
            uint64_t const at = char_starts(c.text).back();
            auto rest = split.split_off(at);
            ASSERT_TRUE(rest) << c.what;
            EXPECT_EQ(bold_of(split) + bold_of(*rest), c.bold) << c.what;

            auto deleted = make(c);
            ASSERT_TRUE(deleted.delete_range(0, char_starts(c.text)[1]));
            EXPECT_EQ(bold_of(deleted), c.bold.substr(1)) << c.what;
        }
    }

}
}
