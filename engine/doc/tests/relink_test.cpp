// Rewriting the references of pasted content.

#include "story_fixtures.h"

#include "engine/doc/stories/relink.h"

#include <gtest/gtest.h>

namespace vellomar::doc {
namespace {

    using namespace testing;

    Relink relink_of(PartMap const& incoming)
    {
        Relink r;
        r.media = { { "image1.png", "image7.png" } };
        r.numbering = { { 3, 30 } };
        r.notes = { { 1, 11 } };
        r.comments = { { 2, 22 } };
        r.incoming_boxes = &incoming;
        r.styles = { { "Heading1", "Heading1-2" }, { "Strong", "Strong-2" } };
        r.perm_shift = 100;
        r.rev_shift = 100;
        r.rev_end = 10;
        return r;
    }

    PartMap incoming_parts()
    {
        PartMap parts;
        parts[5] = part_of(PartKind::TextBox, { para("box") });
        parts[6] = part_of(PartKind::Comment, { para("comment") });
        return parts;
    }

    Json relinked(Json object, uint32_t depth = 0)
    {
        PartMap const parts = incoming_parts();
        InlineObject o { std::move(object) };
        relink_of(parts).object(o, depth);
        return o.value;
    }

    TEST(RelinkObject, EveryKind)
    {
        struct Case {
            char const* name;
            Json in;
            Json out;
        };
        Json image { { "type", "image" }, { "media", "image1.png" } };
        Json other_image { { "type", "image" }, { "media", "image2.png" } };
        Json graphic { { "type", "graphic" },
            { "graphic", { { "items", Json::array({ { { "type", "image" }, { "media", "image1.png" } } }) } } } };
        Json graphic_out = graphic;
        graphic_out["graphic"]["items"][0]["media"] = "image7.png";
        Case const cases[] = {
            { "image", image, { { "type", "image" }, { "media", "image7.png" } } },
            { "unknown media key", other_image, other_image },
            { "graphic", graphic, graphic_out },
            { "note", note(1), note(11) },
            { "unknown note", note(9), note(UINT32_MAX) },
            { "comment start", { { "type", "commentStart" }, { "id", 2 } },
                { { "type", "commentStart" }, { "id", 22 } } },
            { "unknown comment end", { { "type", "commentEnd" }, { "id", 4 } },
                { { "type", "commentEnd" }, { "id", UINT32_MAX } } },
            { "perm start", perm_start(1, "g"), perm_start(101, "g") },
            { "perm end saturates", perm_end(UINT32_MAX - 5), perm_end(UINT32_MAX) },
            { "shape showing an incoming box", shape(5), shape(5) },
            { "shape showing a non-box part", shape(6), shape({}) },
            { "shape showing a missing part", shape(9), shape({}) },
            { "group members", group({ shape(5), shape(9), note(1) }), group({ shape(5), shape({}), note(11) }) },
            { "field marker", marker("fieldStart"), marker("fieldStart") },
        };
        for (auto const& c : cases)
            EXPECT_EQ(relinked(c.in), c.out) << c.name;
    }

    TEST(RelinkObject, GroupsBelowTheEighthLevelStayUnchanged)
    {
        // A note reference inside 8 groups is relinked, inside 9 it is not.
        for (int levels : { 8, 9 }) {
            Json object = note(1);
            for (int i = 0; i < levels; ++i)
                object = group({ object });
            Json out = relinked(object);
            for (int i = 0; i < levels; ++i)
                out = out["children"][0]["obj"];
            EXPECT_EQ(out["id"], levels == 8 ? 11u : 1u) << levels;
        }
    }

    TEST(RelinkBlock, ParagraphReferencesAndRevisionWindow)
    {
        CharProps inserted;
        inserted.ins = 7;
        inserted.style = "Strong";
        CharProps late;
        late.ins = 12;
        Paragraph p = mixed({ "a" }, inserted);
        (void)p.insert_text(1, "b", late);
        (void)p.insert_object(2, InlineObject { note(1) }, {});
        p.props.numbering = NumRef { 4, 0 };
        p.props.numChange = NumChange { 3, "1." };
        p.props.fmtChange = PropChange<ParaProps> { 20, {} };
        uint64_t const stamp = p.rev;
        PartMap const parts = incoming_parts();
        Block block(p);
        relink_of(parts).block(block);
        Paragraph const& out = *block.para();
        EXPECT_EQ(out.runs[0].props.ins, std::optional<uint32_t>(107));
        EXPECT_EQ(out.runs[0].props.style, std::optional<std::string>("Strong-2"));
        EXPECT_EQ(out.runs[1].props.ins, std::nullopt); // at or past the end of the window
        EXPECT_EQ(out.props.numbering->num, 0u); // an instance the target does not know
        EXPECT_EQ(out.props.numChange->rev, 103u);
        EXPECT_FALSE(out.props.fmtChange);
        EXPECT_EQ(out.objects[0].value["id"], 11);
        EXPECT_NE(out.rev, stamp);
    }

    TEST(RelinkBlock, DefaultStyleAndNestedTablesUnshared)
    {
        Paragraph named = Paragraph::with_text("h", {});
        named.props.style = "Heading1";
        BlockPtr const inner = para_block(named);
        BlockPtr const bare = para("body");
        BlockPtr slot = table({ { { inner }, { table({ { { bare } } }) } } });
        BlockPtr const before = slot;
        PartMap const parts = incoming_parts();
        Relink r = relink_of(parts);
        r.default_style = "Normal-2";
        r.block(make_mut(slot));
        Table const& t = *slot->table();
        EXPECT_EQ(t.rows[0].cells[0].blocks[0]->para()->props.style, std::optional<std::string>("Heading1-2"));
        EXPECT_EQ(t.rows[0].cells[1].blocks[0]->table()->rows[0].cells[0].blocks[0]->para()->props.style,
            std::optional<std::string>("Normal-2"));
        // The blocks it was given are relinked in copies; other holders keep theirs.
        EXPECT_EQ(inner->para()->props.style, std::optional<std::string>("Heading1"));
        EXPECT_EQ(bare->para()->props.style, std::nullopt);
        EXPECT_EQ(before->table()->rows[0].cells[0].blocks[0], inner);
    }

    TEST(RelinkStyle, MapsOnlyKnownNames)
    {
        Relink::TextMap const styles { { "A", "B" } };
        std::optional<std::string> a = "A", c = "C", none;
        Relink::style(styles, a);
        Relink::style(styles, c);
        Relink::style(styles, none);
        EXPECT_EQ(a, std::optional<std::string>("B"));
        EXPECT_EQ(c, std::optional<std::string>("C"));
        EXPECT_EQ(none, std::nullopt);
    }

}
}
