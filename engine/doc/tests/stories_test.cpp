// Counted and shown stories, note conversion, text-box stories and chains, pruning and
// the walk guard.

#include "story_fixtures.h"

#include "engine/doc/stories/box_walk_guard.h"
#include "engine/doc/text/object_text.h"

#include <gtest/gtest.h>

namespace vellomar::doc {
namespace {

    using namespace testing;

    StoryRef P(uint32_t id) { return StoryRef::part(id); }
    StoryRef const B = StoryRef::body();

    TEST(Stories, CountedStoriesFollowNotesAndBoxesFromTheBodyOnly)
    {
        Document doc;
        doc.body = { block_of({ "a", note(2, "endnote"), shape(5) }) };
        doc.parts[2] = part_of(PartKind::Footnote, { block_of({ shape(6) }) }); // either note kind is accepted
        doc.parts[3] = part_of(PartKind::Header, { block_of({ shape(7) }) });
        doc.parts[5] = part_of(PartKind::TextBox, { para("box") });
        doc.parts[6] = part_of(PartKind::TextBox, { para("in note") });
        doc.parts[7] = part_of(PartKind::TextBox, { para("in header") });
        EXPECT_EQ(doc.counted_stories(), (std::vector { B, P(2), P(5), P(6) }));
    }

    TEST(Stories, ReachableAcceptsOnlyTheNamedKinds)
    {
        Document doc;
        doc.body = { block_of({ shape(4), note(4), shape(9) }) };
        doc.parts[4] = part_of(PartKind::Comment, { para("c") });
        EXPECT_EQ(doc.counted_stories(), (std::vector { B }));
    }

    struct SlotCase {
        char const* name;
        bool title_page;
        bool even_odd;
        std::vector<StoryRef> expected;
    };

    TEST(Stories, ShownHeaderSlots)
    {
        // Section 0 names default 10, first 11 and even 12 headers and footer 20; section 1
        // names nothing of its own and inherits them.
        SlotCase const cases[] = {
            { "default only", false, false, { B, P(10), P(20) } },
            { "title page: first, then default", true, false, { B, P(11), P(10), P(20) } },
            { "even and odd pages", false, true, { B, P(10), P(12), P(20) } },
            { "both", true, true, { B, P(11), P(12), P(10), P(20) } },
        };
        for (auto const& c : cases) {
            Document doc;
            Paragraph breaker = Paragraph::with_text("s0", {});
            SectionProps first;
            first.headers.default_ = 10;
            first.headers.first = 11;
            first.headers.even = 12;
            first.footers.default_ = 20;
            first.title_page = c.title_page;
            breaker.section = Box<SectionProps>(first);
            doc.body = { para_block(std::move(breaker)), para("s1") };
            doc.lastSection.title_page = c.title_page;
            doc.settings.evenOddHeaders = c.even_odd;
            for (uint32_t id : { 10, 11, 12 })
                doc.parts[id] = part_of(PartKind::Header, { para("h") });
            doc.parts[20] = part_of(PartKind::Footer, { para("f") });
            EXPECT_EQ(doc.shown_stories(), c.expected) << c.name;
        }
    }

    TEST(Stories, ContinuationBoxIsCountedButNotShown)
    {
        Document doc;
        doc.body = { block_of({ shape(3), shape(4) }) };
        doc.parts[3] = part_of(PartKind::TextBox, { para("head") }, 4);
        doc.parts[4] = part_of(PartKind::TextBox, { para("tail") });
        doc.parts[8] = part_of(PartKind::Header, { block_of({ shape(4) }) });
        doc.lastSection.headers.default_ = 8;
        EXPECT_EQ(doc.shown_stories(), (std::vector { B, P(3), P(8) }));
        EXPECT_EQ(doc.counted_stories(), (std::vector { B, P(3), P(4) }));
    }

    TEST(Stories, ShownStoriesSkipMissingAndWrongKindHeaders)
    {
        Document doc;
        doc.parts[5] = part_of(PartKind::Footnote, { para("n") });
        doc.lastSection.headers.default_ = 5;
        doc.lastSection.footers.default_ = 99;
        EXPECT_EQ(doc.shown_stories(), (std::vector { B }));
    }

    // ---- Note conversion ----

    Document notes_document()
    {
        Document doc;
        CharProps ref;
        ref.style = "FootnoteReference";
        Paragraph p = mixed({ "a" }, ref); // "a" in a reference-styled run that holds no placeholder
        (void)p.insert_object(1, InlineObject { note(3) }, ref);
        (void)p.insert_text(4, "b", {});
        (void)p.insert_object(5, InlineObject { note(4, "endnote") }, {});
        (void)p.insert_object(8, InlineObject { note(5) }, {});
        doc.body = { para("untouched"), para_block(std::move(p)), table({ { { para("cell") } } }) };
        for (uint32_t id : { 3, 5 }) {
            Paragraph text = Paragraph::with_text("note", {});
            text.props.style = "FootnoteText";
            doc.parts[id] = part_of(PartKind::Footnote, { para_block(std::move(text)) });
        }
        doc.parts[4] = part_of(PartKind::Endnote, { para("end") });
        return doc;
    }

    std::vector<std::string> note_kinds(Paragraph const& p)
    {
        std::vector<std::string> out;
        for (auto const& o : p.objects)
            out.push_back(o.value.value("kind", ""));
        return out;
    }

    TEST(NoteConversion, SwapKeepsIdsAndFlipsKinds)
    {
        Document doc = notes_document();
        Document const before = doc;
        EXPECT_EQ(doc.convert_notes(true, true), 3u);
        EXPECT_EQ(doc.parts.at(3).kind, PartKind::Endnote);
        EXPECT_EQ(doc.parts.at(4).kind, PartKind::Footnote);
        EXPECT_EQ(doc.parts.at(5).kind, PartKind::Endnote);
        Paragraph const& p = *doc.body[1]->para();
        EXPECT_EQ(note_kinds(p), (std::vector<std::string> { "endnote", "footnote", "endnote" }));
        EXPECT_EQ(p.objects[0].value["id"], 3);
        // Only blocks that hold a converted reference are copied.
        EXPECT_EQ(doc.body[0], before.body[0]);
        EXPECT_NE(doc.body[1], before.body[1]);
        EXPECT_EQ(doc.body[2], before.body[2]);
        EXPECT_EQ(*before.body[1]->para(), *notes_document().body[1]->para()); // the copy is untouched
    }

    TEST(NoteConversion, RenamesOnlyTheRunHoldingThePlaceholder)
    {
        Document doc = notes_document();
        doc.convert_notes(true, false);
        Paragraph const& p = *doc.body[1]->para();
        // "a" and the placeholder of note 3 were one run with the reference style; the
        // placeholder now sits in that run, so the whole run is renamed.
        ASSERT_FALSE(p.runs.empty());
        EXPECT_EQ(p.runs[0].props.style, std::optional<std::string>("EndnoteReference"));
        // The converted note's own text is renamed even without a reference in it.
        EXPECT_EQ(doc.parts.at(3).blocks[0]->para()->props.style, std::optional<std::string>("EndnoteText"));
        EXPECT_EQ(note_kinds(p), (std::vector<std::string> { "endnote", "endnote", "endnote" }));
    }

    TEST(NoteConversion, RunEndingAtThePlaceholderKeepsItsStyle)
    {
        CharProps ref;
        ref.style = "FootnoteReference";
        CharProps other;
        other.style = "FootnoteReference";
        other.bold = true;
        Paragraph p = mixed({ "ab" }, ref);
        (void)p.insert_object(2, InlineObject { note(1) }, other);
        Document doc;
        doc.body = { para_block(std::move(p)) };
        doc.parts[1] = part_of(PartKind::Footnote, { para("n") });
        EXPECT_EQ(doc.convert_notes(true, false), 1u);
        auto const& runs = doc.body[0]->para()->runs;
        ASSERT_EQ(runs.size(), 2u);
        EXPECT_EQ(runs[0].props.style, std::optional<std::string>("FootnoteReference"));
        EXPECT_EQ(runs[1].props.style, std::optional<std::string>("EndnoteReference"));
    }

    TEST(NoteConversion, NothingToConvertLeavesEverythingShared)
    {
        Document doc = notes_document();
        doc.parts.erase(4);
        Document const before = doc;
        EXPECT_EQ(doc.convert_notes(false, true), 0u);
        for (size_t i = 0; i < doc.body.size(); ++i)
            EXPECT_EQ(doc.body[i], before.body[i]);
        EXPECT_EQ(doc.body[1]->para()->rev, before.body[1]->para()->rev);
    }

    // ---- Text-box stories ----

    TEST(TextBoxParts, CollectsNestedBoxesOnceAndIgnoresOtherParts)
    {
        PartMap parts;
        parts[1] = part_of(PartKind::TextBox, { block_of({ shape(2), shape(1) }) }); // shows itself too
        parts[2] = part_of(PartKind::TextBox, { para("inner") });
        parts[3] = part_of(PartKind::Comment, { para("c") });
        BlockList const blocks { table({ { { block_of({ group({ shape(1), shape(3), shape(42) }) }) } } }) };
        PartMap const out = Document::text_box_parts(parts, blocks);
        EXPECT_EQ(out.size(), 2u);
        EXPECT_TRUE(out.contains(1) && out.contains(2));
        EXPECT_EQ(out.at(1).blocks[0], parts.at(1).blocks[0]); // shared, not copied
        EXPECT_TRUE(Document::text_box_parts(parts, { block_of({ shape(3), shape(42) }) }).empty());
        EXPECT_TRUE(Document::text_box_parts({}, blocks).empty());
    }

    struct ChainCase {
        char const* name;
        std::vector<std::pair<uint32_t, std::optional<uint32_t>>> boxes; // id, next
        std::vector<std::vector<uint32_t>> expected;
    };

    TEST(TextBoxChains, Links)
    {
        ChainCase const cases[] = {
            { "three linked", { { 3, 5 }, { 5, 9 }, { 9, {} }, { 4, {} } }, { { 3, 5, 9 } } },
            { "first linker wins", { { 2, 7 }, { 3, 7 }, { 7, {} } }, { { 2, 7 } } },
            { "a loop has no head", { { 6, 8 }, { 8, 6 } }, {} },
            { "a box naming itself", { { 6, 6 } }, {} },
            { "link to a missing box", { { 1, 50 } }, {} },
        };
        for (auto const& c : cases) {
            Document doc;
            for (auto const& [id, next] : c.boxes)
                doc.parts[id] = part_of(PartKind::TextBox, { para("t") }, next);
            EXPECT_EQ(doc.text_box_chains(), c.expected) << c.name;
        }
    }

    TEST(TextBoxChains, LinkToANonBoxDoesNotCount)
    {
        Document doc;
        doc.parts[1] = part_of(PartKind::TextBox, { para("t") }, 2);
        doc.parts[2] = part_of(PartKind::Header, { para("h") });
        EXPECT_TRUE(doc.text_box_chains().empty());
    }

    TEST(TextBoxChains, CutAt256AndChainOfOneBox)
    {
        Document doc;
        for (uint32_t id = 1; id <= 300; ++id)
            doc.parts[id] = part_of(PartKind::TextBox, { para("t") }, id < 300 ? std::optional(id + 1) : std::nullopt);
        auto const chains = doc.text_box_chains();
        ASSERT_EQ(chains.size(), 1u);
        EXPECT_EQ(chains[0].size(), 256u);
        EXPECT_EQ(chains[0].back(), 256u);
        EXPECT_EQ(doc.text_box_chain(100)->front(), 1u);
        EXPECT_EQ(doc.text_box_chain(257), std::nullopt);
        EXPECT_EQ(doc.text_box_chain(1000), std::nullopt);
    }

    TEST(TextBoxSizes, FirstShapeWinsAndGroupsPlaceTheirMembers)
    {
        Document doc;
        Json g = group({ shape(2, {}, 10, 10) }, 50, 40);
        g["ch_w"] = 100; // half the children space across, the full height down
        g["ch_h"] = 40;
        doc.body = { block_of({ shape(1, {}, 30, 40), g }) };
        doc.parts[1] = part_of(PartKind::TextBox, { para("a") });
        doc.parts[2] = part_of(PartKind::TextBox, { para("b") });
        doc.parts[9] = part_of(PartKind::Header, { block_of({ shape(1, {}, 99, 99), shape(3, {}, 5, 6) }) });
        auto const sizes = doc.text_box_sizes({ 1, 2, 3 });
        EXPECT_EQ(sizes, (TextBoxSizes { { 1, { 30.f, 40.f } }, { 2, { 5.f, 10.f } }, { 3, { 5.f, 6.f } } }));
        EXPECT_TRUE(doc.text_box_sizes({ 7 }).empty());
    }

    TEST(TextBoxAnchor, FirstShowingObjectInBodyThenParts)
    {
        Document doc;
        doc.body = { para("plain"), block_of({ "ab", group({ shape(4) }) }) };
        doc.parts[2] = part_of(PartKind::Header, { block_of({ "x", shape(5) }) });
        doc.parts[4] = part_of(PartKind::TextBox, { para("t") });
        doc.parts[5] = part_of(PartKind::TextBox, { block_of({ shape(5) }) }); // its own part is skipped
        EXPECT_EQ(doc.text_box_anchor(4), Pos::body(1, 5));
        EXPECT_EQ(doc.text_box_anchor(5), (Pos { P(2), path({ 0 }), 4 }));
        EXPECT_EQ(doc.text_box_anchor(6), std::nullopt);
    }

    // ---- Pruning ----

    TEST(PruneTextBoxes, KeepsWhatIsShownAndClearsDanglingLinks)
    {
        Document doc;
        doc.body = { block_of({ shape(2) }) };
        doc.parts[1] = part_of(PartKind::Footnote, { block_of({ shape(3) }) });
        doc.parts[2] = part_of(PartKind::TextBox, { para("shown") }, 4);
        doc.parts[3] = part_of(PartKind::TextBox, { para("in a footnote") });
        doc.parts[4] = part_of(PartKind::TextBox, { block_of({ shape(5) }) }); // its shape was deleted
        doc.parts[5] = part_of(PartKind::TextBox, { para("only from an unshown box") });
        EXPECT_EQ(doc.prune_text_boxes(), 2u);
        EXPECT_EQ(doc.parts.size(), 3u);
        EXPECT_TRUE(doc.parts.contains(2) && doc.parts.contains(3));
        EXPECT_EQ(doc.parts.at(2).body.next, std::nullopt);
    }

    TEST(PruneTextBoxes, NoBoxesNoChange)
    {
        Document doc;
        doc.parts[1] = part_of(PartKind::Header, { para("h") }, 9);
        EXPECT_EQ(doc.prune_text_boxes(), 0u);
        EXPECT_EQ(doc.parts.at(1).body.next, std::optional<uint32_t>(9));
    }

    // ---- The walk guard and the reading-order walk ----

    TEST(BoxWalkGuard, Limits)
    {
        BoxWalkGuard guard;
        for (uint32_t id = 1; id <= 4; ++id)
            EXPECT_TRUE(guard.enter(id));
        EXPECT_FALSE(guard.enter(5)); // a fifth nested box
        guard.leave();
        EXPECT_FALSE(guard.enter(2)); // already open
        EXPECT_TRUE(guard.enter(5));
        for (int i = 0; i < 4; ++i)
            guard.leave();
        EXPECT_EQ(guard.open(), 0u);

        ASSERT_TRUE(guard.enter(100));
        int allowed = 0;
        for (uint32_t id = 1; id <= 70; ++id)
            if (guard.enter(id)) {
                ++allowed;
                guard.leave();
            }
        EXPECT_EQ(allowed, 64);
        guard.leave();
        EXPECT_TRUE(guard.enter(100)); // a new outermost entry starts counting again
        EXPECT_TRUE(guard.enter(1));
        EXPECT_EQ(guard.total(), 4u + 1u + 1u + 64u + 1u + 1u); // refused entries are not counted
    }

    TEST(NotesInTextBox, ReadingOrderWithNestedBoxesAndSelfReference)
    {
        Document doc;
        doc.parts[1] = part_of(PartKind::TextBox, { block_of({ note(10), shape(2), note(11), shape(1) }) });
        doc.parts[2] = part_of(PartKind::TextBox, { block_of({ note(20), shape(1) }) });
        doc.parts[3] = part_of(PartKind::Footnote, { para("n") });
        EXPECT_EQ(doc.notes_in_text_box(1), (std::vector<uint32_t> { 10, 20, 11 }));
        EXPECT_TRUE(doc.notes_in_text_box(3).empty());
        EXPECT_TRUE(doc.notes_in_text_box(9).empty());
    }

    TEST(NotesInTextBox, AtMostFourBoxesDeep)
    {
        // Box 1 shows box 2, which shows box 3, and so on to box 6; each holds note 10 + id.
        Document doc;
        for (uint32_t id = 1; id <= 6; ++id)
            doc.parts[id] = part_of(PartKind::TextBox, { block_of({ note(10 + id), shape(id + 1) }) });
        EXPECT_EQ(doc.notes_in_text_box(1), (std::vector<uint32_t> { 11, 12, 13, 14 }));
        EXPECT_EQ(doc.notes_in_text_box(3), (std::vector<uint32_t> { 13, 14, 15, 16 }));
    }

    TEST(StoryWordCount, PartsAndMissingParts)
    {
        Document doc;
        doc.parts[3] = part_of(PartKind::TextBox, { para("one two three") });
        EXPECT_EQ(doc.story_word_count(P(3)), 3u);
        EXPECT_EQ(doc.story_word_count(P(4)), 0u);
    }

    TEST(ObjectsByBlock, DescendsOnlyWhenAsked)
    {
        Document doc;
        doc.body = { block_of({ shape(1) }), para("none"), block_of({ note(7) }) };
        doc.parts[1] = part_of(PartKind::TextBox, { block_of({ note(8) }) });
        for (bool descend : { false, true }) {
            std::vector<std::pair<size_t, size_t>> seen;
            doc.objects_in_reading_order_by_block([&](size_t block, Paragraph const& p, size_t i) {
                seen.push_back({ block, object_note_id(p.objects[i]).value_or(0) });
                return descend;
            });
            auto const expected = descend ? std::vector<std::pair<size_t, size_t>> { { 0, 0 }, { 0, 8 }, { 2, 7 } }
                                          : std::vector<std::pair<size_t, size_t>> { { 0, 0 }, { 2, 7 } };
            EXPECT_EQ(seen, expected);
        }
    }

}
}
