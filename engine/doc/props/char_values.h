#pragma once
// The value types of character formatting: the underline, highlight, vertical alignment,
// emphasis mark and bracket enumerations, and the ligature and East Asian layout settings.

#include "engine/doc/props/color.h"
#include "engine/doc/props/enum_names.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace vellomar::doc {

enum class Underline : uint8_t {
    None,
    Single,
    Words,
    Double,
    Thick,
    Dotted,
    Dash,
    DotDash,
    DotDotDash,
    Wave,
    DoubleWave
};
enum class Highlight : uint8_t {
    None,
    Yellow,
    BrightGreen,
    Turquoise,
    Pink,
    Blue,
    Red,
    DarkBlue,
    Teal,
    Green,
    Violet,
    DarkRed,
    DarkYellow,
    Gray50,
    Gray25,
    Black,
    White
};
enum class VertAlign : uint8_t { Baseline, Superscript, Subscript };
enum class EmphasisMark : uint8_t { None, Dot, Comma, Circle, UnderDot };
enum class CombineBrackets : uint8_t { None, Round, Square, Angle, Curly };

template <> struct EnumNames<Underline> {
    static constexpr std::array<std::string_view, 11> names { "none", "single", "words", "double", "thick", "dotted",
        "dash", "dotDash", "dotDotDash", "wave", "doubleWave" };
};
template <> struct EnumNames<Highlight> {
    static constexpr std::array<std::string_view, 17> names { "none", "yellow", "brightGreen", "turquoise", "pink",
        "blue", "red", "darkBlue", "teal", "green", "violet", "darkRed", "darkYellow", "gray50", "gray25", "black",
        "white" };
};
template <> struct EnumNames<VertAlign> {
    static constexpr std::array<std::string_view, 3> names { "baseline", "superscript", "subscript" };
};
template <> struct EnumNames<EmphasisMark> {
    static constexpr std::array<std::string_view, 5> names { "none", "dot", "comma", "circle", "underDot" };
};
template <> struct EnumNames<CombineBrackets> {
    static constexpr std::array<std::string_view, 5> names { "none", "round", "square", "angle", "curly" };
};

// OOXML attribute values. Unknown underline styles still underline (Single); unknown
// highlight and emphasis values give None; an unknown bracket value gives nothing.
Underline underline_from_ooxml(std::string_view text);
Highlight highlight_from_ooxml(std::string_view text);
EmphasisMark emphasis_from_ooxml(std::string_view text);
std::optional<CombineBrackets> combine_brackets_from_ooxml(std::string_view text);

// The palette colour of a highlight; None has no colour.
std::optional<Rgb> highlight_color(Highlight h);

struct Ligatures {
    bool standard = false;
    bool contextual = false;
    bool historical = false;
    bool discretional = false;

    // The OOXML name: "none", "all", or the set flags' names joined in camel case.
    std::string ooxml() const;
    static std::optional<Ligatures> from_ooxml(std::string_view text);

    bool operator==(Ligatures const&) const = default;
};

struct EastAsianLayout {
    std::optional<int32_t> id;
    std::optional<bool> combine;
    std::optional<CombineBrackets> combine_brackets;
    std::optional<bool> vert;
    std::optional<bool> vert_compress;

    bool operator==(EastAsianLayout const&) const = default;
};

}
