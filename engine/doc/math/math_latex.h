#pragma once
// LaTeX math: math-mode source without its `$` delimiters, read into an equation tree and
// written back.
//
// `parse_latex` reads any text and never fails: a subset of LaTeX math (groups, scripts,
// fractions, roots, accents, braces, `\left…\middle…\right`, styles, `\text`, `\tag`,
// operator names and the matrix, cases, aligned and array environments) becomes
// structures, every control word of the named-symbol table becomes its character, and
// whatever else it meets stays literal text. Only the first 20,000 characters are read and
// nesting stops at 64 levels. `to_latex` writes a node list so that `parse_latex` reads it
// back, with the known losses of the form (run sizes, colours and fonts, linear fractions,
// the "#" of a numbered equation, which comes back as a literal).

#include "engine/doc/math/math.h"

#include <string>
#include <string_view>

namespace vellomar::doc {

namespace math_latex {

    inline constexpr size_t kMaxChars = 20000;
    inline constexpr unsigned kMaxNesting = 64;
    // N-ary bodies nest at most this deep; deeper operators keep their body beside them.
    inline constexpr unsigned kMaxNaryDepth = 32;

    // Every run of the list and of its structures gets the given style (when one is given),
    // the given alphabet (unless it is Roman) and normal text when `nor` is set; the inner
    // command's settings are kept where the outer one gives none.
    MNodes restyle(MNodes nodes, std::optional<MSty> sty, MScr scr, bool nor);
    // The cells of one equation-array row as one list, with an "&" run between cells.
    MNodes join_cells(std::vector<MNodes> cells);
    // Whether a length argument ("0pt", "-0.0 em") is zero: runs only, a number equal to
    // zero and one of the TeX units.
    bool is_zero_length(MNodes const& nodes);
    // Whether the word is one of the 38 operator names read upright ("sin", "lim", "Pr").
    bool is_operator_name(std::string_view word);

}

MNodes parse_latex(std::string_view text);
std::string to_latex(MNodes const& nodes);

}
