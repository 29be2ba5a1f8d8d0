#include "engine/doc/text/bidi.h"
#include "engine/doc/text/boundaries.h"
#include "engine/doc/text/cluster.h"
#include "engine/doc/text/counts.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace vellomar::doc {
namespace {

    using Span = std::pair<uint64_t, uint64_t>;

    // Devanagari KA, VIRAMA, SSA; a thumbs-up with a skin-tone modifier.
    constexpr char const* kKaSsa = "\xE0\xA4\x95\xE0\xA5\x8D\xE0\xA4\xB7";
    constexpr char const* kThumb = "\xF0\x9F\x91\x8D\xF0\x9F\x8F\xBD";

    TEST(WordBoundaries, FollowTheWordAndSpaceRules)
    {
        struct Case {
            std::string text;
            uint64_t at;
            uint64_t start;
            uint64_t end;
        };
        for (auto const& c : std::vector<Case> {
                 { "foo bar", 4, 0, 7 }, { "foo bar", 5, 4, 7 }, { "foo bar", 0, 0, 4 }, { "foo, bar", 0, 0, 3 },
                 { "a, b", 1, 0, 3 }, { "it's ok", 2, 0, 3 }, // the apostrophe ends word_end's first phase
                 { "x\xC2\xA0y", 0, 0, 3 }, // no-break space is skipped by word_end
                 { "foo bar", 99, 4, 7 }, // clamped to the end
             }) {
            SCOPED_TRACE(c.text + " @" + std::to_string(c.at));
            EXPECT_EQ(word_start(c.text, c.at), c.start);
            EXPECT_EQ(word_end(c.text, c.at), c.end);
        }
    }

    TEST(WordBoundaries, WordAtSelectsWordOrOneCharacterWithFollowingSpaces)
    {
        struct Case {
            std::string text;
            uint64_t at;
            Span want;
        };
        for (auto const& c : std::vector<Case> {
                 { "foo  bar", 1, { 0, 5 } },
                 { "foo, bar", 3, { 0, 3 } },
                 { ", x", 0, { 0, 2 } },
                 { "", 0, { 0, 0 } },
                 { "ab", 2, { 0, 2 } },
                 // Mixed scripts: Arabic, Cyrillic and Greek letters are word characters.
                 { "\xD9\x85\xD8\xB1\xD8\xAD\xD8\xA8\xD8\xA7 mir", 2, { 0, 11 } },
                 { "\xD0\xBC\xD0\xB8\xD1\x80-\xCE\xB1", 6, { 0, 6 } },
                 { "\xD0\xBC\xD0\xB8\xD1\x80-\xCE\xB1", 7, { 7, 9 } },
                 // Inside a multi-byte character the offset moves back to its start.
                 { "\xD0\xBC\xD0\xB8 x", 3, { 0, 5 } },
             }) {
            SCOPED_TRACE(c.text + " @" + std::to_string(c.at));
            EXPECT_EQ(word_at(c.text, c.at), c.want);
        }
    }

    TEST(SentenceBoundaries, RunToTerminatorsAndTheSpacesAfterThem)
    {
        struct Case {
            std::string text;
            uint64_t at;
            Span want;
        };
        for (auto const& c : std::vector<Case> {
                 { "a. b", 2, { 0, 3 } },
                 { "a.b", 0, { 0, 2 } },
                 { "3.14", 3, { 2, 4 } },
                 { "One. Two!  Three?", 6, { 5, 11 } },
                 { "One. Two!  Three?", 99, { 11, 17 } },
                 { "", 0, { 0, 0 } },
             }) {
            SCOPED_TRACE(c.text + " @" + std::to_string(c.at));
            EXPECT_EQ(sentence_at(c.text, c.at), c.want);
        }
    }

    TEST(CaretSteps, StepOverClustersAndBackspaceOneCodePointOfSyllables)
    {
        std::string const combining = "e\xCC\x81x";
        EXPECT_EQ(next_boundary(combining, 0), 3u);
        EXPECT_EQ(prev_boundary(combining, 3), 0u);
        EXPECT_EQ(next_boundary("a\r\nb", 1), 3u);
        EXPECT_EQ(next_boundary("ab", 2), 2u);
        EXPECT_EQ(prev_boundary("ab", 0), 0u);

        EXPECT_EQ(backspace_from(kKaSsa, 9), 6u); // just SSA
        EXPECT_EQ(backspace_from(kThumb, 8), 0u); // the emoji with its modifier
        EXPECT_EQ(backspace_from("ab", 0), 0u);
        EXPECT_EQ(backspace_from("a\xCC\x81", 3), 0u); // a combining accent goes with its base
        // Arabic fatha alone.
        EXPECT_EQ(backspace_from("\xD8\xA8\xD9\x8E", 4), 2u);

        // A Myanmar consonant after the virama stacks: the caret never stands between.
        std::string const stacked = "\xE1\x80\x80\xE1\x80\xB9\xE1\x80\x80"; // KA VIRAMA KA
        EXPECT_EQ(next_boundary(stacked, 0), stacked.size());
        EXPECT_FALSE(cluster::is_cluster_boundary(stacked, 6));
    }

    TEST(Clusters, AsciiGivesEveryOffsetButInsideCrLf)
    {
        EXPECT_EQ(cluster::cluster_starts("ab\r\nc"), (std::vector<uint64_t> { 0, 1, 2, 4 }));
        EXPECT_TRUE(cluster::cluster_starts("").empty());
        EXPECT_EQ(cluster::cluster_starts("e\xCC\x81x"), (std::vector<uint64_t> { 0, 3 }));
        // KA VIRAMA KA, then KA with the vowel sign AA: each a single cluster.
        EXPECT_EQ(cluster::cluster_starts("\xE1\x80\x80\xE1\x80\xB9\xE1\x80\x80 \xE1\x80\x80\xE1\x80\xAC"),
            (std::vector<uint64_t> { 0, 9, 10 }));
    }

    TEST(Clusters, MyanmarBreaksBeforeSyllablesNotFollowedByAKiller)
    {
        std::string const ka = "\xE1\x80\x80";
        std::string const asat = "\xE1\x80\xBA";
        std::string const medial_ya = "\xE1\x80\xBB";
        std::string const aa = "\xE1\x80\xAC";
        EXPECT_EQ(cluster::myanmar_breaks(ka + aa + ka), (std::vector<uint64_t> { 6 }));
        EXPECT_TRUE(cluster::myanmar_breaks(ka + aa + ka + asat).empty());
        EXPECT_TRUE(cluster::myanmar_breaks(ka + aa + ka + medial_ya + asat).empty());
        EXPECT_TRUE(cluster::myanmar_breaks(ka + "\xE1\x80\xB9" + ka).empty());
        EXPECT_TRUE(cluster::myanmar_breaks("a" + ka).empty()); // Latin before it
    }

    TEST(Direction, FirstStrongAndAnyRightToLeft)
    {
        std::string const hebrew = "\xD7\xA9\xD7\x9C\xD7\x95\xD7\x9D";
        EXPECT_TRUE(bidi::first_strong_is_rtl("123 " + hebrew));
        EXPECT_FALSE(bidi::first_strong_is_rtl("\xE2\x80\x8E" + hebrew));
        EXPECT_TRUE(bidi::first_strong_is_rtl("\xE2\x80\x8F"
                                              "abc"));
        EXPECT_FALSE(bidi::first_strong_is_rtl("abc " + hebrew));
        EXPECT_FALSE(bidi::first_strong_is_rtl("123"));
        EXPECT_TRUE(bidi::has_rtl("abc " + hebrew));
        EXPECT_FALSE(bidi::has_rtl("abc"));
        EXPECT_TRUE(bidi::is_word_char(U'_'));
        EXPECT_TRUE(bidi::is_word_char(U'\u0640'));
        EXPECT_TRUE(bidi::is_word_char(U'\u00BD')); // No
        EXPECT_FALSE(bidi::is_word_char(U'-'));
    }

    TEST(Counts, CharactersAndWords)
    {
        struct Case {
            std::string text;
            uint64_t words;
        };
        for (auto const& c : std::vector<Case> {
                 { "Hello, world", 2 },
                 { "\xE6\xBC\xA2\xE5\xAD\x97\xE6\xBC\xA2", 3 },
                 { "abc\xE6\xBC\xA2\xE5\xAD\x97", 3 },
                 { " , ", 0 },
                 { "2024", 1 },
                 { "\xEF\xBE\x9E", 0 },
                 { "a\xEF\xBF\xBC"
                   "b",
                     2 },
                 { "", 0 },
             }) {
            SCOPED_TRACE(c.text);
            EXPECT_EQ(text_walk::count_words(c.text), c.words);
        }
        EXPECT_EQ(text_walk::count_chars("a\r\nb"), 2u);
        EXPECT_EQ(text_walk::count_chars_no_spaces("a b\t"), 2u);
        EXPECT_EQ(text_walk::count_chars_no_spaces("a\xE3\x80\x80\xC2\xA0"
                                                   "b"),
            2u);
    }

    // Any offset: every boundary function answers a character boundary within the text.
    TEST(Boundaries, AlwaysAnswerCharacterBoundaries)
    {
        std::vector<std::string> const texts { "\xE1\x80\xB9\xE1\x80\x80", kThumb, kKaSsa, std::string("x\0y", 3),
            "a\r\n\xE2\x80\x8F\xD7\xA9. b", "\xF0\x9F\x87\xAE\xF0\x9F\x87\xA9!" };
        auto on_boundary = [](std::string const& s, uint64_t at) {
            return at <= s.size() && (at == s.size() || (static_cast<uint8_t>(s[at]) & 0xC0) != 0x80);
        };
        for (auto const& s : texts) {
            for (uint64_t at = 0; at <= s.size() + 1; ++at) {
                SCOPED_TRACE(std::to_string(at));
                EXPECT_TRUE(on_boundary(s, next_boundary(s, at)));
                EXPECT_TRUE(on_boundary(s, prev_boundary(s, at)));
                EXPECT_TRUE(on_boundary(s, backspace_from(s, at)));
                EXPECT_TRUE(on_boundary(s, word_start(s, at)));
                EXPECT_TRUE(on_boundary(s, word_end(s, at)));
                auto [a, b] = word_at(s, at);
                EXPECT_TRUE(on_boundary(s, a) && on_boundary(s, b) && a <= b);
                auto [x, y] = sentence_at(s, at);
                EXPECT_TRUE(on_boundary(s, x) && on_boundary(s, y) && x <= y);
            }
            for (auto at : cluster::cluster_starts(s))
                EXPECT_TRUE(on_boundary(s, at));
        }
    }

}
}
