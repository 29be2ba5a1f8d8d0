// Inline objects across the document, field ranges and their repair, stepping past field
// ends, permission ranges and the content-control test.

#include "story_fixtures.h"

#include "engine/doc/kept/fingerprint.h"
#include "engine/doc/kept/kept_xml.h"
#include "engine/doc/text/fields.h"
#include "engine/doc/text/object_text.h"

#include <gtest/gtest.h>

namespace vellomar::doc {
namespace {

    using namespace testing;

    StoryRef P(uint32_t id) { return StoryRef::part(id); }

    TEST(InsertObject, ReturnsThePositionAfterThePlaceholder)
    {
        Document doc;
        doc.body = { para("hello world"), para("é") };
        auto at = doc.insert_object(Pos::body(0, 5), InlineObject { shape(1) }, {});
        ASSERT_TRUE(at) << at.error().message();
        EXPECT_EQ(*at, Pos::body(0, 8));
        EXPECT_EQ(doc.body[0]->para()->objects.size(), 1u);

        auto inside = doc.insert_object(Pos::body(1, 1), InlineObject { shape(1) }, {});
        ASSERT_FALSE(inside);
        EXPECT_EQ(inside.error().message(), "offset 1 is not a character boundary in the paragraph");
        EXPECT_FALSE(doc.insert_object(Pos::body(5, 0), InlineObject { shape(1) }, {}));
        EXPECT_FALSE(doc.insert_object(Pos { P(3), path({ 0 }), 0 }, InlineObject { shape(1) }, {}));
    }

    struct ShapeIdCase {
        char const* name;
        std::vector<Json> objects;
        uint32_t expected;
    };

    TEST(NextShapeId, LargestShapeIdPlusOne)
    {
        ShapeIdCase const cases[] = {
            { "no shapes", { note(1) }, 1 },
            { "7 and 3", { shape({}, 7), shape({}, 3) }, 8 },
            { "a group member counts", { shape({}, 7), group({ shape({}, 9) }) }, 10 },
            { "a nested group's member does not", { shape({}, 2), group({ group({ shape({}, 9) }) }) }, 3 },
            { "no wrap", { shape({}, UINT32_MAX) }, UINT32_MAX },
            { "a shape without an id", { shape(4) }, 1 },
        };
        for (auto const& c : cases) {
            Document doc;
            doc.parts[1] = part_of(PartKind::Header, { block_of(c.objects) });
            EXPECT_EQ(doc.next_shape_id(), c.expected) << c.name;
        }
    }

    TEST(ObjectsMut, CopiesOnlyBlocksWithWantedObjects)
    {
        Document doc;
        doc.body = { para("plain"), block_of({ "x", shape(1, 5) }),
            table({ { { para("a") }, { block_of({ note(1) }) } } }) };
        doc.parts[2] = part_of(PartKind::Header, { block_of({ shape({}, 6) }) });
        Document const before = doc;
        uint64_t const stamp = doc.body[0]->para()->rev;
        int visits = 0;
        auto const is_shape = [](InlineObject const& o) { return object_kind(o) == ObjectKind::Shape; };
        doc.objects_mut(is_shape, [&](InlineObject& o) {
            o.value["w"] = 99;
            ++visits;
        });
        EXPECT_EQ(visits, 2);
        EXPECT_EQ(doc.body[0], before.body[0]);
        EXPECT_EQ(doc.body[0]->para()->rev, stamp);
        EXPECT_NE(doc.body[1], before.body[1]);
        EXPECT_EQ(doc.body[2], before.body[2]);
        EXPECT_EQ(doc.body[1]->para()->objects[0].value["w"], 99);
        EXPECT_EQ(before.body[1]->para()->objects[0].value["w"], 10); // the copy is isolated
        EXPECT_NE(doc.parts.at(2).blocks[0], before.parts.at(2).blocks[0]);

        // In a table only the cells on the way to a change are copied.
        auto const is_note = [](InlineObject const& o) { return object_kind(o) == ObjectKind::NoteRef; };
        doc.objects_mut(is_note, [](InlineObject& o) { o.value["custom"] = "*"; });
        Table const& t = *doc.body[2]->table();
        Table const& old = *before.body[2]->table();
        EXPECT_EQ(t.rows[0].cells[1].blocks[0]->para()->objects[0].value["custom"], "*");
        EXPECT_FALSE(old.rows[0].cells[1].blocks[0]->para()->objects[0].value.contains("custom"));
    }

    TEST(FillObjects, KeptMarkupFollowsTheFilledParagraphs)
    {
        Document doc;
        doc.body = { block_of({ "chart", shape({}, 1) }) };
        doc.parts[5] = part_of(PartKind::TextBox, { block_of({ shape({}, 2) }) });
        KeptXml store;
        store.format = "docx";
        uint64_t const old_fp = kept::fingerprint(*doc.body[0]->para());
        store.para_xml[old_fp] = std::make_shared<std::string const>("<w:p/>");
        store.story_fps[5] = kept::story_fingerprint(doc, 5);
        store.story_fps[6] = 12345; // stale: not refreshed
        doc.kept = Kept::make(store);
        Document const copy = doc;

        doc.fill_objects([](InlineObject const& o) { return object_kind(o) == ObjectKind::Shape; },
            [](InlineObject& o) { o.value["filled"] = true; });

        KeptXml const* now = doc.kept.get();
        EXPECT_FALSE(doc.kept.shares_with(copy.kept));
        EXPECT_NE(now->para(*doc.body[0]->para()), nullptr);
        EXPECT_EQ(now->para_xml.count(old_fp), 0u);
        EXPECT_EQ(now->story_fps.at(5), kept::story_fingerprint(doc, 5));
        EXPECT_EQ(now->story_fps.at(6), 12345u);
        // The copy's store is untouched.
        EXPECT_NE(copy.kept.get()->para(*copy.body[0]->para()), nullptr);
    }

    // ---- Field ranges ----

    TEST(FieldRanges, StraysInDifferentCellsAreRepaired)
    {
        Document doc;
        doc.body = { table({ { { block_of({ marker("fieldStart") }) }, { block_of({ "x", marker("fieldEnd") }) } } }),
            para("other") };
        Document const before = doc;
        EXPECT_TRUE(doc.field_ranges(StoryRef::body()).empty());
        EXPECT_TRUE(doc.has_unbalanced_field_ranges());
        EXPECT_EQ(doc.balance_field_ranges(), 2u);
        EXPECT_FALSE(doc.has_unbalanced_field_ranges());
        EXPECT_EQ(text_at(doc, StoryRef::body(), path({ 0, 0, 1, 0 })), "x");
        // The copy keeps its markers and still shares the block that did not change.
        EXPECT_TRUE(before.has_unbalanced_field_ranges());
        EXPECT_EQ(doc.body[1], before.body[1]);
    }

    TEST(FieldRanges, SpanningParagraphsAndNesting)
    {
        Document doc;
        Json start = marker("fieldStart");
        start["instr"] = "PAGE";
        doc.body = { block_of({ start }), para("mid"),
            block_of({ "a", start, start, marker("fieldEnd"), marker("fieldEnd") }), block_of({ marker("fieldEnd") }) };
        auto const ranges = doc.field_ranges(StoryRef::body());
        ASSERT_EQ(ranges.size(), 3u);
        EXPECT_EQ(ranges[0].start, Pos::body(0, 0));
        EXPECT_EQ(ranges[0].end, Pos::body(3, 0));
        // The two fields of paragraph 2 lie inside the one opened in paragraph 0; the
        // inner one is listed after the outer.
        EXPECT_EQ(ranges[0].depth, 0u);
        EXPECT_EQ(ranges[1].depth, 1u);
        EXPECT_EQ(ranges[2].depth, 2u);
        EXPECT_EQ(ranges[2].instr, "PAGE");
        EXPECT_FALSE(doc.has_unbalanced_field_ranges());
        EXPECT_TRUE(doc.field_ranges(P(9)).empty());
    }

    TEST(FieldRanges, StraysInOneParagraphRemovedLastFirst)
    {
        Document doc;
        doc.parts[4]
            = part_of(PartKind::Footer, { block_of({ "abc", marker("fieldEnd"), "def", marker("fieldStart"), "g" }) });
        EXPECT_TRUE(doc.has_unbalanced_field_ranges());
        EXPECT_EQ(doc.balance_field_ranges(), 2u);
        EXPECT_EQ(text_at(doc, P(4), path({ 0 })), "abcdefg");
        EXPECT_EQ(doc.balance_field_ranges(), 0u);
    }

    TEST(PastFieldEnds, StepsOverAdjacentEndsOnly)
    {
        Document doc;
        doc.body = { block_of({ "a", marker("fieldEnd"), marker("fieldEnd"), "b" }),
            block_of({ "a", marker("fieldEnd"), "x", marker("fieldEnd") }), block_of({ marker("fieldStart") }) };
        EXPECT_EQ(doc.past_field_ends(Pos::body(0, 1)), Pos::body(0, 7));
        EXPECT_EQ(doc.past_field_ends(Pos::body(1, 1)), Pos::body(1, 4));
        EXPECT_EQ(doc.past_field_ends(Pos::body(2, 0)), Pos::body(2, 0));
        EXPECT_EQ(doc.past_field_ends(Pos::body(0, 0)), Pos::body(0, 0));
        EXPECT_EQ(doc.past_field_ends(Pos::body(9, 0)), Pos::body(9, 0));
    }

    // ---- Permission ranges ----

    TEST(PermRanges, NestingOpenEndsAndStrayEnds)
    {
        Document doc;
        doc.body = { block_of({ perm_start(1, "Everyone"), "ab", perm_start(1), "c", perm_end(1), perm_end(1) }) };
        doc.parts[3]
            = part_of(PartKind::Header, { block_of({ perm_end(2), perm_start(1, "editors"), "head" }), para("last") });
        auto const ranges = doc.perm_ranges();
        ASSERT_EQ(ranges.size(), 3u);
        // Nested ranges with one id close innermost first.
        EXPECT_EQ(ranges[0].start, Pos::body(0, 3));
        EXPECT_EQ(ranges[0].end, Pos::body(0, 12));
        EXPECT_EQ(ranges[1].start, Pos::body(0, 8));
        EXPECT_EQ(ranges[1].end, Pos::body(0, 9));
        EXPECT_TRUE(ranges[0].everyone());
        EXPECT_FALSE(ranges[1].everyone());
        // Without an end, a range ends at the end of its story; the stray end 2 is ignored.
        EXPECT_EQ(ranges[2].group, "editors");
        EXPECT_EQ(ranges[2].start, (Pos { P(3), path({ 0 }), 6 }));
        EXPECT_EQ(ranges[2].end, (Pos { P(3), path({ 1 }), 4 }));
    }

    TEST(StoryControls, FoundInNestedCells)
    {
        Document doc;
        doc.body = { para("a"), table({ { { table({ { { block_of({ marker("controlStart") }) } } }) } } }) };
        doc.parts[1] = part_of(PartKind::Header, { block_of({ marker("controlEnd") }) });
        EXPECT_TRUE(doc.story_has_controls(StoryRef::body()));
        EXPECT_FALSE(doc.story_has_controls(P(1)));
        EXPECT_FALSE(doc.story_has_controls(P(2)));
    }

}
}
