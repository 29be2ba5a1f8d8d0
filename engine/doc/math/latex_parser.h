#pragma once
// The LaTeX math reader's private parts: the token list and the recursive-descent parser
// that latex_reader.cpp (sequences, atoms, scripts, n-ary bodies, function application)
// and latex_commands.cpp (the command words and environments) share.

#include "engine/doc/math/math.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vellomar::doc::math_latex {

struct Tok {
    enum class Kind : uint8_t { Command, Open, Close, Sup, Sub, Column, Row, Char };
    Kind kind = Kind::Char;
    std::string word; // a command word without its backslash, as UTF-8
    char32_t c = 0; // a character

    bool is(Kind k) const { return kind == k; }
    bool is_command(std::string_view w) const { return kind == Kind::Command && word == w; }
    bool is_char(char32_t ch) const { return kind == Kind::Char && c == ch; }
    bool operator==(Tok const&) const = default;
};

std::vector<Tok> tokenize(std::string_view text);

// A run of text with default properties.
MNode plain_run(std::string text);
// A script on an optional base: completes a one-sided script, fills the limits of an n-ary
// operator that has no body yet, or makes a new script.
MNode script(std::optional<MNode> base, bool superscript, MNodes operand);
// The list with every n-ary operator that has no body given the nodes after it, up to the
// next boundary character, as its body.
MNodes nary_operands(MNodes nodes, unsigned depth);

class Lp {
public:
    Lp(std::vector<Tok> toks, unsigned nesting)
        : m_toks(std::move(toks))
        , m_nest(nesting)
    {
    }

    bool at_end() const { return m_pos >= m_toks.size(); }
    Tok const* peek(size_t ahead = 0) const { return m_pos + ahead < m_toks.size() ? &m_toks[m_pos + ahead] : nullptr; }
    bool next_is(Tok::Kind k) const { return !at_end() && m_toks[m_pos].kind == k; }
    void skip() { ++m_pos; }

    MNodes seq();
    MNodes atom();
    MNodes arg();
    std::optional<MNodes> opt();
    std::string raw_arg();
    std::optional<char32_t> delim();
    MNodes command(std::string const& word);
    MNode environment(std::string name);
    MNodes apply(MNodes name);
    // The operand of a script mark: a braced group (its close consumed) or one atom.
    MNodes script_operand();

private:
    MNodes atom_inner();

    std::vector<Tok> m_toks;
    size_t m_pos = 0;
    unsigned m_nest = 0;
};

}
