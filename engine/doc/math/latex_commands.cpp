// The LaTeX reader's command words and environments, and the helpers they use: restyling,
// joining the cells of an equation-array row and testing a zero length.

#include "engine/doc/math/latex_parser.h"
#include "engine/doc/math/math_latex.h"
#include "engine/doc/math/math_linear.h"
#include "engine/doc/math/math_symbols.h"
#include "engine/doc/math/unicode_chars.h"

#include <array>
#include <charconv>
#include <unicode/uchar.h>

namespace vellomar::doc::math_latex {

namespace {

    using K = Tok::Kind;

    struct Pair {
        std::string_view word;
        char32_t c;
    };

    constexpr Pair kAccents[] = { { "hat", 0x0302 }, { "widehat", 0x0302 }, { "tilde", 0x0303 },
        { "widetilde", 0x0303 }, { "bar", 0x0305 }, { "vec", 0x20D7 }, { "overrightarrow", 0x20D7 }, { "dot", 0x0307 },
        { "ddot", 0x0308 }, { "dddot", 0x20DB }, { "acute", 0x0301 }, { "grave", 0x0300 }, { "check", 0x030C },
        { "breve", 0x0306 }, { "mathring", 0x030A }, { "overleftarrow", 0x20D6 }, { "overleftrightarrow", 0x20E1 } };

    constexpr Pair kGroups[] = { { "overbrace", 0x23DE }, { "underbrace", 0x23DF }, { "overparen", 0x23DC },
        { "underparen", 0x23DD }, { "overbracket", 0x23B4 }, { "underbracket", 0x23B5 } };

    constexpr std::array<std::string_view, 12> kBig { "big", "Big", "bigl", "Bigl", "bigr", "Bigr", "bigg", "Bigg",
        "biggl", "Biggl", "biggr", "Biggr" };

    // Operator names whose subscript stands under them as a limit.
    constexpr std::array<std::string_view, 10> kLimitLike { "Pr", "det", "gcd", "inf", "lim", "liminf", "limsup", "max",
        "min", "sup" };

    struct Style {
        std::string_view word;
        std::optional<MSty> sty;
        MScr scr;
    };
    constexpr Style kStyles[] = { { "mathrm", MSty::Plain, MScr::Roman }, { "rm", MSty::Plain, MScr::Roman },
        { "mathbf", MSty::Bold, MScr::Roman }, { "bf", MSty::Bold, MScr::Roman },
        { "mathit", MSty::Italic, MScr::Roman }, { "boldsymbol", MSty::BoldItalic, MScr::Roman },
        { "bm", MSty::BoldItalic, MScr::Roman }, { "mathbb", std::nullopt, MScr::DoubleStruck },
        { "mathsf", std::nullopt, MScr::SansSerif }, { "mathtt", std::nullopt, MScr::Monospace },
        { "mathcal", std::nullopt, MScr::Script }, { "mathscr", std::nullopt, MScr::Script },
        { "mathfrak", std::nullopt, MScr::Fraktur } };

    template <class Table> auto const* find(Table const& table, std::string_view word)
    {
        for (auto const& entry : table)
            if (entry.word == word)
                return &entry;
        return static_cast<std::remove_reference_t<decltype(*std::begin(table))>*>(nullptr);
    }

    template <class Word> bool one_of(auto const& words, Word word)
    {
        return std::find(words.begin(), words.end(), word) != words.end();
    }

    MNode upright(std::string text)
    {
        MRun run(std::move(text));
        run.sty = MSty::Plain;
        return run;
    }

    MNode delimited(std::optional<char32_t> beg, std::optional<char32_t> end, MNode inner)
    {
        mnode::Delim d;
        d.beg = beg;
        d.end = end;
        d.elems.emplace_back();
        d.elems.back().push_back(std::move(inner));
        return d;
    }

    // The delimiter a "genfrac" side gives: one run of one character other than ".".
    std::optional<char32_t> genfrac_side(MNodes const& side)
    {
        if (side.size() != 1 || !side.front().run())
            return std::nullopt;
        std::u32string const chars = math_chars::decode(side.front().run()->text);
        if (chars.size() != 1 || chars[0] == '.')
            return std::nullopt;
        return chars[0];
    }

    std::optional<MNodes> spacing(std::string_view w)
    {
        if (w == " ")
            return MNodes { plain_run(" ") };
        if (w == "!" || w == "negthinspace")
            return MNodes {};
        if (w == "," || w == "thinspace")
            return MNodes { math_linear::text(0x2009) };
        if (w == ":" || w == ">" || w == "medspace")
            return MNodes { math_linear::text(0x205F) };
        if (w == ";" || w == "thickspace")
            return MNodes { math_linear::text(0x2005) };
        if (w == "qquad")
            return MNodes { plain_run("\u2003\u2003") };
        if (w == "|")
            return MNodes { math_linear::text(0x2016) };
        if (w == "#") {
            MRun run("#");
            run.lit = true;
            return MNodes { std::move(run) };
        }
        if (w.size() == 1 && std::string_view("$%&_{}").find(w[0]) != std::string_view::npos)
            return MNodes { plain_run(std::string(w)) };
        return std::nullopt;
    }

}

bool is_operator_name(std::string_view word) { return math_linear::is_function_name(word); }

MNodes Lp::command(std::string const& w)
{
    if (auto nodes = spacing(w))
        return std::move(*nodes);
    if (w == "frac" || w == "dfrac" || w == "tfrac" || w == "cfrac") {
        MNodes num = arg();
        MNodes den = arg();
        return { mnode::Frac { FracKind::Bar, std::move(num), std::move(den) } };
    }
    if (w == "binom" || w == "dbinom" || w == "tbinom") {
        MNodes top = arg();
        MNodes bottom = arg();
        return { delimited(U'(', U')', mnode::Frac { FracKind::NoBar, std::move(top), std::move(bottom) }) };
    }
    if (w == "genfrac") {
        auto const left = genfrac_side(arg());
        auto const right = genfrac_side(arg());
        bool const no_bar = is_zero_length(arg());
        (void)arg(); // the style argument is not kept
        MNodes num = arg();
        MNodes den = arg();
        MNode frac = mnode::Frac { no_bar ? FracKind::NoBar : FracKind::Bar, std::move(num), std::move(den) };
        if (left || right)
            return { delimited(left, right, std::move(frac)) };
        return { std::move(frac) };
    }
    if (w == "sqrt") {
        mnode::Rad rad;
        if (auto deg = opt())
            rad.deg = std::move(*deg);
        rad.deg_hide = rad.deg.empty();
        rad.e = arg();
        return { std::move(rad) };
    }
    if (w == "overset" || w == "stackrel" || w == "underset") {
        MNodes lim = arg();
        MNodes base = arg();
        return { mnode::Lim { w != "underset", std::move(base), std::move(lim) } };
    }
    if (w == "overline" || w == "underline")
        return { mnode::Bar { w == "overline", arg() } };
    if (w == "boxed" || w == "fbox") {
        mnode::BorderBox box;
        box.e = arg();
        return { std::move(box) };
    }
    if (w == "phantom") {
        mnode::Phant phant;
        phant.show = false;
        phant.e = arg();
        return { std::move(phant) };
    }
    if (auto const* acc = find(kAccents, w))
        return { mnode::Acc { acc->c, arg() } };
    if (auto const* group = find(kGroups, w)) {
        bool const top = w.starts_with("over");
        MNode node = mnode::GroupChr { group->c, top, arg() };
        if (next_is(top ? K::Sup : K::Sub)) {
            skip();
            MNodes label = arg();
            MNodes e;
            e.push_back(std::move(node));
            return { mnode::Lim { top, std::move(e), std::move(label) } };
        }
        return { std::move(node) };
    }
    if (w == "left") {
        mnode::Delim d;
        d.beg = delim();
        d.elems.push_back(seq());
        while (next_is(K::Command)) {
            std::string const word = peek()->word;
            skip();
            if (word == "middle") {
                d.sep = delim().value_or(U'|');
                d.elems.push_back(seq());
                continue;
            }
            if (word == "right")
                d.end = delim();
            break;
        }
        return { std::move(d) };
    }
    if (one_of(kBig, w)) {
        if (auto c = delim())
            return { math_linear::text(*c) };
        return {};
    }
    if (auto const* style = find(kStyles, w))
        return restyle(arg(), style->sty, style->scr, false);
    if (w == "text" || w == "mbox" || w == "textrm" || w == "textnormal" || w == "textbf" || w == "textit") {
        MRun run(raw_arg());
        run.nor = true;
        run.sty = w == "textbf" ? MSty::Bold : w == "textit" ? MSty::Italic : MSty::Plain;
        return { std::move(run) };
    }
    if (w == "tag") {
        bool const star = !at_end() && peek()->is_char('*');
        if (star)
            skip();
        std::string const label = raw_arg();
        return { plain_run(star ? "#" + label : "# (" + label + ")") };
    }
    if (is_operator_name(w)) {
        MNodes name { upright(w) };
        if (one_of(kLimitLike, w) && next_is(K::Sub)) {
            skip();
            MNodes lim = arg();
            name = { mnode::Lim { false, std::move(name), std::move(lim) } };
        } else if (next_is(K::Sup) || next_is(K::Sub)) {
            bool const sup = next_is(K::Sup);
            skip();
            MNodes operand = script_operand();
            name = { script(std::move(name.front()), sup, std::move(operand)) };
        }
        return apply(std::move(name));
    }
    if (w == "operatorname") {
        bool const star = !at_end() && peek()->is_char('*');
        if (star)
            skip();
        MNode name = upright(raw_arg());
        if (star && next_is(K::Sub)) {
            skip();
            MNodes lim = arg();
            return { mnode::Lim { false, { std::move(name) }, std::move(lim) } };
        }
        return apply({ std::move(name) });
    }
    if (w == "begin") {
        std::string name = raw_arg();
        size_t const first = name.find_first_not_of(" \t\n\r");
        name = first == std::string::npos ? std::string()
                                          : name.substr(first, name.find_last_not_of(" \t\n\r") + 1 - first);
        return { environment(std::move(name)) };
    }
    if (auto const c = math_symbols::symbol(w)) {
        if (math_linear::is_nary(*c)) {
            mnode::Nary nary;
            nary.chr = *c;
            nary.sub_hide = true;
            nary.sup_hide = true;
            return { std::move(nary) };
        }
        return { math_linear::text(*c) };
    }
    return { plain_run("\\" + w) };
}

MNode Lp::environment(std::string name)
{
    while (!name.empty() && name.back() == '*')
        name.pop_back();
    std::vector<ColJc> col_jc;
    if (name == "aligned") {
        (void)opt();
    } else if (name == "array" || name == "tabular") {
        (void)opt();
        for (char c : raw_arg()) {
            if (c == 'c' || c == 'C')
                col_jc.push_back(ColJc::Center);
            else if (c == 'l' || c == 'L')
                col_jc.push_back(ColJc::Left);
            else if (c == 'r' || c == 'R')
                col_jc.push_back(ColJc::Right);
        }
    }
    std::vector<std::vector<MNodes>> rows(1);
    while (true) {
        rows.back().push_back(seq());
        if (at_end())
            break;
        if (peek()->is_command("end")) {
            skip();
            (void)raw_arg();
            break;
        }
        bool const row_break = peek()->is(K::Row);
        skip();
        if (row_break)
            rows.emplace_back();
    }
    if (rows.size() > 1
        && std::all_of(rows.back().begin(), rows.back().end(), [](MNodes const& c) { return c.empty(); }))
        rows.pop_back();

    auto matrix = [&](std::vector<ColJc> jc) { return MNode(mnode::Matrix { std::move(rows), std::move(jc) }); };
    auto eq_arr = [&] {
        mnode::EqArr arr;
        for (auto& row : rows)
            arr.rows.push_back(join_cells(std::move(row)));
        return MNode(std::move(arr));
    };
    if (name == "matrix" || name == "smallmatrix")
        return matrix({});
    if (name == "pmatrix")
        return delimited(U'(', U')', matrix({}));
    if (name == "bmatrix")
        return delimited(U'[', U']', matrix({}));
    if (name == "Bmatrix")
        return delimited(U'{', U'}', matrix({}));
    if (name == "vmatrix")
        return delimited(U'|', U'|', matrix({}));
    if (name == "Vmatrix")
        return delimited(U'\u2016', U'\u2016', matrix({}));
    if (name == "array" || name == "tabular")
        return matrix(std::move(col_jc));
    if (name == "cases" || name == "dcases")
        return delimited(U'{', std::nullopt, eq_arr());
    if (name == "rcases")
        return delimited(std::nullopt, U'}', eq_arr());
    return eq_arr();
}

MNodes restyle(MNodes nodes, std::optional<MSty> sty, MScr scr, bool nor)
{
    for (auto& node : nodes) {
        if (MRun* run = node.run()) {
            run->nor = run->nor || nor;
            if (sty)
                run->sty = sty;
            if (scr != MScr::Roman)
                run->scr = scr;
            continue;
        }
        node = map_args(std::move(node), [&](MNodes list) { return restyle(std::move(list), sty, scr, nor); });
    }
    return nodes;
}

MNodes join_cells(std::vector<MNodes> cells)
{
    MNodes joined;
    for (size_t i = 0; i < cells.size(); ++i) {
        if (i)
            joined.push_back(plain_run("&"));
        for (auto& n : cells[i])
            joined.push_back(std::move(n));
    }
    return merge_runs(std::move(joined));
}

bool is_zero_length(MNodes const& nodes)
{
    std::u32string text;
    for (auto const& node : nodes) {
        MRun const* run = node.run();
        if (!run)
            return false;
        for (char32_t c : math_chars::decode(run->text))
            if (!u_isUWhiteSpace(UChar32(c)))
                text += c;
    }
    size_t unit_start = text.size();
    while (unit_start > 0
        && ((text[unit_start - 1] >= 'a' && text[unit_start - 1] <= 'z')
            || (text[unit_start - 1] >= 'A' && text[unit_start - 1] <= 'Z')))
        --unit_start;
    static constexpr std::array<std::u32string_view, 10> kUnits { U"pt", U"em", U"ex", U"mm", U"cm", U"in", U"bp",
        U"pc", U"sp", U"mu" };
    std::u32string_view const unit = std::u32string_view(text).substr(unit_start);
    if (unit_start == 0 || !one_of(kUnits, unit))
        return false;
    std::string number;
    for (size_t i = 0; i < unit_start; ++i) {
        if (text[i] >= 0x80)
            return false;
        number += char(text[i]);
    }
    // A leading plus sign is a valid decimal number too; from_chars only takes a minus.
    std::string_view digits = number;
    if (digits.starts_with('+')) {
        digits.remove_prefix(1);
        if (digits.starts_with('-'))
            return false;
    }
    double value = 1;
    auto const [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
    return ec == std::errc() && end == digits.data() + digits.size() && value == 0;
}

}
