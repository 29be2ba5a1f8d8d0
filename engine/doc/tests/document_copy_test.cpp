// Copies of a document share blocks until one side changes them, and content comparison
// uses that sharing.

#include "document_test_util.h"

#include <cmath>
#include <gtest/gtest.h>

namespace vellomar::doc {
namespace {

    using testing::para;
    using testing::path;
    using testing::table;
    using testing::text_at;

    Document sample()
    {
        Document doc;
        doc.body = {
            para("intro"),
            table({ { { para("a"), table({ { { para("deep") } } }) }, { para("b") } } }),
            para("end"),
        };
        doc.parts.emplace(1, Part { PartKind::Header, { para("head") }, {} });
        doc.add_media(Bytes { 1, 2, 3 }, "png");
        return doc;
    }

    TEST(DocumentCopy, MutableLookupsUnshareOnlyThePathTaken)
    {
        Document doc = sample();
        Document const copy = doc;
        ASSERT_EQ(doc.body[1].get(), copy.body[1].get());

        auto p = doc.para_mut(StoryRef::body(), path({ 1, 0, 0, 1, 0, 0, 0 }));
        ASSERT_TRUE(p);
        (*p)->text = "changed";

        EXPECT_EQ(text_at(doc, StoryRef::body(), path({ 1, 0, 0, 1, 0, 0, 0 })), "changed");
        EXPECT_EQ(text_at(copy, StoryRef::body(), path({ 1, 0, 0, 1, 0, 0, 0 })), "deep");
        // The table on the way was copied; the blocks beside the path are still shared.
        EXPECT_NE(doc.body[1].get(), copy.body[1].get());
        EXPECT_EQ(doc.body[0].get(), copy.body[0].get());
        EXPECT_EQ(doc.body[2].get(), copy.body[2].get());
        auto const& mine = doc.body[1]->table()->rows[0].cells;
        auto const& theirs = copy.body[1]->table()->rows[0].cells;
        EXPECT_EQ(mine[0].blocks[0].get(), theirs[0].blocks[0].get()); // paragraph a
        EXPECT_EQ(mine[1].blocks[0].get(), theirs[1].blocks[0].get()); // paragraph b
        EXPECT_NE(mine[0].blocks[1].get(), theirs[0].blocks[1].get()); // the inner table

        // A second change through the now private path copies nothing more.
        Block const* inner = mine[0].blocks[1].get();
        ASSERT_TRUE(doc.para_mut(StoryRef::body(), path({ 1, 0, 0, 1, 0, 0, 0 })));
        EXPECT_EQ(doc.body[1]->table()->rows[0].cells[0].blocks[1].get(), inner);
    }

    TEST(DocumentCopy, PartsAndStylesAreIsolated)
    {
        Document doc = sample();
        Document const copy = doc;
        auto p = doc.para_mut(StoryRef::part(1), path({ 0 }));
        ASSERT_TRUE(p);
        (*p)->text = "new head";
        EXPECT_EQ(text_at(copy, StoryRef::part(1), path({ 0 })), "head");

        doc.styles_mut().latentStyles = "marker";
        EXPECT_FALSE(copy.styles->latentStyles);
        EXPECT_NE(doc.styles.get(), copy.styles.get());

        // A failing lookup changes nothing visible.
        Document other = sample();
        Document const other_copy = other;
        EXPECT_FALSE(other.para_mut(StoryRef::body(), path({ 1, 0, 0, 9 })));
        EXPECT_TRUE(other.same_content(other_copy));
    }

    TEST(DocumentCompare, SameContent)
    {
        Document const doc = sample();
        Document copy = doc;
        EXPECT_TRUE(doc.same_content(copy));

        struct Case {
            char const* what;
            std::function<void(Document&)> change;
            bool same;
        };
        Case const cases[] = {
            { "deep paragraph",
                [](Document& d) {
                    (*d.para_mut(StoryRef::body(), path({ 1, 0, 0, 1, 0, 0, 0 })))->text = "x";
                },
                false },
            { "edit and edit back (new stamp)",
                [](Document& d) {
                    auto p = *d.para_mut(StoryRef::body(), path({ 0 }));
                    p->text = "other";
                    p->text = "intro";
                    p->rev = next_rev();
                },
                true },
            { "a media byte",
                [](Document& d) {
                    d.media.begin()->second = std::make_shared<Bytes const>(Bytes { 1, 2, 4 });
                },
                false },
            { "media replaced by equal bytes",
                [](Document& d) {
                    d.media.begin()->second = std::make_shared<Bytes const>(Bytes { 1, 2, 3 });
                },
                true },
            { "part kind", [](Document& d) { d.parts.at(1).kind = PartKind::Footer; }, false },
            { "text box settings", [](Document& d) { d.parts.at(1).body.autoFit = true; }, false },
            { "part id",
                [](Document& d) {
                    d.parts.emplace(2, std::move(d.parts.at(1)));
                    d.parts.erase(1);
                },
                false },
            { "last section", [](Document& d) { d.lastSection.gutter = 5; }, false },
            { "custom property", [](Document& d) { d.set_custom_prop("a", "b"); }, false },
            { "passthrough", [](Document& d) { d.passthrough["word/x.xml"] = std::make_shared<Bytes const>(); },
                false },
            { "footnote separator", [](Document& d) { d.footnoteSeparators.separator = BlockList { para("") }; },
                false },
            { "glossary",
                [](Document& d) {
                    BuildingBlock cover;
                    cover.name = "cover";
                    d.glossary.push_back(cover);
                },
                false },
            { "media index only", [](Document& d) { d.mediaIndex = MediaIndex {}; }, true },
            { "core", [](Document& d) { d.core.title = "T"; }, false },
        };
        for (auto const& c : cases) {
            Document changed = doc;
            c.change(changed);
            EXPECT_EQ(doc.same_content(changed), c.same) << c.what;
            EXPECT_EQ(changed.same_content(doc), c.same) << c.what;
        }
    }

    TEST(DocumentCompare, SharedBlocksAreEqualWithoutBeingRead)
    {
        Paragraph with_nan = Paragraph::with_text("n", CharProps {});
        Table t;
        t.grid = { std::nanf("") };
        t.rows.push_back(Row { {}, { Cell { {}, { para_block(std::move(with_nan)) }, {} } }, {} });
        BlockPtr const shared = table_block(std::move(t));

        BlockList const a { shared };
        BlockList const b { shared };
        EXPECT_TRUE(same_blocks(a, b));
        BlockList const copied { std::make_shared<Block const>(*shared) };
        EXPECT_FALSE(same_blocks(a, copied)); // a NaN is never equal to itself when read

        EXPECT_FALSE(same_blocks(a, BlockList {}));
        EXPECT_FALSE(same_blocks(BlockList { para("p") }, BlockList { table({ { { para("p") } } }) }));

        // Cells deep inside tables compare through the same shortcut: a copied table whose
        // cells still share a NaN-holding block is equal.
        Table outer;
        outer.rows.push_back(Row { {}, { Cell { {}, { shared }, {} } }, {} });
        BlockPtr const x = table_block(outer);
        BlockPtr const y = table_block(outer);
        EXPECT_TRUE(same_block(x, y));
    }

}
}
