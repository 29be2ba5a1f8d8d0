// Content-control events, pairing, ranges, visits and repair over block lists, and the
// document's operations on controls and bookmarks.

#include "story_fixtures.h"

#include "engine/doc/controls/control_ranges.h"

#include <gtest/gtest.h>

namespace vellomar::doc {
namespace {

    using namespace testing;
    using control::BlockOrphan;
    using control::ControlRange;
    using control::InlineOrphan;

    ContentControl named(std::string tag, bool block = false, ControlLock lock = ControlLock::Unlocked)
    {
        ContentControl c;
        c.tag = std::move(tag);
        c.block = block;
        c.lock = lock;
        return c;
    }

    Json start(ContentControl const& c) { return { { "type", "controlStart" }, { "control", json::to_tree(c) } }; }
    Json start(std::string tag, bool block = false) { return start(named(std::move(tag), block)); }
    Json const end = marker("controlEnd");

    BlockPtr wrapped_table(std::vector<ContentControl> open, uint32_t close, BlockList cell = { para("x") })
    {
        Table t;
        t.rows.push_back(Row { {}, { Cell { {}, std::move(cell), {} } }, {} });
        t.grid = { 72 };
        t.controls.open = std::move(open);
        t.controls.close = close;
        return table_block(std::move(t));
    }

    // A table with one cell holding `inner`, `levels` tables deep.
    BlockPtr nested(int levels, BlockList inner)
    {
        BlockPtr b = table({ { inner } });
        for (int i = 1; i < levels; ++i)
            b = table({ { { b } } });
        return b;
    }

    std::vector<ControlRange> ranges_of(BlockList const& blocks)
    {
        std::vector<ControlRange> out;
        Path path;
        control::scan(StoryRef::body(), blocks, path, 0, out);
        EXPECT_TRUE(path.empty());
        return out;
    }

    struct Orphans {
        std::vector<InlineOrphan> inline_orphans;
        std::vector<BlockOrphan> block_orphans;
    };
    Orphans orphans_of(BlockList const& blocks)
    {
        Orphans out;
        Path path;
        control::orphans(blocks, path, 0, out.inline_orphans, out.block_orphans);
        return out;
    }

    std::vector<Block> owned(BlockList const& blocks)
    {
        std::vector<Block> out;
        for (auto const& b : blocks)
            out.push_back(*b);
        return out;
    }

    TEST(ControlRanges, OneInlineControl)
    {
        auto const ranges = ranges_of({ block_of({ "a", start("A"), "bc", end }) });
        ASSERT_EQ(ranges.size(), 1u);
        EXPECT_EQ(ranges[0].control.tag, "A");
        EXPECT_EQ(ranges[0].start, Pos::body(0, 1));
        EXPECT_EQ(ranges[0].end, Pos::body(0, 6));
        EXPECT_EQ(ranges[0].depth, 0u);
        EXPECT_EQ(ranges[0].content_start(), Pos::body(0, 4));
    }

    TEST(ControlRanges, NestedAndAcrossParagraphs)
    {
        auto const nested_ranges = ranges_of({ block_of({ start("A"), "x", start("B"), "y", end, end }) });
        ASSERT_EQ(nested_ranges.size(), 2u);
        EXPECT_EQ(nested_ranges[0].control.tag, "B");
        EXPECT_EQ(nested_ranges[0].depth, 1u);
        EXPECT_EQ(nested_ranges[1].control.tag, "A");
        EXPECT_EQ(nested_ranges[1].depth, 0u);

        auto const across = ranges_of({ block_of({ start("A"), "x" }), para("mid"), block_of({ "y", end }) });
        ASSERT_EQ(across.size(), 1u);
        EXPECT_EQ(across[0].start.path, path({ 0 }));
        EXPECT_EQ(across[0].end, Pos::body(2, 1));
    }

    TEST(ControlRanges, MixedInlineAndBlockEventsPairByOrder)
    {
        // An inline start closed by a table's close unit, and a table's open entry closed by
        // a marker: both are pairs, neither is a range nor an orphan.
        BlockList const blocks { block_of({ start("A") }), wrapped_table({}, 1), wrapped_table({ named("T") }, 0),
            block_of({ end }) };
        auto const events = control::control_events(blocks);
        ASSERT_EQ(events.size(), 4u);
        EXPECT_EQ(events[0].kind, control::ControlEvent::Kind::InlineStart);
        EXPECT_FALSE(events[1].offset.has_value());
        EXPECT_EQ(events[2].kind, control::ControlEvent::Kind::BlockStart);
        EXPECT_EQ(control::event_control(events[2]).tag, "T");
        auto const pairing = control::pair_events(events);
        EXPECT_EQ(pairing.pairs, (std::vector<control::EventPair> { { 0, 1, 0 }, { 2, 3, 0 } }));
        EXPECT_TRUE(pairing.unmatched.empty());
        EXPECT_TRUE(ranges_of(blocks).empty());
        auto const o = orphans_of(blocks);
        EXPECT_TRUE(o.inline_orphans.empty());
        EXPECT_TRUE(o.block_orphans.empty());
    }

    TEST(ControlRanges, PairingListsUnmatchedInOrder)
    {
        BlockList const blocks { block_of({ end, start("A"), start("B"), end }), wrapped_table({}, 2) };
        auto const pairing = control::pair_events(control::control_events(blocks));
        EXPECT_EQ(pairing.pairs, (std::vector<control::EventPair> { { 2, 3, 1 }, { 1, 4, 0 } }));
        EXPECT_EQ(pairing.unmatched, (std::vector<size_t> { 0, 5 }));
    }

    TEST(ControlRanges, CellRangesComeAfterTheListsOwn)
    {
        BlockList const blocks { table({ { { para("a") }, { block_of({ start("C"), end }) } } }),
            block_of({ start("A"), end }) };
        auto const ranges = ranges_of(blocks);
        ASSERT_EQ(ranges.size(), 2u);
        EXPECT_EQ(ranges[0].control.tag, "A");
        EXPECT_EQ(ranges[1].control.tag, "C");
        EXPECT_EQ(ranges[1].start.path, path({ 0, 0, 1, 0 }));
    }

    TEST(ControlRanges, TableCloseCountsAreCapped)
    {
        auto const events = control::control_events(BlockList { wrapped_table({}, 50'000) });
        EXPECT_EQ(events.size(), control::kMaxCloseEnds);
    }

    TEST(ControlRanges, Contains)
    {
        ControlRange const r { named("A"), Pos::body(0, 1), Pos::body(2, 4), 0 };
        struct Case {
            Pos pos;
            bool inside;
        } const cases[] = {
            { Pos::body(0, 1), false }, // the start marker itself
            { Pos::body(0, 3), false },
            { Pos::body(0, 4), true }, // just past it
            { Pos::body(1, 0), true },
            { Pos { StoryRef::body(), path({ 1, 0, 0, 0 }), 99 }, true },
            { Pos::body(2, 4), true }, // the end marker's position
            { Pos::body(2, 5), false },
            { Pos { StoryRef::part(1), path({ 1 }), 0 }, false },
        };
        for (auto const& c : cases)
            EXPECT_EQ(r.contains(c.pos), c.inside) << debug_text(c.pos);
    }

    TEST(ControlRanges, WalkVisitsEveryOpeningControl)
    {
        Table t;
        t.controls.open = { named("table") };
        Row row;
        row.controls.open = { named("row") };
        Cell cell { {}, { block_of({ start("in cell"), end }) }, {} };
        cell.controls.open = { named("cell") };
        row.cells.push_back(std::move(cell));
        t.rows.push_back(std::move(row));
        BlockList const blocks { table_block(std::move(t)), block_of({ start("para"), end }) };
        std::vector<std::string> seen;
        control::walk_controls(blocks, [&](ContentControl const& c) { seen.push_back(c.tag); });
        EXPECT_EQ(seen, (std::vector<std::string> { "table", "row", "cell", "in cell", "para" }));
    }

    TEST(ControlRanges, DeeperThanSixteenLevelsTakesNoPart)
    {
        BlockList const inner { block_of({ end, start("deep") }) };
        for (int levels : { 16, 17 }) {
            BlockList const blocks { nested(levels, inner) };
            size_t visits = 0;
            control::walk_controls(blocks, [&](ContentControl const&) { ++visits; });
            auto const o = orphans_of(blocks);
            size_t const expected = levels <= 16 ? 1 : 0;
            EXPECT_EQ(visits, expected) << levels;
            EXPECT_EQ(o.inline_orphans.size(), 2 * expected) << levels;
            auto copy = owned(blocks);
            control::balance_blocks(copy);
            EXPECT_EQ(copy[0] == *blocks[0], levels > 16) << levels;
        }
        BlockList const ranged { nested(17, { block_of({ start("deep"), end }) }) };
        EXPECT_TRUE(ranges_of(ranged).empty());
    }

    TEST(ControlRanges, OrphansOfInlineAndWrapperEntries)
    {
        BlockList const blocks { block_of({ "ab", end }), wrapped_table({ named("x"), named("y") }, 0),
            table({ { { wrapped_table({}, 1) } } }) };
        auto const o = orphans_of(blocks);
        EXPECT_EQ(o.inline_orphans, (std::vector<InlineOrphan> { { path({ 0 }), 2 } }));
        EXPECT_EQ(o.block_orphans,
            (std::vector<BlockOrphan> {
                { path({ 1 }), 0, true }, { path({ 1 }), 1, true }, { path({ 2, 0, 0, 0 }), 0, false } }));
    }

    TEST(BalanceBlocks, RemovesAnUnpairedEndMarker)
    {
        BlockList const blocks { block_of({ "ab", end, "cd" }) };
        auto copy = owned(blocks);
        control::balance_blocks(copy);
        Paragraph const& p = *copy[0].para();
        EXPECT_EQ(p.text, "abcd");
        EXPECT_TRUE(p.objects.empty());
    }

    TEST(BalanceBlocks, RepairsCopiedWrappers)
    {
        // Two controls opened before a table and closed outside the copy, and two closed
        // after a table with no open control before it.
        auto opens = owned({ wrapped_table({ named("x"), named("y") }, 0), para("z") });
        control::balance_blocks(opens);
        EXPECT_TRUE(opens[0].table()->controls.empty());
        EXPECT_EQ(opens[1].para()->text, "z");
        auto closes = owned({ wrapped_table({}, 2) });
        control::balance_blocks(closes);
        EXPECT_TRUE(closes[0].table()->controls.empty());
    }

    TEST(BalanceBlocks, LeavesABalancedListAsItWas)
    {
        BlockList const blocks { block_of({ start("A"), "x" }), wrapped_table({ named("T") }, 1), block_of({ end }) };
        auto copy = owned(blocks);
        std::vector<uint64_t> stamps;
        for (auto const& b : copy)
            stamps.push_back(b.para() ? b.para()->rev : 0);
        control::balance_blocks(copy);
        for (size_t i = 0; i < copy.size(); ++i) {
            EXPECT_EQ(copy[i], *blocks[i]);
            EXPECT_EQ(copy[i].para() ? copy[i].para()->rev : 0, stamps[i]);
        }
    }

    Document doc_of(BlockList body)
    {
        Document d;
        d.body = std::move(body);
        return d;
    }

    TEST(DocumentControls, ControlAtPrefersTheInnermost)
    {
        // A at 0, its content from 3; B at 4, its content from 7 to its end at 8.
        Document const d = doc_of({ block_of({ start("A"), "x", start("B"), "y", end, "z", end }) });
        struct Case {
            uint64_t off;
            char const* tag;
        } const cases[] = { { 0, nullptr }, { 3, "A" }, { 4, "A" }, { 7, "B" }, { 8, "B" }, { 11, "A" }, { 12, "A" },
            { 15, nullptr } };
        for (auto const& c : cases) {
            auto const found = d.control_at(Pos::body(0, c.off));
            if (!c.tag)
                EXPECT_FALSE(found) << c.off;
            else
                EXPECT_EQ(found ? found->control.tag : "<none>", c.tag) << c.off;
        }
        EXPECT_FALSE(doc_of({ para("plain") }).control_at(Pos::body(0, 1)));
        EXPECT_FALSE(d.control_at(Pos::body(5, 0)));
    }

    TEST(DocumentControls, ControlAtInAParagraphWithoutMarkers)
    {
        Document const d = doc_of({ block_of({ start("A") }), para("inside"), block_of({ end }) });
        auto const found = d.control_at(Pos::body(1, 2));
        ASSERT_TRUE(found);
        EXPECT_EQ(found->control.tag, "A");
    }

    TEST(DocumentControls, ControlText)
    {
        Json const field { { "type", "field" }, { "instr", "PAGE" }, { "result", "7" } };
        Document const d = doc_of(
            { block_of({ "pre", start("A"), "one" }), block_of({ "two ", field }), block_of({ "three", end }) });
        auto const ranges = d.control_ranges(StoryRef::body());
        ASSERT_EQ(ranges.size(), 1u);
        EXPECT_EQ(d.control_text(ranges[0]), "one\ntwo 7\nthree");

        Document const single = doc_of({ block_of({ start("A"), "x", marker("bookmarkStart"), "y", end }) });
        EXPECT_EQ(single.control_text(single.control_ranges(StoryRef::body()).at(0)), "xy");
        EXPECT_TRUE(d.control_ranges(StoryRef::part(9)).empty());
    }

    TEST(DocumentControls, ControlMut)
    {
        Document d = doc_of({ block_of({ "a", start("A"), end }) });
        uint64_t const before = d.para(StoryRef::body(), path({ 0 }))->rev;
        auto const retag = [](ContentControl& c) { c.tag = "changed"; };
        EXPECT_FALSE(d.control_mut(Pos::body(0, 0), retag));
        EXPECT_FALSE(d.control_mut(Pos::body(0, 2), retag));
        EXPECT_FALSE(d.control_mut(Pos::body(3, 0), retag));
        EXPECT_TRUE(d.control_mut(Pos::body(0, 1), retag));
        EXPECT_EQ(d.control_ranges(StoryRef::body()).at(0).control.tag, "changed");
        EXPECT_GT(d.para(StoryRef::body(), path({ 0 }))->rev, before);

        // A control that does not read stays as it was.
        Json const broken { { "type", "controlStart" }, { "control", { { "lock", "nonsense" } } } };
        Document b = doc_of({ block_of({ broken, end }) });
        EXPECT_FALSE(b.control_mut(Pos::body(0, 0), retag));
        EXPECT_EQ(b.para(StoryRef::body(), path({ 0 }))->objects[0].value, broken);
    }

    TEST(DocumentControls, FillableControls)
    {
        EXPECT_EQ(doc_of({ para("x") }).fillable_controls(), 0u);
        Document d = doc_of({ block_of({ start(named("a", false, ControlLock::Unlocked)), end,
                                  start(named("b", false, ControlLock::ContentLocked)), end }),
            wrapped_table({ named("t", true, ControlLock::SdtLocked) }, 1) });
        d.parts[3] = part_of(PartKind::Header,
            { block_of({ start(named("h", false, ControlLock::SdtContentLocked)), end,
                start(named("i", false, ControlLock::Unlocked)), end }) });
        EXPECT_EQ(d.fillable_controls(), 3u);
    }

    TEST(DocumentControls, Bookmarks)
    {
        Json const mark { { "type", "bookmarkStart" }, { "name", "first" } };
        Json const second { { "type", "bookmarkStart" }, { "name", "second" } };
        Document d = doc_of({ block_of({ "ab", mark, second }),
            table({ { { block_of({ Json { { "type", "bookmarkStart" }, { "name", "cell" } } }) } } }), para("") });
        d.parts[1]
            = part_of(PartKind::Header, { block_of({ Json { { "type", "bookmarkStart" }, { "name", "hdr" } } }) });
        auto const list = d.bookmarks();
        EXPECT_EQ(list,
            (std::vector<BookmarkEntry> { { "first", Pos::body(0, 2) }, { "second", Pos::body(0, 5) },
                { "cell", Pos { StoryRef::body(), path({ 1, 0, 0, 0 }), 0 } } }));
    }

    TEST(DocumentControls, TypingPos)
    {
        Document const d = doc_of({ block_of({ start("A", true), start("B", true), "text", end, end }),
            block_of({ start("inline"), start("A", true), "x", end, end }),
            block_of({ start("A", true), start("inline"), "x", end, end }), para("plain") });
        struct Case {
            Pos pos;
            uint64_t expected;
        } const cases[] = {
            { Pos::body(0, 0), 6 }, // past both block-level starts
            { Pos::body(0, 3), 6 }, { Pos::body(0, 8), 8 }, { Pos::body(0, 16), 10 }, // back before both ends
            { Pos::body(0, 13), 13 }, { Pos::body(1, 0), 0 }, // an inline start comes first
            { Pos::body(1, 13), 13 }, // the last end closes the inline control
            { Pos::body(2, 0), 3 }, // only the block-level start is stepped over
            { Pos::body(2, 13), 10 }, // and only the block-level end
            { Pos::body(3, 5), 5 }, { Pos::body(7, 3), 3 }, // no paragraph there
        };
        for (auto const& c : cases)
            EXPECT_EQ(d.typing_pos(c.pos).off, c.expected) << debug_text(c.pos);
    }

    TEST(DocumentControls, RemoveOrphans)
    {
        Document d = doc_of({ block_of({ "abc", end, "def", end, "g" }),
            wrapped_table({ named("0"), named("1"), named("2") }, 1), para("") });
        uint64_t const removed = d.remove_orphans(StoryRef::body(),
            { { path({ 0 }), 3 }, { path({ 0 }), 9 }, { path({ 0 }), 0 }, { path({ 5 }), 0 } },
            { { path({ 1 }), 0, true }, { path({ 1 }), 2, true }, { path({ 1 }), 0, false }, { path({ 1 }), 0, false },
                { path({ 0 }), 0, true } });
        // Both markers go; the offset naming a letter and the missing paragraph are skipped;
        // entries 2 and 0 of the open list and one close unit go.
        EXPECT_EQ(removed, 5u);
        EXPECT_EQ(d.para(StoryRef::body(), path({ 0 }))->text, "abcdefg");
        ControlWrap const& wrap = d.table(StoryRef::body(), path({ 1 }))->controls;
        ASSERT_EQ(wrap.open.size(), 1u);
        EXPECT_EQ(wrap.open[0].tag, "1");
        EXPECT_EQ(wrap.close, 0u);
    }

}
}
