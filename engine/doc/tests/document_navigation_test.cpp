// Lookups and navigation over a body with nested tables.

#include "document_test_util.h"

#include <gtest/gtest.h>

namespace vellomar::doc {
namespace {

    using testing::para;
    using testing::path;
    using testing::table;
    using testing::text_at;

    // [0] a
    // [1] table: row 0: cell 0 = { b, table { c | d } }, cell 1 = { e }; row 1: cell 0 = { f }
    // [2] g
    Document nested()
    {
        Document doc;
        doc.body = {
            para("a"),
            table({ { { para("b"), table({ { { para("c") }, { para("d") } } }) }, { para("e") } }, { { para("f") } } }),
            para("g"),
        };
        return doc;
    }

    TEST(DocumentNew, OneEmptyParagraphAndDefaults)
    {
        Document doc;
        ASSERT_EQ(doc.body.size(), 1u);
        ASSERT_NE(doc.body[0]->para(), nullptr);
        EXPECT_EQ(doc.body[0]->para()->text, "");
        EXPECT_EQ(doc.paragraph_count(), 1u);
        EXPECT_TRUE(doc.parts.empty());
        EXPECT_TRUE(doc.media.empty());
        EXPECT_FALSE(doc.kept);
        EXPECT_EQ(doc.lastSection, SectionProps {});
        EXPECT_EQ(doc.lastSection.page_w, 612);
        EXPECT_EQ(doc.lastSection.page_h, 792);
    }

    TEST(DocumentFromText, SplitsLinesAndDropsCarriageReturns)
    {
        struct Case {
            std::string text;
            std::vector<std::string> paragraphs;
        };
        Case const cases[] = {
            { "a\r\nb\n", { "a", "b", "" } }, { "", { "" } }, { "one", { "one" } }, { "x\r\r\n\ny", { "x", "", "y" } },
            { "tab\there\xEF\xBF\xBC!", { "tab\there!" } }, // placeholders never enter from outside
        };
        for (auto const& c : cases) {
            Document doc = Document::from_text(c.text);
            std::vector<std::string> got;
            for (auto const& b : doc.body)
                got.push_back(b->para() ? b->para()->text : "<table>");
            EXPECT_EQ(got, c.paragraphs) << c.text;
        }
    }

    TEST(DocumentLookup, NestedPathsResolve)
    {
        Document const doc = nested();
        struct Case {
            Path p;
            std::string text;
        };
        Case const cases[] = {
            { path({ 0 }), "a" }, { path({ 1, 0, 0, 0 }), "b" }, { path({ 1, 0, 0, 1, 0, 0, 0 }), "c" },
            { path({ 1, 0, 0, 1, 0, 1, 0 }), "d" }, { path({ 1, 0, 1, 0 }), "e" }, { path({ 1, 1, 0, 0 }), "f" },
            { path({ 2 }), "g" }, { Path {}, "a" }, // the empty path is the story's first block
        };
        for (auto const& c : cases)
            EXPECT_EQ(text_at(doc, StoryRef::body(), c.p), c.text) << to_string(c.p);
        EXPECT_NE(doc.table(StoryRef::body(), path({ 1 })), nullptr);
        EXPECT_NE(doc.table(StoryRef::body(), path({ 1, 0, 0, 1 })), nullptr);
        EXPECT_EQ(doc.container(StoryRef::body(), Path {}), &doc.body);
        EXPECT_EQ(doc.container(StoryRef::body(), path({ 7 })), &doc.body);
    }

    TEST(DocumentLookup, MissingStepsAnswerAbsent)
    {
        Document const doc = nested();
        Path const absent[] = {
            path({ 3 }), // past the body
            path({ 1, 0 }), // length 2
            path({ 1, 0, 0 }), // length 3
            path({ 1, 0, 0, 0, 0 }), // length 5
            path({ 0, 0, 0, 0 }), // a paragraph is no table
            path({ 1, 2, 0, 0 }), // row out of range
            path({ 1, 1, 1, 0 }), // cell out of range (row 1 has one cell)
            path({ 1, 0, 0, 5 }), // block out of range in the cell
            path({ 9, 0, 0, 0 }), // table index past the body
        };
        for (auto const& p : absent) {
            EXPECT_EQ(doc.block(StoryRef::body(), p), nullptr) << to_string(p);
            EXPECT_EQ(doc.para(StoryRef::body(), p), nullptr) << to_string(p);
        }
        EXPECT_EQ(doc.para(StoryRef::body(), path({ 1 })), nullptr); // a table, not a paragraph
        EXPECT_EQ(doc.table(StoryRef::body(), path({ 0 })), nullptr);
        EXPECT_EQ(doc.story(StoryRef::part(4)), nullptr);
        EXPECT_EQ(doc.para(StoryRef::part(4), path({ 0 })), nullptr);
        EXPECT_EQ(doc.container(StoryRef::body(), path({ 1, 0 })), nullptr);
        EXPECT_EQ(doc.container(StoryRef::body(), path({ 0, 0, 0, 0 })), nullptr);
    }

    TEST(DocumentLookup, MutableLookupsFailWithTheirErrors)
    {
        Document doc = nested();
        struct Case {
            StoryRef story;
            Path p;
            std::string message;
        };
        Case const cases[] = {
            { StoryRef::part(7), path({ 0 }), "no story Part(7)" },
            { StoryRef::body(), path({ 1, 0, 0 }), "no paragraph at 1/0/0" },
            { StoryRef::body(), path({ 0, 0, 0, 0 }), "no paragraph at 0/0/0/0" },
            { StoryRef::body(), path({ 1, 3, 0, 0 }), "no paragraph at 1/3/0/0" },
            { StoryRef::body(), path({ 5 }), "no paragraph at 5" },
            { StoryRef::body(), path({ 1 }), "no paragraph at 1" }, // a table
        };
        for (auto const& c : cases) {
            auto r = doc.para_mut(c.story, c.p);
            ASSERT_FALSE(r) << to_string(c.p);
            EXPECT_EQ(r.error().message(), c.message);
        }
        auto t = doc.table_mut(StoryRef::body(), path({ 0 }));
        ASSERT_FALSE(t);
        EXPECT_EQ(t.error().message(), "no paragraph at 0");
        EXPECT_TRUE(doc.table_mut(StoryRef::body(), path({ 1, 0, 0, 1 })));
        // The container lookup does not check the last index.
        auto list = doc.container_mut(StoryRef::body(), path({ 1, 0, 1, 9 }));
        ASSERT_TRUE(list);
        EXPECT_EQ((*list)->size(), 1u);
        EXPECT_EQ(doc.container_mut(StoryRef::body(), path({ 0, 0 })).error().message(), "no paragraph at 0/0");
    }

    TEST(DocumentNavigation, ParaPathsAndNeighbours)
    {
        Document const doc = nested();
        auto const paths = doc.para_paths(StoryRef::body());
        std::vector<Path> const expected = {
            path({ 0 }),
            path({ 1, 0, 0, 0 }),
            path({ 1, 0, 0, 1, 0, 0, 0 }),
            path({ 1, 0, 0, 1, 0, 1, 0 }),
            path({ 1, 0, 1, 0 }),
            path({ 1, 1, 0, 0 }),
            path({ 2 }),
        };
        EXPECT_EQ(paths, expected);
        EXPECT_TRUE(std::is_sorted(paths.begin(), paths.end()));
        EXPECT_EQ(doc.paragraph_count(), 7u);
        EXPECT_TRUE(doc.para_paths(StoryRef::part(3)).empty());

        EXPECT_EQ(doc.next_para(StoryRef::body(), path({ 0 })), path({ 1, 0, 0, 0 }));
        EXPECT_EQ(doc.next_para(StoryRef::body(), path({ 1, 0, 0, 1, 0, 1, 0 })), path({ 1, 0, 1, 0 }));
        EXPECT_EQ(doc.prev_para(StoryRef::body(), path({ 2 })), path({ 1, 1, 0, 0 }));
        EXPECT_EQ(doc.next_para(StoryRef::body(), path({ 2 })), std::nullopt);
        EXPECT_EQ(doc.prev_para(StoryRef::body(), path({ 0 })), std::nullopt);
        EXPECT_EQ(doc.next_para(StoryRef::body(), path({ 1 })), std::nullopt); // a table's path
    }

    TEST(DocumentNavigation, WalksStopAtTheTableDepthLimit)
    {
        // Seventeen tables nested in cells: the paragraph in the innermost one is not listed.
        BlockList inner { para("deep") };
        for (int level = 0; level < 17; ++level)
            inner = { table({ { { inner } } }) };
        Document doc;
        doc.body = inner;
        doc.body.push_back(para("end"));
        auto const paths = doc.para_paths(StoryRef::body());
        ASSERT_EQ(paths.size(), 1u);
        EXPECT_EQ(paths[0], path({ 1 }));
        EXPECT_EQ(doc.paragraph_count(), 1u);

        // Sixteen levels are walked.
        BlockList sixteen { para("deep") };
        for (int level = 0; level < 16; ++level)
            sixteen = { table({ { { sixteen } } }) };
        doc.body = sixteen;
        EXPECT_EQ(doc.para_paths(StoryRef::body()).size(), 1u);
        EXPECT_EQ(doc.para_paths(StoryRef::body())[0].size(), 1u + 3 * 16);
    }

    TEST(DocumentNavigation, WalkBetween)
    {
        Document const doc = nested();
        auto between = [&](Path from, Path to) {
            std::vector<Path> out;
            Path prefix;
            text_walk::walk_between(doc.body, prefix, out, 0, from, to);
            EXPECT_TRUE(prefix.empty());
            return out;
        };
        EXPECT_EQ(between(path({ 2 }), path({ 2 })), std::vector<Path> { path({ 2 }) });
        EXPECT_EQ(between(path({ 1, 0, 1, 0 }), path({ 1, 0, 1, 0 })), std::vector<Path> { path({ 1, 0, 1, 0 }) });
        EXPECT_TRUE(between(path({ 2 }), path({ 0 })).empty());
        // A table's path as the start takes in its paragraphs; as the end it leaves them out.
        EXPECT_EQ(between(path({ 1 }), path({ 2 })).size(), 6u);
        EXPECT_EQ(between(path({ 0 }), path({ 1 })), std::vector<Path> { path({ 0 }) });
        EXPECT_EQ(between(path({ 1, 0, 0, 1, 0, 1, 0 }), path({ 1, 1, 0, 0 })),
            (std::vector<Path> { path({ 1, 0, 0, 1, 0, 1, 0 }), path({ 1, 0, 1, 0 }), path({ 1, 1, 0, 0 }) }));

        Pos const a { StoryRef::body(), path({ 2 }), 0 };
        Pos const b { StoryRef::body(), path({ 1, 0, 1, 0 }), 1 };
        EXPECT_EQ(
            doc.paths_between(a, b), (std::vector<Path> { path({ 1, 0, 1, 0 }), path({ 1, 1, 0, 0 }), path({ 2 }) }));
        EXPECT_TRUE(doc.paths_between(a, Pos { StoryRef::part(1), path({ 0 }), 0 }).empty());
    }

    TEST(DocumentNavigation, Clamp)
    {
        Document doc;
        doc.body = { para("h\xC3\xA9llo"), para("x"), para("yz") };
        doc.parts.emplace(4, Part { PartKind::Header, { para("head") }, {} });
        struct Case {
            Pos in;
            Pos out;
        };
        Case const cases[] = {
            { Pos::body(0, 100), Pos::body(0, 6) },
            { Pos::body(0, 2), Pos::body(0, 1) }, // inside the two bytes of é
            { Pos::body(0, 3), Pos::body(0, 3) },
            { Pos::body(9, 0), Pos::body(2, 0) },
            { Pos::body(9, 5), Pos::body(2, 2) },
            { Pos { StoryRef::body(), path({ 1, 0, 0, 0 }), 1 }, Pos::body(1, 1) },
            { Pos { StoryRef::part(8), path({ 0 }), 3 }, Pos::body(0, 3) }, // a missing part falls back to the body
            { Pos { StoryRef::part(4), path({ 3 }), 9 }, Pos { StoryRef::part(4), path({ 0 }), 4 } },
        };
        for (auto const& c : cases)
            EXPECT_EQ(doc.clamp(c.in), c.out) << debug_text(c.in);

        // Before every paragraph: the first one.
        Document tabled;
        tabled.body = { table({ { { para("in") } } }), para("after") };
        EXPECT_EQ(tabled.clamp(Pos::body(0, 5)), (Pos { StoryRef::body(), path({ 0, 0, 0, 0 }), 2 }));
    }

    TEST(DocumentNavigation, StartAndEnd)
    {
        Document doc = nested();
        EXPECT_EQ(doc.start_of(StoryRef::body()), Pos::body(0, 0));
        EXPECT_EQ(doc.end_of(StoryRef::body()), Pos::body(2, 1));
        EXPECT_EQ(doc.start_of(StoryRef::part(2)), (Pos { StoryRef::part(2), path({ 0 }), 0 }));
        EXPECT_EQ(doc.end_of(StoryRef::part(2)), (Pos { StoryRef::part(2), path({ 0 }), 0 }));
    }

    TEST(DocumentInvariant, EnsureNonempty)
    {
        Document doc;
        doc.body = { para("a"), table({ { { table({ { { para("x") } } }) }, {} }, { { para("y") } } }) };
        doc.parts.emplace(3, Part { PartKind::Footer, {}, {} });
        BlockPtr const shared_table = doc.body[1];
        doc.ensure_nonempty();

        ASSERT_EQ(doc.body.size(), 3u);
        EXPECT_EQ(text_at(doc, StoryRef::body(), path({ 2 })), "");
        // The cell that ended with a table and the empty cell each got an empty paragraph;
        // the cell that held a paragraph did not.
        EXPECT_EQ(text_at(doc, StoryRef::body(), path({ 1, 0, 0, 1 })), "");
        EXPECT_EQ(text_at(doc, StoryRef::body(), path({ 1, 0, 1, 0 })), "");
        EXPECT_EQ(doc.container(StoryRef::body(), path({ 1, 1, 0, 0 }))->size(), 1u);
        EXPECT_EQ(doc.parts.at(3).blocks.size(), 1u);
        // The table was changed through its own copy: the old block is untouched.
        EXPECT_NE(doc.body[1].get(), shared_table.get());
        EXPECT_EQ(shared_table->table()->rows[0].cells[1].blocks.size(), 0u);

        // Nothing to do: nothing is copied.
        BlockPtr const before = doc.body[1];
        doc.ensure_nonempty();
        EXPECT_EQ(doc.body[1].get(), before.get());
        EXPECT_EQ(doc.body.size(), 3u);

        Document empty;
        empty.body.clear();
        empty.ensure_nonempty();
        EXPECT_EQ(empty.body.size(), 1u);
    }

}
}
