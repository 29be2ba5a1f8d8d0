#include "engine/doc/math/math_edit.h"

#include "linear_test_util.h"

#include <gmock/gmock.h>

using namespace vellomar::doc;
using namespace vellomar::doc::math_edit;
using vellomar::doc::test::shape;

namespace {

MNode run(std::string text) { return MRun(std::move(text)); }
MNode frac(MNodes num, MNodes den, FracKind kind = FracKind::Bar)
{
    return mnode::Frac { kind, std::move(num), std::move(den) };
}
MathPos at(Path path, uint64_t off) { return { std::move(path), off }; }

// "name level label" lines.
std::vector<std::string> listed(MNodes const& root, MathPos const& pos)
{
    std::vector<std::string> lines;
    for (auto const& a : structure_actions(root, pos))
        lines.push_back(a.name + " " + std::to_string(a.level) + " " + a.label);
    return lines;
}

mnode::Nary nary(char32_t chr, std::optional<LimLoc> loc)
{
    mnode::Nary n;
    n.chr = chr;
    n.lim_loc = loc;
    return n;
}

MNodes matrix(size_t rows, size_t cols)
{
    mnode::Matrix m;
    m.rows.assign(rows, std::vector<MNodes>(cols));
    return { std::move(m) };
}

std::vector<size_t> row_lengths(MNodes const& root)
{
    std::vector<size_t> lengths;
    for (auto const& row : std::get<mnode::Matrix>(root.front().value).rows)
        lengths.push_back(row.size());
    return lengths;
}

}

TEST(MathActions, Offered)
{
    // A caret in the numerator of a stacked fraction inside a superscript.
    mnode::Script sup { ScriptKind::Sup, { run("x") }, {}, { frac({ run("a") }, { run("b") }) } };
    MNodes root { sup };
    EXPECT_THAT(listed(root, at({ { 0, 2 }, { 0, 0 } }, 0)),
        testing::ElementsAre("frac.skewed 1 Change to Skewed Fraction", "frac.linear 1 Change to Linear Fraction",
            "frac.noBar 1 Remove Fraction Bar", "remove 1 Remove Fraction", "script.addSub 0 Add Subscript",
            "remove 0 Remove Scripts"));
    EXPECT_THAT(listed(root, at({}, 0)), testing::IsEmpty());

    MNodes pre { mnode::Script { ScriptKind::Pre, {}, {}, {} } };
    EXPECT_THAT(listed(pre, at({ { 0, 0 } }, 0)), testing::ElementsAre("remove 0 Remove Scripts"));

    MNodes sum { nary(0x2211, std::nullopt) };
    EXPECT_THAT(listed(sum, at({ { 0, 2 } }, 0)),
        testing::ElementsAre("nary.limitsSide 0 Change Limit Location to Subscript-Superscript",
            "nary.toggleLower 0 Hide Lower Limit", "nary.toggleUpper 0 Hide Upper Limit",
            "nary.toggleGrow 0 Grow with Argument", "remove 0 Remove Operator"));
    MNodes integral { nary(0x222B, std::nullopt) };
    EXPECT_EQ(listed(integral, at({ { 0, 2 } }, 0)).front(), "nary.limitsUnder 0 Change Limit Location to Under-Over");
    MNodes side_sum { nary(0x2211, LimLoc::SubSup) };
    EXPECT_EQ(listed(side_sum, at({ { 0, 2 } }, 0)).front(), "nary.limitsUnder 0 Change Limit Location to Under-Over");

    mnode::Delim one;
    one.elems = { {} };
    EXPECT_THAT(listed({ one }, at({ { 0, 0 } }, 0)),
        testing::ElementsAre("delim.addSeparator 0 Insert Argument After", "delim.toggleGrow 0 Don't Stretch Brackets",
            "remove 0 Remove Brackets"));

    mnode::Rad rad;
    rad.deg_hide = true;
    EXPECT_THAT(listed({ rad }, at({ { 0, 1 } }, 0)),
        testing::ElementsAre("rad.toggleDegree 0 Show Degree", "remove 0 Remove Radical"));
    EXPECT_THAT(listed({ mnode::Bar { true, {} } }, at({ { 0, 0 } }, 0)),
        testing::ElementsAre("bar.flip 0 Change to Underbar", "remove 0 Remove Structure"));
    EXPECT_THAT(listed({ mnode::GroupChr { 0x23DF, false, {} } }, at({ { 0, 0 } }, 0)),
        testing::ElementsAre("group.flip 0 Move Character Above", "remove 0 Remove Structure"));
    EXPECT_THAT(
        listed({ mnode::Acc { 0x0302, {} } }, at({ { 0, 0 } }, 0)), testing::ElementsAre("remove 0 Remove Accent"));
    EXPECT_EQ(listed(matrix(1, 1), at({ { 0, 0 } }, 0)).size(), 7u);
    mnode::EqArr arr;
    arr.rows = { {} };
    EXPECT_THAT(listed({ arr }, at({ { 0, 0 } }, 0)),
        testing::ElementsAre("eqarr.rowAbove 0 Insert Equation Before", "eqarr.rowBelow 0 Insert Equation After",
            "eqarr.deleteRow 0 Delete Equation", "remove 0 Remove Structure"));
}

TEST(MathActions, Reshape)
{
    MNodes root { frac({ run("a") }, { run("b") }) };
    EXPECT_EQ(apply_structure(root, at({ { 0, 1 } }, 1), 0, "frac.linear"), at({ { 0, 1 } }, 1));
    EXPECT_EQ(shape(root), "linfrac(\"a\"; \"b\")");
    EXPECT_EQ(apply_structure(root, at({ { 0, 1 } }, 1), 0, "frac.whatever"), at({ { 0, 1 } }, 1));
    EXPECT_EQ(shape(root), "frac(\"a\"; \"b\")");
    // A level outside the path, or an action the structure does not know: nothing.
    EXPECT_EQ(apply_structure(root, at({ { 0, 1 } }, 1), 1, "frac.linear"), std::nullopt);
    EXPECT_EQ(apply_structure(root, at({ { 0, 1 } }, 1), 0, "bar.flip"), std::nullopt);
    EXPECT_EQ(shape(root), "frac(\"a\"; \"b\")");

    MNodes scripts { mnode::Script { ScriptKind::Sup, { run("x") }, {}, { run("2") } } };
    EXPECT_EQ(apply_structure(scripts, at({ { 0, 0 } }, 0), 0, "script.addSub"), at({ { 0, 1 } }, 0));
    EXPECT_EQ(apply_structure(scripts, at({ { 0, 0 } }, 0), 0, "script.removeSup"), at({ { 0, 1 } }, 0));
    EXPECT_EQ(shape(scripts), "sub(\"x\"; )");

    mnode::Rad rad;
    rad.deg = { run("3") };
    rad.e = { run("x") };
    MNodes root_rad { rad };
    EXPECT_EQ(apply_structure(root_rad, at({ { 0, 0 } }, 1), 0, "rad.toggleDegree"), at({ { 0, 1 } }, 0));
    EXPECT_EQ(shape(root_rad), "rad-(; \"x\")");
    EXPECT_EQ(apply_structure(root_rad, at({ { 0, 1 } }, 0), 0, "rad.toggleDegree"), at({ { 0, 0 } }, 0));
    EXPECT_EQ(shape(root_rad), "rad(; \"x\")");

    MNodes sum { nary(0x2211, std::nullopt) };
    std::get<mnode::Nary>(sum[0].value).sub = { run("i") };
    EXPECT_EQ(apply_structure(sum, at({ { 0, 2 } }, 0), 0, "nary.toggleLower"), at({ { 0, 2 } }, 0));
    EXPECT_TRUE(std::get<mnode::Nary>(sum[0].value).sub.empty());
    EXPECT_EQ(apply_structure(sum, at({ { 0, 2 } }, 0), 0, "nary.toggleLower"), at({ { 0, 0 } }, 0));
    EXPECT_EQ(apply_structure(sum, at({ { 0, 2 } }, 0), 0, "nary.toggleUpper"), at({ { 0, 2 } }, 0));
    EXPECT_EQ(apply_structure(sum, at({ { 0, 2 } }, 0), 0, "nary.limitsSide"), at({ { 0, 2 } }, 0));
    EXPECT_EQ(std::get<mnode::Nary>(sum[0].value).lim_loc, LimLoc::SubSup);

    mnode::Delim delim;
    delim.elems = { { run("a") } };
    MNodes brackets { delim };
    EXPECT_EQ(apply_structure(brackets, at({ { 0, 0 } }, 1), 0, "delim.deleteArgument"), std::nullopt);
    EXPECT_EQ(apply_structure(brackets, at({ { 0, 0 } }, 1), 0, "delim.addSeparator"), at({ { 0, 1 } }, 0));
    EXPECT_EQ(std::get<mnode::Delim>(brackets[0].value).sep, U'|');
    EXPECT_EQ(apply_structure(brackets, at({ { 0, 1 } }, 0), 0, "delim.deleteArgument"), at({ { 0, 0 } }, 0));
    EXPECT_EQ(std::get<mnode::Delim>(brackets[0].value).elems.size(), 1u);

    MNodes group { mnode::GroupChr { 0x23DE, true, { run("x") } } };
    ASSERT_TRUE(apply_structure(group, at({ { 0, 0 } }, 0), 0, "group.flip"));
    EXPECT_EQ(std::get<mnode::GroupChr>(group[0].value), (mnode::GroupChr { 0x23DF, false, { run("x") } }));

    // Remove keeps the contents, joined where their properties agree.
    MNodes removal { run("a"), frac({ run("b") }, { run("c") }), run("d") };
    EXPECT_EQ(apply_structure(removal, at({ { 1, 0 } }, 0), 0, "remove"), at({}, 1));
    EXPECT_EQ(removal, MNodes { run("abcd") });
}

TEST(MathActions, Arrays)
{
    auto root = matrix(2, 2);
    EXPECT_EQ(apply_structure(root, at({ { 0, 2 } }, 0), 0, "matrix.colAfter"), at({ { 0, 4 } }, 0));
    EXPECT_EQ(row_lengths(root), (std::vector<size_t> { 3, 3 }));
    EXPECT_EQ(apply_structure(root, at({ { 0, 4 } }, 0), 0, "matrix.rowAbove"), at({ { 0, 4 } }, 0));
    EXPECT_EQ(row_lengths(root), (std::vector<size_t> { 3, 3, 3 }));
    EXPECT_EQ(apply_structure(root, at({ { 0, 4 } }, 0), 0, "matrix.rowBelow"), at({ { 0, 7 } }, 0));
    EXPECT_EQ(apply_structure(root, at({ { 0, 7 } }, 0), 0, "matrix.deleteCol"), at({ { 0, 5 } }, 0));
    EXPECT_EQ(row_lengths(root), (std::vector<size_t> { 2, 2, 2, 2 }));
    EXPECT_EQ(apply_structure(root, at({ { 0, 7 } }, 0), 0, "matrix.deleteRow"), at({ { 0, 5 } }, 0));
    EXPECT_EQ(row_lengths(root), (std::vector<size_t> { 2, 2, 2 }));

    auto wide = matrix(1, 64);
    EXPECT_EQ(apply_structure(wide, at({ { 0, 3 } }, 0), 0, "matrix.colAfter"), at({ { 0, 3 } }, 0));
    EXPECT_EQ(row_lengths(wide), (std::vector<size_t> { 64 }));
    EXPECT_EQ(apply_structure(wide, at({ { 0, 3 } }, 0), 0, "matrix.deleteRow"), at({ { 0, 3 } }, 0));
    auto tall = matrix(1000, 1);
    apply_structure(tall, at({ { 0, 0 } }, 0), 0, "matrix.rowBelow");
    EXPECT_EQ(row_lengths(tall).size(), 1000u);

    mnode::EqArr arr;
    arr.rows = { { run("a") }, { run("b") } };
    MNodes eq { arr };
    EXPECT_EQ(apply_structure(eq, at({ { 0, 1 } }, 1), 0, "eqarr.rowBelow"), at({ { 0, 2 } }, 0));
    EXPECT_EQ(apply_structure(eq, at({ { 0, 0 } }, 1), 0, "eqarr.rowAbove"), at({ { 0, 0 } }, 0));
    EXPECT_EQ(shape(eq), "eqarr( @ \"a\" @ \"b\" @ )");
    EXPECT_EQ(apply_structure(eq, at({ { 0, 3 } }, 0), 0, "eqarr.deleteRow"), at({ { 0, 2 } }, 0));
    mnode::EqArr single;
    single.rows = { { run("a") } };
    MNodes one { single };
    EXPECT_EQ(apply_structure(one, at({ { 0, 0 } }, 1), 0, "eqarr.deleteRow"), at({ { 0, 0 } }, 1));
    EXPECT_EQ(shape(one), "eqarr(\"a\")");
    mnode::EqArr full;
    full.rows.resize(1000);
    MNodes capped { full };
    EXPECT_EQ(apply_structure(capped, at({ { 0, 5 } }, 0), 0, "eqarr.rowAbove"), at({ { 0, 5 } }, 0));
    EXPECT_EQ(std::get<mnode::EqArr>(capped[0].value).rows.size(), 1000u);
}

TEST(MathActions, NumberAndNary)
{
    MNodes root { run("x=1#(2)") };
    EXPECT_TRUE(number_equation(root));
    EXPECT_EQ(shape(root), "eqarr(\"x=1#(2)\")");
    EXPECT_FALSE(number_equation(root));
    MNodes inside { frac({ run("#") }, {}) };
    EXPECT_FALSE(number_equation(inside));
    MRun text("#");
    text.nor = true;
    MNodes normal { text };
    EXPECT_FALSE(number_equation(normal));
    MNodes empty;
    EXPECT_FALSE(number_equation(empty));

    MNodes typed { run("a\u2211") };
    EXPECT_TRUE(nary_before(typed, at({}, 2)));
    EXPECT_FALSE(nary_before(typed, at({}, 1)));
    EXPECT_FALSE(nary_before(typed, at({}, 0)));
    MRun normal_sum("\u2211");
    normal_sum.nor = true;
    EXPECT_FALSE(nary_before({ normal_sum }, at({}, 1)));

    MNodes after { nary(0x2211, std::nullopt), run("ab") };
    EXPECT_TRUE(nary_node_before(after, at({}, 1)));
    EXPECT_FALSE(nary_node_before(after, at({}, 2)));
    EXPECT_FALSE(nary_node_before(after, at({}, 0)));
}
