// The LaTeX math reader: the tokeniser, sequences, atoms and arguments, scripts, n-ary
// bodies and function application. The command words and environments are in
// latex_commands.cpp.

#include "engine/doc/math/latex_parser.h"
#include "engine/doc/math/math_latex.h"
#include "engine/doc/math/math_linear.h"
#include "engine/doc/math/math_symbols.h"
#include "engine/doc/math/unicode_chars.h"

#include <algorithm>
#include <limits>

namespace vellomar::doc {

namespace math_latex {

    namespace {

        using K = Tok::Kind;

        bool ascii_letter(char32_t c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

        bool is_text_command(std::string_view w)
        {
            return w == "text" || w == "mbox" || w == "textrm" || w == "textbf" || w == "textit" || w == "textnormal";
        }

        Tok make(K kind) { return Tok { kind, {}, 0 }; }
        Tok make_char(char32_t c) { return Tok { K::Char, {}, c }; }

        // Characters that end an n-ary operator's body when a run begins with one: signs,
        // relations and arrows.
        bool is_body_boundary(char32_t c)
        {
            static constexpr std::pair<char32_t, char32_t> kRanges[] = { { 0x26, 0x26 }, { 0x2A, 0x2B }, { 0x2C, 0x2D },
                { 0x3A, 0x3B }, { 0x3C, 0x3E }, { 0xB1, 0xB1 }, { 0xB7, 0xB7 }, { 0xD7, 0xD7 }, { 0xF7, 0xF7 },
                { 0x2190, 0x2199 }, { 0x219C, 0x219E }, { 0x21A0, 0x21A0 }, { 0x21A2, 0x21A3 }, { 0x21A6, 0x21A6 },
                { 0x21A9, 0x21AD }, { 0x21B0, 0x21B1 }, { 0x21B6, 0x21B7 }, { 0x21BA, 0x21C4 }, { 0x21C6, 0x21CC },
                { 0x21D0, 0x21D5 }, { 0x21DA, 0x21DB }, { 0x21DD, 0x21DD }, { 0x2208, 0x2209 }, { 0x220B, 0x220C },
                { 0x2212, 0x2214 }, { 0x2216, 0x2219 }, { 0x221D, 0x221D }, { 0x2223, 0x222A }, { 0x2234, 0x2238 },
                { 0x223A, 0x223C }, { 0x2240, 0x2241 }, { 0x2243, 0x2245 }, { 0x2247, 0x2249 }, { 0x224D, 0x2257 },
                { 0x2259, 0x225A }, { 0x225C, 0x2262 }, { 0x2264, 0x226B }, { 0x226D, 0x2273 }, { 0x2276, 0x2277 },
                { 0x227A, 0x227D }, { 0x2280, 0x228B }, { 0x228E, 0x229B }, { 0x229E, 0x22A3 }, { 0x22A5, 0x22A5 },
                { 0x22A8, 0x22AA }, { 0x22AC, 0x22AF }, { 0x22B2, 0x22B5 }, { 0x22B8, 0x22B8 }, { 0x22BB, 0x22BD },
                { 0x22C4, 0x22C6 }, { 0x22C8, 0x22CC }, { 0x22CE, 0x22D3 }, { 0x22D8, 0x22D9 }, { 0x22E0, 0x22E3 },
                { 0x22E6, 0x22ED }, { 0x27F5, 0x27FA }, { 0x27FC, 0x27FC }, { 0x2A3F, 0x2A3F }, { 0x2A7D, 0x2A7E } };
            return math_chars::in_ranges(c, kRanges);
        }

        bool ends_body(MNode const& node)
        {
            MRun const* run = node.run();
            return run && !run->text.empty() && is_body_boundary(math_chars::first_char(run->text));
        }

        bool any_too_deep(MNodes const& nodes)
        {
            return std::any_of(nodes.begin(), nodes.end(), [](MNode const& n) { return too_deep(n); });
        }

    }

    std::vector<Tok> tokenize(std::string_view text)
    {
        std::u32string const chars = math_chars::decode(text, kMaxChars);
        std::vector<Tok> toks;
        bool text_mode = false;
        bool pending_text = false;
        unsigned text_depth = 0;
        for (size_t i = 0; i < chars.size();) {
            char32_t const c = chars[i];
            if (c == '\\') {
                if (i + 1 >= chars.size())
                    break;
                char32_t const next = chars[i + 1];
                if (ascii_letter(next)) {
                    size_t end = i + 1;
                    while (end < chars.size() && ascii_letter(chars[end]))
                        ++end;
                    Tok tok = make(K::Command);
                    tok.word = math_chars::encode(std::u32string_view(chars).substr(i + 1, end - i - 1));
                    pending_text = !text_mode && is_text_command(tok.word);
                    toks.push_back(std::move(tok));
                    i = end;
                    continue;
                }
                if (next == '\\') {
                    toks.push_back(make(K::Row));
                } else {
                    Tok tok = make(K::Command);
                    math_chars::append(tok.word, next);
                    toks.push_back(std::move(tok));
                }
                pending_text = false;
                i += 2;
                continue;
            }
            ++i;
            bool const space = c == ' ' || c == '\t' || c == '\n' || c == '\r';
            if (space) {
                if (!text_mode)
                    continue;
                if (toks.empty() || !toks.back().is_char(' '))
                    toks.push_back(make_char(' '));
                pending_text = false;
                continue;
            }
            switch (c) {
            case '{':
                toks.push_back(make(K::Open));
                if (!text_mode) {
                    text_depth = 0;
                    text_mode = pending_text;
                } else if (text_depth < std::numeric_limits<unsigned>::max()) {
                    ++text_depth;
                }
                break;
            case '}':
                toks.push_back(make(K::Close));
                if (text_mode) {
                    if (text_depth == 0)
                        text_mode = false;
                    else
                        --text_depth;
                }
                break;
            case '^':
                toks.push_back(make(K::Sup));
                break;
            case '_':
                toks.push_back(make(K::Sub));
                break;
            case '&':
                toks.push_back(make(K::Column));
                break;
            case '~':
                toks.push_back(make_char(0x00A0));
                break;
            default:
                toks.push_back(make_char(c));
            }
            pending_text = false;
        }
        return toks;
    }

    MNode plain_run(std::string text) { return MRun(std::move(text)); }

    MNode script(std::optional<MNode> base, bool superscript, MNodes operand)
    {
        // An n-ary operator read so far has no body: a script gives it its limits.
        if (auto* n = base ? std::get_if<mnode::Nary>(&base->value) : nullptr; n && n->e.empty()) {
            (superscript ? n->sup : n->sub) = std::move(operand);
            (superscript ? n->sup_hide : n->sub_hide) = false;
            return std::move(*base);
        }
        return math_linear::attach_script(std::move(base), superscript, std::move(operand));
    }

    namespace {

        void move_to(MNodes& nodes, size_t from, size_t to)
        {
            if (from != to)
                nodes[to] = std::move(nodes[from]);
        }

        // Joins neighbouring runs of nodes[begin, end) in place and returns the new end.
        // The lists inside structures are merged when the whole tree is merged at the end
        // of reading; merging them here as well would walk every nested body again once
        // per level of n-ary operators.
        size_t merge_range(MNodes& nodes, size_t begin, size_t end)
        {
            size_t w = begin;
            for (size_t i = begin; i < end; ++i) {
                MRun* run = nodes[i].run();
                MRun* last = w == begin ? nullptr : nodes[w - 1].run();
                if (run && last && runs_merge(*last, *run)) {
                    last->text += run->text;
                    continue;
                }
                move_to(nodes, i, w++);
            }
            return w;
        }

        // Gives the operators of nodes[begin, end) their bodies in place and returns the new
        // end. Working on one vector, bodies become lists of their own only once they are
        // final, so a long row of operators is not copied once per level.
        size_t nary_range(MNodes& nodes, size_t begin, size_t end, unsigned depth)
        {
            if (depth >= kMaxNaryDepth)
                return end;
            size_t w = begin;
            for (size_t i = begin; i < end;) {
                auto* nary = std::get_if<mnode::Nary>(&nodes[i].value);
                if (!nary || !nary->e.empty()) {
                    move_to(nodes, i++, w++);
                    continue;
                }
                size_t body_end = i + 1;
                while (body_end < end && !ends_body(nodes[body_end]))
                    ++body_end;
                size_t const next = body_end;
                body_end = merge_range(nodes, i + 1, nary_range(nodes, i + 1, body_end, depth + 1));
                bool const deep = std::any_of(nodes.begin() + long(i) + 1, nodes.begin() + long(body_end),
                    [](MNode const& n) { return too_deep(n); });
                move_to(nodes, i, w++);
                if (deep) {
                    for (size_t k = i + 1; k < body_end; ++k)
                        move_to(nodes, k, w++);
                } else {
                    std::get<mnode::Nary>(nodes[w - 1].value)
                        .e.assign(std::make_move_iterator(nodes.begin() + long(i) + 1),
                            std::make_move_iterator(nodes.begin() + long(body_end)));
                }
                i = next;
            }
            return w;
        }

    }

    MNodes nary_operands(MNodes nodes, unsigned depth)
    {
        nodes.erase(nodes.begin() + long(nary_range(nodes, 0, nodes.size(), depth)), nodes.end());
        return nodes;
    }

    MNodes Lp::seq()
    {
        unsigned const before = m_nest;
        if (++m_nest > kMaxNesting) {
            m_pos = m_toks.size();
            m_nest = before;
            return {};
        }
        MNodes list;
        while (!at_end()) {
            Tok const& tok = m_toks[m_pos];
            if (tok.is(K::Close) || tok.is(K::Column) || tok.is(K::Row))
                break;
            if (tok.is_command("end") || tok.is_command("right") || tok.is_command("middle"))
                break;
            if (tok.is_command("limits") || tok.is_command("nolimits")) {
                bool const limits = tok.word == "limits";
                skip();
                if (!list.empty())
                    if (auto* n = std::get_if<mnode::Nary>(&list.back().value))
                        n->lim_loc = limits ? LimLoc::UndOvr : LimLoc::SubSup;
                continue;
            }
            if (tok.is_command("textstyle") || tok.is_command("displaystyle")) {
                skip();
                continue;
            }
            if (tok.is(K::Sup) || tok.is(K::Sub)) {
                bool const sup = tok.is(K::Sup);
                skip();
                MNodes operand = script_operand();
                if (!list.empty() && too_deep(list.back())) {
                    for (auto& n : operand)
                        list.push_back(std::move(n));
                    continue;
                }
                std::optional<MNode> base;
                if (!list.empty()) {
                    base = std::move(list.back());
                    list.pop_back();
                }
                list.push_back(script(std::move(base), sup, std::move(operand)));
                continue;
            }
            for (auto& n : atom())
                list.push_back(std::move(n));
        }
        m_nest = before;
        return nary_operands(std::move(list), before);
    }

    MNodes Lp::script_operand()
    {
        if (next_is(K::Open)) {
            skip();
            MNodes inner = seq();
            if (next_is(K::Close))
                skip();
            return inner;
        }
        return atom();
    }

    MNodes Lp::atom()
    {
        if (m_nest > kMaxNesting) {
            m_pos = m_toks.size();
            return {};
        }
        ++m_nest;
        MNodes nodes = atom_inner();
        --m_nest;
        return nodes;
    }

    MNodes Lp::atom_inner()
    {
        if (at_end())
            return {};
        Tok const tok = m_toks[m_pos++];
        switch (tok.kind) {
        case K::Open: {
            MNodes inner = seq();
            if (next_is(K::Close))
                skip();
            return inner;
        }
        case K::Char:
            return { math_linear::text(tok.c) };
        case K::Command:
            return command(tok.word);
        default:
            return {};
        }
    }

    MNodes Lp::arg() { return script_operand(); }

    std::optional<MNodes> Lp::opt()
    {
        if (at_end() || !m_toks[m_pos].is_char('['))
            return std::nullopt;
        skip();
        std::vector<Tok> collected;
        long depth = 0;
        while (!at_end()) {
            Tok const& tok = m_toks[m_pos++];
            if (tok.is(K::Open))
                ++depth;
            else if (tok.is(K::Close))
                --depth;
            else if (depth == 0 && tok.is_char(']'))
                break;
            collected.push_back(tok);
        }
        Lp inner(std::move(collected), m_nest);
        return inner.seq();
    }

    std::string Lp::raw_arg()
    {
        std::string out;
        if (at_end())
            return out;
        if (m_toks[m_pos].is(K::Char)) {
            math_chars::append(out, m_toks[m_pos++].c);
            return out;
        }
        if (!m_toks[m_pos].is(K::Open))
            return out;
        skip();
        size_t depth = 0;
        while (!at_end()) {
            Tok const& tok = m_toks[m_pos++];
            switch (tok.kind) {
            case K::Open:
                out += '{';
                ++depth;
                break;
            case K::Close:
                if (depth == 0)
                    return out;
                out += '}';
                --depth;
                break;
            case K::Sup:
                out += '^';
                break;
            case K::Sub:
                out += '_';
                break;
            case K::Column:
                out += '&';
                break;
            case K::Row:
                out += '\n';
                break;
            case K::Char:
                math_chars::append(out, tok.c);
                break;
            case K::Command: {
                bool const letters = ascii_letter(math_chars::first_char(tok.word));
                auto const sym = letters ? math_symbols::symbol(tok.word) : std::nullopt;
                if (sym)
                    math_chars::append(out, *sym);
                else if (tok.word == " ")
                    out += "  ";
                else
                    out += tok.word;
                // An empty group right after a control word only ends the word
                // ("\backslash{}").
                if (letters && peek() && peek()->is(K::Open) && peek(1) && peek(1)->is(K::Close))
                    m_pos += 2;
                break;
            }
            }
        }
        return out;
    }

    std::optional<char32_t> Lp::delim()
    {
        if (at_end())
            return std::nullopt;
        Tok const& tok = m_toks[m_pos++];
        if (tok.is(K::Char))
            return tok.c == '.' ? std::nullopt : std::optional<char32_t>(tok.c);
        if (!tok.is(K::Command))
            return std::nullopt;
        if (tok.word == "{")
            return U'{';
        if (tok.word == "|")
            return U'\u2016';
        if (tok.word == "}")
            return U'}';
        return math_symbols::symbol(tok.word);
    }

    MNodes Lp::apply(MNodes name)
    {
        MNodes argument;
        if (!at_end()) {
            Tok const& tok = m_toks[m_pos];
            bool const begins_atom = tok.is(K::Open) || tok.is(K::Char)
                || (tok.is(K::Command) && tok.word != "end" && tok.word != "right" && tok.word != "middle");
            if (begins_atom)
                argument = atom();
        }
        while (next_is(K::Sup) || next_is(K::Sub)) {
            bool const sup = next_is(K::Sup);
            skip();
            MNodes operand = script_operand();
            if (any_too_deep(argument)) {
                for (auto& n : operand)
                    argument.push_back(std::move(n));
                continue;
            }
            MNode base;
            if (argument.size() == 1) {
                base = std::move(argument.front());
            } else {
                mnode::Delim group;
                group.elems.push_back(std::move(argument));
                base = std::move(group);
            }
            argument.clear();
            argument.push_back(script(std::move(base), sup, std::move(operand)));
        }
        if (argument.empty())
            return name;
        return { mnode::Func { std::move(name), std::move(argument) } };
    }

}

MNodes parse_latex(std::string_view text)
{
    using math_latex::Tok;
    auto toks = math_latex::tokenize(text);
    math_latex::Lp p(std::move(toks), 0);
    MNodes result;
    while (!p.at_end()) {
        for (auto& n : p.seq())
            result.push_back(std::move(n));
        if (p.at_end())
            break;
        if (p.next_is(Tok::Kind::Column))
            result.push_back(math_latex::plain_run("&"));
        p.skip();
    }
    result = merge_runs(std::move(result));
    if (has_number_mark(result)) {
        mnode::EqArr arr;
        arr.rows.push_back(std::move(result));
        result.clear();
        result.push_back(std::move(arr));
    }
    return result;
}

}
