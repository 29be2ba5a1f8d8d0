#pragma once
// Enumerations that inline objects use, with their JSON spellings and OOXML readers.

#include "engine/doc/props/enum_names.h"

#include <cstdint>
#include <optional>
#include <string_view>

namespace vellomar::doc {

enum class NoteKind : uint8_t { Footnote, Endnote };
enum class PTabAlign : uint8_t { Left, Center, Right };
enum class PTabBase : uint8_t { Margin, Indent };
enum class RubyAlign : uint8_t { Center, DistributeLetter, DistributeSpace, Left, Right, RightVertical };
enum class ShapeKind : uint8_t {
    Rectangle,
    RoundedRectangle,
    Ellipse,
    FlowchartOr,
    Triangle,
    RightTriangle,
    Diamond,
    Line,
    Arrow,
    ArrowLeft,
    ArrowUp,
    ArrowDown,
    Star,
    Heart,
    TextBox,
    Freeform,
    StraightConnector,
    ElbowConnector,
    CurvedConnector
};

template <> struct EnumNames<NoteKind> {
    static constexpr std::array<std::string_view, 2> names { "footnote", "endnote" };
};
template <> struct EnumNames<PTabAlign> {
    static constexpr std::array<std::string_view, 3> names { "left", "center", "right" };
};
template <> struct EnumNames<PTabBase> {
    static constexpr std::array<std::string_view, 2> names { "margin", "indent" };
};
template <> struct EnumNames<RubyAlign> {
    static constexpr std::array<std::string_view, 6> names { "center", "distributeLetter", "distributeSpace", "left",
        "right", "rightVertical" };
};
template <> struct EnumNames<ShapeKind> {
    static constexpr std::array<std::string_view, 19> names { "rectangle", "roundedRectangle", "ellipse", "flowchartOr",
        "triangle", "rightTriangle", "diamond", "line", "arrow", "arrowLeft", "arrowUp", "arrowDown", "star", "heart",
        "textBox", "freeform", "straightConnector", "elbowConnector", "curvedConnector" };
};

// OOXML values are the JSON spellings, compared exactly; anything else gives nothing.
inline std::optional<PTabAlign> ptab_align_from_ooxml(std::string_view text) { return from_spelling<PTabAlign>(text); }
inline std::optional<PTabBase> ptab_base_from_ooxml(std::string_view text) { return from_spelling<PTabBase>(text); }
inline std::optional<RubyAlign> ruby_align_from_ooxml(std::string_view text) { return from_spelling<RubyAlign>(text); }

}
