#pragma once
// Plane affine transforms and bounding boxes in 64-bit floating point, for code that maps
// many points through chains of transforms (metafile playback among them).

#include <algorithm>
#include <cmath>

namespace vellomar::geom {

// Maps (x, y) to (a·x + c·y + e, b·x + d·y + f).
struct Affine {
    double a = 1;
    double b = 0;
    double c = 0;
    double d = 1;
    double e = 0;
    double f = 0;

    static constexpr Affine identity() { return {}; }
    static constexpr Affine translate(double x, double y) { return { 1, 0, 0, 1, x, y }; }
    static constexpr Affine scale(double sx, double sy) { return { sx, 0, 0, sy, 0, 0 }; }

    struct Point {
        double x = 0;
        double y = 0;
        friend bool operator==(Point const&, Point const&) = default;
    };

    constexpr Point apply(double x, double y) const { return { a * x + c * y + e, b * x + d * y + f }; }
    // Maps a vector: the translation is left out.
    constexpr Point apply_vector(double x, double y) const { return { a * x + c * y, b * x + d * y }; }

    // The transform that applies `first`, then `then`.
    static constexpr Affine then(Affine const& first, Affine const& then)
    {
        return {
            then.a * first.a + then.c * first.b,
            then.b * first.a + then.d * first.b,
            then.a * first.c + then.c * first.d,
            then.b * first.c + then.d * first.d,
            then.a * first.e + then.c * first.f + then.e,
            then.b * first.e + then.d * first.f + then.f,
        };
    }

    constexpr double determinant() const { return a * d - b * c; }

    bool is_finite() const
    {
        return std::isfinite(a) && std::isfinite(b) && std::isfinite(c) && std::isfinite(d) && std::isfinite(e)
            && std::isfinite(f);
    }

    friend bool operator==(Affine const&, Affine const&) = default;
};

// The smallest axis-aligned box holding the points added to it; empty until the first.
struct BBox {
    double min_x = INFINITY;
    double min_y = INFINITY;
    double max_x = -INFINITY;
    double max_y = -INFINITY;

    bool empty() const { return !(min_x <= max_x && min_y <= max_y); }
    double width() const { return empty() ? 0 : max_x - min_x; }
    double height() const { return empty() ? 0 : max_y - min_y; }

    // Non-finite points are left out: they cannot be drawn and would poison the box.
    void add(double x, double y)
    {
        if (!std::isfinite(x) || !std::isfinite(y))
            return;
        min_x = std::min(min_x, x);
        min_y = std::min(min_y, y);
        max_x = std::max(max_x, x);
        max_y = std::max(max_y, y);
    }

    void add(BBox const& other)
    {
        if (other.empty())
            return;
        add(other.min_x, other.min_y);
        add(other.max_x, other.max_y);
    }
};

}
