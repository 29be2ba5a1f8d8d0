#pragma once
// The outlines of the curved and closed metafile primitives as path operations: ellipses,
// rounded rectangles, elliptic arcs, chords, pies and the figures of poly-polygons. Every
// curve stays a cubic Bézier; nothing is flattened. Angles are radians; with y growing
// downwards a positive angle turns from the x axis towards the y axis.

#include <cstdint>
#include <span>
#include <variant>
#include <vector>

namespace vellomar::metafile::geom {

struct Point {
    double x = 0;
    double y = 0;
    friend bool operator==(Point const&, Point const&) = default;
};

struct Move {
    Point to;
    friend bool operator==(Move const&, Move const&) = default;
};
struct Line {
    Point to;
    friend bool operator==(Line const&, Line const&) = default;
};
struct Cubic {
    Point c1;
    Point c2;
    Point to;
    friend bool operator==(Cubic const&, Cubic const&) = default;
};
struct Close {
    friend bool operator==(Close const&, Close const&) = default;
};

// One path operation. The canvas accounts 56 bytes for each, so the layout must not grow.
using Op = std::variant<Move, Line, Cubic, Close>;
static_assert(sizeof(Op) <= 56);

// The cubics of an elliptic arc, without the move to its start: 1 to 8 pieces.
std::vector<Op> arc(double cx, double cy, double rx, double ry, double start, double sweep);
// A closed ellipse in the box.
std::vector<Op> ellipse(double left, double top, double right, double bottom);
// A closed rectangle with elliptic corners of width w and height h.
std::vector<Op> round_rect(double left, double top, double right, double bottom, double w, double h);

enum class ArcKind { Arc = 0, Chord = 1, Pie = 2 };
// An open arc, a chord or a pie of the ellipse in the box, from the ray through `start` to
// the ray through `end` (a start ray equal to the end ray gives the full ellipse).
std::vector<Op> arc_shape(ArcKind kind, double left, double top, double right, double bottom, Point start, Point end);

// The figures of a poly-polyline (close false) or poly-polygon (close true).
std::vector<Op> subpaths(std::span<Point const> points, std::span<uint32_t const> counts, bool close);

// Applies `f` to every point of an operation.
template <class F> Op map_points(Op const& op, F&& f)
{
    return std::visit(
        [&](auto const& o) -> Op {
            using T = std::decay_t<decltype(o)>;
            if constexpr (std::is_same_v<T, Move>)
                return Move { f(o.to) };
            else if constexpr (std::is_same_v<T, Line>)
                return Line { f(o.to) };
            else if constexpr (std::is_same_v<T, Cubic>)
                return Cubic { f(o.c1), f(o.c2), f(o.to) };
            else
                return Close {};
        },
        op);
}

}
