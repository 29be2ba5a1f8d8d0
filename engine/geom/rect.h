#pragma once

namespace vellomar::geom {

// An axis-aligned rectangle in points: the top-left corner and the size.
struct Rect {
    float x = 0;
    float y = 0;
    float w = 0;
    float h = 0;

    // The rectangle grown by `margin` on every side (a negative margin shrinks it, never
    // below an empty size). A component that comes out non-finite becomes 0.
    Rect expand(float margin) const;

    friend bool operator==(Rect const&, Rect const&) = default;
};

}
