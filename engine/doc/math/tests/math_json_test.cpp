#include "engine/doc/math/math_json.h"

#include "tests/support/test_paths.h"

#include <cmath>
#include <fstream>
#include <functional>
#include <gmock/gmock.h>
#include <map>

using namespace vellomar;
using namespace vellomar::doc;

namespace {

using Reader = std::function<json::Result<std::string>(std::string_view)>;

template <class T> Reader reader_of()
{
    return [](std::string_view text) -> json::Result<std::string> {
        auto value = json::from_text<T>(text);
        if (!value)
            return std::unexpected(value.error());
        return json::to_compact(*value);
    };
}

std::map<std::string, Reader> const& readers()
{
    static std::map<std::string, Reader> const map {
        { "Math", reader_of<Math>() },
        { "MNode", reader_of<MNode>() },
        { "MNodes", reader_of<MNodes>() },
        { "MRun", reader_of<MRun>() },
        { "MathProps", reader_of<MathProps>() },
        { "BrkBin", reader_of<BrkBin>() },
        { "BrkBinSub", reader_of<BrkBinSub>() },
    };
    return map;
}

struct Case {
    int line;
    std::string type, input, expected;
};

std::vector<Case> load_cases()
{
    std::ifstream in(std::string(tessarin::test_support::sourceDir()) + "/tests/data/math/json_cases.tsv");
    std::vector<Case> cases;
    std::string line;
    for (int n = 1; std::getline(in, line); ++n) {
        if (line.empty() || line[0] == '#')
            continue;
        auto const a = line.find('\t');
        auto const b = line.find('\t', a + 1);
        cases.push_back({ n, line.substr(0, a), line.substr(a + 1, b - a - 1), line.substr(b + 1) });
    }
    return cases;
}

}

// Each case of the data file: the text read, then written back compact or refused with
// its exact error.
TEST(MathJson, CasesOfTheDataFile)
{
    auto const cases = load_cases();
    ASSERT_GT(cases.size(), 100u) << "the data file was not found or is cut short";
    for (auto const& c : cases) {
        SCOPED_TRACE("json_cases.tsv line " + std::to_string(c.line) + ": " + c.input);
        auto const it = readers().find(c.type);
        ASSERT_NE(it, readers().end()) << c.type;
        auto const got = it->second(c.input);
        std::string const shown = got ? *got : "error: " + got.error().text;
        EXPECT_EQ(shown, c.expected);
        // What was written reads back to the same text.
        if (got) {
            auto const again = it->second(*got);
            ASSERT_TRUE(again.has_value()) << again.error().message();
            EXPECT_EQ(*again, *got);
        }
    }
}

TEST(MathJson, TheEmptyEquationIsAnEmptyObjectInEveryForm)
{
    Math const empty;
    EXPECT_EQ(json::to_compact(empty), "{}");
    EXPECT_EQ(json::to_pretty(empty), "{}");
    EXPECT_EQ(json::tree_to_compact(json::to_tree(empty)), "{}");
    EXPECT_EQ(json::count(empty), 2u);
    EXPECT_EQ(json::from_tree<Math>(json::Tree::object()).value(), empty);
}

TEST(MathJson, ValueFormSortsKeysAndHoldsTheWideSize)
{
    MRun run("x");
    run.size = 12.1f;
    run.sty = MSty::Italic;
    run.brk = 3;
    MNode const frac = mnode::Frac { FracKind::Skewed, { MNode(run) }, {} };
    EXPECT_EQ(json::tree_to_compact(json::to_tree(frac)),
        R"({"den":[],"kind":"skewed","num":[{"brk":3,"size":12.100000381469727,"sty":"italic","t":"run","text":"x"}],"t":"frac"})");
    EXPECT_EQ(json::to_compact(frac),
        R"({"t":"frac","kind":"skewed","num":[{"t":"run","text":"x","sty":"italic","size":12.1,"brk":3}],"den":[]})");
    // All three forms read back to the same 32-bit size.
    for (auto const& text :
        { json::to_compact(frac), json::to_pretty(frac), json::tree_to_compact(json::to_tree(frac)) }) {
        auto const back = json::from_text<MNode>(text);
        ASSERT_TRUE(back.has_value()) << back.error().message();
        EXPECT_EQ(*back, frac);
    }
    auto const via_tree = json::from_tree<MNode>(json::to_tree(frac));
    ASSERT_TRUE(via_tree.has_value());
    EXPECT_EQ(*via_tree, frac);
}

TEST(MathJson, PrettyFormIndentsEveryMember)
{
    MNode const bar = mnode::Bar { true, {} };
    EXPECT_EQ(json::to_pretty(bar), "{\n  \"t\": \"bar\",\n  \"top\": true,\n  \"e\": []\n}");
}

TEST(MathJson, SizesThatAreNotFiniteAreWrittenNull)
{
    MRun run("x");
    run.size = std::nanf("");
    EXPECT_EQ(json::to_compact(MNode(run)), R"({"t":"run","text":"x","size":null})");
    EXPECT_EQ(json::tree_to_compact(json::to_tree(MNode(run))), R"({"size":null,"t":"run","text":"x"})");
    // Null reads as no size, so the written text still opens.
    EXPECT_FALSE(json::from_text<MNode>(json::to_compact(MNode(run)))->run()->size.has_value());
}

TEST(MathJson, PropertiesWithAnIndentThatIsNotFiniteStillReadBack)
{
    MathProps props;
    props.wrapIndent = INFINITY;
    auto const text = json::to_pretty(props);
    auto const back = json::from_text<MathProps>(text);
    ASSERT_TRUE(back.has_value()) << back.error().message();
    EXPECT_TRUE(std::isfinite(back->wrapIndent));
}

TEST(MathJson, SettingsTakeNullAsNoProperties)
{
    auto const none = json::from_text<std::optional<MathProps>>("null");
    ASSERT_TRUE(none.has_value());
    EXPECT_FALSE(none->has_value());
    auto const some = json::from_text<std::optional<MathProps>>("{}");
    ASSERT_TRUE(some.has_value() && some->has_value());
    EXPECT_EQ(**some, MathProps {});
    EXPECT_EQ(json::to_pretty(MathProps {}),
        "{\n  \"brkBin\": \"before\",\n  \"brkBinSub\": \"minusMinus\",\n  \"wrapIndent\": 72.0,\n  \"wrapRight\": "
        "false\n}");
}

TEST(MathJson, ErrorsInTextStandWhereTheEquationEnds)
{
    auto const r = json::from_text<Math>("{\"nodes\": [{\"t\": \"frac\"}]}");
    ASSERT_FALSE(r.has_value());
    EXPECT_EQ(r.error().message(), "missing field `num` at line 1 column 26");
    auto const props = json::from_text<MathProps>("{\"brkBin\": null}");
    ASSERT_FALSE(props.has_value());
    EXPECT_EQ(props.error().message(), "expected value at line 1 column 12");
}

TEST(MathJson, BufferedContentAndValueTreesReadAsText)
{
    std::string const text
        = R"({"nodes":[{"t":"delim","beg":"[","end":null,"elems":[[{"t":"run","text":"a"}],[]]},["eqArr",[[],[]]]],"jc":"left"})";
    auto const from_text = json::from_text<Math>(text);
    ASSERT_TRUE(from_text.has_value()) << from_text.error().message();
    auto const content = json::parse_content(text);
    ASSERT_TRUE(content.has_value());
    auto const from_content = json::from_content<Math>(*content);
    ASSERT_TRUE(from_content.has_value()) << from_content.error().message();
    EXPECT_EQ(*from_content, *from_text);
    auto const from_tree = json::from_tree<Math>(*json::parse_tree(text));
    ASSERT_TRUE(from_tree.has_value()) << from_tree.error().message();
    EXPECT_EQ(*from_tree, *from_text);
}

TEST(MathJson, DeepEquationsWithinTheTextLimitRead)
{
    // Each level of nodes takes two levels of JSON (the node's object and its list).
    std::string text = R"({"t":"run","text":"x"})";
    for (int i = 0; i < 62; ++i)
        text = R"({"t":"boxed","e":[)" + text + "]}";
    auto const node = json::from_text<MNode>(text);
    ASSERT_TRUE(node.has_value()) << node.error().message();
    EXPECT_EQ(json::to_compact(*node), text);
    EXPECT_TRUE(too_deep(*node));
    std::string const deeper = R"({"t":"boxed","e":[)" + text + "]}";
    EXPECT_EQ(json::from_text<MNode>(R"({"t":"boxed","e":[)" + deeper + "]}").error().text, "recursion limit exceeded");
}
