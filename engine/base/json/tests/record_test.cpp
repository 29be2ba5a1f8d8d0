// Field tables: the reader rules from the three inputs, where they agree and where they
// differ, and the writers' omission rules.

#include "sample_records.h"

#include <gtest/gtest.h>

#include <random>

using namespace vellomar::json;
using namespace sample;

namespace {

template <class T> std::string outcome(Result<T> const& r) { return r ? "ok " + to_compact(*r) : r.error().message(); }

// The outcome of reading `text` as T from JSON text, from its value tree and from its
// buffered content.
template <class T> struct Outcomes {
    std::string text, tree, content;
};

template <class T> Outcomes<T> read_all(std::string_view text)
{
    auto tree = parse_tree(text);
    auto content = parse_content(text);
    EXPECT_TRUE(tree && content) << text;
    return { outcome(from_text<T>(text)), tree ? outcome(from_tree<T>(*tree)) : "",
        content ? outcome(from_content<T>(*content)) : "" };
}

// Cases whose message is the same from every input; the text reader adds the place.
struct SameCase {
    std::string text;
    std::string message;
    std::string where; // " at line 1 column N" from text
};

TEST(RecordRead, RulesCommonToEveryInput)
{
    SameCase const cases[] = {
        // Keys in any order; unknown keys skipped whatever they hold.
        { R"({"marks":[3],"x":{"deep":[1,{"y":null}]},"pos":2})", "ok {\"pos\":2.0,\"marks\":[3]}", "" },
        // Missing keys with defaults take them; a missing required key fails.
        { R"({"leader":"dot"})", "missing field `pos`", " at line 1 column 16" },
        // Null leaves an optional field absent.
        { R"({"pos":1,"leader":null})", "ok {\"pos\":1.0}", "" },
        // Null for a required field is a type error.
        { R"({"pos":null})", "invalid type: null, expected f32", " at line 1 column 11" },
        { R"({"pos":"1"})", "invalid type: string \"1\", expected f32", " at line 1 column 10" },
        { R"({"pos":1,"leader":5})", "invalid type: integer `5`, expected a string", " at line 1 column 19" },
        { R"({"pos":1,"marks":{}})", "invalid type: map, expected a sequence", " at line 1 column 18" },
        { R"(true)", "invalid type: boolean `true`, expected struct Stop", " at line 1 column 4" },
        { R"("x\"y")", "invalid type: string \"x\\\"y\", expected struct Stop", " at line 1 column 6" },
        { R"(1.5)", "invalid type: floating point `1.5`, expected struct Stop", " at line 1 column 3" },
        // Enumerations: by spelling, by one-key object with null, names exact.
        { R"({"pos":1,"align":"dotDotDash"})", "ok {\"pos\":1.0,\"align\":\"dotDotDash\"}", "" },
        { R"({"pos":1,"align":{"right":null}})", "ok {\"pos\":1.0,\"align\":\"right\"}", "" },
        { R"({"pos":1,"align":"Left"})",
            "unknown variant `Left`, expected one of `left`, `center`, `right`, `dotDotDash`", " at line 1 column 23" },
        { R"({"pos":1,"align":{"left":0}})", "invalid type: integer `0`, expected unit", " at line 1 column 26" },
        // Numbers into float fields take the nearest float; out of range is refused.
        { R"({"pos":16777217})", "ok {\"pos\":16777216.0}", "" },
        { R"({"pos":-3})", "ok {\"pos\":-3.0}", "" },
        { R"({"pos":1e39})", "invalid value: floating point `1e39`, expected f32", " at line 1 column 11" },
        // Positional form: fields in order, missing trailing elements take defaults.
        { R"([2.5,"center",null,[1,2]])", "ok {\"pos\":2.5,\"align\":\"center\",\"marks\":[1,2]}", "" },
        // An optional field without a default cannot be left out of the positional form.
        { R"([2.5,"left"])", "invalid length 2, expected struct Stop with 4 elements", " at line 1 column 11" },
        { R"([])", "invalid length 0, expected struct Stop with 4 elements", " at line 1 column 1" },
    };
    for (auto const& c : cases) {
        auto o = read_all<Stop>(c.text);
        EXPECT_EQ(o.text, c.message + c.where) << c.text;
        EXPECT_EQ(o.tree, c.message) << c.text;
        EXPECT_EQ(o.content, c.message) << c.text;
    }
}

TEST(RecordRead, IntegersMustFitTheirField)
{
    SameCase const cases[] = {
        { R"({"a":255,"b":-2147483648})", "ok {\"a\":255,\"b\":-2147483648}", "" },
        { R"({"a":256,"b":0})", "invalid value: integer `256`, expected u8", " at line 1 column 8" },
        { R"({"a":-1,"b":0})", "invalid value: integer `-1`, expected u8", " at line 1 column 7" },
        { R"({"a":1.0,"b":0})", "invalid type: floating point `1.0`, expected u8", " at line 1 column 8" },
        { R"({"a":0,"b":2147483648})", "invalid value: integer `2147483648`, expected i32", " at line 1 column 21" },
        { R"({"a":0,"b":1e2})", "invalid type: floating point `100.0`, expected i32", " at line 1 column 14" },
        { R"({"a":0})", "missing field `b`", " at line 1 column 7" },
        { R"([1])", "invalid length 1, expected struct Pair with 2 elements", " at line 1 column 2" },
    };
    for (auto const& c : cases) {
        auto o = read_all<Pair>(c.text);
        EXPECT_EQ(o.text, c.message + c.where) << c.text;
        EXPECT_EQ(o.tree, c.message) << c.text;
        EXPECT_EQ(o.content, c.message) << c.text;
    }
}

// Where the inputs word a failure differently.
TEST(RecordRead, AsymmetriesBetweenInputs)
{
    struct Case {
        std::string text;
        std::string from_text, from_tree, from_content;
    };
    Case const stops[] = {
        // A surplus positional element.
        { R"([1,"left",null,[],0])", "trailing characters at line 1 column 19",
            "invalid length 5, expected fewer elements in array", "invalid length 5, expected 4 elements in sequence" },
        { R"([1,"left",null,[],])", "trailing comma at line 1 column 19", "", "" },
        // A repeated key: a value tree has already kept the last one.
        { R"({"pos":1,"pos":2})", "duplicate field `pos` at line 1 column 14", "ok {\"pos\":2.0}",
            "duplicate field `pos`" },
        // Null or another kind of value for an enumeration field.
        { R"({"pos":1,"align":null})", "expected value at line 1 column 18",
            "invalid type: null, expected string or map", "invalid type: null, expected string or map" },
        { R"({"pos":1,"align":3})", "expected value at line 1 column 18",
            "invalid type: integer `3`, expected string or map", "invalid type: integer `3`, expected string or map" },
        { R"({"pos":1,"align":{}})", "expected value at line 1 column 19",
            "invalid value: map, expected map with a single key",
            "invalid value: map, expected map with a single key" },
        { R"({"pos":1,"align":{"left":null,"right":null}})", "expected value at line 1 column 30",
            "invalid value: map, expected map with a single key",
            "invalid value: map, expected map with a single key" },
        // The one-key object's value: buffered content also takes an empty object for null,
        // and nothing else.
        { R"({"pos":1,"align":{"right":{}}})", "invalid type: map, expected unit at line 1 column 27",
            "invalid type: map, expected unit", "ok {\"pos\":1.0,\"align\":\"right\"}" },
        { R"({"pos":1,"align":{"right":{"x":null}}})", "invalid type: map, expected unit at line 1 column 27",
            "invalid type: map, expected unit", "invalid type: map, expected unit" },
        { R"({"pos":1,"align":{"right":[]}})", "invalid type: sequence, expected unit at line 1 column 27",
            "invalid type: sequence, expected unit", "invalid type: sequence, expected unit" },
    };
    for (auto const& c : stops) {
        auto tree = parse_tree(c.text);
        auto content = parse_content(c.text);
        EXPECT_EQ(outcome(from_text<Stop>(c.text)), c.from_text) << c.text;
        if (tree && !c.from_tree.empty()) {
            EXPECT_EQ(outcome(from_tree<Stop>(*tree)), c.from_tree) << c.text;
        }
        if (content && !c.from_content.empty()) {
            EXPECT_EQ(outcome(from_content<Stop>(*content)), c.from_content) << c.text;
        }
    }
}

TEST(RecordRead, TwoSpellingsAreListedWithOr)
{
    auto o = read_all<Frame>(R"({"side":"middle"})");
    EXPECT_EQ(o.tree, "unknown variant `middle`, expected `before` or `after`");
    EXPECT_EQ(o.text, "unknown variant `middle`, expected `before` or `after` at line 1 column 16");
}

TEST(RecordRead, RecordDefaultsFillMissingKeysAndElements)
{
    EXPECT_EQ(read_all<Frame>("{}").content, "ok {\"w\":null,\"side\":null,\"on\":true}");
    EXPECT_EQ(read_all<Frame>("[1.5]").tree, "ok {\"w\":1.5,\"side\":null,\"on\":true}");
    EXPECT_EQ(read_all<Frame>("[null,\"after\",false]").text, "ok {\"w\":null,\"side\":\"after\",\"on\":false}");
}

TEST(RecordRead, ContentKeysMayBeFieldPositions)
{
    Content map;
    map.kind = Content::Kind::Map;
    map.map.push_back({ Content::of_number(Number::of_unsigned(1)), Content::of_number(Number::of_signed(-4)) });
    map.map.push_back({ Content::of_string("a"), Content::of_number(Number::of_unsigned(7)) });
    map.map.push_back({ Content::of_number(Number::of_unsigned(9)), Content() });
    auto pair = from_content<Pair>(map);
    ASSERT_TRUE(pair);
    EXPECT_EQ(*pair, (Pair { 7, -4 }));
}

TEST(RecordWrite, OmissionRulesAndDeclaredOrder)
{
    EXPECT_EQ(to_compact(Stop { 1.5f, Align::Left, std::nullopt, {} }), "{\"pos\":1.5}");
    EXPECT_EQ(to_compact(Stop { 2, Align::DotDotDash, "x", { 1, 2 } }),
        "{\"pos\":2.0,\"align\":\"dotDotDash\",\"leader\":\"x\",\"marks\":[1,2]}");
    EXPECT_EQ(to_compact(Frame {}), "{\"w\":null,\"side\":null,\"on\":true}");
    // The value tree holds the same members in key order.
    EXPECT_EQ(tree_to_compact(to_tree(Frame { 0.1f, Side::After, false })),
        "{\"on\":false,\"side\":\"after\",\"w\":0.10000000149011612}");
}

TEST(RecordWrite, EveryFormReadsBackAndCountsItsCompactLength)
{
    Doc const doc {
        { Para { "h\u00e9\n\"", Side::Before },
            Grid { 3, { Stop { 0.25f, Align::Left, std::nullopt, {} }, Stop { -1, Align::Right, "", {} } } }, Para {} },
        Frame { std::numeric_limits<float>::max(), std::nullopt, false },
    };
    std::string compact = to_compact(doc);
    EXPECT_EQ(count(doc), compact.size());
    for (std::string const& text : { compact, to_pretty(doc), tree_to_compact(to_tree(doc)) }) {
        auto back = from_text<Doc>(text);
        ASSERT_TRUE(back) << back.error().message() << "\n" << text;
        EXPECT_EQ(*back, doc);
    }
    auto tree_back = from_tree<Doc>(to_tree(doc));
    ASSERT_TRUE(tree_back);
    EXPECT_EQ(*tree_back, doc);
}

TEST(TaggedUnion, WritesTheTagFirstAndReadsItAnywhere)
{
    EXPECT_EQ(to_compact(Block { Grid { 2, {} } }), "{\"kind\":\"grid\",\"rows\":2,\"stops\":[]}");
    auto o = read_all<Block>(R"({"text":"a","side":"after","kind":"para"})");
    EXPECT_EQ(o.text, "ok {\"kind\":\"para\",\"text\":\"a\",\"side\":\"after\"}");
    EXPECT_EQ(o.tree, o.text);
    EXPECT_EQ(o.content, o.text);
}

TEST(TaggedUnion, Failures)
{
    SameCase const cases[] = {
        { R"({"text":"a"})", "missing field `kind`", " at line 1 column 12" },
        { R"({"kind":"list"})", "unknown variant `list`, expected `para` or `grid`", " at line 1 column 15" },
        { R"(5)", "invalid type: integer `5`, expected internally tagged enum Block", " at line 1 column 1" },
        // A failure inside the alternative is placed at the end of the buffered object.
        { R"({"kind":"grid","rows":-1})", "invalid value: integer `-1`, expected u32", " at line 1 column 25" },
        { R"({"kind":"para"})", "missing field `text`", " at line 1 column 15" },
    };
    for (auto const& c : cases) {
        auto o = read_all<Block>(c.text);
        EXPECT_EQ(o.text, c.message + c.where) << c.text;
        EXPECT_EQ(o.tree, c.message) << c.text;
        EXPECT_EQ(o.content, c.message) << c.text;
    }
    // Only text and buffered content can repeat the tag.
    auto o = read_all<Block>(R"({"kind":"para","kind":"grid","text":""})");
    EXPECT_EQ(o.text, "duplicate field `kind` at line 1 column 39");
    EXPECT_EQ(o.content, "duplicate field `kind`");
    EXPECT_EQ(o.tree, "ok {\"kind\":\"grid\",\"rows\":0,\"stops\":[]}");
}

TEST(ExternalUnion, WrittenByNameAndReadFromNameOrOneKeyObject)
{
    EXPECT_EQ(to_compact(Shade { Auto {} }), "\"Auto\"");
    EXPECT_EQ(to_compact(Shade { Pair { 1, -2 } }), "{\"Pair\":{\"a\":1,\"b\":-2}}");
    EXPECT_EQ(to_compact(Shade { uint32_t(7) }), "{\"Index\":7}");
    SameCase const cases[] = {
        { R"("Auto")", "ok \"Auto\"", "" },
        { R"({"Auto":null})", "ok \"Auto\"", "" },
        { R"({"Pair":[1,2]})", "ok {\"Pair\":{\"a\":1,\"b\":2}}", "" },
        { R"({"Index":4294967295})", "ok {\"Index\":4294967295}", "" },
        { R"("Index")", "invalid type: unit variant, expected newtype variant", " at line 1 column 7" },
        { R"({"Auto":1})", "invalid type: integer `1`, expected unit", " at line 1 column 9" },
        { R"({"Index":-1})", "invalid value: integer `-1`, expected u32", " at line 1 column 11" },
        { R"("auto")", "unknown variant `auto`, expected one of `Auto`, `Pair`, `Index`", " at line 1 column 6" },
    };
    for (auto const& c : cases) {
        auto o = read_all<Shade>(c.text);
        EXPECT_EQ(o.text, c.message + c.where) << c.text;
        EXPECT_EQ(o.tree, c.message) << c.text;
        EXPECT_EQ(o.content, c.message) << c.text;
    }
    // A unit variant's value may be an empty object only in buffered content.
    auto empty = read_all<Shade>(R"({"Auto":{}})");
    EXPECT_EQ(empty.text, "invalid type: map, expected unit at line 1 column 9");
    EXPECT_EQ(empty.tree, "invalid type: map, expected unit");
    EXPECT_EQ(empty.content, "ok \"Auto\"");
    // From text the object must close right after its one value.
    EXPECT_EQ(outcome(from_text<Shade>(R"({"Index":1,"Auto":null})")), "expected value at line 1 column 11");
    EXPECT_EQ(outcome(from_tree<Shade>(Tree::parse(R"({"Index":1,"Auto":null})"))),
        "invalid value: map, expected map with a single key");
}

// Content buffered by an enclosing union may name variants by position; text and value
// trees only by name.
TEST(TaggedUnion, BufferedContentMayGiveTheTagByPosition)
{
    auto by_index = parse_content(R"({"kind":1,"rows":4})");
    ASSERT_TRUE(by_index);
    EXPECT_EQ(outcome(from_content<Block>(*by_index)), "ok {\"kind\":\"grid\",\"rows\":4,\"stops\":[]}");
    auto too_large = parse_content(R"({"kind":2})");
    ASSERT_TRUE(too_large);
    EXPECT_EQ(
        outcome(from_content<Block>(*too_large)), "invalid value: integer `2`, expected variant index 0 <= i < 2");
    EXPECT_EQ(outcome(from_tree<Block>(Tree::parse(R"({"kind":1})"))),
        "invalid type: integer `1`, expected variant identifier");
    EXPECT_EQ(outcome(from_text<Block>(R"({"kind":1})")),
        "invalid type: integer `1`, expected variant identifier at line 1 column 10");
    EXPECT_EQ(outcome(from_content<Block>(parse_content(R"({"kind":true})").value())),
        "invalid type: boolean `true`, expected variant identifier");

    Content shade;
    shade.kind = Content::Kind::Map;
    shade.map.push_back({ Content::of_number(Number::of_unsigned(2)), Content::of_number(Number::of_unsigned(9)) });
    EXPECT_EQ(outcome(from_content<Shade>(shade)), "ok {\"Index\":9}");
    shade.map[0].key = Content::of_number(Number::of_unsigned(3));
    EXPECT_EQ(outcome(from_content<Shade>(shade)), "invalid value: integer `3`, expected variant index 0 <= i < 3");
}

TEST(RecordRead, DeepInputIsRefusedInsideRecords)
{
    std::string deep = "{\"pos\":1,\"x\":" + std::string(1'000'000, '[');
    auto r = from_text<Stop>(deep);
    ASSERT_FALSE(r);
    EXPECT_EQ(r.error().text, "recursion limit exceeded");
    // 127 levels in all, the record's own object included, are accepted.
    std::string ok = "{\"pos\":1,\"x\":" + std::string(126, '[') + std::string(126, ']') + "}";
    EXPECT_TRUE(from_text<Stop>(ok));
    std::string too_deep = "{\"pos\":1,\"x\":" + std::string(127, '[') + std::string(127, ']') + "}";
    EXPECT_EQ(from_text<Stop>(too_deep).error().message(), "recursion limit exceeded at line 1 column 140");
}

}

namespace {

// Damaged documents: every reader fails cleanly, and whatever one accepts writes back to a
// text that reads as the same value.
TEST(RecordRead, DamagedDocumentsFailCleanlyOrRoundTrip)
{
    Doc const doc {
        { Para { "x\"y", Side::After }, Grid { 2, { Stop { 1.5f, Align::Center, "-", { 4 } } } } },
        Frame { 2.0f, Side::Before, false },
    };
    std::string const base = to_compact(doc);
    std::mt19937 rng(777);
    std::string const alphabet = "{}[],:\"0123456789-.e\\ntrufalsekindgridpara";
    int accepted = 0;
    for (int round = 0; round < 3000; ++round) {
        std::string text = base;
        for (int e = 0, n = 1 + int(rng() % 2); e < n; ++e) {
            size_t at = rng() % text.size();
            if (rng() % 2)
                text[at] = alphabet[rng() % alphabet.size()];
            else
                text.erase(at, 1);
        }
        auto checks = [&](Result<Doc> const& r) {
            if (!r)
                return;
            ++accepted;
            auto again = from_text<Doc>(to_compact(*r));
            ASSERT_TRUE(again) << text;
            EXPECT_EQ(*again, *r) << text;
        };
        checks(from_text<Doc>(text));
        if (auto tree = parse_tree(text))
            checks(from_tree<Doc>(*tree));
        if (auto content = parse_content(text))
            checks(from_content<Doc>(*content));
    }
    EXPECT_GT(accepted, 0);
}

}
