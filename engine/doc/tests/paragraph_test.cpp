#include "engine/doc/para/paragraph.h"

#include <gtest/gtest.h>

namespace vellomar::doc {
namespace {

    CharProps bold()
    {
        CharProps p;
        p.bold = true;
        return p;
    }
    CharProps italic()
    {
        CharProps p;
        p.italic = true;
        return p;
    }

    InlineObject object(int n) { return InlineObject { nlohmann::json { { "kind", "field" }, { "n", n } } }; }

    std::string ph(std::string_view a, std::string_view b)
    {
        return std::string(a) + std::string(kObjectPlaceholder) + std::string(b);
    }

    // Runs as (length, is bold) pairs, for short comparisons.
    std::vector<std::pair<uint64_t, bool>> shape(Paragraph const& p)
    {
        std::vector<std::pair<uint64_t, bool>> out;
        for (auto const& run : p.runs)
            out.emplace_back(run.len, run.props.bold.value_or(false));
        return out;
    }

    TEST(Paragraph, ConstructionTakesFreshStampsAndDropsPlaceholders)
    {
        Paragraph a, b;
        EXPECT_NE(a.rev, 0u);
        EXPECT_LT(a.rev, b.rev);
        auto p = Paragraph::with_text(ph("a", "b"), bold());
        EXPECT_EQ(p.text, "ab");
        EXPECT_EQ(shape(p), (std::vector<std::pair<uint64_t, bool>> { { 2, true } }));
        EXPECT_EQ(p.mark, bold());
        EXPECT_TRUE(Paragraph::with_text("", bold()).runs.empty());
        EXPECT_EQ(Paragraph::with_text("x", {}).styled("Heading1").props.style, "Heading1");
    }

    TEST(Paragraph, InsertTextFiltersPlaceholdersAndChecksOffsets)
    {
        auto p = Paragraph::with_text("xy", {});
        auto inserted = p.insert_text(1, ph("a", "b"), {});
        ASSERT_TRUE(inserted);
        EXPECT_EQ(*inserted, 2u);
        EXPECT_EQ(p.text, "xaby");
        EXPECT_EQ(p.runs.size(), 1u); // same properties as the run it lands in

        uint64_t const before = p.rev;
        EXPECT_EQ(p.insert_text(0, kObjectPlaceholder, bold()), 0u);
        EXPECT_EQ(p.rev, before);
        EXPECT_EQ(p.insert_text(99, "", {}).error(), DocError::not_char_boundary(99));

        auto e = Paragraph::with_text("\xC3\xA9", {}); // é, two bytes
        EXPECT_EQ(e.insert_text(1, "x", {}).error().message(), "offset 1 is not a character boundary in the paragraph");
        EXPECT_EQ(e.text, "\xC3\xA9");
        ASSERT_TRUE(e.insert_text(2, "!", {}));
        EXPECT_EQ(e.text, "\xC3\xA9!");

        auto three = Paragraph::with_text("abcd", {});
        ASSERT_TRUE(three.insert_text(2, "XY", bold()));
        EXPECT_EQ(shape(three), (std::vector<std::pair<uint64_t, bool>> { { 2, false }, { 2, true }, { 2, false } }));
    }

    TEST(Paragraph, ObjectsPairWithPlaceholdersThroughEdits)
    {
        auto p = Paragraph::with_text("abcdef", {});
        ASSERT_TRUE(p.insert_object(4, object(2), {}));
        ASSERT_TRUE(p.insert_object(2, object(1), {}));
        ASSERT_TRUE(p.insert_object(0, object(0), {}));
        ASSERT_TRUE(p.insert_object(p.text.size(), object(3), {}));
        EXPECT_EQ(p.object_offsets(), (std::vector<uint64_t> { 0, 5, 10, 15 }));
        for (auto const& [offset, obj] : p.objects_with_offsets())
            EXPECT_EQ(p.object_at(offset), obj);
        EXPECT_EQ(p.object_at(0)->value["n"], 0);
        EXPECT_EQ(p.object_at(10)->value["n"], 2);
        EXPECT_EQ(p.object_at(1), nullptr); // inside a placeholder
        EXPECT_EQ(p.object_at(3), nullptr); // a plain character

        // Delete a range holding the placeholders of objects 1 and 2.
        EXPECT_EQ(p.delete_range(12, 4).error(), DocError::not_char_boundary(12));
        ASSERT_TRUE(p.delete_range(13, 5));
        EXPECT_EQ(p.objects.size(), 2u);
        EXPECT_EQ(p.object_at(0)->value["n"], 0);
        auto offsets = p.object_offsets();
        ASSERT_EQ(offsets.size(), 2u);
        EXPECT_EQ(p.object_at(offsets[1])->value["n"], 3);

        auto bad = Paragraph::with_text("a", {});
        EXPECT_FALSE(bad.insert_object(5, object(9), {}));
        EXPECT_TRUE(bad.objects.empty());
        EXPECT_EQ(bad.text, "a");
    }

    TEST(Paragraph, DeletingAllTextMovesFormattingToTheMark)
    {
        auto p = Paragraph::with_text("abc", bold());
        p.mark = CharProps {};
        p.mark.ins = 4;
        p.mark.font = "Old";
        ASSERT_TRUE(p.delete_range(0, 3));
        EXPECT_TRUE(p.text.empty());
        EXPECT_TRUE(p.runs.empty());
        EXPECT_EQ(p.mark.bold, true);
        EXPECT_EQ(p.mark.ins, 4u);
        EXPECT_FALSE(p.mark.font);

        uint64_t const before = p.rev;
        ASSERT_TRUE(p.delete_range(0, 0));
        EXPECT_EQ(p.rev, before);
    }

    TEST(Paragraph, DeleteExceptKeepsChosenPlaceholders)
    {
        auto p = Paragraph::with_text("abcdef", {});
        ASSERT_TRUE(p.insert_object(3, object(7), {}));
        ASSERT_EQ(p.text.size(), 9u);
        std::vector<uint64_t> keep { 3, 3, 1 };
        ASSERT_TRUE(p.delete_except(0, 9, keep));
        EXPECT_EQ(p.text, kObjectPlaceholder);
        ASSERT_EQ(p.objects.size(), 1u);
        EXPECT_EQ(p.objects[0].value["n"], 7);

        // Offsets that start no placeholder, or whose placeholder ends beyond the range, are
        // ignored.
        auto q = Paragraph::with_text("xab", {});
        ASSERT_TRUE(q.insert_object(2, object(1), {}));
        std::vector<uint64_t> keep2 { 0, 2 };
        ASSERT_TRUE(q.delete_except(0, 2, keep2));
        EXPECT_EQ(q.text, ph("", "b"));
        EXPECT_EQ(q.objects.size(), 1u);
    }

    TEST(Paragraph, FormatEditsEachTouchedRunOnce)
    {
        auto p = Paragraph::with_text("aaa", {});
        ASSERT_TRUE(p.insert_text(3, "bbb", bold()));
        ASSERT_TRUE(p.insert_text(6, "ccc", italic()));
        ASSERT_EQ(p.runs.size(), 3u);
        int calls = 0;
        ASSERT_TRUE(p.format(1, 8, [&](CharProps& c) {
            ++calls;
            c.underline = Underline::Single;
        }));
        EXPECT_EQ(calls, 3);
        ASSERT_EQ(p.runs.size(), 5u);
        EXPECT_FALSE(p.runs[0].props.underline);
        EXPECT_EQ(p.runs[1].len, 2u);
        EXPECT_EQ(p.runs[2].len, 3u);
        EXPECT_EQ(p.runs[3].len, 2u);
        EXPECT_FALSE(p.runs[4].props.underline);

        // Formatting to the same properties merges the runs again.
        ASSERT_TRUE(p.format(0, 9, [](CharProps& c) { c = CharProps {}; }));
        EXPECT_EQ(p.runs.size(), 1u);
        EXPECT_EQ(p.format(0, 10, [](CharProps&) {}).error(), DocError::not_char_boundary(10));
    }

    TEST(Paragraph, SplitOffMovesTextObjectsSectionAndDropsTheLink)
    {
        CharProps link;
        link.link = "http://example.com";
        link.style = "Hyperlink";
        link.bold = true;
        auto p = Paragraph::with_text("see", {});
        ASSERT_TRUE(p.insert_text(3, "link", link));
        p.section = SectionProps {};
        auto second = p.split_off(p.text.size());
        ASSERT_TRUE(second);
        EXPECT_TRUE(second->text.empty());
        EXPECT_EQ(second->mark.bold, true);
        EXPECT_FALSE(second->mark.link);
        EXPECT_FALSE(second->mark.style);
        EXPECT_TRUE(second->section);
        EXPECT_FALSE(p.section);
        EXPECT_LT(second->rev, p.rev);

        // Joining brings the section back.
        p.append(std::move(*second));
        EXPECT_TRUE(p.section);

        auto all = Paragraph::with_text("ab", bold());
        ASSERT_TRUE(all.insert_object(1, object(1), {}));
        all.mark = italic();
        auto moved = all.split_off(0);
        ASSERT_TRUE(moved);
        EXPECT_TRUE(all.text.empty());
        EXPECT_TRUE(all.runs.empty());
        EXPECT_TRUE(all.objects.empty());
        EXPECT_EQ(all.mark, italic());
        EXPECT_EQ(moved->text, ph("a", "b"));
        EXPECT_EQ(moved->objects.size(), 1u);
        EXPECT_EQ(moved->mark, italic());

        auto mid = Paragraph::with_text("abcd", bold());
        auto rest = mid.split_off(2);
        ASSERT_TRUE(rest);
        EXPECT_EQ(shape(mid), (std::vector<std::pair<uint64_t, bool>> { { 2, true } }));
        EXPECT_EQ(shape(*rest), (std::vector<std::pair<uint64_t, bool>> { { 2, true } }));
        EXPECT_EQ(mid.split_off(3).error(), DocError::not_char_boundary(3));
    }

    TEST(Paragraph, NormalizeRepairsRunsOffBoundariesAndShortfalls)
    {
        Paragraph p;
        p.text = "\xC3\xA9"
                 "abc"; // 5 bytes
        p.runs = { doc::Run { 1, bold() }, doc::Run { 0, italic() }, doc::Run { 1, bold() } };
        p.normalize();
        // The first run's end moves past the é, the empty run goes, equal runs merge, and the
        // last run is stretched over the uncovered rest.
        EXPECT_EQ(shape(p), (std::vector<std::pair<uint64_t, bool>> { { 5, true } }));

        Paragraph q;
        q.text = "xyz";
        q.mark = italic();
        q.normalize();
        ASSERT_EQ(q.runs.size(), 1u);
        EXPECT_EQ(q.runs[0].props, italic());

        Paragraph r;
        r.text = "ab";
        r.runs = { doc::Run { UINT64_MAX, bold() }, doc::Run { 5, italic() } };
        r.normalize();
        EXPECT_EQ(shape(r), (std::vector<std::pair<uint64_t, bool>> { { 2, true } }));
    }

    TEST(Paragraph, PropsAtAndDeletedRanges)
    {
        auto p = Paragraph::with_text("abc", bold());
        CharProps del = italic();
        del.del = 0;
        ASSERT_TRUE(p.insert_text(3, "def", del));
        p.mark.font = "Mark";
        EXPECT_EQ(p.props_at(3), bold());
        EXPECT_EQ(p.props_at(0), bold());
        EXPECT_EQ(p.props_at(4), del);
        EXPECT_EQ(p.props_at(7).font, "Mark");
        EXPECT_EQ(p.deleted_ranges(), (std::vector<ByteRange> { { 3, 6 } }));
        auto ranges = p.run_ranges();
        ASSERT_EQ(ranges.size(), 2u);
        EXPECT_EQ(ranges[1].first, (ByteRange { 3, 6 }));
    }

    TEST(Paragraph, CopiesCompareEqualAndKeepTheStamp)
    {
        auto p = Paragraph::with_text("abc", bold());
        Paragraph copy = p;
        EXPECT_EQ(copy, p);
        EXPECT_EQ(copy.rev, p.rev);
        auto other = Paragraph::with_text("abc", bold());
        EXPECT_NE(other.rev, p.rev);
        EXPECT_EQ(other, p);
    }

}
}
