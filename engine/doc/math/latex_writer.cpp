// The LaTeX math writer. It writes what the reader of latex_reader.cpp reads back: every
// argument in braces, scripts as {base}^{sup}, delimiters with \left and \right, equation
// arrays as an aligned block whose "&" runs become column marks again.

#include "engine/doc/math/math_latex.h"
#include "engine/doc/math/math_symbols.h"
#include "engine/doc/math/unicode_chars.h"

#include <array>
#include <unicode/uchar.h>

namespace vellomar::doc {

namespace {

    // Argument lists deeper than this are left out; only their braces are written.
    constexpr unsigned kWriteDepth = 64;
    // The rows of an aligned block are written whatever their depth, so that the reader's
    // column marks survive; this cap still keeps a tree from a future producer from
    // recursing without bound.
    constexpr unsigned kHardDepth = 128;

    // Names of the symbol table that are typing shortcuts of the linear format rather than
    // symbols: the character is written as it is.
    constexpr std::array<std::string_view, 7> kNotSymbols { "of", "box", "sqrt", "rect", "above", "below", "matrix" };

    std::string_view accent_word(char32_t c)
    {
        switch (c) {
        case 0x0305:
        case 0x00AF:
            return "bar";
        case 0x0300:
            return "grave";
        case 0x0301:
            return "acute";
        case 0x0302:
            return "hat";
        case 0x0303:
            return "tilde";
        case 0x0306:
            return "breve";
        case 0x0307:
            return "dot";
        case 0x0308:
            return "ddot";
        case 0x030C:
            return "check";
        case 0x20D6:
            return "overleftarrow";
        case 0x20DB:
            return "dddot";
        case 0x20E1:
            return "overleftrightarrow";
        default:
            return "vec";
        }
    }

    std::string_view group_command(char32_t c, bool top)
    {
        switch (c) {
        case 0x23B4:
            return "\\overbracket";
        case 0x23B5:
            return "\\underbracket";
        case 0x23DC:
            return "\\overparen";
        case 0x23DD:
            return "\\underparen";
        default:
            return top ? "\\overbrace" : "\\underbrace";
        }
    }

    bool is_integral(char32_t c) { return (c >= 0x222B && c <= 0x2233) || c == 0x2A0C; }

    bool is_math_escaped(char32_t c)
    {
        return c < 0x80 && std::string_view("#$%&_{}").find(char(c)) != std::string_view::npos;
    }

    void math_escape(std::string& out, std::string_view text)
    {
        for (char32_t c : math_chars::decode(text)) {
            if (is_math_escaped(c)) {
                out += '\\';
                out += char(c);
            } else if (c == '\\') {
                out += "\\backslash ";
            } else if (c == 0x2212) {
                out += '-';
            } else if (c < 0x80) {
                out += char(c);
            } else if (auto name = math_symbols::name_of(c);
                       name && std::find(kNotSymbols.begin(), kNotSymbols.end(), *name) == kNotSymbols.end()) {
                out += '\\';
                out += *name;
                out += ' ';
            } else {
                math_chars::append(out, c);
            }
        }
    }

    void text_escape(std::string& out, std::string_view text)
    {
        for (char32_t c : math_chars::decode(text)) {
            if (c == '\\') {
                out += "\\backslash{}";
            } else if (is_math_escaped(c) || c == '~') {
                out += '\\';
                out += char(c);
            } else {
                math_chars::append(out, c);
            }
        }
    }

    std::string delim_tex(std::optional<char32_t> c)
    {
        if (!c)
            return ".";
        if (*c == '{')
            return "\\{";
        if (*c == '}')
            return "\\}";
        if (*c == 0x2016)
            return "\\|";
        std::string out;
        if (*c >= 0x80)
            if (auto name = math_symbols::name_of(*c))
                return "\\" + std::string(*name) + " ";
        math_chars::append(out, *c);
        return out;
    }

    class Writer {
    public:
        std::string out;

        void nodes(MNodes const& list, unsigned depth)
        {
            for (auto const& n : list)
                node(n, depth);
        }

        // The nodes of an argument list one level deeper, left out beyond the depth limit.
        void inner(MNodes const& list, unsigned depth)
        {
            if (depth <= kWriteDepth)
                nodes(list, depth + 1);
        }

        void braced(MNodes const& list, unsigned depth)
        {
            out += '{';
            inner(list, depth);
            out += '}';
        }

        void run_node(MRun const& run)
        {
            if (run.nor) {
                out += "\\text{";
                text_escape(out, run.text);
                out += '}';
                return;
            }
            std::string_view open;
            switch (run.scr) {
            case MScr::Script:
                open = "\\mathcal{";
                break;
            case MScr::Fraktur:
                open = "\\mathfrak{";
                break;
            case MScr::DoubleStruck:
                open = "\\mathbb{";
                break;
            case MScr::SansSerif:
                open = "\\mathsf{";
                break;
            case MScr::Monospace:
                open = "\\mathtt{";
                break;
            case MScr::Roman:
                if (run.sty == MSty::Bold) {
                    open = "\\mathbf{";
                } else if (run.sty == MSty::BoldItalic) {
                    open = "\\boldsymbol{";
                } else if (run.sty == MSty::Plain) {
                    auto const chars = math_chars::decode(run.text);
                    if (std::any_of(chars.begin(), chars.end(), math_chars::alphabetic)) {
                        if (math_latex::is_operator_name(run.text)) {
                            out += '\\';
                            out += run.text;
                            out += ' ';
                            return;
                        }
                        open = "\\mathrm{";
                    }
                }
                break;
            }
            out += open;
            math_escape(out, run.text);
            if (!open.empty())
                out += '}';
        }

        void nary(mnode::Nary const& n, unsigned depth)
        {
            auto const name = math_symbols::name_of(n.chr);
            if (name) {
                out += '\\';
                out += *name;
            } else {
                math_chars::append(out, n.chr);
            }
            if (n.lim_loc == LimLoc::UndOvr)
                out += "\\limits";
            else if (n.lim_loc == LimLoc::SubSup && !is_integral(n.chr))
                out += "\\nolimits";
            if (!n.sub_hide && !n.sub.empty()) {
                out += '_';
                braced(n.sub, depth);
            }
            if (!n.sup_hide && !n.sup.empty()) {
                out += '^';
                braced(n.sup, depth);
            }
            out += ' ';
            braced(n.e, depth);
        }

        void delim(mnode::Delim const& d, unsigned depth)
        {
            out += "\\left";
            out += delim_tex(d.beg);
            for (size_t i = 0; i < d.elems.size(); ++i) {
                if (i)
                    out += d.sep ? "\\middle" + delim_tex(d.sep) : std::string("\\middle|");
                inner(d.elems[i], depth);
            }
            out += "\\right";
            out += delim_tex(d.end);
        }

        void lim(mnode::Lim const& l, unsigned depth)
        {
            if (l.e.size() == 1) {
                if (auto const* g = std::get_if<mnode::GroupChr>(&l.e.front().value)) {
                    out += group_command(g->chr, g->top);
                    braced(g->e, depth + 1);
                    out += l.upper ? '^' : '_';
                    braced(l.lim, depth);
                    return;
                }
                MRun const* run = l.e.front().run();
                if (!l.upper && run && run->sty == MSty::Plain && math_latex::is_operator_name(run->text)) {
                    run_node(*run);
                    out += '_';
                    braced(l.lim, depth);
                    return;
                }
            }
            out += l.upper ? "\\overset" : "\\underset";
            braced(l.lim, depth);
            braced(l.e, depth);
        }

        void eq_arr(mnode::EqArr const& arr, unsigned depth)
        {
            if (arr.rows.size() == 1 && has_number_mark(arr.rows.front())) {
                inner(arr.rows.front(), depth);
                return;
            }
            out += "\\begin{aligned}";
            for (size_t r = 0; r < arr.rows.size(); ++r) {
                if (r)
                    out += "\\\\";
                for (auto const& n : arr.rows[r]) {
                    MRun const* run = n.run();
                    if (!run || run->lit || run->text.find('&') == std::string::npos) {
                        node(n, depth + 1);
                        continue;
                    }
                    // The "&" runs the reader puts between cells become column marks again.
                    std::string_view rest = run->text;
                    while (true) {
                        size_t const amp = rest.find('&');
                        MRun piece = *run;
                        piece.text = std::string(rest.substr(0, amp));
                        run_node(piece);
                        if (amp == std::string_view::npos)
                            break;
                        out += '&';
                        rest.remove_prefix(amp + 1);
                    }
                }
            }
            out += "\\end{aligned}";
        }

        void matrix(mnode::Matrix const& m, unsigned depth)
        {
            out += "\\begin{matrix}";
            for (size_t r = 0; r < m.rows.size(); ++r) {
                if (r)
                    out += "\\\\";
                for (size_t c = 0; c < m.rows[r].size(); ++c) {
                    if (c)
                        out += '&';
                    inner(m.rows[r][c], depth);
                }
            }
            out += "\\end{matrix}";
        }

        void node(MNode const& n, unsigned depth)
        {
            if (depth > kHardDepth)
                return;
            std::visit(
                [&](auto const& v) {
                    using T = std::decay_t<decltype(v)>;
                    if constexpr (std::is_same_v<T, MRun>) {
                        run_node(v);
                    } else if constexpr (std::is_same_v<T, mnode::Frac>) {
                        if (v.kind == FracKind::Bar || v.kind == FracKind::NoBar) {
                            out += v.kind == FracKind::Bar ? "\\frac" : "\\genfrac{}{}{0pt}{}";
                            braced(v.num, depth);
                            braced(v.den, depth);
                        } else {
                            braced(v.num, depth);
                            out += '/';
                            braced(v.den, depth);
                        }
                    } else if constexpr (std::is_same_v<T, mnode::Script>) {
                        script(v, depth);
                    } else if constexpr (std::is_same_v<T, mnode::Rad>) {
                        out += "\\sqrt";
                        if (!v.deg.empty() && !v.deg_hide) {
                            out += '[';
                            inner(v.deg, depth);
                            out += ']';
                        }
                        braced(v.e, depth);
                    } else if constexpr (std::is_same_v<T, mnode::Nary>) {
                        nary(v, depth);
                    } else if constexpr (std::is_same_v<T, mnode::Delim>) {
                        delim(v, depth);
                    } else if constexpr (std::is_same_v<T, mnode::Func>) {
                        inner(v.name, depth);
                        braced(v.e, depth);
                    } else if constexpr (std::is_same_v<T, mnode::Lim>) {
                        lim(v, depth);
                    } else if constexpr (std::is_same_v<T, mnode::Acc>) {
                        out += '\\';
                        out += accent_word(v.chr);
                        braced(v.e, depth);
                    } else if constexpr (std::is_same_v<T, mnode::Bar>) {
                        out += v.top ? "\\overline" : "\\underline";
                        braced(v.e, depth);
                    } else if constexpr (std::is_same_v<T, mnode::BorderBox>) {
                        out += "\\boxed";
                        braced(v.e, depth);
                    } else if constexpr (std::is_same_v<T, mnode::Boxed>) {
                        braced(v.e, depth);
                    } else if constexpr (std::is_same_v<T, mnode::GroupChr>) {
                        out += group_command(v.chr, v.top);
                        braced(v.e, depth);
                    } else if constexpr (std::is_same_v<T, mnode::EqArr>) {
                        eq_arr(v, depth);
                    } else if constexpr (std::is_same_v<T, mnode::Matrix>) {
                        matrix(v, depth);
                    } else {
                        out += "\\phantom";
                        braced(v.e, depth);
                    }
                },
                n.value);
        }

        void script(mnode::Script const& s, unsigned depth)
        {
            switch (s.kind) {
            case ScriptKind::Sup:
                braced(s.base, depth);
                out += '^';
                braced(s.sup, depth);
                break;
            case ScriptKind::Sub:
                braced(s.base, depth);
                out += '_';
                braced(s.sub, depth);
                break;
            case ScriptKind::SubSup:
                braced(s.base, depth);
                out += '_';
                braced(s.sub, depth);
                out += '^';
                braced(s.sup, depth);
                break;
            case ScriptKind::Pre:
                out += "{}_";
                braced(s.sub, depth);
                out += '^';
                braced(s.sup, depth);
                braced(s.base, depth);
                break;
            }
        }
    };

    bool is_white(char32_t c) { return u_isUWhiteSpace(UChar32(c)); }

    std::string trimmed(std::string const& s)
    {
        std::u32string chars = math_chars::decode(s);
        size_t begin = 0;
        size_t end = chars.size();
        while (begin < end && is_white(chars[begin]))
            ++begin;
        while (end > begin && is_white(chars[end - 1]))
            --end;
        if (begin == 0 && end == chars.size())
            return s;
        return math_chars::encode(std::u32string_view(chars).substr(begin, end - begin));
    }

}

std::string to_latex(MNodes const& nodes)
{
    Writer w;
    w.nodes(nodes, 1);
    return trimmed(w.out);
}

}
