#include "document_test_util.h"

#include "engine/base/siphash.h"
#include "engine/doc/kept/fingerprint.h"
#include "engine/doc/kept/kept_xml.h"
#include "engine/doc/kept/write_scope.h"
#include "engine/doc/root/root.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

namespace vellomar::doc {
namespace {

    using testing::para;
    using testing::table;

    SharedText text(std::string s) { return std::make_shared<std::string const>(std::move(s)); }
    KeptWrap wrap_of(std::string open) { return KeptWrap { { text(std::move(open)) }, 1 }; }
    InlineObject object(nlohmann::json value) { return InlineObject { std::move(value) }; }

    Paragraph const& para_of(BlockPtr const& b) { return *b->para(); }

    Paragraph with_object(std::string before, InlineObject o)
    {
        Paragraph p = Paragraph::with_text(before, {});
        EXPECT_TRUE(p.insert_object(p.text.size(), std::move(o), {}).has_value());
        return p;
    }

    // A document whose body is `blocks` and which has an empty store.
    Document with_store(BlockList blocks)
    {
        Document d;
        d.body = std::move(blocks);
        KeptXml xml;
        xml.format = "odt";
        d.kept = Kept::make(std::move(xml));
        return d;
    }

    uint64_t framed_hash(std::string const& text)
    {
        std::string stream;
        for (int i = 0; i < 8; ++i)
            stream += char((text.size() >> (8 * i)) & 0xFF);
        return base::siphash13(stream + text);
    }

    TEST(Fingerprints, FollowTheJsonFormButNotTheEditStamp)
    {
        Paragraph p = Paragraph::with_text("same", {});
        Paragraph q = Paragraph::with_text("same", {});
        ASSERT_NE(p.rev, q.rev);
        EXPECT_EQ(kept::fingerprint(p), kept::fingerprint(q));
        EXPECT_EQ(kept::fingerprint(p), framed_hash(json::to_compact(p)));
        EXPECT_EQ(kept::fingerprint_with(p, kept::Framing::CountThenStream), kept::fingerprint(p));
        ASSERT_TRUE(q.format(0, 2, [](CharProps& c) { c.bold = true; }).has_value());
        EXPECT_NE(kept::fingerprint(p), kept::fingerprint(q));

        Paragraph r = Paragraph::with_text("other", {});
        std::vector<Paragraph const*> pr { &p, &r }, rp { &r, &p }, only { &p };
        EXPECT_NE(kept::run_fingerprint(pr), kept::run_fingerprint(rp));
        EXPECT_NE(kept::run_fingerprint(pr), kept::run_fingerprint(only));
        EXPECT_EQ(kept::run_fingerprint({}), base::siphash13(std::string_view()));

        Document d;
        EXPECT_EQ(kept::story_fingerprint(d, 7), framed_hash("[7,null]"));
    }

    TEST(Fingerprints, PagesReactToPageSetupButNotToNoteText)
    {
        Document d;
        d.body = { para("a"), para("b") };
        uint32_t const header = d.add_part(PartKind::Header, { para("head") });
        uint32_t const note = d.add_part(PartKind::Footnote, { para("note") });
        uint64_t const base = kept::pages_fingerprint(d);

        Document broken = d;
        make_mut(broken.body[0]).para()->section = SectionProps {};
        EXPECT_NE(kept::pages_fingerprint(broken), base);

        Document header_changed = d;
        header_changed.parts[header].blocks = { para("HEAD") };
        EXPECT_NE(kept::pages_fingerprint(header_changed), base);

        Document format_changed = d;
        format_changed.settings.footnoteFormat = NumFormat::UpperRoman;
        EXPECT_NE(kept::pages_fingerprint(format_changed), base);

        Document note_changed = d;
        note_changed.parts[note].blocks = { para("NOTE") };
        EXPECT_EQ(kept::pages_fingerprint(note_changed), base);

        Document tab = d;
        uint64_t const styles = kept::styles_fingerprint(tab);
        tab.settings.defaultTab = 35.5f;
        EXPECT_NE(kept::styles_fingerprint(tab), styles);
    }

    // Part i shows part i + 1 through a text box; the last part shows nothing.
    Document chain(uint32_t length)
    {
        Document d;
        for (uint32_t i = 1; i <= length; ++i) {
            BlockList blocks { para_block(i < length
                    ? with_object("s", object({ { "type", "shape" }, { "story", i + 1 } }))
                    : Paragraph::with_text("end", {})) };
            d.parts[i] = Part { PartKind::TextBox, std::move(blocks), {} };
        }
        return d;
    }

    TEST(Fingerprints, StoryWalksEndOnCyclesAndStopAfterEightSteps)
    {
        Document d = chain(10);
        uint64_t const start = kept::story_fingerprint(d, 1);
        Document eighth = d;
        eighth.parts[9].blocks = { para("changed") }; // 8 steps from part 1
        EXPECT_NE(kept::story_fingerprint(eighth, 1), start);
        Document ninth = d;
        ninth.parts[10].blocks = { para("changed") }; // 9 steps away
        EXPECT_EQ(kept::story_fingerprint(ninth, 1), start);

        // Part 2 leads back to part 1: each is hashed once and the walk ends.
        Document cycle = chain(2);
        cycle.parts[2].blocks = { para_block(with_object("", object({ { "type", "shape" }, { "story", 1 } }))) };
        EXPECT_NE(kept::story_fingerprint(cycle, 1), 0u);
    }

    TEST(Fingerprints, FamiliesAreBreadthFirstAndCapped)
    {
        Document d;
        auto comment = [](std::optional<uint32_t> parent) {
            Comment c;
            c.parent = parent;
            return c;
        };
        d.comments[1] = comment(std::nullopt);
        d.comments[2] = comment(1);
        d.comments[3] = comment(1);
        d.comments[4] = comment(2);
        auto const map = kept::replies(d);
        EXPECT_EQ(map.at(1), (std::vector<uint32_t> { 2, 3 }));
        auto [fp, size] = kept::family_fingerprint(d, 1, map);
        EXPECT_EQ(size, 4u);
        EXPECT_EQ(kept::comments_fingerprint(d, 1).first, fp);
        auto missing = kept::family_fingerprint(d, 99, map);
        EXPECT_EQ(missing, std::make_pair(framed_hash("[null,null]"), uint64_t(1)));

        Document many;
        many.comments[0] = comment(std::nullopt);
        for (uint32_t i = 1; i <= 12'000; ++i)
            many.comments[i] = comment(0);
        EXPECT_EQ(kept::family_fingerprint(many, 0, kept::replies(many)).second, kept::kMaxFamily);
    }

    BlockPtr nested(int levels)
    {
        BlockPtr inner = para("deep");
        for (int i = 0; i < levels; ++i)
            inner = table({ { { inner } } });
        return inner;
    }

    TEST(Fingerprints, ParasEnterSixteenTableLevels)
    {
        std::vector<Paragraph const*> out;
        kept::paras({ nested(16) }, 0, out);
        EXPECT_EQ(out.size(), 1u);
        out.clear();
        kept::paras({ nested(17) }, 0, out);
        EXPECT_TRUE(out.empty());
    }

    TEST(KeptStore, BudgetAndLimits)
    {
        KeptXml s;
        s.keep_def("a", text("first"));
        s.keep_def("a", text("second"));
        EXPECT_EQ(*s.defs.at("a"), "first");
        EXPECT_EQ(s.kept_bytes, 5u);
        s.keep_file("f", { 1, 2 });
        s.keep_file("f", { 3 });
        EXPECT_EQ(*s.files.at("f"), (std::vector<uint8_t> { 1, 2 }));
        EXPECT_EQ(s.kept_bytes, 7u);
        s.keep_pending(9, text("x"));
        s.keep_pending(9, text("yy"));
        EXPECT_EQ(*s.pending_paras.at(9), "yy");
        EXPECT_EQ(s.kept_bytes, 10u);

        s.kept_bytes = kKeptBudget - 3;
        s.keep_pending(1, text("abcd"));
        EXPECT_FALSE(s.pending_paras.contains(1));
        s.keep_pending(1, text("abc"));
        EXPECT_TRUE(s.pending_paras.contains(1));
        EXPECT_EQ(s.kept_bytes, kKeptBudget);
        s.keep_pending_wrap(2, KeptWrap {});
        EXPECT_TRUE(s.pending_wraps.contains(2)); // no bytes: still fits
        s.kept_bytes = kKeptBudget + 1;
        s.keep_pending_wrap(3, KeptWrap {});
        EXPECT_FALSE(s.pending_wraps.contains(3));
        s.kept_bytes = UINT64_MAX;
        s.keep_pending(4, text("z")); // saturates instead of wrapping
        EXPECT_FALSE(s.pending_paras.contains(4));

        KeptXml g;
        for (uint64_t i = 0; i < kMaxPendingGroups - 1; ++i)
            g.pending_groups[i] = {};
        g.keep_pending_group(1'000'000, 1, 1);
        EXPECT_EQ(g.pending_groups.size(), kMaxPendingGroups);
        g.keep_pending_group(1'000'001, 1, 1);
        EXPECT_EQ(g.pending_groups.size(), kMaxPendingGroups);
    }

    TEST(KeptStore, OfFormatAndCopyOnWrite)
    {
        Document none;
        EXPECT_EQ(none.kept.of("odt"), nullptr);
        EXPECT_EQ(none.kept.get_mut(), nullptr);
        Document blank;
        blank.kept = Kept::make(KeptXml {});
        EXPECT_EQ(blank.kept.of("odt"), nullptr);

        Document a = with_store({ para("a") });
        a.kept.get_mut()->keep_def("d", text("x"));
        Document b = a;
        EXPECT_TRUE(a.kept.shares_with(b.kept));
        b.kept.get_mut()->keep_def("e", text("y"));
        EXPECT_FALSE(a.kept.shares_with(b.kept));
        EXPECT_FALSE(a.kept.get()->defs.contains("e"));
        // The copy shares the kept texts themselves.
        EXPECT_EQ(a.kept.get()->defs.at("d").get(), b.kept.get()->defs.at("d").get());
        EXPECT_TRUE(a.same_content(b));
    }

    TEST(Sealing, DuplicateParagraphsShareTheFirstMarkupAndKeepTheirOwnWrappers)
    {
        Document d = with_store({ para("same"), para("same"), para("alone") });
        auto* s = d.kept.get_mut();
        uint64_t const r0 = para_of(d.body[0]).rev, r1 = para_of(d.body[1]).rev, r2 = para_of(d.body[2]).rev;
        s->keep_pending(r0, text("A"));
        s->keep_pending(r1, text("B"));
        s->keep_pending(777, text("orphan"));
        s->keep_pending_wrap(r0, wrap_of("<w0>"));
        s->keep_pending_wrap(r1, wrap_of("<w1>"));
        s->keep_pending_wrap(r2, wrap_of("<w2>"));
        d.seal_kept();
        auto const* k = d.kept.of("odt");
        ASSERT_NE(k, nullptr);
        EXPECT_EQ(**k->para(para_of(d.body[0])), "A");
        EXPECT_EQ(**k->para(para_of(d.body[1])), "A");
        EXPECT_EQ(k->para(para_of(d.body[2])), nullptr);
        EXPECT_EQ(*k->wrap(para_of(d.body[0]))->opens[0], "<w0>");
        EXPECT_EQ(*k->wrap(para_of(d.body[1]))->opens[0], "<w1>");
        EXPECT_EQ(*k->wrap(para_of(d.body[2]))->opens[0], "<w2>");
        EXPECT_EQ(k->wrap_xml.size(), 1u);
        EXPECT_EQ(k->wrap_xml_by_stamp.size(), 2u);
        EXPECT_TRUE(k->pending_paras.empty());
        EXPECT_TRUE(k->pending_wraps.empty());
        // A copy with the same stamp finds its wrapper; an edited copy does not.
        Paragraph copy = para_of(d.body[1]);
        EXPECT_EQ(*k->wrap(copy)->opens[0], "<w1>");
        copy.rev = next_rev();
        EXPECT_EQ(k->wrap(copy), nullptr);
        // Sealing again changes nothing.
        Document again = d;
        again.seal_kept();
        EXPECT_EQ(again.kept.get()->para_xml, d.kept.get()->para_xml);
    }

    TEST(Sealing, AGroupWithAnAmbiguousMemberLosesAllItsMarkup)
    {
        Document d = with_store({ para("g1"), para("g2"), para("dup"), para("dup"), para("h") });
        auto* s = d.kept.get_mut();
        for (size_t i : { 0, 1, 2 }) {
            s->keep_pending(para_of(d.body[i]).rev, text("m" + std::to_string(i)));
            s->keep_pending_group(para_of(d.body[i]).rev, 1, 3);
        }
        s->keep_pending(para_of(d.body[4]).rev, text("mh"));
        s->keep_pending_group(para_of(d.body[4]).rev, 2, 1);
        d.seal_kept();
        auto const* k = d.kept.get();
        EXPECT_EQ(k->para(para_of(d.body[0])), nullptr);
        EXPECT_EQ(k->para(para_of(d.body[1])), nullptr);
        EXPECT_EQ(k->para(para_of(d.body[2])), nullptr);
        EXPECT_FALSE(k->group(para_of(d.body[0])).has_value());
        EXPECT_EQ(**k->para(para_of(d.body[4])), "mh");
        EXPECT_EQ(k->group(para_of(d.body[4])), (KeptGroup { 2, 1 }));
        EXPECT_TRUE(k->pending_groups.empty());
    }

    TEST(Sealing, TablesByOrdinalAndIndexesOverParagraphRuns)
    {
        auto equal_table = [] { return table({ { { para("cell") } } }); };
        Document d = with_store({ para("p0"), equal_table(), para("p1"), equal_table(), para("p2"), para("p3") });
        auto* s = d.kept.get_mut();
        s->keep_pending_table(0, text("T0"));
        s->keep_pending_table(1, text("T1"));
        s->keep_pending_table(2, text("T2")); // only two body tables
        s->keep_pending_table_wrap(0, wrap_of("<tw>")); // their fingerprints are equal
        s->keep_pending_index(para_of(d.body[4]).rev, 2, text("<toc>"));
        s->keep_pending_index(para_of(d.body[2]).rev, 2, text("<over a table>"));
        s->keep_pending_index(para_of(d.body[5]).rev, 5, text("<past the end>"));
        d.seal_kept();
        auto const* k = d.kept.get();
        EXPECT_EQ(k->table_xml.size(), 1u);
        EXPECT_EQ(**k->table(*d.body[1]->table()), "T0");
        EXPECT_EQ(k->table_wrap(*d.body[1]->table()), nullptr);
        ASSERT_EQ(k->index_xml.size(), 1u);
        auto const* index = k->index(para_of(d.body[4]));
        ASSERT_NE(index, nullptr);
        EXPECT_EQ(index->count, 2u);
        std::vector<Paragraph const*> run { d.body[4]->para(), d.body[5]->para() };
        EXPECT_EQ(index->run, kept::run_fingerprint(run));
        EXPECT_TRUE(k->pending_indexes.empty());
        EXPECT_TRUE(k->pending_tables.empty());
    }

    TEST(Sealing, StoriesAndCommentsAsRead)
    {
        Document d = with_store({});
        uint32_t const note = d.add_part(PartKind::Footnote, { para("note text") });
        uint32_t const remark = d.add_part(PartKind::Comment, { para("remark") });
        d.comments[5].part = remark;
        d.comments[6].part = remark;
        d.comments[6].parent = 5;
        d.body = { para_block(
                       with_object("see", object({ { "type", "noteRef" }, { "kind", "footnote" }, { "id", note } }))),
            para_block(with_object("c", object({ { "type", "commentStart" }, { "id", 5 } }))) };
        auto* s = d.kept.get_mut();
        s->keep_pending(para_of(d.body[0]).rev, text("<p>note</p>"));
        s->keep_pending(para_of(d.body[1]).rev, text("<office:annotation>x</office:annotation>"));
        d.seal_kept();
        auto const* k = d.kept.get();
        EXPECT_EQ(k->story_fps.size(), 1u);
        EXPECT_EQ(k->comment_fps.size(), 1u);

        // No pages fingerprint was recorded: a paragraph with a note reference is not as read.
        EXPECT_FALSE(k->stories_as_read(d, para_of(d.body[0])));
        d.kept.get_mut()->pages_fp = kept::pages_fingerprint(d);
        k = d.kept.get();
        EXPECT_TRUE(k->stories_as_read(d, para_of(d.body[0])));
        EXPECT_TRUE(k->pages_as_read(d));
        Document edited = d;
        edited.parts[note].blocks = { para("changed") };
        EXPECT_FALSE(edited.kept.get()->stories_as_read(edited, para_of(edited.body[0])));

        // Comment 5 has one reply, so its paragraph needs two annotation elements.
        Paragraph const& commented = para_of(d.body[1]);
        EXPECT_FALSE(k->comments_as_read(d, commented, "<office:annotation>a</office:annotation>"));
        EXPECT_TRUE(k->comments_as_read(d, commented, "<office:annotation>a<office:annotation office:x=\"1\">"));
        EXPECT_TRUE(k->comments_as_read(d, para_of(d.body[0]), "<p/>"));
        EXPECT_FALSE(k->comments_as_read(d, para_of(d.body[0]), "<office:annotation>"));
        EXPECT_FALSE(k->comments_as_read(d, para_of(d.body[0]), "<office:annotation-end/><office:annotation >"));
    }

    TEST(Sealing, WrappersAloneLeaveTheAsReadMapsAlone)
    {
        Document d = with_store({ para("a") });
        d.add_part(PartKind::Footnote, { para("n") });
        auto* s = d.kept.get_mut();
        s->story_fps[42] = 1;
        s->keep_pending_wrap(para_of(d.body[0]).rev, wrap_of("<w>"));
        d.seal_kept();
        EXPECT_EQ(d.kept.get()->story_fps, (std::unordered_map<uint32_t, uint64_t> { { 42, 1 } }));
        EXPECT_NE(d.kept.get()->wrap(para_of(d.body[0])), nullptr);
    }

    TEST(KeptStore, FollowMovesPiecesToTheNewIdentity)
    {
        KeptXml s;
        s.para_xml = { { 1, text("one") }, { 3, text("three") } };
        s.wrap_xml = { { 1, wrap_of("<w>") } };
        s.wrap_xml_by_stamp = { { { 1, 10 }, wrap_of("<s>") } };
        s.groups = { { 1, KeptGroup { 7, 1 } } };
        s.table_xml = { { 100, text("t") } };
        KeptXml const before_state = s;

        s.follow({ std::nullopt, { { 1, 10 } } }, { std::nullopt, { { 1, 10 } } });
        EXPECT_EQ(s.para_xml, before_state.para_xml);

        s.follow({ 100, { { 1, 10 } } }, { 200, { { 2, 11 } } });
        EXPECT_EQ(*s.para_xml.at(2), "one");
        EXPECT_FALSE(s.para_xml.contains(1));
        EXPECT_TRUE(s.wrap_xml.contains(2));
        EXPECT_TRUE(s.wrap_xml_by_stamp.contains({ 2, 11 }));
        EXPECT_EQ(s.groups.at(2), (KeptGroup { 7, 1 }));
        EXPECT_EQ(*s.table_xml.at(200), "t");

        // Moving onto an identity that has an entry drops the moved markup.
        s.follow({ std::nullopt, { { 2, 11 } } }, { std::nullopt, { { 3, 12 } } });
        EXPECT_EQ(*s.para_xml.at(3), "three");
        EXPECT_FALSE(s.para_xml.contains(2));
    }

    TEST(WriteScope, CachesPerDocumentAndRestoresOnExit)
    {
        Document outer;
        Document inner;
        int computed = 0;
        auto count = [&] {
            ++computed;
            return kept::Replies {};
        };
        EXPECT_EQ(kept::in_scope(outer, count), nullptr);
        kept::while_writing(outer, [&] {
            auto first = kept::in_scope(outer, count);
            ASSERT_NE(first, nullptr);
            EXPECT_EQ(kept::in_scope(outer, count), first);
            EXPECT_EQ(computed, 1);
            kept::while_writing(inner, [&] {
                EXPECT_EQ(kept::in_scope(outer, count), nullptr);
                EXPECT_NE(kept::in_scope(inner, count), nullptr);
            });
            EXPECT_EQ(kept::in_scope(outer, count), first);
            // A scope left by an exception is restored too.
            EXPECT_THROW(kept::while_writing(inner, [] { throw std::runtime_error("stop"); }), std::runtime_error);
            EXPECT_EQ(kept::in_scope(outer, count), first);
            EXPECT_EQ(kept::in_scope(inner, count), nullptr);
            EXPECT_EQ(kept::scoped_pages_fingerprint(outer), kept::pages_fingerprint(outer));
        });
        EXPECT_EQ(computed, 2);
        EXPECT_EQ(kept::in_scope(outer, count), nullptr);
        EXPECT_EQ(kept::while_writing(outer, [] { return 5; }), 5);
    }

}
}
