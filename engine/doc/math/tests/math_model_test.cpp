#include "engine/doc/math/math.h"

#include <cmath>
#include <gmock/gmock.h>

using namespace vellomar::doc;

namespace {

MNode run(std::string text) { return MRun(std::move(text)); }

MRun with_brk(std::string text, uint8_t brk)
{
    MRun r(std::move(text));
    r.brk = brk;
    return r;
}

MRun with_size(std::string text, std::optional<float> size)
{
    MRun r(std::move(text));
    r.size = size;
    return r;
}

std::vector<std::string> texts(MNodes const& nodes)
{
    std::vector<std::string> out;
    for (auto const& n : nodes)
        out.push_back(n.run() ? n.run()->text : "<" + std::to_string(int(n.kind())) + ">");
    return out;
}

// A chain of `levels` nodes, each a box around the next, the innermost holding a run.
MNode chain(int levels)
{
    MNode node = mnode::Boxed { { run("x") } };
    for (int i = 1; i < levels; ++i) {
        // Moved in, not listed in braces: an initializer list would copy the whole chain.
        mnode::Boxed outer;
        outer.e.push_back(std::move(node));
        node = std::move(outer);
    }
    return node;
}

}

TEST(MathModel, RunsMergeWhereTheirPropertiesAgree)
{
    using ::testing::ElementsAre;
    EXPECT_THAT(texts(merge_runs({ run("a"), run("b") })), ElementsAre("ab"));
    // A break of its own keeps a run apart; the first run's break is kept by the merge.
    EXPECT_THAT(texts(merge_runs({ run("a"), with_brk("b", 0) })), ElementsAre("a", "b"));
    auto const merged = merge_runs({ with_brk("a", 2), run("b") });
    ASSERT_THAT(texts(merged), ElementsAre("ab"));
    EXPECT_EQ(merged[0].run()->brk, 2);
    EXPECT_THAT(texts(merge_runs({ with_size("a", 11), run("b") })), ElementsAre("a", "b"));
    EXPECT_THAT(texts(merge_runs({ with_size("a", 11), with_size("b", 11) })), ElementsAre("ab"));
    EXPECT_THAT(texts(merge_runs({ with_size("a", NAN), with_size("b", NAN) })), ElementsAre("a", "b"));
    MRun italic("b");
    italic.sty = MSty::Italic;
    EXPECT_THAT(texts(merge_runs({ run("a"), italic })), ElementsAre("a", "b"));
    MRun colored("b");
    colored.color = Rgb { 1, 2, 3 };
    EXPECT_THAT(texts(merge_runs({ run("a"), colored })), ElementsAre("a", "b"));
    MRun font("b");
    font.font = "";
    EXPECT_THAT(texts(merge_runs({ run("a"), font })), ElementsAre("a", "b"));
    // An empty run vanishes into its predecessor; at the start of a list it stays.
    EXPECT_THAT(texts(merge_runs({ run("a"), run("") })), ElementsAre("a"));
    EXPECT_THAT(texts(merge_runs({ run(""), run("a") })), ElementsAre("a"));
    EXPECT_THAT(texts(merge_runs({ run(""), italic })), ElementsAre("", "b"));
}

TEST(MathModel, MergingReachesEveryListButNeverCrossesOne)
{
    MNodes nodes { run("p"), mnode::Frac { FracKind::Bar, { run("x"), run("y") }, { run("z") } }, run("q"),
        mnode::Delim { '(', ')', std::nullopt, true, false, { { run("a"), run("b") }, { run("c") } } },
        mnode::Matrix { { { { run("m"), run("n") } } }, {} } };
    auto const merged = merge_runs(nodes);
    ASSERT_EQ(merged.size(), 5u);
    auto const& frac = std::get<mnode::Frac>(merged[1].value);
    EXPECT_EQ(texts(frac.num), std::vector<std::string> { "xy" });
    EXPECT_EQ(texts(frac.den), std::vector<std::string> { "z" });
    auto const& delim = std::get<mnode::Delim>(merged[3].value);
    EXPECT_EQ(texts(delim.elems[0]), std::vector<std::string> { "ab" });
    EXPECT_EQ(texts(delim.elems[1]), std::vector<std::string> { "c" });
    EXPECT_EQ(texts(std::get<mnode::Matrix>(merged[4].value).rows[0][0]), std::vector<std::string> { "mn" });
}

TEST(MathModel, MapArgsVisitsEveryListInOrderAndKeepsTheRest)
{
    mnode::Nary nary;
    nary.chr = 0x2211;
    nary.lim_loc = LimLoc::SubSup;
    nary.sub = { run("1") };
    nary.sup = { run("2") };
    nary.e = { run("3") };
    std::vector<std::string> seen;
    auto const mapped = map_args(nary, [&](MNodes list) {
        seen.push_back(list.empty() ? "" : list[0].run()->text);
        list.push_back(run("+"));
        return list;
    });
    EXPECT_EQ(seen, (std::vector<std::string> { "1", "2", "3" }));
    auto const& n = std::get<mnode::Nary>(mapped.value);
    EXPECT_EQ(n.chr, 0x2211u);
    EXPECT_EQ(n.lim_loc, LimLoc::SubSup);
    EXPECT_EQ(n.e.size(), 2u);

    seen.clear();
    MNode const matrix = mnode::Matrix { { { { run("a") }, { run("b") } }, { { run("c") } } }, { ColJc::Left } };
    auto const m = map_args(matrix, [&](MNodes list) {
        seen.push_back(list[0].run()->text);
        return MNodes {};
    });
    EXPECT_EQ(seen, (std::vector<std::string> { "a", "b", "c" }));
    EXPECT_EQ(std::get<mnode::Matrix>(m.value).col_jc, std::vector<ColJc> { ColJc::Left });
    EXPECT_EQ(map_args(run("r"), [](MNodes) { return MNodes { run("never") }; }), run("r"));
}

TEST(MathModel, NumberMarkOnlyAtTheTopLevelOfMathText)
{
    EXPECT_FALSE(has_number_mark({}));
    EXPECT_TRUE(has_number_mark({ run("E=mc"), run("#(1)") }));
    EXPECT_FALSE(has_number_mark({ mnode::Frac { FracKind::Bar, { run("#") }, {} } }));
    MRun normal("#1");
    normal.nor = true;
    MRun literal("#1");
    literal.lit = true;
    EXPECT_FALSE(has_number_mark({ normal, literal }));
}

TEST(MathModel, HeapBytesCountsEveryNode)
{
    Math math;
    math.omml = "<m:oMath/>";
    EXPECT_EQ(math.heap_bytes(), 10u);
    math.omml.clear();
    math.nodes = { run("ab") };
    EXPECT_EQ(math.heap_bytes(), 90u);
    MRun fonted("ab");
    fonted.font = "Cambria";
    math.nodes = { fonted };
    EXPECT_EQ(math.heap_bytes(), 97u);
    math.nodes
        = { mnode::Frac {}, mnode::Script {}, mnode::Phant {}, mnode::Delim { {}, {}, {}, true, false, { {}, {}, {} } },
              mnode::EqArr { { {}, {} } }, mnode::Matrix { { { {}, {} }, { {} } }, { ColJc::Left, ColJc::Right } } };
    EXPECT_EQ(math.heap_bytes(), 136u + 160 + 112 + (88 + 72) + (88 + 48) + (88 + 72));
    math.nodes = { mnode::Rad { { run("3") }, false, { run("x") } } };
    EXPECT_EQ(math.heap_bytes(), 136u + 89 + 89);
}

TEST(MathModel, TooDeepAtLevelThirtyTwo)
{
    EXPECT_FALSE(too_deep(run("x")));
    EXPECT_FALSE(too_deep(chain(30))); // 31 levels with the innermost run
    EXPECT_TRUE(too_deep(chain(31))); // 32 levels
    // One deep branch among shallow ones is enough.
    MNode wide = mnode::Frac { FracKind::Bar, { run("a"), run("b") }, { chain(31) } };
    EXPECT_TRUE(too_deep(wide));
    MNode shallow = mnode::Frac { FracKind::Bar, { chain(29) }, { chain(29) } };
    EXPECT_FALSE(too_deep(shallow));
}

TEST(MathModel, VeryDeepTreesAreWalkedAndDestroyedWithoutRecursion)
{
    Math math;
    math.nodes.push_back(chain(100000));
    EXPECT_EQ(math.heap_bytes(), 112u * 100000 + 89);
    EXPECT_TRUE(too_deep(math.nodes[0]));
    math.nodes.clear();
    MNode wide = mnode::Delim { {}, {}, {}, true, false, {} };
    for (int i = 0; i < 4; ++i) {
        MNodes branch;
        branch.push_back(chain(25000));
        std::get<mnode::Delim>(wide.value).elems.push_back(std::move(branch));
    }
    EXPECT_TRUE(too_deep(wide));
}

TEST(MathModel, DeepTreesCopyCompareAndDestroy)
{
    MNode const tree = chain(2000);
    MNode copy = tree;
    EXPECT_EQ(copy, tree);
    MNode moved = std::move(copy);
    EXPECT_EQ(moved, tree);
    MNode other = chain(2000);
    EXPECT_EQ(other, tree);
    other = chain(1999);
    EXPECT_NE(other, tree);
    moved = other;
    EXPECT_EQ(moved, other);
}

TEST(MathModel, SizesAreComparedAsNumbers)
{
    EXPECT_EQ(MNode(with_size("a", 12.0f)), MNode(with_size("a", 12.0f)));
    EXPECT_NE(MNode(with_size("a", NAN)), MNode(with_size("a", NAN)));
    EXPECT_EQ(MRun("a"), MRun("a"));
    MRun const defaults("t");
    EXPECT_EQ(defaults.scr, MScr::Roman);
    EXPECT_FALSE(defaults.sty || defaults.size || defaults.color || defaults.font || defaults.brk);
    EXPECT_FALSE(defaults.nor || defaults.lit);
    MathProps const props;
    EXPECT_EQ(props.brkBin, BrkBin::Before);
    EXPECT_EQ(props.brkBinSub, BrkBinSub::MinusMinus);
    EXPECT_EQ(props.wrapIndent, 72.0f);
    EXPECT_FALSE(props.wrapRight);
    EXPECT_EQ(Math {}.jc, MathJc::CenterGroup);
}
