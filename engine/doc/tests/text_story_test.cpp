#include "document_test_util.h"

#include "engine/doc/root/root.h"
#include "engine/doc/styles/numbering.h"
#include "engine/doc/text/fields.h"
#include "engine/doc/text/story_text.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace vellomar::doc {
namespace {

    using testing::para;
    using testing::path;
    using testing::table;

    constexpr std::string_view kObj = kObjectPlaceholder;

    InlineObject object(nlohmann::json value) { return InlineObject { std::move(value) }; }

    // A paragraph from pieces of text and objects, in one run of `props`.
    Paragraph with_objects(std::string text, std::vector<InlineObject> objects, CharProps props = {})
    {
        Paragraph p;
        p.text = std::move(text);
        if (!p.text.empty())
            p.runs.push_back(doc::Run { p.text.size(), std::move(props) });
        p.objects = std::move(objects);
        return p;
    }

    TEST(ParagraphText, ObjectsStandForTheirText)
    {
        std::string const text = "a" + std::string(kObj) + "b";
        struct Case {
            std::vector<InlineObject> objects;
            std::string plain;
        };
        for (auto const& c : std::vector<Case> {
                 { { object({ { "type", "field" }, { "instr", "PAGE" }, { "result", "12" } }) }, "a12b" },
                 { { object({ { "type", "image" } }) }, "ab" },
                 { {}, "ab" },
                 { { object({ { "type", 18 } }) }, "a\tb" }, // positional tab by its number
                 { { object({ { "type", "equation" }, { "linear", "x^2" } }) }, "ax^2b" },
                 { { object({ { "type", "ruby" }, { "base", "K" }, { "ruby", "k" } }) }, "aKb" },
                 { { object({ { "type", "opaque" }, { "text", "T" } }) }, "aTb" },
             }) {
            SCOPED_TRACE(c.plain);
            EXPECT_EQ(with_objects(text, c.objects).plain_text(), c.plain);
        }
    }

    TEST(ParagraphText, ShownTextMapsSymbolFontCharacters)
    {
        CharProps sym;
        sym.sym_font = "Symbol";
        EXPECT_EQ(with_objects("\xEF\x81\x81"
                               "a",
                      {}, sym)
                      .shown_text(),
            "\xCE\x91\xCE\xB1");
        // A blank symbol font leaves the font to decide.
        CharProps blank;
        blank.sym_font = "  ";
        blank.font = "Wingdings";
        EXPECT_EQ(with_objects("J", {}, blank).shown_text(), "\xE2\x98\xBA");
        blank.font = "Arial";
        EXPECT_EQ(with_objects("J", {}, blank).shown_text(), "J");
        // The soft hyphen is never mapped.
        EXPECT_EQ(with_objects("\xC2\xAD", {}, sym).shown_text(), "\xC2\xAD");
        // Only the run in the symbol font is mapped.
        Paragraph two = with_objects("aa", {});
        two.runs = { doc::Run { 1, sym }, doc::Run { 1, {} } };
        EXPECT_EQ(two.shown_text(),
            "\xCE\xB1"
            "a");
    }

    TEST(ParagraphText, TextWithoutIgnoresTheOrderOfRanges)
    {
        Paragraph p = with_objects("ab" + std::string(kObj) + "cd" + std::string(kObj),
            { object({ { "type", "field" }, { "result", "X" } }), object({ { "type", "field" }, { "result", "Y" } }) });
        std::vector<ByteRange> sorted { { 0, 1 }, { 2, 5 } };
        std::vector<ByteRange> shuffled { { 2, 5 }, { 0, 1 } };
        EXPECT_EQ(p.text_without(sorted), "bcdY"); // the left-out placeholder keeps its place
        EXPECT_EQ(p.text_without(shuffled), "bcdY");
        EXPECT_EQ(p.text_without({}), "abXcdY");
    }

    Document doc_with(BlockList body)
    {
        Document d;
        d.body = std::move(body);
        return d;
    }

    TEST(StoryText, ParagraphsCellsAndTheFinalLineFeed)
    {
        std::string out;
        text_walk::text_of({ para("a"), para("b") }, out, 0, TextView::Plain);
        EXPECT_EQ(out, "a\nb\n");
        out.clear();
        text_walk::text_of({ table({ { { para("x") }, { para("y"), para("z") } } }) }, out, 0, TextView::Plain);
        EXPECT_EQ(out, "x\ty z\n");

        EXPECT_EQ(doc_with({ para("a"), para("b") }).plain_text(StoryRef::body()), "a\nb");
        EXPECT_EQ(doc_with({ para("a"), para("") }).plain_text(StoryRef::body()), "a\n");
        EXPECT_EQ(doc_with({ table({ { { para("x") }, {} } }), para("n") }).plain_text(StoryRef::body()), "x\t\nn");
        EXPECT_EQ(doc_with({ para("a") }).plain_text(StoryRef::part(42)), "");
    }

    TEST(StoryText, FinalViewLeavesOutDeletedRunsAndTheirObjects)
    {
        CharProps deleted;
        deleted.del = 0;
        Paragraph p = with_objects("keep" + std::string(kObj) + "gone", {});
        p.objects = { object({ { "type", "field" }, { "result", "F" } }) };
        p.runs = { doc::Run { 4, {} }, doc::Run { 7, deleted } };
        Document d = doc_with({ para_block(std::move(p)) });
        EXPECT_EQ(d.final_text(StoryRef::body()), "keep");
        EXPECT_EQ(d.plain_text(StoryRef::body()), "keepFgone");
    }

    // Tables nested `levels` deep, the innermost cell holding "deep".
    BlockPtr nested(int levels)
    {
        BlockPtr inner = para("deep");
        for (int i = 0; i < levels; ++i)
            inner = table({ { { inner } } });
        return inner;
    }

    TEST(StoryText, SixteenTableLevelsAreWalkedNotSeventeen)
    {
        Document at16 = doc_with({ nested(16) });
        Document at17 = doc_with({ nested(17) });
        EXPECT_EQ(at16.plain_text(StoryRef::body()), "deep");
        EXPECT_EQ(at17.plain_text(StoryRef::body()), "");
        EXPECT_EQ(at16.word_count(), 1u);
        EXPECT_EQ(at17.word_count(), 0u);
        EXPECT_EQ(at16.para_paths(StoryRef::body()).size(), 1u);
        EXPECT_TRUE(at17.para_paths(StoryRef::body()).empty());
    }

    TEST(WordCount, CountsListLabelsThatHoldLettersOrDigits)
    {
        Numbering numbering;
        Level decimal;
        decimal.text = "%1.";
        Level bullet;
        bullet.format = NumFormat::Bullet;
        bullet.text = "\xE2\x80\xA2";
        numbering.abstracts.push_back(AbstractNum { 1, {}, { decimal }, {}, {}, {} });
        numbering.abstracts.push_back(AbstractNum { 2, {}, { bullet }, {}, {}, {} });
        numbering.nums.push_back(Num { 1, 1, {}, {} });
        numbering.nums.push_back(Num { 2, 2, {}, {} });

        auto listed = [](uint32_t num) {
            Paragraph p = Paragraph::with_text("Apply", {});
            p.props.numbering = NumRef { num, 0 };
            return para_block(std::move(p));
        };
        Document numbered = doc_with({ listed(1) });
        numbered.numbering = std::make_shared<Numbering const>(numbering);
        EXPECT_EQ(numbered.word_count(), 2u);
        Document bulleted = doc_with({ listed(2) });
        bulleted.numbering = numbered.numbering;
        EXPECT_EQ(bulleted.word_count(), 1u);
        Document no_list = doc_with({ listed(0) });
        no_list.numbering = numbered.numbering;
        EXPECT_EQ(no_list.word_count(), 1u);
    }

    TEST(NotesAndBoxes, NoteReferencesShapesAndGroups)
    {
        using Pairs = std::vector<std::pair<uint32_t, std::vector<PartKind>>>;
        EXPECT_EQ(text_walk::notes_and_boxes(object({ { "type", "noteRef" }, { "kind", "footnote" }, { "id", 7 } })),
            (Pairs { { 7, { PartKind::Footnote, PartKind::Endnote } } }));
        EXPECT_EQ(text_walk::notes_and_boxes(object({ { "type", "shape" }, { "story", 3 } })),
            (Pairs { { 3, { PartKind::TextBox } } }));
        EXPECT_TRUE(text_walk::notes_and_boxes(object({ { "type", "shape" }, { "story", nullptr } })).empty());
        nlohmann::json group = { { "type", "group" },
            { "children",
                { { { "obj", { { "type", "shape" }, { "story", 5 } } } }, { { "obj", { { "type", "image" } } } },
                    { { "obj", { { "type", "shape" }, { "story", 4 } } } } } } };
        EXPECT_EQ(text_walk::notes_and_boxes(object(group)),
            (Pairs { { 5, { PartKind::TextBox } }, { 4, { PartKind::TextBox } } }));
        EXPECT_TRUE(text_walk::notes_and_boxes(object({ { "type", "field" } })).empty());
    }

    InlineObject start(std::string instr)
    {
        return object({ { "type", "fieldStart" }, { "instr", instr }, { "locked", false } });
    }
    InlineObject end() { return object({ { "type", "fieldEnd" } }); }

    TEST(FieldScan, PairsNestedFieldsAndReportsStrays)
    {
        std::string const o(kObj);
        // outer start, inner start, inner end, outer end.
        Paragraph p = with_objects(o + "x" + o + "y" + o + o, { start("OUTER"), start("INNER"), end(), end() });
        auto scan = fields::scan_story(StoryRef::body(), { para_block(std::move(p)) });
        ASSERT_EQ(scan.ranges.size(), 2u);
        EXPECT_EQ(scan.ranges[0].instr, "OUTER");
        EXPECT_EQ(scan.ranges[0].depth, 0u);
        EXPECT_EQ(scan.ranges[0].end.off, 11u);
        EXPECT_EQ(scan.ranges[1].instr, "INNER");
        EXPECT_EQ(scan.ranges[1].depth, 1u);
        EXPECT_EQ(scan.ranges[1].start.off, 4u);
        EXPECT_TRUE(scan.unmatched.empty());

        // A start in a cell whose end lies after the table: both are strays.
        BlockList cross { table({ { { para_block(with_objects(o, { start("X") })) } } }),
            para_block(with_objects("a" + o, { end() })) };
        auto strays = fields::scan_story(StoryRef::body(), cross);
        EXPECT_TRUE(strays.ranges.empty());
        using Stray = std::pair<Path, uint64_t>;
        EXPECT_EQ(strays.unmatched, (std::vector<Stray> { { path({ 0, 0, 0, 0 }), 0 }, { path({ 1 }), 1 } }));

        // Objects run out: the rest of the paragraph is not looked at.
        auto short_list = fields::scan_story(StoryRef::body(), { para_block(with_objects(o + o, { start("A") })) });
        EXPECT_EQ(short_list.unmatched, (std::vector<Stray> { { path({ 0 }), 0 } }));

        EXPECT_TRUE(fields::scan_story(StoryRef::body(), { nested(17) }).ranges.empty());
    }

    TEST(NoteOptions, TakeTheSectionOverTheSettingsWithClampsAndDefaults)
    {
        Document d;
        SectionProps s;
        auto foot = d.note_options(s, NoteKind::Footnote);
        EXPECT_EQ(foot, (NoteOptions { NotePos::PageBottom, NumFormat::Decimal, 1, NoteRestart::Continuous }));
        auto end = d.note_options(s, NoteKind::Endnote);
        EXPECT_EQ(end, (NoteOptions { NotePos::DocEnd, NumFormat::LowerRoman, 1, NoteRestart::Continuous }));

        s.footnote_pr.num_start = 0;
        EXPECT_EQ(d.note_options(s, NoteKind::Footnote).num_start, 1u);
        s.footnote_pr.num_start = 40000;
        EXPECT_EQ(d.note_options(s, NoteKind::Footnote).num_start, 32767u);
        s.footnote_pr.pos = NotePos::SectEnd;
        EXPECT_EQ(d.note_options(s, NoteKind::Footnote).pos, NotePos::PageBottom);
        s.endnote_pr.pos = NotePos::PageBottom;
        EXPECT_EQ(d.note_options(s, NoteKind::Endnote).pos, NotePos::DocEnd);

        // The settings fill what the section leaves open, except the number format.
        d.settings.endnotePr = NoteProps { NotePos::SectEnd, NumFormat::UpperLetter, 5, NoteRestart::EachSect };
        SectionProps plain;
        EXPECT_EQ(d.note_options(plain, NoteKind::Endnote),
            (NoteOptions { NotePos::SectEnd, NumFormat::LowerRoman, 5, NoteRestart::EachSect }));
        plain.endnote_pr.num_restart = NoteRestart::EachPage;
        plain.endnote_pr.num_fmt = NumFormat::Decimal;
        EXPECT_EQ(d.note_options(plain, NoteKind::Endnote),
            (NoteOptions { NotePos::SectEnd, NumFormat::Decimal, 5, NoteRestart::EachPage }));
    }

}
}
