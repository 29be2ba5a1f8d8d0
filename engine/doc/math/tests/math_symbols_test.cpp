#include "engine/doc/math/math_symbols.h"

#include <gmock/gmock.h>
#include <set>

using namespace vellomar::doc;

TEST(MathSymbols, TheTableHas325UniqueNames)
{
    auto const table = math_symbols::table();
    EXPECT_EQ(table.size(), 325u);
    std::set<std::string_view> names;
    for (auto const& s : table) {
        EXPECT_TRUE(names.insert(s.name).second) << s.name;
        EXPECT_EQ(math_symbols::symbol(s.name), s.c) << s.name;
    }
    EXPECT_EQ(table.front().name, "alpha");
    EXPECT_EQ(table.back().name, "hvec");
}

TEST(MathSymbols, Lookups)
{
    struct Case {
        std::string_view name;
        std::optional<char32_t> want;
    };
    Case const cases[] = {
        { "alpha", 0x03B1 },
        { "Alpha", 0x0391 },
        { "ALPHA", std::nullopt },
        { "epsilon", 0x03F5 },
        { "varepsilon", 0x03B5 },
        { "phi", 0x03D5 },
        { "varphi", 0x03C6 },
        { "doubleR", 0x211D },
        { "doubleA", 0x1D538 },
        { "double1", 0x1D7D9 },
        { "scriptL", 0x2112 },
        { "frakturC", 0x212D },
        { "scripta", 0x1D4B6 },
        { "script1", std::nullopt },
        { "fraktur7", std::nullopt },
        { "doubleAB", std::nullopt },
        { "double", std::nullopt },
        { "doubleα", std::nullopt },
        { "Doubler", std::nullopt },
        { "of", 0x2592 },
        { "naryand", 0x2592 },
        { "eqno", '#' },
        { "placeholder", 0x2B1A },
        { "", std::nullopt },
        { "sum", 0x2211 },
        { "leq", 0x2264 },
        { "quad", 0x2003 },
        { "hvec", 0x20D1 },
        { "to", 0x2192 },
        { "dbl", std::nullopt },
    };
    for (auto const& c : cases)
        EXPECT_EQ(math_symbols::symbol(c.name), c.want) << c.name;
}

TEST(MathSymbols, ReverseLookupGivesTheFirstName)
{
    EXPECT_EQ(math_symbols::name_of(0x2264), "le");
    EXPECT_EQ(math_symbols::name_of(0x2016), "Vert");
    EXPECT_EQ(math_symbols::name_of(0x00AC), "neg");
    EXPECT_EQ(math_symbols::name_of(0x2192), "rightarrow");
    EXPECT_EQ(math_symbols::name_of(0x2592), "of");
    EXPECT_EQ(math_symbols::name_of(0x22A5), "perp");
    EXPECT_EQ(math_symbols::name_of('A'), std::nullopt);
}
