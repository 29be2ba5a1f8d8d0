// The document's editing primitives: typing, splitting, block insertion and removal, range
// and paragraph formatting, restyling, replacing stories and merging runs.

#include "story_fixtures.h"

#include "engine/doc/edit/fragment.h"

#include <gtest/gtest.h>

namespace vellomar::doc {
namespace {

    using namespace testing;

    Pos at(std::initializer_list<uint32_t> ix, uint64_t off) { return Pos { StoryRef::body(), path(ix), off }; }

    Document doc_of(BlockList body)
    {
        Document d;
        d.body = std::move(body);
        return d;
    }

    // A table `levels` deep: each level holds the next in its only cell.
    Block nested_table(int levels)
    {
        BlockPtr b = table({ { { para("in") } } });
        for (int i = 1; i < levels; ++i)
            b = table({ { { b } } });
        return *b;
    }

    // The path to the only cell of the innermost of `levels` nested tables, block `i`.
    Path inside(int levels, uint32_t i)
    {
        Path p;
        for (int l = 0; l < levels; ++l)
            p.ix.insert(p.ix.end(), { 0, 0, 0 });
        p.ix.push_back(i);
        return p;
    }

    // How many top-level body blocks are no longer the blocks the other document holds.
    size_t unshared(Document const& a, Document const& b)
    {
        size_t n = 0;
        for (size_t i = 0; i < std::min(a.body.size(), b.body.size()); ++i)
            n += a.body[i] != b.body[i];
        return n;
    }

    TEST(TextEdit, InsertText)
    {
        Document d = doc_of({ para("abcd"), para("h\xC3\xA9") });
        EXPECT_EQ(d.insert_text(at({ 0 }, 2), "xyz", CharProps {}), at({ 0 }, 5));
        EXPECT_EQ(text_at(d, StoryRef::body(), path({ 0 })), "abxyzcd");
        uint64_t const rev = d.para(StoryRef::body(), path({ 0 }))->rev;
        EXPECT_EQ(d.insert_text(at({ 0 }, 1), "\xEF\xBF\xBC\xEF\xBF\xBC", CharProps {}), at({ 0 }, 1));
        EXPECT_EQ(d.para(StoryRef::body(), path({ 0 }))->rev, rev);
        EXPECT_EQ(d.insert_text(at({ 1 }, 2), "x", CharProps {}).error(), DocError::not_char_boundary(2));
        EXPECT_EQ(d.insert_text(at({ 5 }, 0), "x", CharProps {}).error(), DocError::no_paragraph(path({ 5 })));
        EXPECT_EQ(d.insert_text(Pos { StoryRef::part(3), path({ 0 }), 0 }, "x", CharProps {}).error(),
            DocError::no_story(StoryRef::part(3)));
    }

    TEST(TextEdit, TypingCopiesOnlyThePath)
    {
        Document const original = doc_of({ para("a"), table({ { { para("b"), para("c") } } }), para("d"), para("e") });
        Document d = original;
        ASSERT_TRUE(d.insert_text(at({ 1, 0, 0, 1 }, 1), "!", CharProps {}));
        EXPECT_EQ(unshared(d, original), 1u);
        EXPECT_NE(d.body[1], original.body[1]);
        Table const& before = *original.body[1]->table();
        Table const& after = *d.body[1]->table();
        EXPECT_EQ(after.rows[0].cells[0].blocks[0], before.rows[0].cells[0].blocks[0]);
        EXPECT_NE(after.rows[0].cells[0].blocks[1], before.rows[0].cells[0].blocks[1]);
        EXPECT_EQ(text_at(original, StoryRef::body(), path({ 1, 0, 0, 1 })), "c");
    }

    TEST(TextEdit, SplitParagraph)
    {
        Paragraph broken = Paragraph::with_text("whole", CharProps {});
        broken.section = Box<SectionProps>(SectionProps {});
        Document d = doc_of({ para_block(broken), para("next") });
        EXPECT_EQ(d.split_paragraph(at({ 0 }, 0)), at({ 1 }, 0));
        ASSERT_EQ(d.body.size(), 3u);
        EXPECT_EQ(d.body[0]->para()->text, "");
        EXPECT_FALSE(d.body[0]->para()->section);
        EXPECT_EQ(d.body[1]->para()->text, "whole");
        EXPECT_TRUE(d.body[1]->para()->section);

        EXPECT_EQ(d.split_paragraph(at({ 2 }, 4)), at({ 3 }, 0));
        EXPECT_EQ(text_at(d, StoryRef::body(), path({ 3 })), "");
        EXPECT_EQ(d.split_paragraph(at({ 2 }, 9)).error(), DocError::not_char_boundary(9));
    }

    TEST(TextEdit, InsertBlockNesting)
    {
        struct Case {
            int enclosing;
            int height;
            bool fits;
        } const cases[] = { { 17, 2, false }, { 17, 1, true }, { 16, 2, true }, { 0, 18, true }, { 0, 19, false } };
        for (auto const& c : cases) {
            Document d = doc_of({ c.enclosing ? std::make_shared<Block const>(nested_table(c.enclosing)) : para("") });
            Path const where = c.enclosing ? inside(c.enclosing, 0) : path({ 0 });
            auto const r = d.insert_block(StoryRef::body(), where, nested_table(c.height));
            EXPECT_EQ(r.has_value(), c.fits) << c.enclosing << " + " << c.height;
            if (!c.fits) {
                EXPECT_EQ(r.error().message(), "tables can't nest more than 18 deep");
            }
        }
    }

    TEST(TextEdit, InsertBlockIndex)
    {
        Document d = doc_of({ para("a"), para("b") });
        EXPECT_TRUE(d.insert_block(StoryRef::body(), path({ 2 }), Block(Paragraph::with_text("c", CharProps {}))));
        EXPECT_EQ(text_at(d, StoryRef::body(), path({ 2 })), "c");
        EXPECT_EQ(d.insert_block(StoryRef::body(), path({ 4 }), Block(Paragraph())).error(),
            DocError::no_paragraph(path({ 4 })));
        EXPECT_EQ(d.body.size(), 3u);
    }

    TEST(TextEdit, RemoveBlock)
    {
        Document d = doc_of({ table({ { { para("only") } } }), para("after") });
        auto const removed = d.remove_block(StoryRef::body(), path({ 0, 0, 0, 0 }));
        ASSERT_TRUE(removed);
        EXPECT_EQ(removed->para()->text, "only");
        EXPECT_EQ(text_at(d, StoryRef::body(), path({ 0, 0, 0, 0 })), "");

        ASSERT_TRUE(d.remove_block(StoryRef::body(), path({ 1 })));
        ASSERT_EQ(d.body.size(), 2u);
        EXPECT_TRUE(d.body[0]->table());
        EXPECT_EQ(d.body[1]->para()->text, "");
        EXPECT_EQ(d.remove_block(StoryRef::body(), path({ 2 })).error(), DocError::no_paragraph(path({ 2 })));
    }

    void bold(CharProps& c) { c.bold = true; }

    TEST(TextEdit, FormatRangeAndMarks)
    {
        Document d = doc_of({ para("abc"), para(""), para("def"), para("gh") });
        ASSERT_TRUE(d.format_range(at({ 2 }, 1), at({ 0 }, 0), bold));
        auto const& body = d.body;
        EXPECT_TRUE(body[0]->para()->mark.bold); // whole paragraph: its mark too
        EXPECT_TRUE(body[0]->para()->runs[0].props.bold);
        EXPECT_TRUE(body[1]->para()->mark.bold); // an empty paragraph is always whole
        EXPECT_FALSE(body[2]->para()->mark.bold);
        EXPECT_EQ(body[2]->para()->runs.size(), 2u);

        Document e = doc_of({ para("") });
        uint64_t const rev = e.body[0]->para()->rev;
        ASSERT_TRUE(e.format_range(at({ 0 }, 0), at({ 0 }, 0), bold));
        EXPECT_TRUE(e.body[0]->para()->mark.bold);
        // Layout keys its cache by the stamp, and the mark sets the empty line's height.
        uint64_t const changed = e.body[0]->para()->rev;
        EXPECT_GT(changed, rev);
        ASSERT_TRUE(e.format_range(at({ 0 }, 0), at({ 0 }, 0), bold));
        EXPECT_EQ(e.body[0]->para()->rev, changed);
    }

    TEST(TextEdit, MarkNeverCarriesALink)
    {
        auto const link = [](CharProps& c) {
            c.link = "https://example.org";
            c.style = "Hyperlink";
        };
        for (auto const& noted : { std::optional<std::string>(), std::optional<std::string>("Hyperlink"),
                 std::optional<std::string>("Emphasis") }) {
            Paragraph p = Paragraph::with_text("text", CharProps {});
            p.mark.style = noted;
            Document d = doc_of({ para_block(p) });
            ASSERT_TRUE(d.format_range(at({ 0 }, 0), at({ 0 }, 4), link));
            Paragraph const& after = *d.body[0]->para();
            EXPECT_TRUE(after.runs[0].props.link);
            EXPECT_FALSE(after.mark.link);
            EXPECT_EQ(after.mark.style, noted == "Emphasis" ? noted : std::nullopt);
        }
    }

    TEST(TextEdit, FailedFormatChangesNothing)
    {
        Document d = doc_of({ para("abc"), para("h\xC3\xA9") });
        Document const before = d;
        EXPECT_EQ(d.format_range(at({ 0 }, 0), at({ 1 }, 2), bold).error(), DocError::not_char_boundary(2));
        EXPECT_EQ(d.format_range(at({ 0 }, 7), at({ 1 }, 1), bold).error(), DocError::not_char_boundary(7));
        EXPECT_TRUE(d.same_content(before));
        EXPECT_EQ(unshared(d, before), 0u);
    }

    TEST(TextEdit, FormatParagraphs)
    {
        Document d = doc_of({ para("0"), para("1"), para("2"), para("3") });
        auto const centre = [](ParaProps& p) { p.style = "Centred"; };
        ASSERT_TRUE(d.format_paragraphs(at({ 3 }, 0), at({ 1 }, 1), centre));
        for (uint32_t i = 0; i < 4; ++i)
            EXPECT_EQ(d.body[i]->para()->props.style.has_value(), i == 1 || i == 2) << i;
    }

    TEST(TextEdit, Restyle)
    {
        CharProps styled;
        styled.style = "Strong";
        Paragraph runs = Paragraph::with_text("ab", styled);
        (void)runs.insert_text(2, "cd", CharProps {});
        (void)runs.format(2, 4, [](CharProps& c) { c.style = "Strong"; });
        Document d = doc_of({ para("plain"), para_block(Paragraph::with_text("x", CharProps {}).styled("Strong")) });
        d.parts[2] = part_of(PartKind::TextBox, { para_block(runs) });
        Document const before = d;
        EXPECT_EQ(d.restyle("Strong", std::string("Bold")), 2u);
        EXPECT_EQ(d.body[0], before.body[0]); // untouched blocks stay shared
        EXPECT_EQ(d.body[1]->para()->props.style, "Bold");
        Paragraph const& box = *d.parts.at(2).blocks[0]->para();
        EXPECT_EQ(box.runs.size(), 1u);
        EXPECT_EQ(box.runs[0].props.style, "Bold");
        EXPECT_EQ(d.restyle("Bold", std::nullopt), 2u);
        EXPECT_FALSE(d.parts.at(2).blocks[0]->para()->runs[0].props.style);
        EXPECT_EQ(d.restyle("Missing", std::nullopt), 0u);
    }

    TEST(TextEdit, SetStoryAndNormalizeRuns)
    {
        Document d = doc_of({ para("a") });
        ASSERT_TRUE(d.set_story(StoryRef::body(), {}));
        ASSERT_EQ(d.body.size(), 1u);
        EXPECT_EQ(d.body[0]->para()->text, "");
        EXPECT_EQ(d.set_story(StoryRef::part(4), { para("x") }).error(), DocError::no_story(StoryRef::part(4)));

        Paragraph split = Paragraph::with_text("abcd", CharProps {});
        split.runs = { doc::Run { 2, {} }, doc::Run { 2, {} } };
        d.body = { table({ { { para_block(split) } } }), para("") };
        d.normalize_runs();
        EXPECT_EQ(d.para(StoryRef::body(), path({ 0, 0, 0, 0 }))->runs.size(), 1u);
    }

}
}
