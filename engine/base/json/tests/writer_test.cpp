// The writers: number and string forms, the pretty layout, the byte counter against the
// compact text, and value trees.

#include "engine/base/json/json.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <limits>

using namespace vellomar::json;

namespace {

TEST(NumberText, FloatsAreShortestWithAFractionOrAnExponent)
{
    struct Case {
        float value;
        char const* text;
    };
    Case const cases[] = {
        { 0.1f, "0.1" },
        { 1.0f, "1.0" },
        { 12.0f, "12.0" },
        { -0.0f, "-0.0" },
        { 0.0f, "0.0" },
        { 0.3f, "0.3" },
        { 123.456f, "123.456" },
        { 16777216.0f, "16777216.0" },
        { 1e12f, "1000000000000.0" },
        { 1e13f, "1e13" },
        { 1.5e20f, "1.5e20" },
        { 1e-5f, "0.00001" },
        { 1e-6f, "0.000001" },
        { 1.5e-7f, "1.5e-7" },
        { std::numeric_limits<float>::max(), "3.4028235e38" },
        { std::numeric_limits<float>::min(), "1.1754944e-38" },
        { std::numeric_limits<float>::denorm_min(), "1e-45" },
        { -2.5f, "-2.5" },
    };
    for (auto const& c : cases)
        EXPECT_EQ(to_compact(c.value), c.text) << c.text;
}

TEST(NumberText, DoublesUseTheirOwnThresholds)
{
    struct Case {
        double value;
        char const* text;
    };
    Case const cases[] = {
        { 0.1, "0.1" },
        { double(0.1f), "0.10000000149011612" },
        { 1e15, "1000000000000000.0" },
        { 1e16, "1e16" },
        { 1e-5, "0.00001" },
        { 1e-6, "1e-6" },
        { 5e-324, "5e-324" },
        { 1.7976931348623157e308, "1.7976931348623157e308" },
    };
    for (auto const& c : cases)
        EXPECT_EQ(to_compact(c.value), c.text) << c.text;
}

TEST(NumberText, NonFiniteFloatsAreNullAndDoNotReadBack)
{
    EXPECT_EQ(to_compact(std::numeric_limits<float>::quiet_NaN()), "null");
    EXPECT_EQ(to_compact(-std::numeric_limits<float>::infinity()), "null");
    EXPECT_EQ(to_tree(std::numeric_limits<float>::infinity()), Tree());
    EXPECT_EQ(from_text<float>("null").error().message(), "invalid type: null, expected f32 at line 1 column 4");
}

// Every float written reads back as the same bits: the writer's shortest form never loses
// a digit and the reader rounds to nearest.
TEST(NumberText, FloatsRoundTripExactly)
{
    for (uint64_t bits = 1; bits < 0x7f800000u; bits += 7919) {
        float f = std::bit_cast<float>(uint32_t(bits));
        auto back = from_text<float>(to_compact(f));
        ASSERT_TRUE(back) << bits;
        ASSERT_EQ(std::bit_cast<uint32_t>(*back), uint32_t(bits)) << to_compact(f);
    }
}

// Rounding the decimal to a double first would land exactly on the midpoint between two
// floats and then round to even; the nearest float is the one above.
TEST(NumberText, ReadsTheNearestFloatWithoutRoundingTwice)
{
    auto v = from_text<float>("1.00000005960464477550");
    ASSERT_TRUE(v);
    EXPECT_EQ(*v, std::nextafter(1.0f, 2.0f));
    auto c = parse_content("1.00000005960464477550");
    ASSERT_TRUE(c);
    EXPECT_EQ(from_content<float>(*c).value(), std::nextafter(1.0f, 2.0f));
}

TEST(Writer, EscapesOnlyQuotesReverseSolidiAndControlCharacters)
{
    std::string const raw = std::string("\"\\/\b\f\n\r\t") + '\x01' + '\x1f' + '\0' + "\x7f é 😀";
    std::string const expected = "\"\\\"\\\\/\\b\\f\\n\\r\\t\\u0001\\u001f\\u0000\x7f é 😀\"";
    EXPECT_EQ(to_compact(raw), expected);
    EXPECT_EQ(count(raw), expected.size());
    auto back = from_text<std::string>(expected);
    ASSERT_TRUE(back);
    EXPECT_EQ(*back, raw);
}

TEST(Writer, TextThatIsNotUtf8IsWrittenReadably)
{
    std::string const raw = std::string("a\xff b\xc3 \xed\xa0\x80 \xc3\xa9");
    std::string const written = to_compact(raw);
    EXPECT_EQ(written, "\"a\xEF\xBF\xBD b\xEF\xBF\xBD \xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD \xc3\xa9\"");
    EXPECT_EQ(count(raw), written.size());
    EXPECT_TRUE(from_text<std::string>(written));
}

TEST(Writer, PrettyIndentsTwoSpacesAndKeepsEmptyContainersShort)
{
    auto tree = parse_tree("{\"a\":[1,{\"b\":[]},{}],\"c\":\"x\"}");
    ASSERT_TRUE(tree);
    EXPECT_EQ(tree_to_pretty(*tree),
        "{\n"
        "  \"a\": [\n"
        "    1,\n"
        "    {\n"
        "      \"b\": []\n"
        "    },\n"
        "    {}\n"
        "  ],\n"
        "  \"c\": \"x\"\n"
        "}");
}

TEST(Count, EqualsTheCompactLength)
{
    std::string const texts[] = {
        "null",
        "[true,false,null,0,-1,18446744073709551615,1.5e-7,0.1]",
        "{\"k\\n\":\"v\\u0001\\\"\",\"e\":{},\"a\":[[],[[]]]}",
        "\"é😀\"",
    };
    for (auto const& text : texts) {
        auto content = parse_content(text);
        ASSERT_TRUE(content);
        Count counter;
        Writer w(counter);
        write_content(w, *content);
        EXPECT_EQ(counter.total(), content_to_compact(*content).size()) << text;
    }
}

TEST(Counter, StringLengthsMatchTheEscapedText)
{
    std::string const texts[] = {
        "",
        "plain ascii longer than eight bytes",
        "tab\there, quote \" and backslash \\ after eight",
        std::string("nul\0inside", 10),
        "\x01\x1f\x7f\b\f\n\r",
        "12345678\xC3\xA9 accent across a word boundary",
        "1234567\xF0\x9F\x98\x80 emoji split by the word",
        "bad \xC3 lead, \xED\xA0\x80 surrogate, \xF4\x90\x80\x80 past U+10FFFF, cut \xE4\xB8",
        "\xFF\xFE\xC0\xAF",
        "0123456789 ends in a quote\"",
        "0123456789\n",
        "012345678\xC3\xA9",
        "a\"",
        "\xC3\xA9",
    };
    for (auto const& text : texts) {
        std::string out;
        StringSink sink(out);
        write_escaped(sink, text);
        EXPECT_EQ(Counter::escaped_length(text), out.size()) << out;
    }
}

TEST(Counter, EqualsTheWritersCompactLength)
{
    // The same calls go to a Writer and to the Counter.
    auto emit = [](auto& w, int depth) {
        w.begin_object();
        w.key("n\"k");
        w.null();
        w.key("b");
        w.boolean(false);
        w.key("list");
        w.begin_array();
        w.u64(18446744073709551615ull);
        w.i64(-42);
        w.f32(0.1f);
        w.f32(std::numeric_limits<float>::quiet_NaN());
        w.f64(1.5e-7);
        w.f64(-std::numeric_limits<double>::infinity());
        w.string("x\u00e9");
        w.begin_array();
        w.end_array();
        w.begin_object();
        w.end_object();
        w.end_array();
        w.key("deep");
        for (int i = 0; i < depth; ++i)
            w.begin_array();
        w.u64(1);
        for (int i = 0; i < depth; ++i)
            w.end_array();
        w.end_object();
    };
    // Nesting beyond the counter's inline levels included.
    for (int depth : { 0, 1, 255, 256, 300 }) {
        std::string out;
        StringSink sink(out);
        Writer writer(sink);
        emit(writer, depth);
        emit(writer, depth); // a second top-level value, as a writer may be reused
        Counter counter;
        emit(counter, depth);
        emit(counter, depth);
        EXPECT_EQ(counter.total(), out.size()) << depth;
    }
}

TEST(Count, SaturatesInsteadOfWrapping)
{
    Count counter;
    counter.add(std::numeric_limits<uint64_t>::max() - 2);
    counter.append("abcd");
    EXPECT_EQ(counter.total(), std::numeric_limits<uint64_t>::max());
    counter.add(1);
    EXPECT_EQ(counter.total(), std::numeric_limits<uint64_t>::max());
}

TEST(TreeWriter, HoldsFloatsAsEqualDoublesAndSortsKeys)
{
    TreeWriter w;
    w.begin_object();
    w.key("z");
    w.f32(0.1f);
    w.key("a");
    w.begin_array();
    w.u64(1);
    w.i64(-1);
    w.end_array();
    w.end_object();
    EXPECT_EQ(tree_to_compact(w.take()), "{\"a\":[1,-1],\"z\":0.10000000149011612}");
}

}
