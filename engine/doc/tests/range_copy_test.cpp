// Range walks and copies: the paragraphs between two positions, the table a range covers
// exactly, and copies of ranges, blocks, cell rectangles and the body as fragments.

#include "story_fixtures.h"

#include "engine/doc/edit/fragment.h"

#include <gtest/gtest.h>

namespace vellomar::doc {
namespace {

    using namespace testing;

    Pos at(std::initializer_list<uint32_t> ix, uint64_t off, StoryRef story = StoryRef::body())
    {
        return Pos { story, path(ix), off };
    }

    BlockPtr with_break(std::string text)
    {
        Paragraph p = Paragraph::with_text(text, CharProps {});
        p.section = Box<SectionProps>(SectionProps {});
        return para_block(std::move(p));
    }

    std::vector<std::string> texts(Fragment const& f)
    {
        std::vector<std::string> out;
        for (auto const& b : f.blocks)
            out.push_back(b.para() ? b.para()->text : "<table>");
        return out;
    }

    bool has_break(Block const& b) { return b.para() && b.para()->section; }

    // body: "zero", a 2x1 table of "a" / "b" + "c", "three" (with a section break), "four".
    Document sample()
    {
        Document d;
        d.body = { para("zero"), table({ { { para("a") } }, { { para("b"), para("c") } } }), with_break("three"),
            para("four") };
        d.parts[4] = part_of(PartKind::Header, { para("header") });
        return d;
    }

    TEST(RangeWalk, PathsBetweenAndTouched)
    {
        Document const d = sample();
        auto const all = std::vector<Path> { path({ 0 }), path({ 1, 0, 0, 0 }), path({ 1, 1, 0, 0 }),
            path({ 1, 1, 0, 1 }), path({ 2 }) };
        EXPECT_EQ(d.paths_between(at({ 2 }, 1), at({ 0 }, 2)), all);
        EXPECT_EQ(d.paths_between(at({ 3 }, 1), at({ 3 }, 1)), std::vector<Path> { path({ 3 }) });
        EXPECT_TRUE(d.paths_between(at({ 0 }, 0), at({ 0 }, 0, StoryRef::part(4))).empty());
        EXPECT_TRUE(d.paths_between(at({ 0 }, 0, StoryRef::part(9)), at({ 0 }, 1, StoryRef::part(9))).empty());

        EXPECT_EQ(d.para_paths_in(at({ 3 }, 0), at({ 2 }, 2)), std::vector<Path> { path({ 2 }) });
        EXPECT_EQ(d.para_paths_in(at({ 2 }, 0), at({ 2 }, 0)), std::vector<Path> { path({ 2 }) });
        EXPECT_EQ(d.para_paths_in(at({ 2 }, 0), at({ 3 }, 1)), (std::vector<Path> { path({ 2 }), path({ 3 }) }));
        EXPECT_TRUE(d.para_paths_in(at({ 0 }, 0), at({ 0 }, 0, StoryRef::part(4))).empty());
    }

    TEST(RangeWalk, WholeTable)
    {
        Document d = sample();
        EXPECT_EQ(d.whole_table(at({ 1, 1, 0, 1 }, 1), at({ 1, 0, 0, 0 }, 0)), path({ 1 }));
        EXPECT_FALSE(d.whole_table(at({ 1, 0, 0, 0 }, 0), at({ 1, 1, 0, 1 }, 0)));
        EXPECT_FALSE(d.whole_table(at({ 1, 0, 0, 0 }, 1), at({ 1, 1, 0, 1 }, 1)));
        EXPECT_FALSE(d.whole_table(at({ 0 }, 0), at({ 1, 1, 0, 1 }, 1)));
        EXPECT_FALSE(d.whole_table(at({ 1, 0, 0, 0 }, 0), at({ 1, 1, 0, 1 }, 1, StoryRef::part(4))));

        // A table nested in the first cell of an outer table with two rows.
        Document n;
        n.body = {
            table({ { { table({ { { para("x") } }, { { para("y") } } }), para("after") } }, { { para("below") } } }),
            para("")
        };
        EXPECT_EQ(n.whole_table(at({ 0, 0, 0, 0, 0, 0, 0 }, 0), at({ 0, 0, 0, 0, 1, 0, 0 }, 1)), path({ 0, 0, 0, 0 }));
        EXPECT_EQ(n.whole_table(at({ 0, 0, 0, 0, 0, 0, 0 }, 0), at({ 0, 1, 0, 0 }, 5)), path({ 0 }));
    }

    TEST(RangeCopy, CollapsedAndAcrossStories)
    {
        Document const d = sample();
        auto const collapsed = d.copy_range(at({ 2 }, 2), at({ 2 }, 2));
        ASSERT_EQ(collapsed.blocks.size(), 1u);
        EXPECT_EQ(collapsed.blocks[0].para()->text, "");
        EXPECT_FALSE(has_break(collapsed.blocks[0]));
        auto const at_end = d.copy_range(at({ 2 }, 5), at({ 2 }, 5));
        EXPECT_TRUE(has_break(at_end.blocks.at(0)));
        EXPECT_TRUE(d.copy_range(at({ 0 }, 0), at({ 0 }, 1, StoryRef::part(4))).blocks.empty());
    }

    TEST(RangeCopy, WholeTableOrItsParagraphs)
    {
        Document const d = sample();
        auto const whole = d.copy_range(at({ 1, 0, 0, 0 }, 0), at({ 1, 1, 0, 1 }, 1));
        EXPECT_EQ(texts(whole), std::vector<std::string> { "<table>" });
        auto const short_of_end = d.copy_range(at({ 1, 0, 0, 0 }, 0), at({ 1, 1, 0, 1 }, 0));
        EXPECT_EQ(texts(short_of_end), (std::vector<std::string> { "a", "b", "" }));

        // A table of one cell: the paragraphs share a container, so they are copied.
        Document one;
        one.body = { table({ { { para("p"), para("q") } } }), para("") };
        EXPECT_EQ(texts(one.copy_range(at({ 0, 0, 0, 0 }, 0), at({ 0, 0, 0, 1 }, 1))),
            (std::vector<std::string> { "p", "q" }));
    }

    TEST(RangeCopy, SectionBreaksAndCuts)
    {
        Document d = sample();
        d.body[0] = with_break("zero");
        // From the middle of paragraph 0, over the table, into paragraph 2.
        auto const f = d.copy_range(at({ 0 }, 2), at({ 2 }, 3));
        EXPECT_EQ(texts(f), (std::vector<std::string> { "ro", "<table>", "thr" }));
        EXPECT_TRUE(has_break(f.blocks[0]));
        EXPECT_FALSE(has_break(f.blocks[2]));
        // Through to the end of paragraph 2, which keeps its break.
        EXPECT_TRUE(has_break(d.copy_range(at({ 0 }, 2), at({ 2 }, 5)).blocks.back()));
        // From a body paragraph into a cell: only paragraphs, no breaks.
        auto const into = d.copy_range(at({ 0 }, 1), at({ 1, 1, 0, 0 }, 1));
        EXPECT_EQ(texts(into), (std::vector<std::string> { "ero", "a", "b" }));
        for (auto const& b : into.blocks)
            EXPECT_FALSE(has_break(b));
    }

    TEST(RangeCopy, CopiesShareNothingVisible)
    {
        Document d = sample();
        auto f = d.copy_range(at({ 0 }, 0), at({ 3 }, 4));
        f.blocks[0].para()->text = "changed";
        EXPECT_EQ(d.para(StoryRef::body(), path({ 0 }))->text, "zero");
    }

    TEST(RangeCopy, UnpairedControlMarkersAreDropped)
    {
        Json const start { { "type", "controlStart" }, { "control", json::to_tree(ContentControl {}) } };
        Document d;
        d.body = { block_of({ "a", start, "b" }), block_of({ "c", marker("controlEnd"), "d" }) };
        auto const head = d.copy_range(at({ 0 }, 0), at({ 1 }, 1));
        EXPECT_EQ(texts(head), (std::vector<std::string> { "ab", "c" }));
        EXPECT_TRUE(head.blocks[0].para()->objects.empty());
        auto const tail = d.copy_range(at({ 0 }, 4), at({ 1 }, 7));
        EXPECT_EQ(texts(tail), (std::vector<std::string> { "b", "cd" }));
        auto const both = d.copy_range(at({ 0 }, 0), at({ 1 }, 7));
        EXPECT_EQ(both.blocks[0].para()->objects.size(), 1u);
        EXPECT_EQ(both.blocks[1].para()->objects.size(), 1u);
    }

    TEST(RangeCopy, TextBoxStoriesComeAlong)
    {
        Document d;
        d.body = { block_of({ "x", shape(7) }), para("y") };
        d.parts[7] = part_of(PartKind::TextBox, { para("in box") });
        d.parts[8] = part_of(PartKind::TextBox, { para("unused") });
        auto const f = d.copy_range(at({ 0 }, 0), at({ 1 }, 1));
        ASSERT_EQ(f.parts.size(), 1u);
        EXPECT_TRUE(f.parts.contains(7));
        EXPECT_TRUE(d.copy_range(at({ 1 }, 0), at({ 1 }, 1)).parts.empty());
        EXPECT_EQ(d.body_fragment().parts.size(), 1u);
    }

    TEST(RangeCopy, Block)
    {
        Document const d = sample();
        EXPECT_EQ(texts(*d.copy_block(StoryRef::body(), Path {})), std::vector<std::string> { "zero" });
        EXPECT_FALSE(d.copy_block(StoryRef::body(), path({ 1, 0, 0 })));
        EXPECT_FALSE(d.copy_block(StoryRef::body(), path({ 9 })));
        EXPECT_TRUE(has_break(d.copy_block(StoryRef::body(), path({ 2 }))->blocks[0]));
        Document n;
        n.body = { table({ { { table({ { { para("inner") } } }) } } }), para("") };
        EXPECT_EQ(texts(*n.copy_block(StoryRef::body(), path({ 0, 0, 0, 0 }))), std::vector<std::string> { "<table>" });
    }

    TEST(RangeCopy, TableCells)
    {
        Document d;
        d.body = { table({ { { para("a") }, { para("b") } }, { { para("c") }, { para("d") } } }), para("") };
        auto const f = d.copy_table_cells(StoryRef::body(), path({ 0 }), 1, 1, 0, 1);
        ASSERT_TRUE(f);
        ASSERT_EQ(f->blocks.size(), 1u);
        Table const& t = *f->blocks[0].table();
        ASSERT_EQ(t.rows.size(), 1u);
        EXPECT_EQ(t.rows[0].cells.size(), 2u);
        EXPECT_FALSE(d.copy_table_cells(StoryRef::body(), path({ 0 }), 5, 6, 0, 1));
        EXPECT_FALSE(d.copy_table_cells(StoryRef::body(), path({ 1 }), 0, 0, 0, 0));
    }

    TEST(RangeCopy, BodyFragment)
    {
        Document const d = sample();
        EXPECT_EQ(texts(d.body_fragment()), (std::vector<std::string> { "zero", "<table>", "three", "four" }));
    }

}
}
