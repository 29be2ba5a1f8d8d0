#pragma once
// The linear format: the one-line text of an equation that users type and that an equation
// shows in linear display ("a/b", "x^2", "√x", "■(a&b@c&d)").
//
// `math_linear::parse` reads any text into a node list in bounded time and never fails:
// what the grammar cannot place stays literal text, and three limits (20,000 characters,
// 64 levels of nesting, 400,000 work steps) keep hostile input cheap. `to_linear` writes a
// node list so that the reader reads it back, with the format's known losses: run
// properties are not written, and run text is not escaped, so a literal "/" or "^" in a
// run reads back as a structure.

#include "engine/doc/math/math.h"

#include <span>
#include <string>
#include <string_view>

namespace vellomar::doc {

namespace math_linear {

    inline constexpr size_t kMaxChars = 20000;
    inline constexpr int kMaxDepth = 64;
    inline constexpr uint64_t kMaxSteps = 400000;

    MNodes parse(std::string_view text);

    // The n-ary operators: products, sums, integrals, big operators.
    bool is_nary(char32_t c);
    // Characters at which a word, an operand or a fraction's numerator ends.
    bool is_boundary(char32_t c);
    // A script on an optional base; a second script of the other side completes a one-sided
    // script (x_1^2), any other nests.
    MNode attach_script(std::optional<MNode> base, bool superscript, MNodes script);
    // Splits a list at "@" runs into rows and, for a matrix, at "&" runs into cells.
    MNode grid(bool matrix, MNodes nodes);
    // A run of one character with default properties.
    MNode text(char32_t c);
    // Drops space, empty and placeholder runs at every depth and merges neighbouring runs.
    MNodes clean(MNodes nodes);
    // The 38 function names, in their fixed order.
    std::span<std::string_view const> function_names();
    // One of the 38 function names that the linear format reads and writes upright.
    bool is_function_name(std::u32string_view name);
    bool is_function_name(std::string_view name);

}

// The linear text of a node list.
std::string to_linear(MNodes const& nodes);
// Appends a list; nothing at all when `depth` is above 64.
void lin_arg(MNodes const& nodes, std::string& out, unsigned depth);
// Appends a list as an operand: in brackets unless it is one simple item.
void lin_operand(MNodes const& nodes, std::string& out, unsigned depth);
// Appends a list as the operand of a script or a limit.
void lin_script(MNodes const& nodes, std::string& out, unsigned depth);
// The node list the linear reader makes of `text`.
MNodes parse_linear(std::string_view text);

}
