#pragma once
// Connection sites of shapes, the frame and path of a connector between two points, the
// corner radius of a rounded rectangle, and the rerouting of connectors inside a group or
// drawing canvas after the shapes they join have moved.
//
// Site indices and their order are part of stored documents (OpenDocument glue points are
// translated to them), so the tables below never change.

#include "engine/doc/drawing/graphic_item.h"
#include "engine/doc/drawing/shape_extra.h"
#include "engine/doc/para/inline_kinds.h"
#include "engine/geom/spin.h"

#include <array>
#include <cstdint>
#include <optional>
#include <vector>

namespace vellomar::doc {

using Point = std::array<float, 2>;

// The unrotated box of a shape: top-left corner and size, in the caller's coordinates.
struct ShapeBox {
    float x = 0, y = 0, w = 0, h = 0;
};

// True for the three connector kinds.
constexpr bool is_connector(ShapeKind kind) { return kind > ShapeKind::Freeform; }

// The sites of a shape of `kind` in a w × h box, relative to its top-left corner, counter-
// clockwise from the top or from the start. A size that is not finite counts as 0.
std::vector<Point> sites(ShapeKind kind, float w, float h);

// Site `index` of the shape in the caller's coordinates, turned and mirrored about the
// box's centre; none past the last site or when the point is not finite.
std::optional<Point> site_point(ShapeKind kind, ShapeBox const& box, geom::Spin const& spin, uint32_t index);

struct NearestSite {
    Point point {};
    uint32_t index = 0;
    float distance = 0;
    bool operator==(NearestSite const&) const = default;
};

// The site nearest to `p` (the lower index on a tie); none when no site has a point.
std::optional<NearestSite> nearest_site(ShapeKind kind, ShapeBox const& box, geom::Spin const& spin, Point p);

// The placement of a connector from `start` to `end`: an unrotated box whose path runs from
// its top-left to its bottom-right corner, mirrored by the flips so that it starts at the
// real start.
struct Frame {
    float x = 0, y = 0, w = 0, h = 0;
    bool flip_h = false;
    bool flip_v = false;
    bool operator==(Frame const&) const = default;
};

// Coordinates that are not finite count as 0.
Frame route(Point start, Point end);

// The path of a connector in its unrotated w × h box; none for a kind that is not a
// connector.
std::optional<std::vector<PathSeg>> connector_segs(ShapeKind kind, float w, float h);

// The corner radius of a rounded rectangle w × h: `corner` hundred-thousandths of the
// shorter side, at most 50000 of them; 0.16 of it when absent.
float corner_radius(std::optional<uint32_t> corner, float w, float h);

// What connector rerouting reads and writes of a group or drawing canvas. The inline
// object of the group variant offers it; anything else answers `is_group` false.
class ConnectorGroup {
public:
    // A child that is a shape, as rerouting sees it.
    struct Shape {
        float x = 0, y = 0; // position in the children's space
        ShapeKind kind = ShapeKind::Rectangle;
        float w = 0, h = 0;
        float rotation = 0; // degrees, as stored
        bool flip_h = false;
        bool flip_v = false;
        ShapeExtra const* extra = nullptr; // never null for a shape
    };

    virtual ~ConnectorGroup() = default;

    virtual bool is_group() const = 0;
    virtual float w() const = 0; // displayed size
    virtual float h() const = 0;
    virtual float ch_w() const = 0; // extent of the children's space
    virtual float ch_h() const = 0;
    virtual size_t child_count() const = 0;
    // Child `i` when it is a shape; nothing for other objects.
    virtual std::optional<Shape> shape(size_t i) const = 0;
    // Places connector child `i`: its position, the shape's size, rotation 0 and the flips.
    virtual void place_connector(size_t i, Frame const& frame) = 0;
};

// Moves the connectors of the group onto the sites their ends are glued to. A connector
// glued at one end keeps its free end where it is drawn now. Ends resolve against the
// shapes as they were before the call (the first shape in child order with the end's id).
// True when a connector changed.
bool reroute_group(ConnectorGroup& group);

}
