#pragma once
// The overstrike form of the old-style EQ field ("eq \o(a,b)"), which prints its arguments
// on top of each other, and its common use: enclosed characters, a circle, square,
// triangle or diamond printed over one or two characters ("eq \o\ac(○,1)"). The engine
// keeps the enclosure's style after the closing bracket as the marker "\* enlarge".

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vellomar::doc::eq {

enum class OverstrikeAlign { Left, Center, Right };

// A parsed overstrike instruction.
struct Overstrike {
    std::vector<std::string> args; // each already plain text (arg_text); at most kMaxArgs
    OverstrikeAlign align = OverstrikeAlign::Center;

    static constexpr size_t kMaxArgs = 16;
    bool operator==(Overstrike const&) const = default;
};

// Nothing when `instr` is not a well-formed overstrike instruction.
std::optional<Overstrike> parse_overstrike(std::string_view instr);
// The plain text of one raw argument: brackets dropped, escapes resolved, the switches of
// nested instructions ("\s\up8(2)") left out.
std::string arg_text(std::string_view raw);

enum class EncloseShape { Circle, Square, Triangle, Diamond };
enum class EncloseStyle { Shrink, Enlarge };

// "circle", "square", "triangle" or "diamond", in any ASCII case, white space around.
std::optional<EncloseShape> enclose_shape_parse(std::string_view name);
// One symbol of a shape's family (white space around allowed).
std::optional<EncloseShape> enclose_shape_from_symbol(std::string_view text);
// The symbol the writers use for a shape.
std::string_view enclose_shape_symbol(EncloseShape shape);
std::string_view enclose_shape_name(EncloseShape shape);
// "shrink" or "enlarge", in any ASCII case, white space around.
std::optional<EncloseStyle> enclose_style_parse(std::string_view name);
std::string_view enclose_style_name(EncloseStyle style);

// Enclosed characters.
struct Enclosure {
    std::string text;
    EncloseStyle style = EncloseStyle::Shrink;
    EncloseShape shape = EncloseShape::Circle;

    static std::optional<Enclosure> parse(std::string_view instr);
    // The instruction as written into Office documents.
    std::string word_instr() const;
    // The instruction as the engine keeps it: word_instr(), and the marker for Enlarge.
    std::string instr() const;

    bool operator==(Enclosure const&) const = default;
};

// Whether `text` may be enclosed: one character, or two that are not East Asian wide, and
// no control character or object replacement character.
bool fits_enclosure(std::string_view text);

}
