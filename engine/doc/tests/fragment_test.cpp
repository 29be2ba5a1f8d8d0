// Clipboard fragments: from text, into a document, their texts, the sole equation, spike
// appends and the first free permission id.

#include "story_fixtures.h"

#include "engine/doc/edit/fragment.h"

#include <gtest/gtest.h>

namespace vellomar::doc {
namespace {

    using namespace testing;

    std::vector<std::string> texts(Fragment const& f)
    {
        std::vector<std::string> out;
        for (auto const& b : f.blocks)
            out.push_back(b.para() ? b.para()->text : "<table>");
        return out;
    }

    Fragment of(std::vector<BlockPtr> const& blocks)
    {
        Fragment f;
        for (auto const& b : blocks)
            f.blocks.push_back(*b);
        return f;
    }

    Json equation(std::string linear, bool display)
    {
        return { { "type", "equation" }, { "linear", std::move(linear) }, { "display", display } };
    }

    TEST(Fragment, FromText)
    {
        EXPECT_EQ(texts(Fragment::from_text("a\r\r\nb\n")), (std::vector<std::string> { "a", "b", "" }));
        EXPECT_EQ(texts(Fragment::from_text("")), std::vector<std::string> { "" });
        EXPECT_TRUE(Fragment::from_text("x").parts.empty());
    }

    TEST(Fragment, DocumentAndTexts)
    {
        Fragment const empty;
        EXPECT_TRUE(empty.to_document().body.empty());
        EXPECT_EQ(empty.plain_text(), "");
        EXPECT_EQ(empty.clipboard_text(), "");

        Json const field { { "type", "field" }, { "instr", "PAGE" }, { "result", "3" } };
        Fragment const f = of({ block_of({ "page ", field }), table({ { { para("a") }, { para("b") } } }) });
        EXPECT_EQ(f.plain_text(), "page 3\na\tb");
        EXPECT_EQ(f.to_document().body.size(), 2u);
    }

    TEST(Fragment, SoleEquation)
    {
        Fragment const alone = of({ block_of({ " ", equation("x^2", true), "\t" }), para(" \u2003") });
        auto const found = alone.sole_equation();
        ASSERT_TRUE(found);
        EXPECT_EQ(found->linear, "x^2");
        EXPECT_TRUE(found->display);

        Fragment const cases[] = {
            of({ block_of({ "y", equation("x", false) }) }),
            of({ block_of({ equation("x", false) }), block_of({ equation("y", false) }) }),
            of({ block_of({ equation("x", false) }), table({ { { para("") } } }) }),
            of({ block_of({ marker("bookmarkStart") }) }),
            of({ para("  ") }),
        };
        for (auto const& f : cases)
            EXPECT_FALSE(f.sole_equation()) << f.plain_text();
    }

    TEST(Fragment, AppendPieceKeepsOneClosingParagraph)
    {
        Paragraph x = Paragraph::with_text("X", CharProps {});
        x.props.style = "Quote";
        Fragment spike;
        spike.append_piece(of({ para_block(x) }));
        ASSERT_EQ(texts(spike), (std::vector<std::string> { "X", "" }));
        EXPECT_EQ(spike.blocks[1].para()->props.style, "Quote");
        spike.append_piece(of({ para("Y") }));
        EXPECT_EQ(texts(spike), (std::vector<std::string> { "X", "Y", "" }));
        // A piece that already ends with an empty paragraph gets no other.
        spike.append_piece(of({ para("Z"), para("") }));
        EXPECT_EQ(texts(spike), (std::vector<std::string> { "X", "Y", "Z", "" }));
        spike.append_piece(of({ para("T"), table({ { { para("c") } } }) }));
        EXPECT_EQ(texts(spike), (std::vector<std::string> { "X", "Y", "Z", "T", "<table>", "" }));
        EXPECT_FALSE(spike.blocks.back().para()->props.style);
        Fragment const before = spike;
        spike.append_piece(Fragment {});
        EXPECT_EQ(spike, before);
    }

    TEST(Fragment, AppendPieceRenumbersParts)
    {
        Fragment piece = of({ block_of({ shape(3), shape(7) }), para("") });
        piece.parts[3] = part_of(PartKind::TextBox, { block_of({ shape(7) }) });
        piece.parts[7] = part_of(PartKind::TextBox, { para("seven") });

        Fragment into = of({ para("") });
        into.parts[5] = part_of(PartKind::TextBox, { para("five") });
        into.append_piece(piece);
        EXPECT_EQ((std::vector<uint32_t> { 5, 6, 7 }), [&] {
            std::vector<uint32_t> ids;
            for (auto const& [id, part] : into.parts)
                ids.push_back(id);
            return ids;
        }());
        auto const& objects = into.blocks.at(1).para()->objects;
        EXPECT_EQ(markers::text_boxes(objects[0]), std::vector<uint32_t> { 6 });
        EXPECT_EQ(markers::text_boxes(objects[1]), std::vector<uint32_t> { 7 });
        // The nested reference inside part 3 (now 6) points at 7's new id, 7.
        EXPECT_EQ(markers::text_boxes(into.parts.at(6).blocks[0]->para()->objects[0]), std::vector<uint32_t> { 7 });

        Fragment fresh;
        fresh.append_piece(piece);
        EXPECT_TRUE(fresh.parts.contains(1) && fresh.parts.contains(2) && fresh.parts.size() == 2);
        EXPECT_EQ(markers::text_boxes(fresh.blocks[0].para()->objects[1]), std::vector<uint32_t> { 2 });
    }

    TEST(Fragment, PermEnd)
    {
        EXPECT_EQ(edit::perm_end({ para("x") }), 0u);
        EXPECT_EQ(edit::perm_end({ block_of({ perm_start(4) }), table({ { { block_of({ perm_end(9) }) } } }) }), 10u);
        EXPECT_EQ(edit::perm_end({ block_of({ perm_end(UINT32_MAX) }) }), UINT32_MAX);
    }

}
}
