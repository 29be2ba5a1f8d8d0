#pragma once
// Rotation and mirroring of drawing objects about the centre of their box. Angles are
// degrees, clockwise on the page (whose y axis grows downwards). A point is mirrored first,
// then turned.

#include "engine/geom/rect.h"

#include <array>
#include <utility>

namespace vellomar::geom {

// The angle folded into [0, 360); a non-finite angle gives 0.
float normalize_degrees(float angle);

struct Spin {
    float angle = 0; // kept in [0, 360) by `make`
    bool flip_h = false;
    bool flip_v = false;

    // The spin of `angle` (normalised) and the two flips.
    static Spin make(float angle, bool flip_h, bool flip_v);

    bool is_identity() const;
    // The point (x, y) mirrored, then turned, about the centre (cx, cy).
    std::pair<float, float> apply(float cx, float cy, float x, float y) const;
    // The inverse of `apply` for the same centre: turned back, then mirrored.
    std::pair<float, float> unapply(float cx, float cy, float x, float y) const;
    // The size of the axis-aligned box that holds a w × h box turned by the angle.
    std::pair<float, float> extent(float w, float h) const;
    // The axis-aligned rectangle that holds `r` turned about its own centre.
    Rect bounds(Rect const& r) const;
    // (a, b, c, d, e, f): maps (x, y) to (a·x + c·y + e, b·x + d·y + f) as `apply` does.
    std::array<float, 6> matrix(float cx, float cy) const;
    // The spin on the page of an object carrying `inner` inside a group carrying `outer`.
    static Spin within(Spin const& inner, Spin const& outer);

    friend bool operator==(Spin const&, Spin const&) = default;
};

}
