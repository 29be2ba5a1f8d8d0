#include "engine/doc/math/math_latex.h"

#include "linear_test_util.h"

#include <functional>
#include <gmock/gmock.h>
#include <set>

using namespace vellomar::doc;
using vellomar::doc::test::load_corpus;
using vellomar::doc::test::shape;

namespace {

MNode run(std::string text) { return MRun(std::move(text)); }

MRun styled(std::string text, std::optional<MSty> sty, MScr scr = MScr::Roman)
{
    MRun r(std::move(text));
    r.sty = sty;
    r.scr = scr;
    return r;
}

std::string read(std::string_view text) { return shape(parse_latex(text)); }

}

// Each formula of the corpus, and each surprising but intended reading, gives its
// expected structure.
TEST(MathLatex, Corpus)
{
    auto const corpus = load_corpus("latex_corpus.tsv");
    ASSERT_GT(corpus.size(), 40u);
    for (auto const& line : corpus)
        EXPECT_EQ(read(line.input), line.expected) << "latex_corpus.tsv line " << line.number;
}

// Writing what was read and reading it again gives the same tree, except for the reviewed
// losses of the form listed in latex_roundtrip_losses.txt.
TEST(MathLatex, CorpusRoundTrip)
{
    std::set<std::string> losses;
    for (auto const& line : load_corpus("latex_roundtrip_losses.txt"))
        losses.insert(line.input);
    for (auto const& line : load_corpus("latex_corpus.tsv")) {
        auto const first = parse_latex(line.input);
        auto const text = to_latex(first);
        auto const second = parse_latex(text);
        if (losses.count(line.input)) {
            EXPECT_NE(second, first) << "listed as a loss but reads back: " << line.input;
            continue;
        }
        EXPECT_EQ(second, first) << "latex_corpus.tsv line " << line.number << " written as " << text << "\n"
                                 << shape(second) << "\n"
                                 << shape(first);
    }
}

TEST(MathLatex, ReaderEdges)
{
    struct Case {
        char const* input;
        char const* expected;
    } const cases[] = {
        { "", "" },
        { " \t\n ", "" },
        { "\\limits x", "\"x\"" },
        { "a\\limits", "\"a\"" },
        { "\\sum\\nolimits_a b", "nary∑(\"a\"; ~; \"b\")" },
        { "x^a^b", "sup(sup(\"x\"; \"a\"); \"b\")" },
        { "\\displaystyle x", "\"x\"" },
        { "}x", "\"x\"" },
        { "\\right) x", "\")x\"" },
        { "\\frac{a}", "frac(\"a\"; )" },
        { "\\sqrt", "rad-(; )" },
        { "{a", "\"a\"" },
        { "\\", "" },
        { "a~b", "\"a\u00A0b\"" },
        { "100%", "\"100%\"" },
        { "\\sin", "\"sin\"/p" },
        { "\\sin x^2", "func(\"sin\"/p; sup(\"x\"; \"2\"))" },
        { "\\sin^2", "sup(\"sin\"/p; \"2\")" },
        { "\\sin x_1^2", "func(\"sin\"/p; subsup(\"x\"; \"1\"; \"2\"))" },
        { "\\log_2 n", "func(sub(\"log\"/p; \"2\"); \"n\")" },
        { "\\max_i x", "func(limlow(\"max\"/p; \"i\"); \"x\")" },
        { "\\operatorname{sgn} x", "func(\"sgn\"/p; \"x\")" },
        { "\\sum_a \\sum_b c + d", "nary∑(\"a\"; ~; nary∑(\"b\"; ~; \"c\")) \"+d\"" },
        { "\\prod", "nary∏(~; ~; )" },
        { "\\alpha\\quad\\beta", "\"α\u2003β\"" },
        { "a\\,b\\:c\\;d\\qquad e\\!f", "\"a\u2009b\u205Fc\u2005d\u2003\u2003ef\"" },
        { "\\{\\}\\$\\%\\&\\_", "\"{}$%&_\"" },
        { "\\|", "\"\u2016\"" },
        { "\\big( x \\Bigr.", "\"(x\"" },
        { "\\stackrel{!}{=}", "limup(\"=\"; \"!\")" },
        { "\\underset{x}{y}", "limlow(\"y\"; \"x\")" },
        { "\\phantom{x}", "phant-(\"x\")" },
        { "\\mathring{A}", "acc\u030A(\"A\")" },
        { "\\tag*{3}", "eqarr(\"#3\")" },
        { "x\\tag{3}", "eqarr(\"x# (3)\")" },
        { "\\begin{aligned}a&=b\\\\&=c\\end{aligned}", "eqarr(\"a&=b\" @ \"&=c\")" },
        { "\\begin{align*}a\\end{align}", "eqarr(\"a\")" },
        { "\\begin{rcases}a\\end{rcases}", "delim_}_(eqarr(\"a\"))" },
        { "\\begin{vmatrix}a\\end{vmatrix}", "delim||_(matrix(\"a\"))" },
        { "\\begin{Vmatrix}a\\end{Vmatrix}", "delim‖‖_(matrix(\"a\"))" },
        { "\\begin{matrix}a&b", "matrix(\"a\" & \"b\")" },
        { "\\begin{foo}a\\\\b\\end{bar}", "eqarr(\"a\" @ \"b\")" },
        { "\\begin{matrix}a}b\\end{matrix}", "matrix(\"a\" & \"b\")" },
        { "\\left( a", "delim(__(\"a\")" },
        { "\\left( a \\middle\\| b \\middle/ c \\right]", "delim(]/(\"a\" | \"b\" | \"c\")" },
        { "\\text{a}b", "\"a\"/p \"b\"" },
        { "\\text{{a} b}", "\"{a} b\"/p" },
        { "\\text{a_b}", "\"a_b\"/p" },
        { "\\textbf{x}", "\"x\"/b" },
        { "\\textit{x}", "\"x\"/i" },
        { "\\text{\\backslash{}}", "\"\\\"/p" },
        { "\\text x", "\"x\"/p" },
        { "\\mathit{x}", "\"x\"/i" },
        { "\\bm{x}", "\"x\"/bi" },
        { "\\mathrm{d}x", "\"d\"/p \"x\"" },
    };
    for (auto const& c : cases)
        EXPECT_EQ(read(c.input), c.expected) << c.input;
}

TEST(MathLatex, RunProperties)
{
    EXPECT_EQ(parse_latex("\\mathbf{\\mathcal{A}}"), MNodes { styled("A", MSty::Bold, MScr::Script) });
    EXPECT_EQ(parse_latex("\\mathbb{R}"), MNodes { styled("R", std::nullopt, MScr::DoubleStruck) });
    MRun text("x");
    text.nor = true;
    text.sty = MSty::Plain;
    EXPECT_EQ(parse_latex("\\mathbf{\\text{x}}"), MNodes { [&] {
        MRun bold = text;
        bold.sty = MSty::Bold;
        return bold;
    }() });
    MRun hash("#");
    hash.lit = true;
    EXPECT_EQ(parse_latex("\\#"), MNodes { hash });
    auto const sum = parse_latex("\\sum\\limits_{i=1}^{n} i^2 = s");
    ASSERT_EQ(sum.size(), 2u);
    auto const& nary = std::get<mnode::Nary>(sum[0].value);
    EXPECT_EQ(nary.lim_loc, LimLoc::UndOvr);
    EXPECT_FALSE(nary.sub_hide);
    EXPECT_FALSE(nary.sup_hide);
    EXPECT_FALSE(nary.grow);
    auto const cols = parse_latex("\\begin{array}[t]{l|c{3cm}r}a\\end{array}");
    ASSERT_EQ(cols.size(), 1u);
    EXPECT_EQ(std::get<mnode::Matrix>(cols[0].value).col_jc,
        (std::vector<ColJc> { ColJc::Left, ColJc::Center, ColJc::Center, ColJc::Right }));
}

// Each brace group costs two levels: 31 nested groups are read in full, a 32nd drops its
// content and everything after it.
TEST(MathLatex, NestingLimit)
{
    auto nested
        = [](int groups) { return std::string(size_t(groups), '{') + "x" + std::string(size_t(groups), '}') + "y"; };
    EXPECT_EQ(read(nested(31)), "\"xy\"");
    EXPECT_EQ(read(nested(32)), "");
    // A hostile input stays within the limits and keeps its structures shallow.
    std::string deep;
    for (int i = 0; i < 500; ++i)
        deep += "\\frac{";
    auto const nodes = parse_latex(deep);
    ASSERT_EQ(nodes.size(), 1u);
    EXPECT_TRUE(to_latex(nodes).starts_with("\\frac{\\frac{"));
}

TEST(MathLatex, CharacterCap)
{
    std::string text(30000, 'a');
    auto const nodes = parse_latex(text);
    ASSERT_EQ(nodes.size(), 1u);
    EXPECT_EQ(nodes[0].run()->text.size(), math_latex::kMaxChars);
    // The cap counts characters, not bytes.
    std::string greek;
    for (int i = 0; i < 30000; ++i)
        greek += "α";
    EXPECT_EQ(parse_latex(greek)[0].run()->text.size(), 2 * math_latex::kMaxChars);
}

TEST(MathLatex, ZeroLength)
{
    struct Case {
        char const* text;
        bool zero;
    } const cases[] = { { "0pt", true }, { "0.0em", true }, { "-0mu", true }, { "0 pt", true }, { "+0ex", true },
        { "0\u2009mm", true }, { "0", false }, { "0PT", false }, { "1pt", false }, { "pt", false }, { "0px", false },
        { "0.0.0pt", false }, { "", false } };
    for (auto const& c : cases)
        EXPECT_EQ(math_latex::is_zero_length({ run(c.text) }), c.zero) << c.text;
    EXPECT_TRUE(math_latex::is_zero_length({ run("0"), run("pt") }));
    EXPECT_FALSE(math_latex::is_zero_length({ run("0"), MNode(mnode::Boxed {}) }));
}

TEST(MathLatex, Writer)
{
    auto frac = [](FracKind kind) { return MNode(mnode::Frac { kind, { run("a") }, { run("b") } }); };
    mnode::Script sub;
    sub.kind = ScriptKind::Sub;
    sub.base = { run("x") };
    sub.sub = { run("i") };
    mnode::Delim delim;
    delim.beg = U'(';
    delim.elems = { { run("a") }, { run("b") } };
    mnode::EqArr arr;
    arr.rows = { { run("a&b") }, { run("c") } };
    mnode::Nary integral;
    integral.lim_loc = LimLoc::SubSup;
    mnode::Nary sum = integral;
    sum.chr = 0x2211;
    mnode::Nary limits;
    limits.chr = 0x2211;
    limits.lim_loc = LimLoc::UndOvr;
    limits.sub = { run("i=1") };
    limits.sup = { run("n") };
    mnode::Script body;
    body.kind = ScriptKind::Sub;
    body.base = { run("a") };
    body.sub = { run("i") };
    limits.e = { body };
    MRun text("a_b~c\\d");
    text.nor = true;
    MRun lit("&");
    lit.lit = true;
    mnode::EqArr literal_amp;
    literal_amp.rows = { { run("a"), lit }, { run("b") } };
    mnode::Lim brace { true, { mnode::GroupChr { 0x23DE, true, { run("a+b") } } }, { run("n") } };
    mnode::Lim lim { false, { styled("lim", MSty::Plain) }, { run("x\u2192 0") } };
    mnode::Rad root;
    root.deg = { run("3") };
    root.e = { run("x") };
    mnode::Script pre;
    pre.kind = ScriptKind::Pre;
    pre.base = { run("X") };
    pre.sub = { run("a") };
    pre.sup = { run("b") };

    struct Case {
        MNodes nodes;
        char const* latex;
    } const cases[] = {
        { {}, "" },
        { { run(" ") }, "" },
        { { run("x") }, "x" },
        { { styled("x", MSty::Plain) }, "\\mathrm{x}" },
        { { styled("sin", MSty::Plain) }, "\\sin" },
        { { styled("12", MSty::Plain) }, "12" },
        { { styled("x", MSty::Bold, MScr::Fraktur) }, "\\mathfrak{x}" },
        { { styled("x", MSty::BoldItalic) }, "\\boldsymbol{x}" },
        { { text }, "\\text{a\\_b\\~c\\backslash{}d}" },
        { { run("\u2264") }, "\\le" },
        { { run("\u221A") }, "\u221A" },
        { { run("\u03B1\u2009x") }, "\\alpha \\thinsp x" },
        { { run("a\u2212b#\\") }, "a-b\\#\\backslash" },
        { { delim }, "\\left(a\\middle|b\\right." },
        { { sub }, "{x}_{i}" },
        { { frac(FracKind::Linear) }, "{a}/{b}" },
        { { frac(FracKind::Bar) }, "\\frac{a}{b}" },
        { { frac(FracKind::NoBar) }, "\\genfrac{}{}{0pt}{}{a}{b}" },
        { { arr }, "\\begin{aligned}a&b\\\\c\\end{aligned}" },
        { { literal_amp }, "\\begin{aligned}a\\&\\\\b\\end{aligned}" },
        { { integral }, "\\int {}" },
        { { sum }, "\\sum\\nolimits {}" },
        { { limits }, "\\sum\\limits_{i=1}^{n} {{a}_{i}}" },
        { { brace }, "\\overbrace{a+b}^{n}" },
        { { lim }, "\\lim _{x\\rightarrow  0}" },
        { { root }, "\\sqrt[3]{x}" },
        { { pre }, "{}_{a}^{b}{X}" },
        { { mnode::Acc { 0x030A, { run("A") } } }, "\\vec{A}" },
        { { mnode::Bar { false, { run("x") } } }, "\\underline{x}" },
    };
    for (auto const& c : cases)
        EXPECT_EQ(to_latex(c.nodes), c.latex) << shape(c.nodes);
}

// Content more than 64 levels down is left out, only its braces stay; the rows of an
// aligned block are written at any depth up to the hard cap.
TEST(MathLatex, WriterDepth)
{
    MNodes nodes { run("x") };
    for (int i = 0; i < 70; ++i)
        nodes = { mnode::Boxed { std::move(nodes) } };
    EXPECT_EQ(to_latex(nodes), std::string(65, '{') + std::string(65, '}'));

    MNodes rows { run("x") };
    for (int i = 0; i < 300; ++i) {
        mnode::EqArr arr;
        arr.rows = { std::move(rows), { run("y") } };
        rows = { std::move(arr) };
    }
    std::string const written = to_latex(rows);
    EXPECT_EQ(written.find('x'), std::string::npos);
    EXPECT_NE(written.find('y'), std::string::npos);
}

// The reader reads back what the writer writes, for every structure the form keeps.
TEST(MathLatex, WriterRoundTrip)
{
    char const* const inputs[] = { "\\frac{a}{b}", "\\genfrac{}{}{0pt}{}{a}{b}", "x_i^2", "\\sqrt[3]{x+1}",
        "\\sum\\limits_{i=1}^{n} a_i", "\\int_0^1 f", "\\left(a\\middle|b\\right]", "\\sin x", "\\lim_{n\\to\\infty} a",
        "\\overbrace{a}^{b}", "\\underbrace{a}_{b}", "\\overset{a}{b}", "\\underset{a}{b}", "\\hat{a}\\dddot{b}",
        "\\overline{a}\\underline{b}", "\\boxed{a}", "\\begin{matrix}a&b\\\\c&d\\end{matrix}",
        "\\begin{aligned}a&=b\\\\c&=d\\end{aligned}", "\\mathbf{x}\\boldsymbol{y}\\mathrm{z}\\mathbb{R}",
        "\\mathcal{A}\\mathfrak{g}\\mathsf{s}\\mathtt{t}", "\\text{if } x", "\\alpha+\\beta\\le\\gamma", "a\\#b",
        "\\{a\\}\\%\\_", "\\overleftrightarrow{AB}", "\\check{x}\\breve{y}\\acute{z}\\grave{w}\\ddot{v}\\dot{u}" };
    for (auto const* input : inputs) {
        auto const first = parse_latex(input);
        auto const text = to_latex(first);
        EXPECT_EQ(parse_latex(text), first) << input << " written as " << text;
    }
}

// Operators nested deeper than the n-ary limit, and scripts on a base that is already too
// deep, stay beside what they would hold: nothing read is lost and the tree stays shallow.
TEST(MathLatex, NaryAndScriptDepth)
{
    std::function<void(MNodes const&, size_t, size_t&, size_t&, size_t&)> walk =
        [&](MNodes const& list, size_t level, size_t& naries, size_t& letters, size_t& deepest) {
            deepest = std::max(deepest, level);
            for (auto const& node : list) {
                if (node.kind() == MNode::Kind::Nary)
                    ++naries;
                if (MRun const* run = node.run())
                    letters += size_t(std::count(run->text.begin(), run->text.end(), 'x'));
                for_each_arg_list(node, [&](MNodes const& inner) { walk(inner, level + 1, naries, letters, deepest); });
            }
        };
    std::string sums;
    for (int i = 0; i < 40; ++i)
        sums += "\\sum ";
    size_t naries = 0, letters = 0, deepest = 0;
    walk(parse_latex(sums + "x"), 0, naries, letters, deepest);
    EXPECT_EQ(naries, 40u);
    EXPECT_EQ(letters, 1u);
    EXPECT_LE(deepest, size_t(kMathTooDeepLevel));

    std::string scripts = "x";
    for (int i = 0; i < 100; ++i)
        scripts += "^x";
    naries = letters = deepest = 0;
    walk(parse_latex(scripts), 0, naries, letters, deepest);
    EXPECT_EQ(letters, 101u);
    EXPECT_LE(deepest, size_t(kMathTooDeepLevel));
}
