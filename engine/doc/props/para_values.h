#pragma once
// The value records of paragraph formatting: line spacing, tab stops, the numbering
// reference, the two alignments and the text frame.

#include "engine/doc/props/enum_names.h"

#include <cstdint>
#include <optional>
#include <string>

namespace vellomar::doc {

struct LineSpacing {
    enum class Rule : uint8_t { Multiple, AtLeast, Exactly };
    Rule rule = Rule::Multiple;
    float value = 1; // Multiple: lines; AtLeast and Exactly: points

    static LineSpacing multiple(float v) { return { Rule::Multiple, v }; }
    static LineSpacing at_least(float v) { return { Rule::AtLeast, v }; }
    static LineSpacing exactly(float v) { return { Rule::Exactly, v }; }

    bool operator==(LineSpacing const&) const = default;
};

template <> struct EnumNames<LineSpacing::Rule> {
    static constexpr std::array<std::string_view, 3> names { "multiple", "atLeast", "exactly" };
};

enum class TabAlign : uint8_t { Left, Center, Right, Decimal, Bar, Clear };
enum class TabLeader : uint8_t { None, Dot, Hyphen, Underscore, MiddleDot };

template <> struct EnumNames<TabAlign> {
    static constexpr std::array<std::string_view, 6> names { "left", "center", "right", "decimal", "bar", "clear" };
};
template <> struct EnumNames<TabLeader> {
    static constexpr std::array<std::string_view, 5> names { "none", "dot", "hyphen", "underscore", "middleDot" };
};

struct TabStop {
    float pos = 0; // points
    TabAlign align = TabAlign::Left;
    TabLeader leader = TabLeader::None;

    bool operator==(TabStop const&) const = default;
};

struct NumRef {
    uint32_t num = 0; // list instance id; 0 means no list
    uint8_t level = 0;

    bool operator==(NumRef const&) const = default;
};

enum class Align : uint8_t { Left, Center, Right, Justify, Distribute };
enum class TextAlignment : uint8_t { Auto, Top, Center, Baseline, Bottom };

template <> struct EnumNames<Align> {
    static constexpr std::array<std::string_view, 5> names { "left", "center", "right", "justify", "distribute" };
};
template <> struct EnumNames<TextAlignment> {
    static constexpr std::array<std::string_view, 5> names { "auto", "top", "center", "baseline", "bottom" };
};

// A framed paragraph: placed as a positioned box with text wrapping around it. The texts
// are kept as given; layout treats values it does not know as the defaults.
struct TextFrame {
    std::optional<float> w;
    std::optional<float> h;
    bool hExact = false;
    float x = 0;
    float y = 0;
    std::optional<std::string> xAlign;
    std::optional<std::string> yAlign;
    std::string hAnchor;
    std::string vAnchor;
    std::string wrap;
    std::optional<bool> anchorLock;
    float hSpace = 0;
    float vSpace = 0;

    bool operator==(TextFrame const&) const = default;
};

}
