// The linear format writer. It writes what the reader of math_linear.cpp reads back:
// operands are bracketed unless they are one simple item, scripts get a space before a
// following letter or digit, and delimiters without a known pair are written with the
// explicit ├…┤ brackets.

#include "engine/doc/math/math_linear.h"

#include "engine/doc/math/unicode_chars.h"

#include <algorithm>
#include <array>

namespace vellomar::doc {

namespace {

    using math_chars::alnum;

    constexpr unsigned kMaxWriteDepth = 64;

    constexpr std::array<std::string_view, 38> kFunctionNames { "arccos", "arccot", "arccsc", "arcsec", "arcsin",
        "arctan", "arg", "cos", "cosh", "cot", "coth", "csc", "csch", "deg", "det", "dim", "exp", "gcd", "hom", "inf",
        "ker", "lg", "lim", "liminf", "limsup", "ln", "log", "max", "min", "mod", "Pr", "sec", "sech", "sin", "sinh",
        "sup", "tan", "tanh" };

    bool alnum_or_dot(char32_t c) { return c == '.' || alnum(c); }

    // The first character a node is written with, where the space rule looks for one.
    char32_t leading_char(MNode const* node)
    {
        while (node) {
            MNodes const* first = nullptr;
            switch (node->kind()) {
            case MNode::Kind::Run:
                return math_chars::first_char(node->run()->text);
            case MNode::Kind::Frac:
                first = &std::get<mnode::Frac>(node->value).num;
                break;
            case MNode::Kind::Func:
                first = &std::get<mnode::Func>(node->value).name;
                break;
            case MNode::Kind::Lim:
                first = &std::get<mnode::Lim>(node->value).e;
                break;
            case MNode::Kind::Script: {
                auto const& s = std::get<mnode::Script>(node->value);
                if (s.kind == ScriptKind::Pre)
                    return 0;
                first = &s.base;
                break;
            }
            default:
                return 0;
            }
            node = first->empty() ? nullptr : &first->front();
        }
        return 0;
    }

    void put(std::string& out, char32_t c) { math_chars::append(out, c); }

    void write_delim(mnode::Delim const& d, std::string& out, unsigned depth)
    {
        static constexpr std::pair<char32_t, char32_t> kPairs[]
            = { { '(', ')' }, { '[', ']' }, { '{', '}' }, { 0x2308, 0x2309 }, { 0x230A, 0x230B }, { 0x27E6, 0x27E7 },
                  { 0x27E8, 0x27E9 }, { 0x3008, 0x3009 }, { 0x3016, 0x3017 } };
        bool paired = false;
        if (d.beg && d.end)
            paired = std::any_of(std::begin(kPairs), std::end(kPairs),
                [&](auto const& p) { return p.first == *d.beg && p.second == *d.end; });
        bool const invisible = !d.beg && !d.end;
        if (paired)
            put(out, *d.beg);
        else if (invisible)
            put(out, 0x3016);
        else {
            put(out, 0x251C);
            if (d.beg)
                put(out, *d.beg);
        }
        for (size_t i = 0; i < d.elems.size(); ++i) {
            if (i)
                put(out, 0x2502);
            lin_arg(d.elems[i], out, depth + 1);
        }
        if (paired)
            put(out, *d.end);
        else if (invisible)
            put(out, 0x3017);
        else {
            if (d.end)
                put(out, *d.end);
            put(out, 0x2524);
        }
    }

    void write_node(MNode const& node, std::string& out, unsigned depth)
    {
        unsigned const d = depth + 1;
        std::visit(
            [&](auto const& n) {
                using T = std::decay_t<decltype(n)>;
                if constexpr (std::is_same_v<T, MRun>) {
                    out += n.text;
                } else if constexpr (std::is_same_v<T, mnode::Frac>) {
                    lin_operand(n.num, out, d);
                    put(out,
                        n.kind == FracKind::Bar          ? U'/'
                            : n.kind == FracKind::Skewed ? 0x2044
                            : n.kind == FracKind::Linear ? 0x2215
                                                         : 0xA6);
                    lin_operand(n.den, out, d);
                } else if constexpr (std::is_same_v<T, mnode::Script>) {
                    if (n.kind == ScriptKind::Pre) {
                        out += '_';
                        lin_script(n.sub, out, d);
                        out += '^';
                        lin_script(n.sup, out, d);
                        put(out, 0x2592);
                        lin_operand(n.base, out, d);
                        return;
                    }
                    lin_operand(n.base, out, d);
                    if (n.kind != ScriptKind::Sup) {
                        out += '_';
                        lin_script(n.sub, out, d);
                    }
                    if (n.kind != ScriptKind::Sub) {
                        out += '^';
                        lin_script(n.sup, out, d);
                    }
                } else if constexpr (std::is_same_v<T, mnode::Rad>) {
                    put(out, 0x221A);
                    if (!n.deg_hide && !n.deg.empty()) {
                        out += '(';
                        lin_arg(n.deg, out, d);
                        out += '&';
                        lin_arg(n.e, out, d);
                        out += ')';
                    } else {
                        lin_operand(n.e, out, d);
                    }
                } else if constexpr (std::is_same_v<T, mnode::Nary>) {
                    put(out, n.chr);
                    if (!n.sub_hide && !n.sub.empty()) {
                        out += '_';
                        lin_script(n.sub, out, d);
                    }
                    if (!n.sup_hide && !n.sup.empty()) {
                        out += '^';
                        lin_script(n.sup, out, d);
                    }
                    put(out, 0x2592);
                    lin_operand(n.e, out, d);
                } else if constexpr (std::is_same_v<T, mnode::Delim>) {
                    write_delim(n, out, depth);
                } else if constexpr (std::is_same_v<T, mnode::Func>) {
                    lin_arg(n.name, out, d);
                    put(out, 0x2061);
                    lin_operand(n.e, out, d);
                } else if constexpr (std::is_same_v<T, mnode::Lim>) {
                    lin_operand(n.e, out, d);
                    put(out, n.upper ? 0x2534 : 0x252C);
                    lin_script(n.lim, out, d);
                } else if constexpr (std::is_same_v<T, mnode::Acc>) {
                    lin_operand(n.e, out, d);
                    put(out, n.chr);
                } else if constexpr (std::is_same_v<T, mnode::Bar>) {
                    put(out, n.top ? 0xAF : 0x2581);
                    lin_operand(n.e, out, d);
                } else if constexpr (std::is_same_v<T, mnode::BorderBox>) {
                    put(out, 0x25AD);
                    lin_operand(n.e, out, d);
                } else if constexpr (std::is_same_v<T, mnode::Boxed>) {
                    put(out, 0x25A1);
                    lin_operand(n.e, out, d);
                } else if constexpr (std::is_same_v<T, mnode::GroupChr>) {
                    put(out, n.chr);
                    lin_operand(n.e, out, d);
                } else if constexpr (std::is_same_v<T, mnode::EqArr>) {
                    // A numbered one-row array is how the reader holds an equation number.
                    if (n.rows.size() == 1 && has_number_mark(n.rows[0])) {
                        lin_arg(n.rows[0], out, d);
                        return;
                    }
                    put(out, 0x2588);
                    out += '(';
                    for (size_t i = 0; i < n.rows.size(); ++i) {
                        if (i)
                            out += '@';
                        lin_arg(n.rows[i], out, d);
                    }
                    out += ')';
                } else if constexpr (std::is_same_v<T, mnode::Matrix>) {
                    put(out, 0x25A0);
                    out += '(';
                    for (size_t r = 0; r < n.rows.size(); ++r) {
                        if (r)
                            out += '@';
                        for (size_t c = 0; c < n.rows[r].size(); ++c) {
                            if (c)
                                out += '&';
                            lin_arg(n.rows[r][c], out, d);
                        }
                    }
                    out += ')';
                } else if constexpr (std::is_same_v<T, mnode::Phant>) {
                    put(out, 0x27E1);
                    lin_operand(n.e, out, d);
                }
            },
            node.value);
    }

    bool spaced_after(MNode const& node)
    {
        if (node.kind() == MNode::Kind::Lim)
            return true;
        auto const* s = std::get_if<mnode::Script>(&node.value);
        return s && s->kind != ScriptKind::Pre;
    }

}

std::span<std::string_view const> math_linear::function_names() { return kFunctionNames; }

bool math_linear::is_function_name(std::string_view name)
{
    return std::find(kFunctionNames.begin(), kFunctionNames.end(), name) != kFunctionNames.end();
}

bool math_linear::is_function_name(std::u32string_view name)
{
    if (name.size() > 6)
        return false;
    std::string ascii;
    for (char32_t c : name) {
        if (c > 0x7F)
            return false;
        ascii += char(c);
    }
    return is_function_name(std::string_view(ascii));
}

void lin_arg(MNodes const& nodes, std::string& out, unsigned depth)
{
    if (depth > kMaxWriteDepth)
        return;
    for (size_t i = 0; i < nodes.size(); ++i) {
        write_node(nodes[i], out, depth);
        if (i + 1 < nodes.size() && spaced_after(nodes[i]) && alnum_or_dot(math_chars::last_char(out))) {
            char32_t const next = leading_char(&nodes[i + 1]);
            if (next && alnum_or_dot(next))
                out += ' ';
        }
    }
}

void lin_operand(MNodes const& nodes, std::string& out, unsigned depth)
{
    std::string t;
    lin_arg(nodes, t, depth);
    bool bare = false;
    if (nodes.size() == 1 && !t.empty()) {
        MNode const& n = nodes[0];
        if (n.kind() == MNode::Kind::Delim) {
            bare = true;
        } else if (MRun const* run = n.run()) {
            std::u32string const chars = math_chars::decode(run->text);
            if (chars.size() >= 2)
                bare = std::all_of(chars.begin(), chars.end(), alnum_or_dot);
            else if (chars.size() == 1)
                bare = std::u32string_view(U" +-\u2212=/^_").find(chars[0]) == std::u32string_view::npos;
        }
    }
    if (bare) {
        out += t;
    } else {
        out += '(';
        out += t;
        out += ')';
    }
}

void lin_script(MNodes const& nodes, std::string& out, unsigned depth)
{
    MRun const* run = nodes.size() == 1 ? nodes[0].run() : nullptr;
    std::u32string const chars = run ? math_chars::decode(run->text) : std::u32string();
    if (!run || chars.size() < 2) {
        lin_operand(nodes, out, depth);
        return;
    }
    bool const plain = run->sty == MSty::Plain;
    bool const function_name = plain && math_linear::is_function_name(std::string_view(run->text));
    char32_t const first = chars.front();
    bool const all_alnum = std::all_of(chars.begin(), chars.end(), alnum);
    bool const number = first >= '0' && first <= '9' && std::all_of(chars.begin(), chars.end(), alnum_or_dot);
    bool const letter = (first < 0x80 && ((first >= 'a' && first <= 'z') || (first >= 'A' && first <= 'Z')))
        || math_chars::alphabetic(first);
    bool bare;
    if (letter && all_alnum)
        bare = !plain || function_name;
    else
        bare = !plain && number;
    if (bare) {
        out += run->text;
    } else {
        out += '(';
        out += run->text;
        out += ')';
    }
}

std::string to_linear(MNodes const& nodes)
{
    std::string out;
    lin_arg(nodes, out, 0);
    return out;
}

MNodes parse_linear(std::string_view text) { return math_linear::parse(text); }

}
