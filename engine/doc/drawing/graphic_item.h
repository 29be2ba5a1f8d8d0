#pragma once
// The drawing items of a recorded graphic (a chart, a diagram, an ink drawing): shapes,
// paths, one-line texts and pictures, in the graphic's own coordinates (origin at its
// top-left corner, y growing downwards, in the unit of its width and height). Items are
// drawn in list order, later ones over earlier ones.

#include "engine/doc/para/inline_kinds.h"
#include "engine/doc/props/color.h"

#include <array>
#include <optional>
#include <string>
#include <variant>
#include <vector>

namespace vellomar::doc {

// One segment of a path. A Move starts a subpath; Line and Cubic draw from the current
// point; Close joins the subpath back to its start and leaves no current point.
struct PathSegMove {
    float x = 0, y = 0;
    bool operator==(PathSegMove const&) const = default;
};
struct PathSegLine {
    float x = 0, y = 0;
    bool operator==(PathSegLine const&) const = default;
};
struct PathSegCubic {
    float x1 = 0, y1 = 0, x2 = 0, y2 = 0, x = 0, y = 0;
    bool operator==(PathSegCubic const&) const = default;
};
struct PathSegClose {
    bool operator==(PathSegClose const&) const = default;
};

struct PathSeg : std::variant<PathSegMove, PathSegLine, PathSegCubic, PathSegClose> {
    using Move = PathSegMove;
    using Line = PathSegLine;
    using Cubic = PathSegCubic;
    using Close = PathSegClose;
    using variant::variant;

    // True when every number of the segment is finite.
    bool is_finite() const;
};

enum class TextAlign : uint8_t { Left, Center, Right };

// A preset outline of `kind` fitted to `rect`.
struct ShapeItem {
    std::array<float, 4> rect {}; // x, y, width, height
    ShapeKind kind = ShapeKind::Rectangle;
    std::optional<Rgb> fill;
    std::optional<Rgb> stroke;
    float stroke_width = 0;
    bool operator==(ShapeItem const&) const = default;
};

struct PathItem {
    std::vector<PathSeg> segs;
    std::optional<Rgb> fill;
    std::optional<Rgb> stroke;
    float stroke_width = 0;
    bool operator==(PathItem const&) const = default;
};

// One line of text, never wrapped, centred vertically in `rect`.
struct TextItem {
    std::array<float, 4> rect {};
    std::string text;
    float size = 0;
    Rgb color;
    bool bold = false;
    TextAlign align = TextAlign::Center;
    std::optional<std::string> font; // absent or empty: the default family
    bool operator==(TextItem const&) const = default;
};

// The picture stored in the document's media under `media`, drawn into `rect`.
struct ImageItem {
    std::array<float, 4> rect {};
    std::string media;
    bool operator==(ImageItem const&) const = default;
};

struct GraphicItem : std::variant<ShapeItem, PathItem, TextItem, ImageItem> {
    using Shape = ShapeItem;
    using Path = PathItem;
    using Text = TextItem;
    using Image = ImageItem;
    using variant::variant;
};

// The items that can be drawn and saved as they are. The JSON form has no spelling for a
// number that is not finite, and one NaN (the slices of a pie over all-zero data, a
// degenerate picture frame) would otherwise spoil a saved document, so every producer of
// items passes them through here: an item whose box, size or stroke width is not finite is
// dropped, a path loses its segments that are not finite (a subpath whose start is not
// finite goes as a whole, as drawing would skip it), and a path left without segments is
// dropped. The order of what is kept is unchanged.
std::vector<GraphicItem> finite_items(std::vector<GraphicItem> items);

}
