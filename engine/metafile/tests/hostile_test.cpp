// The hostile corpus: every case parses to a picture or a clean error, within the canvas's
// limits, and draws what the limits leave.

#include "engine/metafile/picture.h"

#include "tests/support/metafile_hostile.h"

#include <gtest/gtest.h>

namespace vellomar::metafile {
namespace {

    namespace hostile = tessarin::test_support::hostile;

    size_t count_kind(Picture const& p, size_t kind)
    {
        return size_t(
            std::count_if(p.items.begin(), p.items.end(), [&](Item const& i) { return i.value.index() == kind; }));
    }

    TEST(Hostile, ShortAndBrokenHeaders)
    {
        for (size_t n = 0; n <= 43; ++n) {
            auto const bytes = hostile::h1_short_emf(n);
            EXPECT_FALSE(is_metafile(bytes)) << n;
            EXPECT_EQ(parse(bytes).error(), MetafileError::NotMetafile) << n;
            EXPECT_EQ(size::size(bytes).error(), MetafileError::NotMetafile) << n;
        }
        EXPECT_EQ(parse(hostile::h2_huge_header_size()).error(), MetafileError::NoRecords);
        for (uint32_t words : { 2u, 0x7FFFFFFFu, 0xFFFFFFFFu })
            EXPECT_EQ(parse(hostile::h3_record_size(words)).error(), MetafileError::NoRecords) << words;
    }

    TEST(Hostile, CountsAndSlots)
    {
        auto const wmf = parse(hostile::h4_poly_counts_wmf());
        ASSERT_TRUE(wmf); // the only record is skipped, but counted: the picture is empty
        EXPECT_TRUE(wmf->items.empty());
        for (bool overflow : { false, true }) {
            auto const emf = parse(hostile::h4_poly_counts_emf(overflow));
            ASSERT_TRUE(emf);
            EXPECT_EQ(emf->items.size(), 1u) << overflow; // the rectangle after the skipped record
        }
        auto const saves = emf::parse(hostile::h5_saves());
        ASSERT_TRUE(saves);
        EXPECT_TRUE(saves->canvas.truncated);
        EXPECT_EQ(saves->canvas.output.size(), 0u); // playback stopped at the 1025th save

        auto const slots = emf::parse(hostile::h6_slots());
        ASSERT_TRUE(slots);
        EXPECT_EQ(slots->canvas.objects.size(), 4096u);
        ASSERT_EQ(slots->canvas.output.size(), 1u);
        // 0x80000013 is the black pen; 0x80000014 changes nothing.
        auto const& line = std::get<canvas::RawPath>(slots->canvas.output[0]);
        EXPECT_EQ(line.stroke->colour, canvas::kBlack);
        EXPECT_EQ(line.stroke->width, 0);
    }

    TEST(Hostile, NonFiniteTransformsAndBitmaps)
    {
        auto const p = parse(hostile::h7_transforms());
        ASSERT_TRUE(p);
        EXPECT_EQ(p->items.size(), 1u); // only the rectangle drawn under a finite transform
        auto const dibs = parse(hostile::h8_stretch_dibits());
        ASSERT_TRUE(dibs);
        // The sane record, the one whose pixels overlap its header (in bounds, so read as they
        // are) and the one whose source size is not positive (the whole bitmap) draw; the
        // offsets and sizes that leave the record draw nothing.
        EXPECT_EQ(count_kind(*dibs, 1), 3u);
    }

    TEST(Hostile, LargeCasesStayWithinTheLimits)
    {
        auto const big = emf::parse(hostile::h9_big_dibs());
        ASSERT_TRUE(big);
        EXPECT_TRUE(big->canvas.truncated);
        EXPECT_EQ(big->canvas.output.size(), 1u);
        EXPECT_LE(big->canvas.used_bytes, canvas::kMaxItemBytes);

        auto const ellipses = emf::parse(hostile::h10_ellipses());
        ASSERT_TRUE(ellipses);
        EXPECT_TRUE(ellipses->canvas.truncated);
        EXPECT_EQ(ellipses->canvas.output.size(), canvas::kMaxItems);

        auto const lines = parse(hostile::h11_path_lines());
        ASSERT_TRUE(lines);
        ASSERT_EQ(lines->items.size(), 1u);
        EXPECT_EQ(std::get<Item::Path>(lines->items[0].value).segs.size(), canvas::kMaxPathOps);
    }

    TEST(Hostile, TextUnitsAndRandomRecords)
    {
        auto const text = parse(hostile::h12_text());
        ASSERT_TRUE(text);
        ASSERT_EQ(text->items.size(), 1u);
        auto const& t = std::get<Text>(text->items[0].value);
        EXPECT_EQ(t.text, "\xEF\xBF\xBDx\xEF\xBF\xBD");
        EXPECT_EQ(t.advances.size(), 3u);

        auto const zero = size::size(hostile::h13_zero_units());
        ASSERT_TRUE(zero);
        EXPECT_FLOAT_EQ(zero->first, 72);
        EXPECT_FLOAT_EQ(zero->second, 36);

        auto const random = parse(hostile::h14_random());
        if (!random) {
            EXPECT_NE(random.error(), MetafileError::NotMetafile);
        }

        auto const comments = parse(hostile::h15_comments());
        ASSERT_TRUE(comments);
        EXPECT_TRUE(comments->items.empty());
        EXPECT_FLOAT_EQ(comments->width, 72);
    }

}
}
