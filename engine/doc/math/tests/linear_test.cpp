#include "engine/doc/math/math_linear.h"

#include "linear_test_util.h"

#include <chrono>
#include <gmock/gmock.h>
#include <set>

using namespace vellomar::doc;
using vellomar::doc::test::load_corpus;
using vellomar::doc::test::shape;

namespace {

MNode run(std::string text) { return MRun(std::move(text)); }

MRun plain(std::string text)
{
    MRun r(std::move(text));
    r.sty = MSty::Plain;
    return r;
}

}

// Each formula of the corpus reads to its expected structure.
TEST(MathLinear, Corpus)
{
    auto const corpus = load_corpus("linear_corpus.tsv");
    ASSERT_GT(corpus.size(), 40u);
    for (auto const& line : corpus)
        EXPECT_EQ(shape(math_linear::parse(line.input)), line.expected) << "linear_corpus.tsv line " << line.number;
}

// Writing what was read and reading it again gives the same tree, except for the reviewed
// losses of the format listed in linear_roundtrip_losses.txt.
TEST(MathLinear, CorpusRoundTrip)
{
    std::set<std::string> losses;
    for (auto const& line : load_corpus("linear_roundtrip_losses.txt"))
        losses.insert(line.input);
    for (auto const& line : load_corpus("linear_corpus.tsv")) {
        auto const first = math_linear::parse(line.input);
        auto const text = to_linear(first);
        auto const second = math_linear::parse(text);
        if (losses.count(line.input)) {
            EXPECT_NE(second, first) << "listed as a loss but reads back: " << line.input;
            continue;
        }
        EXPECT_EQ(shape(second), shape(first)) << "linear_corpus.tsv line " << line.number << " written as " << text;
    }
}

TEST(MathLinear, Writer)
{
    auto frac = [](MNodes num, MNodes den, FracKind kind = FracKind::Bar) {
        return MNode(mnode::Frac { kind, std::move(num), std::move(den) });
    };
    EXPECT_EQ(to_linear({ frac({ run("a") }, { run("b") }) }), "a/b");
    EXPECT_EQ(to_linear({ frac({ run("a+1") }, { run("b") }) }), "(a+1)/b");
    EXPECT_EQ(to_linear({ frac({ run("a") }, { run("b") }, FracKind::Skewed) }), "a\u2044b");
    EXPECT_EQ(to_linear({ frac({ run("a") }, { run("b") }, FracKind::Linear) }), "a\u2215b");
    EXPECT_EQ(to_linear({ frac({ run("a") }, { run("b") }, FracKind::NoBar) }), "a\u00A6b");
    EXPECT_EQ(to_linear({ frac({}, { run("b") }) }), "()/b");

    auto sup = [](MNodes base, MNodes s) {
        return MNode(mnode::Script { ScriptKind::Sup, std::move(base), {}, std::move(s) });
    };
    EXPECT_EQ(to_linear({ sup({ run("x") }, { run("2") }), run("y") }), "x^2 y");
    EXPECT_EQ(to_linear({ sup({ run("x") }, { run("2") }), run("+y") }), "x^2+y");
    EXPECT_EQ(to_linear({ sup({ run("x") }, { run("ab") }) }), "x^ab");
    EXPECT_EQ(to_linear({ sup({ run("x") }, { plain("ab") }) }), "x^(ab)");
    EXPECT_EQ(to_linear({ sup({ run("x") }, { plain("sin") }) }), "x^sin");
    EXPECT_EQ(to_linear({ sup({ run("x") }, { run("12.5") }) }), "x^12.5");
    EXPECT_EQ(to_linear({ sup({ run("x") }, { plain("12.5") }) }), "x^(12.5)");
    EXPECT_EQ(to_linear({ sup({ run("x") }, { run("a-b") }) }), "x^(a-b)");
    EXPECT_EQ(to_linear({ mnode::Script { ScriptKind::Sub, { run("x") }, {}, {} } }), "x_()");

    mnode::Nary sum;
    sum.chr = 0x2211;
    sum.sub = { run("i=1") };
    sum.sup = { run("n") };
    sum.e = { run("i") };
    EXPECT_EQ(to_linear({ sum }), "\u2211_(i=1)^n\u2592i");
    sum.sup_hide = true;
    EXPECT_EQ(to_linear({ sum }), "\u2211_(i=1)\u2592i");

    EXPECT_EQ(to_linear({ mnode::Rad { { run("3") }, false, { run("x") } } }), "\u221A(3&x)");
    EXPECT_EQ(to_linear({ mnode::Rad { {}, true, { run("x") } } }), "\u221Ax");
    EXPECT_EQ(to_linear({ mnode::Rad { {}, false, { run("x+1") } } }), "\u221A(x+1)");

    auto delim = [](std::optional<char32_t> beg, std::optional<char32_t> end, std::vector<MNodes> elems) {
        return MNode(mnode::Delim { beg, end, std::nullopt, true, false, std::move(elems) });
    };
    EXPECT_EQ(to_linear({ delim('(', ')', { { run("a") }, { run("b") } }) }), "(a\u2502b)");
    EXPECT_EQ(to_linear({ delim({}, {}, { { run("a") } }) }), "\u3016a\u3017");
    EXPECT_EQ(to_linear({ delim('[', {}, { { run("a") } }) }), "\u251C[a\u2524");
    EXPECT_EQ(to_linear({ delim(']', '[', { { run("a") } }) }), "\u251C]a[\u2524");

    EXPECT_EQ(to_linear({ mnode::Matrix { { { { run("a") }, { run("b") } }, { { run("c") }, { run("d") } } }, {} } }),
        "\u25A0(a&b@c&d)");
    EXPECT_EQ(to_linear({ mnode::EqArr { { { run("x=1") }, { run("y=2") } } } }), "\u2588(x=1@y=2)");
    EXPECT_EQ(to_linear({ mnode::EqArr { { { run("x#1") } } } }), "x#1");
    EXPECT_EQ(to_linear({ mnode::Func { { plain("sin") }, { run("x") } } }), "sin\u2061x");
    EXPECT_EQ(to_linear({ mnode::Lim { false, { run("x") }, { run("0") } }, run("y") }), "x\u252C0 y");
    EXPECT_EQ(to_linear({ mnode::Acc { 0x0302, { run("a") } } }), "a\u0302");
    EXPECT_EQ(to_linear({ mnode::Bar { true, { run("x") } }, mnode::Boxed { { run("y") } } }), "\u00AFx\u25A1y");
    EXPECT_EQ(to_linear({ mnode::Phant { true, false, false, false, { run("-") } } }), "\u27E1(-)");
}

// Run text is written as it stands: a literal "/" or "^" becomes a structure when the text
// is read again. This is a loss of the format, not of the writer.
TEST(MathLinear, LiteralOperatorsInRunsBecomeStructures)
{
    MRun literal("a/b");
    literal.lit = true;
    EXPECT_EQ(to_linear({ literal }), "a/b");
    EXPECT_EQ(shape(parse_linear(to_linear({ literal }))), "frac(\"a\"; \"b\")");
    EXPECT_EQ(shape(parse_linear(to_linear({ run("x^2") }))), "sup(\"x\"; \"2\")");
}

TEST(MathLinear, WriterLeavesOutWhatLiesTooDeep)
{
    MNode node = mnode::Boxed { { run("x") } };
    for (int i = 0; i < 70; ++i) {
        mnode::Boxed outer;
        outer.e.push_back(std::move(node));
        node = std::move(outer);
    }
    std::string const text = to_linear({ node });
    // 65 boxes are written, each box inside another as a bracketed operand; the list
    // below the last is omitted and shows as "()".
    std::string expected;
    for (int i = 0; i < 64; ++i)
        expected += "\u25A1(";
    expected += "\u25A1()";
    expected += std::string(64, ')');
    EXPECT_EQ(text, expected);
}

TEST(MathLinear, LimitsOfTheReader)
{
    EXPECT_TRUE(math_linear::parse("").empty());
    EXPECT_TRUE(math_linear::parse(" ").empty());

    std::string long_text(20001, 'a');
    long_text.back() = '/';
    EXPECT_EQ(math_linear::parse(long_text), math_linear::parse(long_text.substr(0, 20000)));

    std::string brackets(70, '(');
    auto const nested = math_linear::parse(brackets);
    MNodes const* list = &nested;
    int delims = 0;
    while (list->size() == 1 && list->front().kind() == MNode::Kind::Delim) {
        auto const& d = std::get<mnode::Delim>(list->front().value);
        EXPECT_FALSE(d.end.has_value());
        ASSERT_EQ(d.elems.size(), 1u);
        list = &d.elems[0];
        ++delims;
    }
    EXPECT_EQ(delims, 64);
    EXPECT_EQ(shape(*list), "\"((((((\"");
}

TEST(MathLinear, AdversarialInputsReadQuickly)
{
    std::vector<std::string> inputs;
    auto repeat = [](std::string_view piece, size_t chars) {
        std::string s;
        while (s.size() < chars * 3)
            s += piece;
        return s;
    };
    inputs.push_back(repeat("|a", 20000));
    inputs.push_back(repeat("\u251C", 20000));
    inputs.push_back(repeat("\u251C(", 20000));
    inputs.push_back(repeat("a/", 20000));
    inputs.push_back(repeat("x^", 20000));
    inputs.push_back(repeat("(a\u2502", 20000));
    inputs.push_back(repeat("+-", 20000));
    inputs.push_back(repeat("\u221A", 20000));
    inputs.push_back(repeat("\u23DE(", 20000));
    inputs.push_back(repeat("sin ", 20000));
    inputs.push_back(repeat("a\u0302", 20000));
    inputs.push_back(repeat("\u2211_", 20000));
    for (auto const& input : inputs) {
        auto const start = std::chrono::steady_clock::now();
        auto const nodes = math_linear::parse(input);
        auto const text = to_linear(nodes);
        (void)math_linear::parse(text);
        // A generous bound that only a quadratic reader would pass; the benchmark keeps
        // the real figures.
        EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(20)) << input.substr(0, 12);
    }
}

TEST(MathLinear, HelpersOfTheReader)
{
    EXPECT_TRUE(math_linear::is_boundary(' '));
    EXPECT_TRUE(math_linear::is_boundary('='));
    EXPECT_TRUE(math_linear::is_boundary(0x2192));
    EXPECT_FALSE(math_linear::is_boundary('^'));
    EXPECT_FALSE(math_linear::is_boundary('.'));
    EXPECT_FALSE(math_linear::is_boundary('('));
    EXPECT_FALSE(math_linear::is_boundary(0x219F));

    auto sub = math_linear::attach_script(run("x"), false, { run("1") });
    auto both = math_linear::attach_script(sub, true, { run("2") });
    EXPECT_EQ(shape({ both }), "subsup(\"x\"; \"1\"; \"2\")");
    EXPECT_EQ(
        shape({ math_linear::attach_script(both, true, { run("3") }) }), "sup(subsup(\"x\"; \"1\"; \"2\"); \"3\")");
    EXPECT_EQ(shape({ math_linear::attach_script(std::nullopt, true, { run("3") }) }), "sup(; \"3\")");

    EXPECT_EQ(shape({ math_linear::grid(true, { run("a"), run("&"), run("@"), run("&") }) }), "matrix(\"a\" &  @  & )");
    EXPECT_EQ(
        shape({ math_linear::grid(false, { run("a"), run("&"), run("@"), run("b") }) }), "eqarr(\"a\" \"&\" @ \"b\")");
    EXPECT_EQ(shape(math_linear::clean({ run(" "), run(""), run("\u2B1A\u2B1A"), run("a"), run("b") })), "\"ab\"");
}
