#include "engine/doc/math/math_edit.h"

#include "linear_test_util.h"

#include <gmock/gmock.h>

using namespace vellomar::doc;
using namespace vellomar::doc::math_edit;
using vellomar::doc::test::shape;

namespace {

MNode run(std::string text) { return MRun(std::move(text)); }
MNode frac(MNodes num, MNodes den) { return mnode::Frac { FracKind::Bar, std::move(num), std::move(den) }; }
MathPos at(Path path, uint64_t off) { return { std::move(path), off }; }

MRun normal(std::string text)
{
    MRun r(std::move(text));
    r.nor = true;
    r.sty = MSty::Plain;
    return r;
}

MRun literal(std::string text)
{
    MRun r(std::move(text));
    r.lit = true;
    return r;
}

MRun broken(std::string text)
{
    MRun r(std::move(text));
    r.brk = 0;
    return r;
}

mnode::Nary sum(MNodes e = {})
{
    mnode::Nary n;
    n.chr = 0x2211;
    n.e = std::move(e);
    return n;
}

}

TEST(MathEditing, InsertText)
{
    MNodes root { run("ab") };
    EXPECT_EQ(insert_text(root, at({}, 1), "x", TextKind::Math), at({}, 2));
    EXPECT_EQ(root, MNodes { run("axb") });

    root = { run("ab") };
    EXPECT_EQ(insert_text(root, at({}, 1), "x", TextKind::Normal), at({}, 2));
    EXPECT_EQ(root, (MNodes { run("a"), normal("x"), run("b") }));

    // Math text at the boundary between normal text and math text joins the math run; at
    // the boundary of two math runs it joins the first.
    root = { normal("n"), run("m") };
    insert_text(root, at({}, 1), "x", TextKind::Math);
    EXPECT_EQ(root, (MNodes { normal("n"), run("xm") }));
    root = { run("a"), MRun([] {
                MRun r("b");
                r.sty = MSty::Bold;
                return r;
            }()) };
    insert_text(root, at({}, 1), "x", TextKind::Math);
    EXPECT_EQ(root.front(), run("ax"));

    // A literal run is never joined.
    root = { literal("ab") };
    EXPECT_EQ(insert_text(root, at({}, 1), "x", TextKind::Math), at({}, 2));
    EXPECT_EQ(root, (MNodes { literal("a"), run("x"), literal("b") }));
    root = { literal("ab") };
    insert_text(root, at({}, 2), "x", TextKind::Math);
    EXPECT_EQ(root, (MNodes { literal("ab"), run("x") }));

    root = { run("ab") };
    EXPECT_EQ(insert_text(root, at({}, 9), "", TextKind::Math), at({}, 2));
    EXPECT_EQ(root, MNodes { run("ab") });

    // Offsets count characters.
    root = { run("\u03B1\u03B2") };
    EXPECT_EQ(insert_text(root, at({}, 1), "\u03B3\u03B4", TextKind::Math), at({}, 3));
    EXPECT_EQ(root, MNodes { run("\u03B1\u03B3\u03B4\u03B2") });

    root = { frac({}, {}) };
    EXPECT_EQ(insert_text(root, at({ { 0, 1 } }, 0), "y", TextKind::Math), at({ { 0, 1 } }, 1));
    EXPECT_EQ(shape(root), "frac(; \"y\")");
}

TEST(MathEditing, InsertNodes)
{
    MNodes root { run("a") };
    EXPECT_EQ(insert_nodes(root, at({}, 1), { frac({}, {}) }), at({ { 1, 0 } }, 0));
    EXPECT_EQ(shape(root), "\"a\" frac(; )");

    root = { run("ab") };
    EXPECT_EQ(insert_nodes(root, at({}, 1), { run("x"), run("y") }), at({}, 3));
    EXPECT_EQ(root, MNodes { run("axyb") });

    // The second inserted structure holds the first placeholder.
    root = { run("ab") };
    EXPECT_EQ(insert_nodes(root, at({}, 1), { frac({ run("c") }, { run("d") }), frac({ run("e") }, {}) }),
        at({ { 2, 1 } }, 0));
}

// A split run's second part never takes the manual line break that stands before its first.
TEST(MathEditing, SplitKeepsOneLineBreak)
{
    MNodes list { broken("abc") };
    EXPECT_EQ(split_at(list, 1), 1u);
    ASSERT_EQ(list.size(), 2u);
    EXPECT_TRUE(list[0].run()->brk.has_value());
    EXPECT_FALSE(list[1].run()->brk.has_value());
    tidy(list);
    EXPECT_EQ(list, MNodes { broken("abc") });

    MNodes root { broken("ab") };
    insert_text(root, at({}, 1), "x", TextKind::Normal);
    tidy(root);
    EXPECT_EQ(root, (MNodes { broken("a"), normal("x"), run("b") }));
    root = { broken("ab") };
    insert_nodes(root, at({}, 1), { frac({ run("c") }, { run("d") }) });
    ASSERT_EQ(root.size(), 3u);
    EXPECT_FALSE(root[2].run()->brk.has_value());

    EXPECT_EQ(split_at(list, 0), 0u);
    EXPECT_EQ(split_at(list, 3), 1u);
    EXPECT_EQ(split_at(list, 30), 1u);
}

TEST(MathEditing, Tidy)
{
    MRun sized("c");
    sized.size = 12;
    MNodes list { run(""), run("a"), run("b"), sized };
    tidy(list);
    EXPECT_EQ(list, (MNodes { run("ab"), sized }));

    // A run with a manual line break of its own starts a new line: it is not joined, so an
    // edit elsewhere does not drop the break.
    MNodes lines { run("a"), broken("b"), run("c"), frac({ run("x"), run(""), run("y") }, {}) };
    tidy(lines);
    EXPECT_EQ(lines, (MNodes { run("a"), broken("bc"), frac({ run("xy") }, {}) }));
    MNodes typed { run("a"), broken("b") };
    delete_back(typed, at({}, 1));
    EXPECT_EQ(typed, MNodes { broken("b") });
}

TEST(MathEditing, DeleteBack)
{
    MNodes root { run("ab") };
    EXPECT_EQ(delete_back(root, at({}, 2)), at({}, 1));
    EXPECT_EQ(root, MNodes { run("a") });

    root = { frac({ run("a") }, { run("b") }) };
    EXPECT_EQ(delete_back(root, at({}, 1)), at({ { 0, 1 } }, 1));
    EXPECT_EQ(shape(root), "frac(\"a\"; \"b\")");

    root = { run("x"), frac({}, {}) };
    EXPECT_EQ(delete_back(root, at({}, 2)), at({}, 1));
    EXPECT_EQ(root, MNodes { run("x") });

    // At the start of the numerator the fraction gives way to its contents.
    root = { run("x"), frac({ run("a") }, { run("b") }) };
    EXPECT_EQ(delete_back(root, at({ { 1, 0 } }, 0)), at({}, 1));
    EXPECT_EQ(root, MNodes { run("xab") });
    root = { frac({ run("a") }, { run("b") }) };
    EXPECT_EQ(delete_back(root, at({ { 0, 1 } }, 0)), at({ { 0, 0 } }, 1));

    mnode::Rad rad;
    rad.deg = { run("3") };
    rad.deg_hide = true;
    rad.e = { run("x") };
    root = { rad };
    EXPECT_EQ(delete_back(root, at({ { 0, 1 } }, 0)), at({}, 0));
    EXPECT_EQ(root, MNodes { run("x") });

    // Arguments outside the navigation order: the caret goes just before the structure.
    root = { run("y"), rad };
    EXPECT_EQ(delete_back(root, at({ { 1, 0 } }, 0)), at({}, 1));
    EXPECT_EQ(root.size(), 2u);

    root = { run("ab") };
    EXPECT_EQ(delete_back(root, at({}, 0)), at({}, 0));
    EXPECT_EQ(root, MNodes { run("ab") });
}

TEST(MathEditing, DeleteForward)
{
    MNodes root { run("ab") };
    EXPECT_EQ(delete_forward(root, at({}, 0)), at({}, 0));
    EXPECT_EQ(root, MNodes { run("b") });

    root = { frac({ run("a") }, { run("b") }) };
    EXPECT_EQ(delete_forward(root, at({}, 0)), at({ { 0, 0 } }, 0));
    EXPECT_EQ(delete_forward(root, at({ { 0, 0 } }, 1)), at({ { 0, 1 } }, 0));
    EXPECT_EQ(delete_forward(root, at({ { 0, 1 } }, 1)), at({}, 1));
    EXPECT_EQ(shape(root), "frac(\"a\"; \"b\")");

    root = { run("x"), frac({}, {}) };
    EXPECT_EQ(delete_forward(root, at({ { 1, 1 } }, 0)), at({}, 1));
    EXPECT_EQ(root, MNodes { run("x") });
    root = { run("x"), frac({}, {}) };
    EXPECT_EQ(delete_forward(root, at({}, 1)), at({}, 1));
    EXPECT_EQ(root, MNodes { run("x") });

    MNodes empty;
    EXPECT_EQ(delete_forward(empty, at({}, 0)), at({}, 0));
}

TEST(MathEditing, Autocorrect)
{
    MNodes root { run("a\\alpha") };
    EXPECT_EQ(autocorrect(root, at({}, 7)), at({}, 2));
    EXPECT_EQ(root, MNodes { run("a\u03B1") });

    // The word ends at the caret; what follows stays.
    root = { run("\\leq+b") };
    EXPECT_EQ(autocorrect(root, at({}, 4)), at({}, 1));
    EXPECT_EQ(root, MNodes { run("\u2264+b") });

    struct Case {
        MNodes nodes;
        uint64_t off;
    } const nothing[] = {
        { { run("\\al pha") }, 7 },
        { { run("\\alpha") }, 0 },
        { { normal("\\alpha") }, 6 },
        { { literal("\\alpha") }, 6 },
        { { run("\\"), literal("x"), run("alpha") }, 7 },
        { { run("\\nosuchword") }, 11 },
        { { run("alpha") }, 5 },
        { { run("\\") }, 1 },
    };
    for (auto const& c : nothing) {
        MNodes nodes = c.nodes;
        EXPECT_EQ(autocorrect(nodes, at({}, c.off)), std::nullopt) << shape(c.nodes);
        EXPECT_EQ(nodes, c.nodes);
    }
}

TEST(MathEditing, BuildUpLinear)
{
    MNodes root { run("a/b") };
    EXPECT_EQ(build_up(root, at({}, 3), Syntax::Linear), at({}, 1));
    EXPECT_EQ(shape(root), "frac(\"a\"; \"b\")");

    root = { run("abc") };
    EXPECT_EQ(build_up(root, at({}, 2), Syntax::Linear), std::nullopt);
    EXPECT_EQ(root, MNodes { run("abc") });

    // An opening bracket not yet closed is unfinished input.
    root = { run("(a") };
    EXPECT_EQ(build_up(root, at({}, 2), Syntax::Linear), std::nullopt);
    EXPECT_EQ(root, MNodes { run("(a") });

    // A function name is worth reading without any build-up character.
    root = { run("sin x") };
    ASSERT_TRUE(build_up(root, at({}, 5), Syntax::Linear).has_value());
    EXPECT_EQ(shape(root), "func(\"sin\"/p; \"x\")");

    // Only the plain stretch before the caret is read: a coloured run ends it, and text
    // after the caret does not take part.
    MRun coloured("c/");
    coloured.color = vellomar::doc::Rgb { 1, 2, 3 };
    root = { coloured, run("a/b+d") };
    EXPECT_EQ(build_up(root, at({}, 5), Syntax::Linear), at({}, 3));
    EXPECT_EQ(shape(root), "\"c/\" frac(\"a\"; \"b\") \"+d\"");

    mnode::EqArr arr;
    arr.rows = { { run("x") } };
    root = { arr, run("abc") };
    EXPECT_EQ(build_up(root, at({}, 4), Syntax::Linear), std::nullopt);

    // A numbered equation's row is taken out of its array: the array belongs to the whole
    // equation, which numbering makes.
    root = { run("x^2#(1)") };
    EXPECT_EQ(build_up(root, at({}, 7), Syntax::Linear), at({}, 3));
    EXPECT_EQ(shape(root), "sup(\"x\"; \"2\") \"#\" delim()_(\"1\")");

    // Structures built earlier are read again with the new input.
    root = { mnode::Script { ScriptKind::Sup, { run("x") }, {}, { run("2") } }, run("/y") };
    EXPECT_EQ(build_up(root, at({}, 3), Syntax::Linear), at({}, 1));
    EXPECT_EQ(shape(root), "frac(sup(\"x\"; \"2\"); \"y\")");
}

TEST(MathEditing, BuildUpLatex)
{
    MNodes root { run("\\frac{a}{b}") };
    EXPECT_EQ(build_up(root, at({}, 11), Syntax::Latex), at({}, 1));
    EXPECT_EQ(shape(root), "frac(\"a\"; \"b\")");

    root = { run("\\frac{a}{b") };
    EXPECT_EQ(build_up(root, at({}, 10), Syntax::Latex), std::nullopt);
    EXPECT_EQ(root, MNodes { run("\\frac{a}{b") });

    // The caret's run is cut for the reading and joined again when nothing is built.
    root = { run("ab") };
    EXPECT_EQ(build_up(root, at({}, 1), Syntax::Latex), std::nullopt);
    EXPECT_EQ(root, MNodes { run("ab") });
}

TEST(MathEditing, IntoEmptyOperand)
{
    MNodes root { run("x"), sum() };
    EXPECT_EQ(into_empty_operand(root, at({}, 2)), at({ { 1, 2 } }, 0));
    root = { sum({ run("a"), mnode::Nary {} }) };
    EXPECT_EQ(into_empty_operand(root, at({}, 1)), at({ { 0, 2 }, { 1, 2 } }, 0));
    root = { sum({ run("a") }) };
    EXPECT_EQ(into_empty_operand(root, at({}, 1)), at({}, 1));
    root = { run("ab") };
    EXPECT_EQ(into_empty_operand(root, at({}, 1)), at({}, 1));
    EXPECT_EQ(into_empty_operand(root, at({ { 4, 4 } }, 1)), at({ { 4, 4 } }, 1));
}

TEST(MathEditing, Helpers)
{
    mnode::Script pre { ScriptKind::Pre, { run("x") }, { run("a") }, { run("b") } };
    EXPECT_EQ(dissolve(pre), (MNodes { run("a"), run("b"), run("x") }));
    mnode::Rad hidden;
    hidden.deg = { run("3") };
    hidden.deg_hide = true;
    EXPECT_TRUE(all_empty(hidden));
    EXPECT_EQ(dissolve(hidden), MNodes {});
    EXPECT_TRUE(all_empty(mnode::Delim {}));

    EXPECT_TRUE(unbalanced(run("a\\b")));
    mnode::Delim open;
    open.beg = U'(';
    EXPECT_TRUE(unbalanced(open));
    EXPECT_TRUE(unbalanced(frac({}, { open })));
    open.end = U')';
    EXPECT_FALSE(unbalanced(open));

    MNodes list { run("a"), frac({ run("b") }, { run("c") }) };
    std::string seen;
    each_run_mut(list, [&](MRun& r) {
        seen += r.text;
        r.text += "!";
    });
    EXPECT_EQ(seen, "abc");
    EXPECT_EQ(shape(list), "\"a!\" frac(\"b!\"; \"c!\")");
}
