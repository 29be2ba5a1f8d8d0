// The linear format reader: recursive descent over the characters of the text. Every
// production either consumes input or counts a step, and the depth limit bounds the
// recursion, so any text reads in bounded time and stack.

#include "engine/doc/math/math_linear.h"

#include "engine/doc/math/unicode_chars.h"

#include <algorithm>
#include <array>

namespace vellomar::doc::math_linear {

namespace {

    using math_chars::alnum;
    using math_chars::alphabetic;
    using math_chars::numeric;

    constexpr size_t kNone = size_t(-1);

    // A small set of characters at which an expression stops.
    struct Stop {
        std::u32string chars;
        bool contains(char32_t c) const { return chars.find(c) != std::u32string::npos; }
        bool empty() const { return chars.empty(); }
    };

    bool is_closing(char32_t c)
    {
        switch (c) {
        case 0x29:
        case 0x5D:
        case 0x7D:
        case 0x2309:
        case 0x230B:
        case 0x2524:
        case 0x27E7:
        case 0x27E9:
        case 0x3009:
        case 0x3017:
            return true;
        default:
            return false;
        }
    }

    // The closing partner of an opening bracket, or 0.
    char32_t closing_of(char32_t c)
    {
        switch (c) {
        case '(':
            return ')';
        case '[':
            return ']';
        case '{':
            return '}';
        case 0x2308:
            return 0x2309;
        case 0x230A:
            return 0x230B;
        case 0x27E6:
            return 0x27E7;
        case 0x27E8:
            return 0x27E9;
        case 0x3008:
            return 0x3009;
        case 0x3016:
            return 0x3017;
        default:
            return 0;
        }
    }

    char32_t opening_of(char32_t c)
    {
        switch (c) {
        case ')':
            return '(';
        case ']':
            return '[';
        case '}':
            return '{';
        case 0x2309:
            return 0x2308;
        case 0x230B:
            return 0x230A;
        case 0x27E7:
            return 0x27E6;
        case 0x27E9:
            return 0x27E8;
        default:
            return 0;
        }
    }

    bool is_combining(char32_t c) { return (c >= 0x0300 && c <= 0x036F) || (c >= 0x20D0 && c <= 0x20FF); }

    bool is_radical(char32_t c) { return c >= 0x221A && c <= 0x221C; }

    bool is_group_chr(char32_t c) { return c == 0x23B4 || c == 0x23B5 || (c >= 0x23DC && c <= 0x23DF); }

    bool is_sign(char32_t c) { return c == '+' || c == '-' || c == 0xB1 || c == 0x2212 || c == 0x2213; }

    bool is_ascii_letter(char32_t c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

    bool is_delimiter_char(char32_t c)
    {
        switch (c) {
        case '(':
        case ')':
        case '[':
        case ']':
        case '{':
        case '}':
        case '|':
        case 0x2016:
        case 0x2308:
        case 0x2309:
        case 0x230A:
        case 0x230B:
        case 0x27E6:
        case 0x27E7:
        case 0x27E8:
        case 0x27E9:
            return true;
        default:
            return false;
        }
    }

    // The characters that cannot become an empty operand's single character.
    bool never_operand(char32_t c)
    {
        switch (c) {
        case '#':
        case '&':
        case ')':
        case '/':
        case '@':
        case ']':
        case '}':
        case 0xA6:
        case 0x2044:
        case 0x2215:
        case 0x2502:
        case 0x2524:
        case 0x2309:
        case 0x230B:
        case 0x2592:
        case 0x27E7:
        case 0x27E9:
        case 0x3009:
        case 0x3017:
            return true;
        default:
            return false;
        }
    }

    constexpr std::array<std::string_view, 10> kLimitNames { "Pr", "lim", "liminf", "limsup", "max", "min", "sup",
        "inf", "det", "gcd" };

    bool all_boundary(std::string_view text, bool allow_hash)
    {
        for (char32_t c : math_chars::decode(text)) {
            if (!is_boundary(c) || (!allow_hash && c == '#'))
                return false;
        }
        return true;
    }

    // A delimiter of one element whose brackets are plain round ones or none.
    bool plain_bracketed(MNode const& node)
    {
        auto const* d = std::get_if<mnode::Delim>(&node.value);
        if (!d || d->elems.size() != 1)
            return false;
        return (d->beg == U'(' && d->end == U')') || (!d->beg && !d->end);
    }

    // The node as a base: a plain-bracketed delimiter gives its element.
    MNodes unwrap(MNode node)
    {
        if (plain_bracketed(node))
            return std::move(std::get<mnode::Delim>(node.value).elems[0]);
        MNodes out;
        out.push_back(std::move(node));
        return out;
    }

    void append(MNodes& to, MNodes from)
    {
        for (auto& n : from)
            to.push_back(std::move(n));
    }

    MNode pop(MNodes& nodes)
    {
        MNode n = std::move(nodes.back());
        nodes.pop_back();
        return n;
    }

    MNodes one(MNode node)
    {
        MNodes out;
        out.push_back(std::move(node));
        return out;
    }

    // What one call of parse shares between the reader and the separate readers of explicit
    // groups: the characters, the precomputed partner indexes and the step counter.
    struct Text {
        std::u32string chars;
        // For "|" and "‖": the next index holding the same character, or kNone.
        std::vector<size_t> next_same;
        // For "├": the index of its matching "┤", or kNone.
        std::vector<size_t> match;
        uint64_t steps = 0;

        explicit Text(std::u32string c)
            : chars(std::move(c))
            , next_same(chars.size(), kNone)
            , match(chars.size(), kNone)
        {
            size_t last_bar = kNone, last_double = kNone;
            for (size_t i = chars.size(); i-- > 0;) {
                if (chars[i] == '|') {
                    next_same[i] = last_bar;
                    last_bar = i;
                } else if (chars[i] == 0x2016) {
                    next_same[i] = last_double;
                    last_double = i;
                }
            }
            std::vector<size_t> open;
            for (size_t i = 0; i < chars.size(); ++i) {
                if (chars[i] == 0x251C) {
                    open.push_back(i);
                } else if (chars[i] == 0x2524 && !open.empty()) {
                    match[open.back()] = i;
                    open.pop_back();
                }
            }
        }
    };

    class Reader {
    public:
        Reader(Text& text, size_t begin, size_t end, int depth)
            : m_t(text)
            , m_s(text.chars)
            , m_pos(begin)
            , m_end(end)
            , m_depth(depth)
        {
        }

        bool at_end() const { return m_pos >= m_end; }
        size_t pos() const { return m_pos; }
        char32_t peek() const { return m_s[m_pos]; }
        void skip() { ++m_pos; }

        MNodes expr(Stop const& stop)
        {
            ++m_depth;
            ++m_t.steps;
            if (m_depth > kMaxDepth || m_t.steps > kMaxSteps) {
                --m_depth;
                return rest();
            }
            MNodes out;
            while (!at_end()) {
                char32_t const c = peek();
                if (stop.contains(c) || (!stop.empty() && is_closing(c)))
                    break;
                if (++m_t.steps > kMaxSteps || m_depth > kMaxDepth) {
                    append(out, rest());
                    break;
                }
                if (c == '/' || c == 0x2044 || c == 0x2215 || c == 0xA6) {
                    fraction(out, c, stop);
                } else if (c == '^' || c == '_') {
                    script(out, c, stop);
                } else if (c == 0x252C || c == 0x2534) {
                    limit(out, c, stop);
                } else if (is_combining(c)) {
                    accent(out, c);
                } else if (c == ' ') {
                    skip();
                    out.push_back(text(' '));
                } else if (c == 0x2061 || c == 0x2592) {
                    skip();
                } else {
                    append(out, atom(stop));
                }
            }
            --m_depth;
            return out;
        }

    private:
        bool over() const { return m_t.steps > kMaxSteps || m_depth > kMaxDepth; }

        MNodes rest()
        {
            if (at_end())
                return {};
            MNode run = MRun(math_chars::encode(std::u32string_view(m_s).substr(m_pos, m_end - m_pos)));
            m_pos = m_end;
            return one(std::move(run));
        }

        void fraction(MNodes& out, char32_t c, Stop const& stop)
        {
            skip();
            size_t start = out.size();
            while (start > 0) {
                MRun const* run = out[start - 1].run();
                if (run && all_boundary(run->text, true))
                    break;
                --start;
            }
            for (size_t i = start; i < out.size(); ++i) {
                if (too_deep(out[i])) {
                    out.push_back(text(c));
                    return;
                }
            }
            MNodes num(std::make_move_iterator(out.begin() + long(start)), std::make_move_iterator(out.end()));
            out.resize(start);
            if (num.size() == 1 && plain_bracketed(num[0]))
                num = unwrap(pop(num));
            MNodes den = operand(stop);
            FracKind const kind = c == '/' ? FracKind::Bar
                : c == 0x2044              ? FracKind::Skewed
                : c == 0x2215              ? FracKind::Linear
                                           : FracKind::NoBar;
            out.push_back(mnode::Frac { kind, std::move(num), std::move(den) });
        }

        void script(MNodes& out, char32_t c, Stop const& stop)
        {
            bool pre = out.empty();
            if (!pre) {
                MRun const* last = out.back().run();
                pre = last && (last->text == " " || all_boundary(last->text, false));
            }
            if (!pre) {
                skip();
                MNodes scr = script_operand(stop);
                if (too_deep(out.back())) {
                    out.push_back(text(c));
                    append(out, std::move(scr));
                    return;
                }
                MNode base = pop(out);
                out.push_back(attach_script(std::move(base), c == '^', std::move(scr)));
                return;
            }
            MNodes sub, sup;
            while (!at_end() && (peek() == '^' || peek() == '_')) {
                bool const is_sup = peek() == '^';
                skip();
                (is_sup ? sup : sub) = script_operand(stop);
            }
            if (!at_end() && peek() == 0x2592)
                skip();
            MNodes base = operand(stop);
            out.push_back(mnode::Script { ScriptKind::Pre, std::move(base), std::move(sub), std::move(sup) });
        }

        void limit(MNodes& out, char32_t c, Stop const& stop)
        {
            skip();
            MNodes lim = script_operand(stop);
            MNodes base;
            if (!out.empty()) {
                if (too_deep(out.back())) {
                    out.push_back(text(c));
                    append(out, std::move(lim));
                    return;
                }
                base = unwrap(pop(out));
            }
            out.push_back(mnode::Lim { c == 0x2534, std::move(base), std::move(lim) });
        }

        void accent(MNodes& out, char32_t c)
        {
            skip();
            MNodes base;
            if (!out.empty()) {
                if (too_deep(out.back())) {
                    out.push_back(text(c));
                    return;
                }
                base = unwrap(pop(out));
            }
            out.push_back(mnode::Acc { c, std::move(base) });
        }

        MNodes atom(Stop const& stop)
        {
            if (at_end())
                return {};
            char32_t const c = peek();
            if (char32_t close = closing_of(c)) {
                skip();
                return one(group(c, Stop { std::u32string(1, close) }));
            }
            if (c == '|' || c == 0x2016) {
                skip();
                size_t const next = m_t.next_same[m_pos - 1];
                if (next != kNone && next < m_end)
                    return one(group(c, Stop { std::u32string(1, c) }));
                return one(text(c));
            }
            if (c == 0x251C) {
                skip();
                if (auto explicit_node = explicit_group())
                    return one(std::move(*explicit_node));
                return one(group(0, Stop { U")]}\u27E9\u2309\u230B|\u2016" }));
            }
            if (is_nary(c))
                return one(nary(c, stop));
            if (is_radical(c))
                return one(radical(c, stop));
            if (c == 0xAF || c == 0x2581) {
                skip();
                return one(mnode::Bar { c == 0xAF, operand(stop) });
            }
            if (c == 0x25A1) {
                skip();
                return one(mnode::Boxed { operand(stop) });
            }
            if (c == 0x25AD) {
                skip();
                mnode::BorderBox box;
                box.e = operand(stop);
                return one(std::move(box));
            }
            if (c == 0x27E1) {
                skip();
                return one(mnode::Phant { false, false, false, false, operand(stop) });
            }
            if (is_group_chr(c)) {
                skip();
                ++m_group_depth;
                MNodes e = operand(stop);
                --m_group_depth;
                bool const top = c == 0x23B4 || c == 0x23DC || c == 0x23DE;
                return one(mnode::GroupChr { c, top, std::move(e) });
            }
            if (c == 0x2588 || c == 0x25A0) {
                skip();
                if (at_end() || peek() != '(')
                    return one(text(c));
                skip();
                MNodes inner = expr(Stop { U")" });
                if (!at_end() && peek() == ')')
                    skip();
                return one(grid(c == 0x25A0, std::move(inner)));
            }
            if (is_ascii_letter(c))
                return word(stop);
            skip();
            return one(text(c));
        }

        MNode nary(char32_t c, Stop const& stop)
        {
            skip();
            mnode::Nary node;
            node.chr = c;
            node.sub_hide = true;
            node.sup_hide = true;
            while (!at_end()) {
                char32_t const d = peek();
                if (d == '^') {
                    skip();
                    node.sup = script_operand(stop);
                    node.sup_hide = false;
                } else if (d == '_') {
                    skip();
                    node.sub = script_operand(stop);
                    node.sub_hide = false;
                } else {
                    if (d == 0x2592)
                        skip();
                    break;
                }
            }
            if (at_end() || peek() != ' ')
                node.e = operand(stop);
            return node;
        }

        MNode radical(char32_t c, Stop const& stop)
        {
            skip();
            MNodes deg;
            if (c == 0x221B)
                deg.push_back(MRun("3"));
            else if (c == 0x221C)
                deg.push_back(MRun("4"));
            MNodes body = operand(stop);
            auto amp = std::find_if(
                body.begin(), body.end(), [](MNode const& n) { return n.run() && n.run()->text == "&"; });
            MNodes e;
            if (amp != body.end()) {
                deg.assign(std::make_move_iterator(body.begin()), std::make_move_iterator(amp));
                e.assign(std::make_move_iterator(amp + 1), std::make_move_iterator(body.end()));
            } else {
                e = std::move(body);
            }
            bool const hide = deg.empty();
            return mnode::Rad { std::move(deg), hide, std::move(e) };
        }

        MNodes word(Stop const& stop)
        {
            // Only the first seven letters matter: a longer word is no function name.
            size_t len = 0;
            while (m_pos + len < m_end && len < 7 && is_ascii_letter(m_s[m_pos + len]))
                ++len;
            std::u32string_view const candidate = std::u32string_view(m_s).substr(m_pos, len);
            if (len > 6 || !is_function_name(candidate)) {
                char32_t const c = peek();
                skip();
                return one(text(c));
            }
            m_pos += len;
            std::string const name_text = math_chars::encode(candidate);
            MRun name(name_text);
            name.sty = MSty::Plain;
            bool const limit_name = std::find(kLimitNames.begin(), kLimitNames.end(), name_text) != kLimitNames.end();
            MNode part = name;
            if (!at_end()) {
                char32_t const d = peek();
                if (d == '^' || (d == '_' && !limit_name)) {
                    skip();
                    part = attach_script(std::move(part), d == '^', script_operand(stop));
                    if (!at_end() && (peek() == '^' || peek() == '_')) {
                        bool const sup = peek() == '^';
                        skip();
                        part = attach_script(std::move(part), sup, script_operand(stop));
                    }
                } else if (d == '_' || d == 0x252C || d == 0x2534) {
                    skip();
                    part = mnode::Lim { d == 0x2534, one(std::move(part)), script_operand(stop) };
                }
            }
            if (!at_end() && (peek() == ' ' || peek() == 0x2061 || peek() == 0x2592))
                skip();
            if (!at_end()) {
                char32_t const c = peek();
                bool const takes
                    = !stop.contains(c) && !is_closing(c) && (!is_boundary(c) || c == '+' || c == '-' || c == 0x2212);
                if (takes) {
                    MNodes arg = operand(stop);
                    if (!arg.empty())
                        return one(mnode::Func { one(std::move(part)), std::move(arg) });
                }
            }
            return one(std::move(part));
        }

        MNodes operand(Stop const& stop)
        {
            ++m_t.steps;
            if (over())
                return rest();
            ++m_depth;
            MNodes out;
            if (!at_end() && (peek() == '(' || peek() == 0x3016)) {
                bool const round = peek() == '(';
                skip();
                MNode g = round ? group('(', Stop { U")" }) : group(0x3016, Stop { U"\u3017" });
                auto& d = std::get<mnode::Delim>(g.value);
                if (d.elems.size() == 1 && (!round || d.end == U')'))
                    out = std::move(d.elems[0]);
                else
                    out.push_back(std::move(g));
                postfix(out, stop, true);
                --m_depth;
                return out;
            }
            if (!at_end() && is_sign(peek()) && m_pos + 1 < m_end && !is_boundary(m_s[m_pos + 1])) {
                out.push_back(text(peek()));
                skip();
            }
            while (!at_end()) {
                char32_t const d = peek();
                if (stop.contains(d) || is_boundary(d))
                    break;
                if (++m_t.steps > kMaxSteps || m_depth > kMaxDepth)
                    break;
                MNodes a = atom(stop);
                if (a.empty())
                    break;
                append(out, std::move(a));
                postfix(out, stop, false);
            }
            if (out.empty() && !at_end()) {
                char32_t const d = peek();
                if (d != ' ' && !stop.contains(d) && !never_operand(d)) {
                    skip();
                    out.push_back(text(d));
                }
            }
            --m_depth;
            return out;
        }

        void postfix(MNodes& list, Stop const& stop, bool grouped)
        {
            while (!at_end()) {
                char32_t const c = peek();
                if (++m_t.steps > kMaxSteps || m_depth > kMaxDepth)
                    return;
                bool const mark = is_combining(c);
                bool const takes = c == '^' || c == '_' || ((c == 0x252C || c == 0x2534) && m_group_depth == 0) || mark;
                if (!takes)
                    return;
                bool deep = false;
                if (grouped)
                    deep = std::any_of(list.begin(), list.end(), [](MNode const& n) { return too_deep(n); });
                else
                    deep = !list.empty() && too_deep(list.back());
                skip();
                if (deep) {
                    MNodes scr = mark ? MNodes {} : script_operand(stop);
                    list.push_back(text(c));
                    append(list, std::move(scr));
                    continue;
                }
                std::optional<MNode> base;
                if (!grouped) {
                    if (!list.empty())
                        base = pop(list);
                } else if (list.size() == 1) {
                    base = pop(list);
                } else if (list.size() > 1) {
                    base = MNode(
                        mnode::Delim { std::nullopt, std::nullopt, std::nullopt, true, false, { std::move(list) } });
                    list.clear();
                }
                if (c == '^' || c == '_') {
                    MNodes scr = script_operand(stop);
                    list.push_back(attach_script(std::move(base), c == '^', std::move(scr)));
                } else if (!mark) {
                    MNodes scr = script_operand(stop);
                    MNodes e = base ? one(std::move(*base)) : MNodes {};
                    list.push_back(mnode::Lim { c == 0x2534, std::move(e), std::move(scr) });
                } else {
                    MNodes e = base ? unwrap(std::move(*base)) : MNodes {};
                    list.push_back(mnode::Acc { c, std::move(e) });
                }
            }
        }

        MNodes script_operand(Stop const& stop)
        {
            ++m_t.steps;
            if (over())
                return rest();
            ++m_depth;
            MNodes out = script_operand_body(stop);
            --m_depth;
            return out;
        }

        MNodes script_operand_body(Stop const& stop)
        {
            if (at_end())
                return {};
            char32_t const c = peek();
            if (c == '(' || c == 0x3016) {
                bool const round = c == '(';
                skip();
                MNode g = round ? group('(', Stop { U")" }) : group(0x3016, Stop { U"\u3017" });
                auto& d = std::get<mnode::Delim>(g.value);
                if (d.elems.size() == 1 && (!round || d.end == U')'))
                    return std::move(d.elems[0]);
                return one(std::move(g));
            }
            if (c == '[' || c == '{' || c == 0xAF || is_nary(c) || is_radical(c) || c == 0x2581 || c == 0x2588
                || c == 0x25A0 || c == 0x25A1 || c == 0x25AD || is_group_chr(c) || c == 0x2308 || c == 0x230A
                || c == 0x27E1 || c == 0x27E6 || c == 0x27E8 || c == 0x3008)
                return atom(stop);
            if (c >= '0' && c <= '9') {
                size_t end = m_pos;
                while (end < m_end && (alnum(m_s[end]) || m_s[end] == '.'))
                    ++end;
                return one(take_run(end, false));
            }
            if (is_sign(c) && m_pos + 1 < m_end && !is_boundary(m_s[m_pos + 1])) {
                skip();
                MNodes out = one(text(c));
                append(out, script_operand(stop));
                return out;
            }
            if (is_ascii_letter(c) || (c >= 0xAA && alphabetic(c))) {
                size_t end = m_pos;
                while (end < m_end && alnum(m_s[end]))
                    ++end;
                return one(take_run(end, true));
            }
            if (c != ' ' && !stop.contains(c) && !is_closing(c)) {
                skip();
                return one(text(c));
            }
            return {};
        }

        // The characters up to `end` as one run; a function name is upright when asked.
        MNode take_run(size_t end, bool names)
        {
            std::u32string_view const chars = std::u32string_view(m_s).substr(m_pos, end - m_pos);
            m_pos = end;
            MRun run(math_chars::encode(chars));
            if (names && is_function_name(chars))
                run.sty = MSty::Plain;
            return run;
        }

        MNode group(char32_t open, Stop const& stop)
        {
            Stop elem_stop = stop;
            elem_stop.chars += U"\u2524\u2502";
            std::vector<MNodes> elems;
            std::optional<char32_t> close;
            for (;;) {
                elems.push_back(expr(elem_stop));
                if (at_end())
                    break;
                char32_t const d = peek();
                if (d == 0x2502) {
                    skip();
                    ++m_t.steps;
                    if (over())
                        break;
                    continue;
                }
                if (d == 0x2524) {
                    skip();
                    break;
                }
                if (stop.contains(d)) {
                    skip();
                    close = d;
                }
                break;
            }
            mnode::Delim out;
            if (open != 0 && open != 0x3016)
                out.beg = open;
            if (close && *close != 0x3017)
                out.end = *close;
            if (elems.size() >= 2)
                out.sep = U'|';
            out.elems = std::move(elems);
            return out;
        }

        std::optional<MNode> explicit_group()
        {
            size_t const close = m_t.match[m_pos - 1];
            if (close == kNone || close >= m_end)
                return std::nullopt;
            size_t a = m_pos, b = close;
            m_pos = close + 1;
            mnode::Delim out;
            if (a < b && is_delimiter_char(m_s[a]))
                out.beg = m_s[a++];
            if (a < b && is_delimiter_char(m_s[b - 1])) {
                char32_t const last = m_s[b - 1];
                char32_t const partner = opening_of(last);
                bool inside = false;
                if (partner) {
                    auto const content = std::u32string_view(m_s).substr(a, b - 1 - a);
                    inside = std::count(content.begin(), content.end(), partner)
                        > std::count(content.begin(), content.end(), last);
                }
                if (!inside) {
                    out.end = last;
                    --b;
                }
            }
            Reader sub(m_t, a, b, m_depth + 1);
            out.elems.emplace_back();
            while (!sub.at_end()) {
                append(out.elems.back(), sub.expr(Stop { U"\u2502" }));
                if (!sub.at_end()) {
                    char32_t const d = sub.peek();
                    sub.skip();
                    if (d == 0x2502)
                        out.elems.emplace_back();
                    else
                        out.elems.back().push_back(text(d));
                }
                if (++m_t.steps > kMaxSteps || sub.m_depth > kMaxDepth)
                    break;
            }
            if (out.elems.size() >= 2)
                out.sep = U'|';
            return MNode(std::move(out));
        }

        Text& m_t;
        std::u32string const& m_s;
        size_t m_pos;
        size_t m_end;
        int m_depth;
        int m_group_depth = 0;
    };

    // Merges neighbouring runs of the list itself; the nested lists are merged already.
    MNodes merge_top(MNodes nodes)
    {
        MNodes out;
        out.reserve(nodes.size());
        for (auto& node : nodes) {
            MRun* last = out.empty() ? nullptr : out.back().run();
            MRun const* run = node.run();
            if (last && run && runs_merge(*last, *run))
                last->text += run->text;
            else
                out.push_back(std::move(node));
        }
        return out;
    }

}

bool is_nary(char32_t c)
{
    return c == 0x220F || c == 0x2210 || c == 0x2211 || (c >= 0x222B && c <= 0x2233) || (c >= 0x22C0 && c <= 0x22C3)
        || c == 0x2A00 || c == 0x2A01 || c == 0x2A02 || c == 0x2A04 || c == 0x2A06 || c == 0x2A0C;
}

bool is_boundary(char32_t c)
{
    static constexpr std::pair<char32_t, char32_t> kRanges[] = { { 0x20, 0x20 }, { 0x23, 0x23 }, { 0x26, 0x26 },
        { 0x29, 0x2D }, { 0x2F, 0x2F }, { 0x3A, 0x3E }, { 0x40, 0x40 }, { 0x5D, 0x5D }, { 0x7D, 0x7D }, { 0xA6, 0xA6 },
        { 0xB1, 0xB1 }, { 0xB7, 0xB7 }, { 0xD7, 0xD7 }, { 0xF7, 0xF7 }, { 0x2044, 0x2044 }, { 0x2061, 0x2061 },
        { 0x2190, 0x2199 }, { 0x219C, 0x219E }, { 0x21A0, 0x21A0 }, { 0x21A2, 0x21A3 }, { 0x21A6, 0x21A6 },
        { 0x21A9, 0x21AD }, { 0x21B0, 0x21B1 }, { 0x21B6, 0x21B7 }, { 0x21BA, 0x21C4 }, { 0x21C6, 0x21CC },
        { 0x21D0, 0x21D5 }, { 0x21DA, 0x21DB }, { 0x21DD, 0x21DD }, { 0x2208, 0x2209 }, { 0x220B, 0x220C },
        { 0x2212, 0x2219 }, { 0x221D, 0x221D }, { 0x2223, 0x222A }, { 0x2234, 0x2238 }, { 0x223A, 0x223C },
        { 0x2240, 0x2241 }, { 0x2243, 0x2245 }, { 0x2247, 0x2249 }, { 0x224D, 0x2257 }, { 0x2259, 0x225A },
        { 0x225C, 0x2262 }, { 0x2264, 0x226B }, { 0x226D, 0x2273 }, { 0x2276, 0x2277 }, { 0x227A, 0x227D },
        { 0x2280, 0x228B }, { 0x228E, 0x229B }, { 0x229E, 0x22A3 }, { 0x22A5, 0x22A5 }, { 0x22A8, 0x22AA },
        { 0x22AC, 0x22AF }, { 0x22B2, 0x22B5 }, { 0x22B8, 0x22B8 }, { 0x22BB, 0x22BD }, { 0x22C4, 0x22C6 },
        { 0x22C8, 0x22CC }, { 0x22CE, 0x22D3 }, { 0x22D8, 0x22D9 }, { 0x22E0, 0x22E3 }, { 0x22E6, 0x22ED },
        { 0x2309, 0x2309 }, { 0x230B, 0x230B }, { 0x2502, 0x2502 }, { 0x2524, 0x2524 }, { 0x2592, 0x2592 },
        { 0x27E7, 0x27E7 }, { 0x27E9, 0x27E9 }, { 0x27F5, 0x27FA }, { 0x27FC, 0x27FC }, { 0x2A3F, 0x2A3F },
        { 0x2A7D, 0x2A7E }, { 0x3009, 0x3009 }, { 0x3017, 0x3017 } };
    return math_chars::in_ranges(c, kRanges);
}

MNode text(char32_t c)
{
    std::string s;
    math_chars::append(s, c);
    return MRun(std::move(s));
}

MNode attach_script(std::optional<MNode> base, bool superscript, MNodes script)
{
    if (base) {
        if (auto* s = std::get_if<mnode::Script>(&base->value)) {
            if (s->kind == ScriptKind::Sub && superscript) {
                s->kind = ScriptKind::SubSup;
                s->sup = std::move(script);
                return std::move(*base);
            }
            if (s->kind == ScriptKind::Sup && !superscript) {
                s->kind = ScriptKind::SubSup;
                s->sub = std::move(script);
                return std::move(*base);
            }
        }
    }
    mnode::Script out;
    out.kind = superscript ? ScriptKind::Sup : ScriptKind::Sub;
    if (base)
        out.base.push_back(std::move(*base));
    (superscript ? out.sup : out.sub) = std::move(script);
    return out;
}

MNode grid(bool matrix, MNodes nodes)
{
    std::vector<std::vector<MNodes>> rows(1);
    rows.back().emplace_back();
    for (auto& node : nodes) {
        MRun const* run = node.run();
        if (run && run->text == "@") {
            rows.emplace_back();
            rows.back().emplace_back();
        } else if (run && run->text == "&" && matrix) {
            rows.back().emplace_back();
        } else {
            rows.back().back().push_back(std::move(node));
        }
    }
    if (matrix)
        return mnode::Matrix { std::move(rows), {} };
    mnode::EqArr arr;
    for (auto& row : rows)
        arr.rows.push_back(std::move(row.front()));
    return arr;
}

MNodes clean(MNodes nodes)
{
    MNodes kept;
    kept.reserve(nodes.size());
    for (auto& node : nodes) {
        if (MRun const* run = node.run()) {
            bool placeholders = !run->text.empty();
            for (char32_t c : math_chars::decode(run->text))
                placeholders = placeholders && c == 0x2B1A;
            if (run->text == " " || run->text.empty() || placeholders)
                continue;
            kept.push_back(std::move(node));
            continue;
        }
        for_each_arg_list(node, [](MNodes& list) { list = clean(std::move(list)); });
        kept.push_back(std::move(node));
    }
    return merge_top(std::move(kept));
}

MNodes parse(std::string_view input)
{
    Text t(math_chars::decode(input, kMaxChars));
    size_t const end = t.chars.size();
    Reader reader(t, 0, end, 0);
    MNodes out;
    for (;;) {
        append(out, reader.expr(Stop {}));
        if (reader.at_end())
            break;
        out.push_back(text(reader.peek()));
        reader.skip();
        if (reader.at_end())
            break;
    }
    out = clean(std::move(out));
    bool const numbered = std::any_of(
        out.begin(), out.end(), [](MNode const& n) { return n.run() && n.run()->text.find('#') != std::string::npos; });
    if (numbered) {
        mnode::EqArr arr;
        arr.rows.push_back(std::move(out));
        out.clear();
        out.push_back(std::move(arr));
    }
    return out;
}

}
