// The pull reader: syntax errors with their places, the nesting limit, and inputs that
// must fail cleanly. Every case runs through the three text consumers (value tree,
// buffered content, validating skip), which must agree.

#include "engine/base/json/json.h"

#include <gtest/gtest.h>

#include <random>
#include <string>

using namespace vellomar::json;

namespace {

template <class T> std::string outcome(Result<T> const& r) { return r ? std::string("ok") : r.error().message(); }

std::string skip_outcome(std::string_view text)
{
    TextReader reader(text);
    auto r = reader.skip_value();
    if (r)
        r = reader.finish();
    return outcome(r);
}

// Parses with every consumer; fails the test when they disagree.
std::string parse_everywhere(std::string_view text)
{
    std::string tree = outcome(parse_tree(text));
    EXPECT_EQ(outcome(parse_content(text)), tree) << text;
    EXPECT_EQ(skip_outcome(text), tree) << text;
    return tree;
}

struct SyntaxCase {
    std::string text;
    std::string message;
};

TEST(Reader, SyntaxErrorsNameWhatAndWhere)
{
    SyntaxCase const cases[] = {
        { "", "EOF while parsing a value at line 1 column 0" },
        { "   ", "EOF while parsing a value at line 1 column 3" },
        { "[", "EOF while parsing a list at line 1 column 1" },
        { "[1", "EOF while parsing a list at line 1 column 2" },
        { "[1,", "EOF while parsing a value at line 1 column 3" },
        { "[1,]", "trailing comma at line 1 column 4" },
        { "[1 2]", "expected `,` or `]` at line 1 column 4" },
        { "[,1]", "expected value at line 1 column 2" },
        { "{", "EOF while parsing an object at line 1 column 1" },
        { "{\"a\"", "EOF while parsing an object at line 1 column 4" },
        { "{\"a\" 1}", "expected `:` at line 1 column 6" },
        { "{\"a\":1,}", "trailing comma at line 1 column 8" },
        { "{\"a\":1 \"b\":2}", "expected `,` or `}` at line 1 column 8" },
        { "{1:2}", "key must be a string at line 1 column 2" },
        { "tru", "EOF while parsing a value at line 1 column 3" },
        { "trux", "expected ident at line 1 column 4" },
        { "\"abc", "EOF while parsing a string at line 1 column 4" },
        { "\"a\\x\"", "invalid escape at line 1 column 4" },
        { "\"a\\u12G4\"", "invalid escape at line 1 column 7" },
        { "\"\\uD800\"", "unexpected end of hex escape at line 1 column 8" },
        { "\"\\uD800\\u0041\"", "lone leading surrogate in hex escape at line 1 column 13" },
        { "\"\\uDC00\"", "invalid unicode code point at line 1 column 7" },
        { "\"a\x01b\"", "control character (\\u0000-\\u001F) found while parsing a string at line 1 column 3" },
        { "\"a\nb\"", "control character (\\u0000-\\u001F) found while parsing a string at line 2 column 0" },
        { "\"a\xff\"", "invalid unicode code point at line 1 column 3" },
        { "\"a\xc3\"", "invalid unicode code point at line 1 column 3" },
        { "\"\xed\xa0\x80\"", "invalid unicode code point at line 1 column 2" }, // UTF-8 encoded surrogate
        { "\"\xc0\xaf\"", "invalid unicode code point at line 1 column 2" }, // overlong
        { "-", "invalid number at line 1 column 1" },
        { "-a", "invalid number at line 1 column 2" },
        { "01", "invalid number at line 1 column 2" },
        { "1.", "EOF while parsing a value at line 1 column 2" },
        { "1.a", "invalid number at line 1 column 3" },
        { "1e+", "EOF while parsing a value at line 1 column 3" },
        { "1ex", "invalid number at line 1 column 3" },
        { "1e400", "number out of range at line 1 column 5" },
        { "[1] x", "trailing characters at line 1 column 5" },
        { "[1]]", "trailing characters at line 1 column 4" },
        { "NaN", "expected value at line 1 column 1" },
        { "[-Infinity]", "invalid number at line 1 column 3" },
        { "'a'", "expected value at line 1 column 1" },
        { "\xef\xbb\xbf{}", "expected value at line 1 column 1" }, // a byte-order mark is not JSON
        { "[1,\n 2,\n x]", "expected value at line 3 column 2" },
    };
    for (auto const& c : cases)
        EXPECT_EQ(parse_everywhere(c.text), c.message) << c.text;
}

TEST(Reader, AcceptsValidTextAndKeepsItsValues)
{
    struct Case {
        std::string text;
        std::string content; // echoed compactly in input order
    };
    Case const cases[] = {
        { " { \"b\" : [ 1 , -2 , 3.5e0 ] , \"a\" : null , \"b\" : true } ",
            "{\"b\":[1,-2,3.5],\"a\":null,\"b\":true}" },
        { "\"\\ud83d\\ude00 \\u00e9 \\/\"", "\"😀 é /\"" },
        { "\"\\u0000\"", "\"\\u0000\"" },
        { "18446744073709551615", "18446744073709551615" },
        { "18446744073709551616", "1.8446744073709552e19" }, // past u64: a float
        { "-9223372036854775808", "-9223372036854775808" },
        { "-0", "-0.0" },
        { "1e-400", "0.0" },
        { "[]", "[]" },
        { "{}", "{}" },
    };
    for (auto const& c : cases) {
        EXPECT_EQ(parse_everywhere(c.text), "ok");
        auto content = parse_content(c.text);
        ASSERT_TRUE(content) << c.text;
        EXPECT_EQ(content_to_compact(*content), c.content);
    }
}

TEST(Reader, ValueTreeSortsKeysAndKeepsTheLastRepeatedKey)
{
    auto tree = parse_tree("{\"b\":1,\"a\":{\"z\":0,\"y\":1},\"b\":2}");
    ASSERT_TRUE(tree);
    EXPECT_EQ(tree_to_compact(*tree), "{\"a\":{\"y\":1,\"z\":0},\"b\":2}");
    EXPECT_TRUE((*tree)["b"].is_number_unsigned());
    auto negative = parse_tree("-5");
    ASSERT_TRUE(negative);
    EXPECT_TRUE(negative->is_number_integer());
}

std::string nested(int levels, char open, char close)
{
    std::string text;
    for (int i = 0; i < levels; ++i)
        text += open == '{' ? "{\"k\":" : "[";
    text += "0";
    for (int i = 0; i < levels; ++i)
        text += close;
    return text;
}

TEST(Reader, AcceptsOneHundredTwentySevenLevelsAndRefusesOneHundredTwentyEight)
{
    for (char open : { '[', '{' }) {
        char close = open == '[' ? ']' : '}';
        EXPECT_EQ(parse_everywhere(nested(127, open, close)), "ok");
        std::string refused = parse_everywhere(nested(128, open, close));
        EXPECT_TRUE(refused.starts_with("recursion limit exceeded at line 1 column ")) << refused;
    }
    // The 128th bracket is the offending character.
    EXPECT_EQ(parse_everywhere(nested(128, '[', ']')), "recursion limit exceeded at line 1 column 128");
}

TEST(Reader, MillionLevelsFailWithoutExhaustingTheStack)
{
    std::string deep(1'000'000, '[');
    EXPECT_EQ(parse_everywhere(deep), "recursion limit exceeded at line 1 column 128");
    std::string objects;
    for (int i = 0; i < 1'000'000; ++i)
        objects += "{\"a\":";
    EXPECT_TRUE(parse_everywhere(objects).starts_with("recursion limit exceeded"));
}

// Random damage to a valid document: every consumer must fail or succeed alike, and
// nothing may crash or read out of bounds (run under the asan preset to see the latter).
TEST(Reader, DamagedTextFailsCleanlyAndAlike)
{
    std::string const base = "{\"story\":{\"part\":7},\"path\":[2,1,0,3],\"off\":17,\"t\":\"h\\u00e9 \\ud83d\\ude00\","
                             "\"f\":[1.5e-3,-0,true,false,null,{\"\":[]}]}";
    std::mt19937 rng(12345);
    std::string const alphabet = "{}[],:\"\\/ue0-1.+E\x01\xff\xc3\x80 ntfal";
    for (int round = 0; round < 3000; ++round) {
        std::string text = base;
        int edits = 1 + int(rng() % 3);
        for (int e = 0; e < edits; ++e) {
            size_t at = rng() % text.size();
            switch (rng() % 3) {
            case 0:
                text[at] = alphabet[rng() % alphabet.size()];
                break;
            case 1:
                text.erase(at, 1 + rng() % 3);
                break;
            default:
                text.insert(at, 1, alphabet[rng() % alphabet.size()]);
                break;
            }
            if (text.empty())
                text = "x";
        }
        parse_everywhere(text);
    }
}

}
