// Positions: order, equality, hashing, helpers, and their JSON forms as text and as value
// trees.

#include "engine/doc/pos.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <unordered_set>

using namespace vellomar;
using doc::Path;
using doc::Pos;
using doc::StoryRef;

namespace {

Pos at(StoryRef story, std::vector<uint32_t> path, uint64_t off)
{
    return Pos { story, Path { std::move(path) }, off };
}

TEST(PosOrder, StoriesThenPathsThenOffsets)
{
    auto body = StoryRef::body();
    // Each position sorts strictly before the next.
    std::vector<Pos> const ascending = {
        at(body, {}, 9),
        at(body, { 2 }, 0),
        at(body, { 2 }, 5),
        at(body, { 2, 0, 0, 0 }, 0),
        at(body, { 2, 0, 1, 0 }, 0),
        at(body, { 2, 1, 0, 0 }, 0),
        at(body, { 3 }, 0),
        at(body, { 4294967295 }, 0),
        at(StoryRef::part(0), { 0 }, 0),
        at(StoryRef::part(2), { 0 }, 0),
        at(StoryRef::part(10), {}, 0),
    };
    for (size_t i = 0; i < ascending.size(); ++i) {
        for (size_t j = 0; j < ascending.size(); ++j) {
            EXPECT_EQ(ascending[i] < ascending[j], i < j) << i << " " << j;
            EXPECT_EQ(ascending[i] == ascending[j], i == j) << i << " " << j;
        }
    }
    auto shuffled = ascending;
    std::reverse(shuffled.begin(), shuffled.end());
    std::sort(shuffled.begin(), shuffled.end());
    EXPECT_EQ(shuffled, ascending);
}

TEST(PosOrder, MinAndMaxOnTies)
{
    Pos a = Pos::body(1, 3), b = Pos::body(1, 3), c = Pos::body(0, 7);
    EXPECT_EQ(&doc::min(a, b), &a);
    EXPECT_EQ(&doc::max(a, b), &b);
    EXPECT_EQ(&doc::min(a, c), &c);
    EXPECT_EQ(&doc::max(c, a), &a);
}

TEST(PosValue, HashesAgreeWithEquality)
{
    std::unordered_set<Pos> set { Pos::body(1, 2), at(StoryRef::part(1), { 1 }, 2),
        at(StoryRef::body(), { 1, 0, 0, 0 }, 2) };
    EXPECT_EQ(set.size(), 3u);
    EXPECT_TRUE(set.contains(Pos::body(1, 2)));
    EXPECT_FALSE(set.contains(Pos::body(1, 3)));
    EXPECT_EQ(std::hash<Pos> {}(Pos::body(4, 4)), std::hash<Pos> {}(Pos::body(4, 4)));
}

TEST(PosValue, HelpersAndTexts)
{
    EXPECT_EQ(Pos::body(3, 9), at(StoryRef::body(), { 3 }, 9));
    EXPECT_EQ(Path::top(4).ix, std::vector<uint32_t> { 4 });
    EXPECT_EQ((Path { { 1, 2, 3 } }.with_last(7).ix), (std::vector<uint32_t> { 1, 2, 7 }));
    EXPECT_TRUE((Path {}.with_last(7).empty()));
    EXPECT_FALSE((Path { { 5 } }.cell()));
    EXPECT_FALSE((Path { { 1, 2, 3 } }.cell()));
    auto cell = (Path { { 2, 1, 0, 0, 0, 2, 1 } }).cell();
    ASSERT_TRUE(cell);
    EXPECT_EQ(*cell, (doc::CellAddress { Path { { 2, 1, 0, 0 } }, 0, 2 }));
    EXPECT_EQ(doc::to_string(Path { { 2, 1, 0, 3 } }), std::string("2/1/0/3"));
    EXPECT_EQ(doc::to_string(Path {}), "");
    EXPECT_EQ(doc::debug_text(StoryRef::part(7)), "Part(7)");
    EXPECT_EQ(doc::debug_text(StoryRef::body()), "Body");
    EXPECT_EQ(doc::debug_text(at(StoryRef::part(3), { 2, 1 }, 17)), "Pos { story: Part(3), path: [2, 1], off: 17 }");
}

TEST(PosJson, WrittenCompactInFieldOrderAndSortedAsAValue)
{
    EXPECT_EQ(
        doc::to_json_text(at(StoryRef::body(), { 2, 1, 0, 3 }, 17)), R"({"story":"body","path":[2,1,0,3],"off":17})");
    EXPECT_EQ(doc::to_json_text(at(StoryRef::part(3), { 0 }, 0)), R"({"story":{"part":3},"path":[0],"off":0})");
    EXPECT_EQ(doc::to_json_text(at(StoryRef::body(), {}, 0)), R"({"story":"body","path":[],"off":0})");
    EXPECT_EQ(json::tree_to_compact(doc::to_json_value(at(StoryRef::part(3), { 1 }, 18446744073709551615u))),
        R"({"off":18446744073709551615,"path":[1],"story":{"part":3}})");
}

struct ReadCase {
    std::string text;
    std::string from_text; // "ok" + the compact form, or the message
    std::string from_value; // the same read from the value tree; empty: as from_text without the place
};

TEST(PosJson, ReadFromTextAndFromValue)
{
    ReadCase const cases[] = {
        { R"({"story":"body","path":[0],"off":0})", R"(ok {"story":"body","path":[0],"off":0})", "" },
        { R"([ "body", [0], 0 ])", R"(ok {"story":"body","path":[0],"off":0})", "" },
        { R"({"path":[1],"off":2,"story":{"part":7},"extra":true})", R"(ok {"story":{"part":7},"path":[1],"off":2})",
            "" },
        { R"({"story":{"body":null},"path":[0],"off":0})", R"(ok {"story":"body","path":[0],"off":0})", "" },
        { R"({"story":"body","path":[4294967295],"off":3})", R"(ok {"story":"body","path":[4294967295],"off":3})", "" },
        { R"({"story":"body","path":[],"off":0})", R"(ok {"story":"body","path":[],"off":0})", "" },
        { R"({"story":"part","path":[0],"off":0})",
            "invalid type: unit variant, expected newtype variant at line 1 column 15", "" },
        { R"({"story":"Body","path":[0],"off":0})",
            "unknown variant `Body`, expected `body` or `part` at line 1 column 15", "" },
        { R"({"story":{"page":1},"path":[0],"off":0})",
            "unknown variant `page`, expected `body` or `part` at line 1 column 16", "" },
        { R"({"story":{"body":5},"path":[0],"off":0})", "invalid type: integer `5`, expected unit at line 1 column 18",
            "" },
        { R"({"story":{"part":-1},"path":[0],"off":0})",
            "invalid value: integer `-1`, expected u32 at line 1 column 19", "" },
        { R"({"story":{"part":3,"x":1},"path":[0],"off":0})", "expected value at line 1 column 19",
            "invalid value: map, expected map with a single key" },
        { R"({"story":{},"path":[0],"off":0})", "expected value at line 1 column 11",
            "invalid value: map, expected map with a single key" },
        { R"({"story":7,"path":[0],"off":0})", "expected value at line 1 column 10",
            "invalid type: integer `7`, expected string or map" },
        { R"({"story":null,"path":[0],"off":0})", "expected value at line 1 column 10",
            "invalid type: null, expected string or map" },
        { R"({"story":"body","path":5,"off":0})", "invalid type: integer `5`, expected a sequence at line 1 column 24",
            "" },
        { R"({"story":"body","path":[4294967296],"off":0})",
            "invalid value: integer `4294967296`, expected u32 at line 1 column 34", "" },
        { R"({"story":"body","path":[1.0],"off":0})",
            "invalid type: floating point `1.0`, expected u32 at line 1 column 27", "" },
        { R"({"story":"body","path":[0],"off":-1})", "invalid value: integer `-1`, expected usize at line 1 column 35",
            "" },
        { R"({"story":"body","path":[0],"off":1e2})",
            "invalid type: floating point `100.0`, expected usize at line 1 column 36", "" },
        { R"({"story":"body","path":[0]})", "missing field `off` at line 1 column 27", "" },
        { R"({"path":[0],"off":0})", "missing field `story` at line 1 column 20", "" },
        { R"({"story":"body","story":"body","path":[0],"off":0})", "duplicate field `story` at line 1 column 23", "-" },
        { R"(["body",[0]])", "invalid length 2, expected struct Pos with 3 elements at line 1 column 11", "" },
        { R"(["body",[0],0,1])", "trailing characters at line 1 column 15",
            "invalid length 4, expected fewer elements in array" },
        { R"("body")", "invalid type: string \"body\", expected struct Pos at line 1 column 6", "" },
        { R"({"story":"body","path":[0],"off":0} x)", "trailing characters at line 1 column 37", "-" },
    };
    for (auto const& c : cases) {
        auto text = doc::pos_from_json_text(c.text);
        std::string got = text ? "ok " + doc::to_json_text(*text) : text.error().message();
        EXPECT_EQ(got, c.from_text) << c.text;
        if (c.from_value == "-")
            continue; // not expressible as one value tree
        auto tree = json::parse_tree(c.text);
        ASSERT_TRUE(tree) << c.text;
        auto value = doc::pos_from_json_value(*tree);
        std::string got_value = value ? "ok " + doc::to_json_text(*value) : value.error().message();
        std::string want = c.from_value;
        if (want.empty()) {
            want = c.from_text;
            if (auto cut = want.find(" at line "); cut != std::string::npos)
                want.resize(cut);
        }
        EXPECT_EQ(got_value, want) << c.text;
    }
}

TEST(PosJson, StoriesAndPathsReadAlone)
{
    EXPECT_EQ(doc::story_from_json_value(json::Tree("body")).value(), StoryRef::body());
    EXPECT_EQ(doc::story_from_json_value(json::Tree::parse(R"({"part":9})")).value(), StoryRef::part(9));
    EXPECT_EQ(doc::story_from_json_value(json::Tree::array()).error().message(),
        "invalid type: sequence, expected string or map");
    EXPECT_EQ(
        doc::path_from_json_value(json::Tree::parse("[3,1,0,2]")).value().ix, (std::vector<uint32_t> { 3, 1, 0, 2 }));
    EXPECT_EQ(doc::path_from_json_value(json::Tree("x")).error().message(),
        "invalid type: string \"x\", expected a sequence");
}

TEST(PosJson, NestingLimitApplies)
{
    std::string deep = R"({"story":"body","path":[0],"off":0,"x":)" + std::string(1'000'000, '[');
    auto r = doc::pos_from_json_text(deep);
    ASSERT_FALSE(r);
    EXPECT_EQ(r.error().text, "recursion limit exceeded");
}

}
