// Range deletion: inside one paragraph, joins within one block list, deletions across
// block lists that remove tables whole, kept content-control markers and section breaks.

#include "story_fixtures.h"

#include "engine/doc/controls/control_ranges.h"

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

    Json const ctrl_start { { "type", "controlStart" }, { "control", Json::object() } };
    Json const ctrl_end = marker("controlEnd");

    std::vector<std::string> texts(BlockList const& list)
    {
        std::vector<std::string> out;
        for (auto const& b : list)
            out.push_back(b->para() ? b->para()->text : std::string("<table>"));
        return out;
    }

    void expect_cells_filled(BlockList const& list)
    {
        EXPECT_FALSE(list.empty());
        for (auto const& b : list)
            if (Table const* t = b->table())
                for (auto const& row : t->rows)
                    for (auto const& cell : row.cells)
                        expect_cells_filled(cell.blocks);
    }

    // What every deletion must leave behind: paths that resolve, no empty story or cell,
    // every control with both ends, and a document that reads back from its JSON.
    void expect_well_formed(Document const& d)
    {
        for (auto const& p : d.para_paths(StoryRef::body()))
            EXPECT_NE(d.para(StoryRef::body(), p), nullptr) << to_string(p);
        expect_cells_filled(d.body);
        std::vector<control::InlineOrphan> inline_orphans;
        std::vector<control::BlockOrphan> block_orphans;
        Path root;
        control::orphans(d.body, root, 0, inline_orphans, block_orphans);
        EXPECT_TRUE(inline_orphans.empty());
        EXPECT_TRUE(block_orphans.empty());
        auto back = read_document(write_document(d));
        ASSERT_TRUE(back) << back.error().message();
        EXPECT_TRUE(back->same_content(d));
    }

    SectionProps with_first_header(std::optional<uint32_t> id)
    {
        SectionProps s;
        s.headers.first = id;
        return s;
    }

    BlockPtr with_section(std::string text, SectionProps section)
    {
        Paragraph p = Paragraph::with_text(text, CharProps {});
        p.section = std::move(section);
        return para_block(std::move(p));
    }

    struct Case {
        char const* what;
        std::function<Document()> make;
        Pos a, b;
        Pos caret;
        std::vector<std::string> body;
    };

    TEST(DeleteRange, CasesLeaveTheExpectedBodyAndCaret)
    {
        auto seven = [] { return doc_of({ para("abcdefg") }); };
        auto three = [] { return doc_of({ para("hello"), para("mid"), para("world") }); };
        auto table_between = [] { return doc_of({ para("p0"), table({ { { para("tab") } } }), para("xyzw") }); };
        std::vector<Case> const cases {
            { "inside one paragraph", seven, at({ 0 }, 2), at({ 0 }, 5), at({ 0 }, 2), { "abfg" } },
            { "reverse order", seven, at({ 0 }, 5), at({ 0 }, 2), at({ 0 }, 2), { "abfg" } },
            { "collapsed, even without a paragraph", seven, at({ 9 }, 4), at({ 9 }, 4), at({ 9 }, 4), { "abcdefg" } },
            { "objects inside go with the text",
                [] {
                    return doc_of({ block_of({ "ab", shape(std::nullopt), "cd" }) });
                },
                at({ 0 }, 1), at({ 0 }, 6), at({ 0 }, 1), { "ad" } },
            { "join in the body", three, at({ 0 }, 2), at({ 2 }, 2), at({ 0 }, 2), { "herld" } },
            { "join over a table",
                [] {
                    return doc_of({ para("hello"), table({ { { para("t") } } }), para("world") });
                },
                at({ 0 }, 2), at({ 2 }, 2), at({ 0 }, 2), { "herld" } },
            { "join in one cell",
                [] {
                    return doc_of({ table({ { { para("ab"), para("cd") } } }), para("") });
                },
                at({ 0, 0, 0, 0 }, 1), at({ 0, 0, 0, 1 }, 1), at({ 0, 0, 0, 0 }, 1), { "<table>", "" } },
            { "paragraph into a cell keeps the table", table_between, at({ 0 }, 1), at({ 1, 0, 0, 0 }, 2), at({ 0 }, 1),
                { "p", "<table>", "xyzw" } },
            { "a table covered from its start goes", table_between, at({ 1, 0, 0, 0 }, 0), at({ 2 }, 3), at({ 1 }, 0),
                { "p0", "w" } },
            { "a last table covered to its end goes",
                [] {
                    return doc_of({ para("abc"), table({ { { para("t1") } } }) });
                },
                at({ 0 }, 1), at({ 1, 0, 0, 0 }, 2), at({ 0 }, 1), { "a" } },
            { "two tables covering the container",
                [] {
                    return doc_of({ table({ { { para("a") } } }), table({ { { para("b") } } }) });
                },
                at({ 0, 0, 0, 0 }, 0), at({ 1, 0, 0, 0 }, 1), at({ 0 }, 0), { "" } },
            { "two cells of one table",
                [] {
                    return doc_of({ table({ { { para("ab") }, { para("cd") } } }), para("") });
                },
                at({ 0, 0, 0, 0 }, 1), at({ 0, 0, 1, 0 }, 1), at({ 0, 0, 0, 0 }, 1), { "<table>", "" } },
            { "from a cell to a paragraph, no table goes",
                [] {
                    return doc_of({ table({ { { para("cell") } } }), para("one"), para("two"), para("three") });
                },
                at({ 0, 0, 0, 0 }, 2), at({ 3 }, 2), at({ 0, 0, 0, 0 }, 2), { "<table>", "", "", "ree" } },
        };
        for (auto const& c : cases) {
            Document d = c.make();
            auto caret = d.delete_range(c.a, c.b);
            ASSERT_TRUE(caret) << c.what << ": " << caret.error().message();
            EXPECT_EQ(*caret, c.caret) << c.what;
            EXPECT_EQ(texts(d.body), c.body) << c.what;
            expect_well_formed(d);
        }
    }

    TEST(DeleteRange, CellTextAfterTheCutsIsWhatRemains)
    {
        Document d = doc_of({ table({ { { para("ab") }, { para("cd") } } }), para("") });
        ASSERT_TRUE(d.delete_range(at({ 0, 0, 0, 0 }, 1), at({ 0, 0, 1, 0 }, 1)));
        EXPECT_EQ(text_at(d, StoryRef::body(), path({ 0, 0, 0, 0 })), "a");
        EXPECT_EQ(text_at(d, StoryRef::body(), path({ 0, 0, 1, 0 })), "d");

        Document joined = doc_of({ table({ { { para("ab"), para("cd") } } }), para("") });
        ASSERT_TRUE(joined.delete_range(at({ 0, 0, 0, 0 }, 1), at({ 0, 0, 0, 1 }, 1)));
        EXPECT_EQ(text_at(joined, StoryRef::body(), path({ 0, 0, 0, 0 })), "ad");
        EXPECT_EQ(joined.body[0]->table()->rows[0].cells[0].blocks.size(), 1u);
    }

    TEST(DeleteRange, ErrorsChangeNothing)
    {
        struct ErrorCase {
            Pos a, b;
            std::string message;
        };
        Pos const in_part { StoryRef::part(3), path({ 0 }), 0 };
        std::vector<ErrorCase> const cases {
            { at({ 0 }, 0), in_part, "range spans stories" },
            { at({ 0 }, 0), at({ 5 }, 0), "no paragraph at 5" },
            { at({ 1 }, 0), at({ 1, 0, 0, 0 }, 0), "no paragraph at 1" },
            { at({ 0 }, 1), at({ 0 }, 99), "offset 99 is not a character boundary in the paragraph" },
            { at({ 0 }, 0), at({ 0 }, 2), "offset 2 is not a character boundary in the paragraph" },
        };
        for (auto const& c : cases) {
            // "é" takes two bytes, so offset 2 falls inside it.
            Document d = doc_of({ para("aé"), table({ { { para("x") } } }), para("z") });
            Document const before = d;
            auto r = d.delete_range(c.a, c.b);
            ASSERT_FALSE(r) << c.message;
            EXPECT_EQ(r.error().message(), c.message);
            EXPECT_TRUE(d.same_content(before)) << c.message;
        }
    }

    TEST(DeleteRange, JoinKeepsFirstPropsAndCarriesTheLastBreak)
    {
        Paragraph first = Paragraph::with_text("hello", CharProps {});
        first.props.style = "Heading1";
        Document d = doc_of({ para_block(std::move(first)), with_section("mid", with_first_header(7)),
            with_section("world", with_first_header(std::nullopt)), para("after") });
        ASSERT_EQ(*d.delete_range(at({ 0 }, 2), at({ 2 }, 2)), at({ 0 }, 2));
        ASSERT_EQ(texts(d.body), (std::vector<std::string> { "herld", "after" }));
        Paragraph const* joined = d.body[0]->para();
        EXPECT_EQ(joined->props.style, std::optional<std::string>("Heading1"));
        ASSERT_TRUE(joined->section);
        // The removed break's first-page header passes to the section that absorbed it.
        EXPECT_EQ(joined->section->headers.first, std::optional<uint32_t>(7));
        expect_well_formed(d);
    }

    TEST(DeleteRange, BreaksInACellAreDroppedNotAbsorbed)
    {
        Document d = doc_of({ table({ { { para("ab"), with_section("mid", with_first_header(7)), para("cd") } } }),
            with_section("", with_first_header(std::nullopt)) });
        ASSERT_TRUE(d.delete_range(at({ 0, 0, 0, 0 }, 1), at({ 0, 0, 0, 2 }, 1)));
        EXPECT_EQ(d.body[1]->para()->section->headers.first, std::nullopt);
        EXPECT_EQ(d.lastSection.headers.first, std::nullopt);
        EXPECT_FALSE(d.body[0]->table()->rows[0].cells[0].blocks[0]->para()->section);
    }

    TEST(DeleteRange, ControlMarkers)
    {
        // A control opening before the range and closing inside it keeps its end, right
        // after the kept head of the first paragraph.
        Document d = doc_of({ block_of({ "ab", ctrl_start, "cd" }), block_of({ "ef", ctrl_end, "gh" }), para("ijk") });
        ASSERT_EQ(*d.delete_range(at({ 0 }, 6), at({ 2 }, 1)), at({ 0 }, 6));
        ASSERT_EQ(d.body.size(), 1u);
        EXPECT_EQ(d.body[0]->para()->text,
            "ab\xEF\xBF\xBC"
            "c\xEF\xBF\xBC"
            "jk");
        EXPECT_EQ(d.body[0]->para()->objects.size(), 2u);
        expect_well_formed(d);

        // A control wholly inside goes with its content.
        Document inside = doc_of({ block_of({ "ab", ctrl_start, "cd", ctrl_end, "ef" }) });
        ASSERT_TRUE(inside.delete_range(at({ 0 }, 1), at({ 0 }, 11)));
        EXPECT_EQ(inside.body[0]->para()->text, "af");
        EXPECT_TRUE(inside.body[0]->para()->objects.empty());
        expect_well_formed(inside);

        // Within one paragraph the end marker inside the range stays.
        Document half = doc_of({ block_of({ ctrl_start, "abc", ctrl_end, "de" }) });
        ASSERT_TRUE(half.delete_range(at({ 0 }, 4), at({ 0 }, 10)));
        EXPECT_EQ(half.body[0]->para()->objects.size(), 2u);
        expect_well_formed(half);
    }

    // A one-cell table whose wrapper opens `open` controls and closes `close`.
    BlockPtr wrapped(uint32_t open, uint32_t close, BlockList cell)
    {
        Table t;
        t.rows.push_back(Row { {}, { Cell { {}, std::move(cell), {} } }, {} });
        t.grid = { 72 };
        t.controls.open.assign(open, ContentControl {});
        t.controls.close = close;
        return table_block(std::move(t));
    }

    TEST(DeleteRange, NoControlKeepsOnlyOneEndWhenTablesGoWhole)
    {
        // The end marker kept inside the table pairs with a wrapper inside the same table:
        // both go with it, and nothing is carried out.
        Document inner = doc_of(
            { para("pq"), table({ { { wrapped(1, 0, { para("y") }), block_of({ "ab", ctrl_end }) } } }), para("cd") });
        ASSERT_EQ(*inner.delete_range(at({ 1, 0, 0, 0, 0, 0, 0 }, 0), at({ 2 }, 1)), at({ 1 }, 0));
        EXPECT_EQ(texts(inner.body), (std::vector<std::string> { "pq", "d" }));
        expect_well_formed(inner);

        // The start marker kept because a table's close count ends its control: the table
        // goes whole, so the marker goes too rather than stay without a partner.
        Document outer = doc_of({ block_of({ "a", ctrl_start, "b" }), wrapped(0, 1, { para("y") }), para("cd") });
        ASSERT_EQ(*outer.delete_range(at({ 0 }, 1), at({ 2 }, 1)), at({ 0 }, 1));
        EXPECT_EQ(texts(outer.body), (std::vector<std::string> { "ad" }));
        expect_well_formed(outer);

        // The caret moves back over a marker that goes before it.
        Document before = doc_of({ block_of({ "a", ctrl_start, "b" }), wrapped(0, 1, { para("y") }), para("cd") });
        ASSERT_EQ(*before.delete_range(at({ 0 }, 4), at({ 2 }, 1)), at({ 0 }, 1));
        EXPECT_EQ(texts(before.body), (std::vector<std::string> { "ad" }));
        expect_well_formed(before);
    }

    TEST(DeleteRange, ATableTooDeepForTheWalkIsNeverRemovedWhole)
    {
        BlockPtr deep = table({ { { para("in") } } });
        for (int i = 1; i < 17; ++i)
            deep = table({ { { deep } } });
        // The range covers the outer table from its first paragraph, but the walk cannot
        // reach the innermost cells, so only the text it reaches goes.
        Document d = doc_of({ para("ab"), table({ { { para("top"), deep, para("") } } }), para("cd") });
        ASSERT_EQ(*d.delete_range(at({ 1, 0, 0, 0 }, 0), at({ 2 }, 1)), at({ 1, 0, 0, 0 }, 0));
        ASSERT_EQ(d.body.size(), 3u);
        ASSERT_TRUE(d.body[1]->table());
        EXPECT_EQ(text_at(d, StoryRef::body(), path({ 1, 0, 0, 0 })), "");
        EXPECT_EQ(d.body[2]->para()->text, "d");
    }

    TEST(DeleteRange, OnlyTheChangedBlocksAreCopied)
    {
        BlockList body;
        for (int i = 0; i < 6; ++i)
            body.push_back(para("para " + std::to_string(i)));
        Document d = doc_of(body);
        Document const before = d;
        ASSERT_TRUE(d.delete_range(at({ 3 }, 0), at({ 2 }, 6)));
        ASSERT_EQ(d.body.size(), 5u);
        for (size_t i : { 0u, 1u })
            EXPECT_EQ(d.body[i], before.body[i]);
        for (size_t i : { 3u, 4u })
            EXPECT_EQ(d.body[i], before.body[i + 1]);
    }

}
}
