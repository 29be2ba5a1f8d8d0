#include "engine/metafile/path_geom.h"

#include "engine/base/saturating_cast.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace vellomar::metafile::geom {

namespace {

    constexpr double kPi = std::numbers::pi;

    // min and max that keep the first value when the second is NaN.
    double min_first(double a, double b) { return b < a ? b : a; }
    double max_first(double a, double b) { return b > a ? b : a; }

    void append_arc(std::vector<Op>& ops, double cx, double cy, double rx, double ry, double start, double sweep)
    {
        auto more = arc(cx, cy, rx, ry, start, sweep);
        ops.insert(ops.end(), more.begin(), more.end());
    }

}

std::vector<Op> arc(double cx, double cy, double rx, double ry, double start, double sweep)
{
    // ±inf and NaN sweeps saturate rather than convert out of range.
    int64_t n = ::vellomar::base::saturating_cast<int64_t>(std::ceil(std::fabs(sweep) / (kPi / 2)));
    n = std::clamp<int64_t>(n, 1, 8);
    double const l = sweep / double(n);
    double const k = 4.0 / 3.0 * std::tan(l / 4);
    std::vector<Op> ops;
    ops.reserve(size_t(n));
    for (int64_t i = 0; i < n; ++i) {
        double const t0 = start + double(i) * l;
        double const t1 = t0 + l;
        double const c0 = std::cos(t0), s0 = std::sin(t0);
        double const c1 = std::cos(t1), s1 = std::sin(t1);
        Point const p0 { cx + rx * c0, cy + ry * s0 };
        Point const p1 { cx + rx * c1, cy + ry * s1 };
        ops.push_back(Cubic {
            Point { p0.x + k * (-rx * s0), p0.y + k * (ry * c0) },
            Point { p1.x - k * (-rx * s1), p1.y - k * (ry * c1) },
            p1,
        });
    }
    return ops;
}

std::vector<Op> ellipse(double left, double top, double right, double bottom)
{
    double const cx = (left + right) / 2;
    double const cy = (top + bottom) / 2;
    double const rx = std::fabs(right - left) / 2;
    double const ry = std::fabs(bottom - top) / 2;
    std::vector<Op> ops;
    ops.reserve(6);
    ops.push_back(Move { { cx + rx, cy } });
    append_arc(ops, cx, cy, rx, ry, 0, 2 * kPi);
    ops.push_back(Close {});
    return ops;
}

std::vector<Op> round_rect(double left, double top, double right, double bottom, double w, double h)
{
    double const x0 = min_first(left, right);
    double const x1 = max_first(left, right);
    double const y0 = min_first(top, bottom);
    double const y1 = max_first(top, bottom);
    double const rx = min_first(std::fabs(w) / 2, (x1 - x0) / 2);
    double const ry = min_first(std::fabs(h) / 2, (y1 - y0) / 2);
    std::vector<Op> ops;
    ops.reserve(10);
    ops.push_back(Move { { x0 + rx, y0 } });
    ops.push_back(Line { { x1 - rx, y0 } });
    append_arc(ops, x1 - rx, y0 + ry, rx, ry, -kPi / 2, kPi / 2);
    ops.push_back(Line { { x1, y1 - ry } });
    append_arc(ops, x1 - rx, y1 - ry, rx, ry, 0, kPi / 2);
    ops.push_back(Line { { x0 + rx, y1 } });
    append_arc(ops, x0 + rx, y1 - ry, rx, ry, kPi / 2, kPi / 2);
    ops.push_back(Line { { x0, y0 + ry } });
    append_arc(ops, x0 + rx, y0 + ry, rx, ry, kPi, kPi / 2);
    ops.push_back(Close {});
    return ops;
}

std::vector<Op> arc_shape(ArcKind kind, double left, double top, double right, double bottom, Point start, Point end)
{
    double const cx = (left + right) / 2;
    double const cy = (top + bottom) / 2;
    double const rx = std::fabs(right - left) / 2;
    double const ry = std::fabs(bottom - top) / 2;
    // A flat box still has angles: its radii count as the smallest normal double for them.
    constexpr double kTiny = 2.2250738585072014e-308;
    double const arx = std::max(rx, kTiny);
    double const ary = std::max(ry, kTiny);
    double const ts = std::atan2((start.y - cy) / ary, (start.x - cx) / arx);
    double const te = std::atan2((end.y - cy) / ary, (end.x - cx) / arx);
    double d = std::fmod(ts - te, 2 * kPi);
    if (d < 0)
        d += 2 * kPi;
    double const sweep = d < 1e-12 ? -2 * kPi : -d;
    Point const from { cx + rx * std::cos(ts), cy + ry * std::sin(ts) };
    std::vector<Op> ops;
    ops.reserve(12);
    if (kind == ArcKind::Pie) {
        ops.push_back(Move { { cx, cy } });
        ops.push_back(Line { from });
    } else {
        ops.push_back(Move { from });
    }
    append_arc(ops, cx, cy, rx, ry, ts, sweep);
    if (kind == ArcKind::Chord) {
        ops.push_back(Close {});
    } else if (kind == ArcKind::Pie) {
        ops.push_back(Line { { cx, cy } });
        ops.push_back(Close {});
    }
    return ops;
}

std::vector<Op> subpaths(std::span<Point const> points, std::span<uint32_t const> counts, bool close)
{
    std::vector<Op> ops;
    ops.reserve(points.size() + (close ? counts.size() : 0));
    size_t start = 0;
    for (uint32_t const count : counts) {
        size_t const end = count > points.size() - start ? points.size() : start + count;
        if (end > start) {
            ops.push_back(Move { points[start] });
            for (size_t i = start + 1; i < end; ++i)
                ops.push_back(Line { points[i] });
            if (close)
                ops.push_back(Close {});
        }
        start = end;
    }
    return ops;
}

}
