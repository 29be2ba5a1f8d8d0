#pragma once
// Freeform drawings and ink strokes: paths of points inside a box of their own, with an
// opacity, the pen that drew an ink stroke and the stroke's place in the drawing order.
// Drawings from outside (files, command parameters) go through `sanitized`, which bounds
// them; reading the JSON form does not.

#include "engine/doc/props/enum_names.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

namespace vellomar::doc {

enum class InkTool : uint8_t { Pen, Pencil, Highlighter };

template <> struct EnumNames<InkTool> {
    static constexpr std::array<std::string_view, 3> names { "pen", "pencil", "highlighter" };
};

// The tool named `name`, ASCII case ignored, nothing trimmed.
std::optional<InkTool> parse_ink_tool(std::string_view name);
// The opacity a new stroke of the tool gets.
float ink_opacity(InkTool tool);

using FreePoint = std::array<float, 2>;

struct FreePath {
    std::vector<FreePoint> pts;
    bool closed = false; // the last point joins the first

    bool operator==(FreePath const&) const = default;
};

// A path placed on the page.
struct PlacedPath {
    std::vector<FreePoint> pts;
    bool closed = false;
    bool operator==(PlacedPath const&) const = default;
};

struct Freeform {
    float w = 0; // the drawing's own box
    float h = 0;
    std::vector<FreePath> paths;
    float alpha = 1; // opacity of the lines
    std::optional<InkTool> ink; // the pen of an ink stroke
    std::optional<uint32_t> order; // an ink stroke's place in the drawing order

    // What drawing, hit-testing and sanitising keep of a drawing.
    static constexpr size_t kMaxPaths = 256;
    static constexpr size_t kMaxPoints = 5000;
    static constexpr float kMaxCoord = 1'000'000;

    // An ink stroke of one open path through `points`, already relative to its w × h box.
    static Freeform ink_stroke(InkTool tool, std::vector<FreePoint> points, float w, float h);

    // The paths mapped into the target box on the page (at most 256 paths of 5000 points).
    std::vector<PlacedPath> placed(float x, float y, float w, float h) const;
    // The shortest distance from (px, py) to the drawing's lines placed in the target box;
    // none when nothing can be measured. Allocates nothing.
    std::optional<float> distance(float x, float y, float w, float h, float px, float py) const;

    // Box and coordinates within ±1,000,000 (non-finite points dropped), alpha within
    // 0..1, at most 256 paths of at most 5000 points, no empty path.
    static Freeform sanitized(Freeform drawing);

    bool operator==(Freeform const&) const = default;
};

}
