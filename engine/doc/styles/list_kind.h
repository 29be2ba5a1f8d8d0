#pragma once
// The kinds of list the commands create (bullets, numbered, outline, legal, ...), the nine
// preset levels of each, and which levels a label template refers to.

#include "engine/doc/styles/numbering.h"

#include <cstddef>
#include <optional>
#include <string_view>
#include <vector>

namespace vellomar::doc {

struct ListKind {
    enum class Variant : uint8_t {
        Bullet,
        BulletChar, // a bullet with the character `bullet` at level 0
        Numbered,
        NumberedParen,
        Outline,
        UpperLetter,
        LowerLetter,
        LowerLetterDot,
        LowerRoman,
        Legal,
    };
    Variant variant = Variant::Bullet;
    char32_t bullet = 0;

    // A command's list name: the exact words, or any one character for a bullet of it.
    static std::optional<ListKind> parse(std::string_view text);

    bool operator==(ListKind const&) const = default;
};

// The bullet of level `index` in the cycle •, ○, ▪.
char32_t cycle_bullet(size_t index);
// A bullet level: the character alone as its text, indented 36 pt per level, in the font
// that has the character.
Level bullet_level(size_t index, char32_t bullet);
// The nine levels of a kind, level 0 first.
std::vector<Level> levels_for(ListKind const& kind);
// The levels a label template refers to (%1 to %9; %0 is level 0), in order of first
// appearance, reading at most 64 characters.
std::vector<size_t> template_levels(std::string_view text);

}
