// Paragraph walks over blocks, table fitting and height, style use and renaming, the
// depth test of the text walks and the order of positions.

#include "story_fixtures.h"

#include "engine/doc/stories/block_edit.h"

#include <gtest/gtest.h>

namespace vellomar::doc {
namespace {

    using namespace testing;

    // A table nested `levels` deep, the innermost cell holding `text`.
    BlockPtr nested(int levels, std::string const& text)
    {
        BlockPtr inner = para(text);
        for (int i = 0; i < levels; ++i)
            inner = table({ { { inner } } });
        return inner;
    }

    std::vector<std::string> texts(Block const& block)
    {
        std::vector<std::string> out;
        edit::each_para(block, [&](Paragraph const& p) { out.push_back(p.text); });
        return out;
    }

    std::vector<std::string> texts(BlockList const& blocks)
    {
        std::vector<std::string> out;
        for (auto const& b : blocks)
            for (auto& t : texts(*b))
                out.push_back(t);
        return out;
    }

    TEST(EachPara, DocumentOrderThroughNestedTables)
    {
        BlockPtr const t
            = table({ { { para("a"), table({ { { para("b") }, { para("c") } } }), para("d") }, { para("e") } },
                { { para("f") } } });
        EXPECT_EQ(texts(*t), (std::vector<std::string> { "a", "b", "c", "d", "e", "f" }));
        // Far deeper than any recursion limit.
        EXPECT_EQ(texts(*nested(1000, "deep")), (std::vector<std::string> { "deep" }));
    }

    TEST(EachParaMut, UnsharesWhatItVisits)
    {
        BlockPtr slot = table({ { { para("a") }, { para("b") } } });
        BlockPtr const kept = slot;
        edit::each_para_mut(make_mut(slot), [](Paragraph& p) { p.text += "!"; });
        EXPECT_EQ(texts(*slot), (std::vector<std::string> { "a!", "b!" }));
        EXPECT_EQ(texts(*kept), (std::vector<std::string> { "a", "b" }));
    }

    TEST(TableHeight, CountsTheDeepestPath)
    {
        EXPECT_EQ(edit::table_height(*nested(1, "x")->table()), 1u);
        EXPECT_EQ(edit::table_height(*nested(3, "x")->table()), 3u);
        BlockPtr const uneven = table({ { { nested(1, "a") }, { nested(4, "b") } } });
        EXPECT_EQ(edit::table_height(*uneven->table()), 5u);
    }

    TEST(FitTables, Limits)
    {
        BlockPtr const t = table({ { { para("a"), table({ { { para("b") }, { para("c") } } }) } } });
        BlockList out;
        edit::fit_tables(t, 0, out);
        EXPECT_EQ(out.size(), 3u);
        EXPECT_EQ(texts(out), (std::vector<std::string> { "a", "b", "c" }));

        out.clear();
        edit::fit_tables(t, 1, out);
        ASSERT_EQ(out.size(), 1u);
        ASSERT_NE(out[0]->table(), nullptr);
        EXPECT_EQ(edit::table_height(*out[0]->table()), 1u);
        EXPECT_EQ(out[0]->table()->rows[0].cells[0].blocks.size(), 3u); // the nested table's paragraphs, in its cell
        EXPECT_EQ(texts(out), (std::vector<std::string> { "a", "b", "c" }));

        out.clear();
        edit::fit_tables(t, edit::table_height(*t->table()), out);
        ASSERT_EQ(out.size(), 1u);
        EXPECT_EQ(out[0], t); // unchanged, still the same shared block

        out.clear();
        edit::fit_tables(para("p"), 0, out);
        EXPECT_EQ(texts(out), (std::vector<std::string> { "p" }));
    }

    TEST(UsesStyle, ParagraphMarkAndRunStylesNotTableStyle)
    {
        Paragraph styled = Paragraph::with_text("x", {});
        styled.runs[0].props.style = "Strong";
        BlockPtr const t = table({ { { para("a"), para_block(styled) } } });
        EXPECT_TRUE(edit::uses_style(*t, "Strong", 0));
        EXPECT_FALSE(edit::uses_style(*t, "strong", 0)); // byte for byte
        EXPECT_FALSE(edit::uses_style(*t, "Strong", 16)); // beyond the walks
        Paragraph mark = Paragraph::with_text("", {});
        mark.mark.style = "M";
        EXPECT_TRUE(edit::uses_style(Block(mark), "M", 0));
    }

    TEST(RestyleBlock, RemovesAndMergesAndLeavesOthersShared)
    {
        CharProps strong;
        strong.style = "Strong";
        Paragraph p = Paragraph::with_text("ab", {});
        (void)p.insert_text(2, "cd", strong);
        p.props.style = "Strong";
        BlockPtr const untouched = para("plain");
        BlockPtr slot = table({ { { para_block(p), untouched } } });
        BlockPtr const before = slot;
        EXPECT_EQ(edit::restyle_block(make_mut(slot), "Strong", std::nullopt, 0), 1u);
        Paragraph const& done = *slot->table()->rows[0].cells[0].blocks[0]->para();
        EXPECT_EQ(done.props.style, std::nullopt);
        EXPECT_EQ(done.runs.size(), 1u); // the runs became equal and merged
        EXPECT_EQ(slot->table()->rows[0].cells[0].blocks[1], untouched);
        EXPECT_EQ(
            before->table()->rows[0].cells[0].blocks[0]->para()->props.style, std::optional<std::string>("Strong"));

        BlockPtr renamed = para_block(p);
        EXPECT_EQ(edit::restyle_block(make_mut(renamed), "Strong", "Bold", 0), 1u);
        EXPECT_EQ(renamed->para()->runs.back().props.style, std::optional<std::string>("Bold"));
        EXPECT_EQ(edit::restyle_block(make_mut(renamed), "Strong", "Bold", 0), 0u);
    }

    TEST(DeeperThanWalk, SeventeenthLevel)
    {
        EXPECT_FALSE(edit::deeper_than_walk(*nested(16, "x"), 0));
        EXPECT_TRUE(edit::deeper_than_walk(*nested(17, "x"), 0));
        EXPECT_TRUE(edit::deeper_than_walk(*nested(1, "x"), 16));
        EXPECT_FALSE(edit::deeper_than_walk(*table({}), 16)); // no cell
        EXPECT_FALSE(edit::deeper_than_walk(*para("p"), 20));
    }

    TEST(Order, StoriesThenPathsThenOffsets)
    {
        Pos const body { StoryRef::body(), path({ 9 }), 0 };
        Pos const part2 { StoryRef::part(2), path({ 0 }), 0 };
        Pos const part3 { StoryRef::part(3), path({ 0 }), 0 };
        Pos const part5 { StoryRef::part(5), path({ 0 }), 0 };
        struct Case {
            Pos a, b, first;
        };
        Case const cases[] = {
            { part2, body, body },
            { body, part2, body },
            { part5, part3, part3 },
            { Pos::body(2, 9), Pos { StoryRef::body(), path({ 2, 0, 1, 0 }), 0 }, Pos::body(2, 9) },
            { Pos::body(2, 0), Pos { StoryRef::body(), path({ 1, 5 }), 3 },
                Pos { StoryRef::body(), path({ 1, 5 }), 3 } },
            { Pos::body(1, 7), Pos::body(1, 3), Pos::body(1, 3) },
        };
        for (auto const& c : cases) {
            auto const [first, second] = edit::order(c.a, c.b);
            EXPECT_EQ(first, c.first);
            EXPECT_EQ(second, c.first == c.a ? c.b : c.a);
        }
    }

}
}
