#include "engine/doc/drawing/freeform.h"

#include "engine/doc/drawing/ascii_case.h"

#include <algorithm>
#include <cfloat>
#include <cmath>

namespace vellomar::doc {

namespace {

    // The scale of one axis from the drawing's box onto the target box.
    float axis_scale(float target, float own)
    {
        float const s = own > 0 ? target / own : 1;
        return std::isfinite(s) ? s : 1;
    }

    struct Placement {
        float x, y, sx, sy;
        FreePoint operator()(FreePoint p) const { return { x + p[0] * sx, y + p[1] * sy }; }
    };

    size_t drawn_points(FreePath const& path) { return std::min(path.pts.size(), Freeform::kMaxPoints); }

    // The squared distance from p to the segment a–b, as the distance is defined: the
    // nearest point is a + t·(b − a) with t clamped to 0..1.
    float segment_distance_sq(FreePoint p, FreePoint a, FreePoint b)
    {
        float const dx = b[0] - a[0];
        float const dy = b[1] - a[1];
        float const len = dx * dx + dy * dy;
        float t = 0;
        if (len > 0)
            t = std::clamp(((p[0] - a[0]) * dx + (p[1] - a[1]) * dy) / len, 0.0f, 1.0f);
        float const ex = p[0] - (a[0] + t * dx);
        float const ey = p[1] - (a[1] + t * dy);
        return ex * ex + ey * ey;
    }

    float point_distance_sq(FreePoint p, FreePoint a)
    {
        float const ex = p[0] - a[0];
        float const ey = p[1] - a[1];
        return ex * ex + ey * ey;
    }

}

std::optional<InkTool> parse_ink_tool(std::string_view name)
{
    auto const& names = EnumNames<InkTool>::names;
    for (size_t i = 0; i < names.size(); ++i)
        if (equals_ascii_ci(name, names[i]))
            return InkTool(i);
    return std::nullopt;
}

float ink_opacity(InkTool tool)
{
    switch (tool) {
    case InkTool::Pencil:
        return 0.85f;
    case InkTool::Highlighter:
        return 0.5f;
    case InkTool::Pen:
        break;
    }
    return 1;
}

Freeform Freeform::ink_stroke(InkTool tool, std::vector<FreePoint> points, float w, float h)
{
    Freeform drawing;
    drawing.w = w;
    drawing.h = h;
    drawing.paths.push_back({ std::move(points), false });
    drawing.alpha = ink_opacity(tool);
    drawing.ink = tool;
    return sanitized(std::move(drawing));
}

std::vector<PlacedPath> Freeform::placed(float x, float y, float tw, float th) const
{
    Placement const place { x, y, axis_scale(tw, w), axis_scale(th, h) };
    std::vector<PlacedPath> out;
    out.reserve(std::min(paths.size(), kMaxPaths));
    for (size_t i = 0; i < paths.size() && i < kMaxPaths; ++i) {
        auto const& path = paths[i];
        PlacedPath placed_path { {}, path.closed };
        size_t const n = drawn_points(path);
        placed_path.pts.reserve(n);
        for (size_t k = 0; k < n; ++k)
            placed_path.pts.push_back(place(path.pts[k]));
        out.push_back(std::move(placed_path));
    }
    return out;
}

std::optional<float> Freeform::distance(float x, float y, float tw, float th, float px, float py) const
{
    Placement const place { x, y, axis_scale(tw, w), axis_scale(th, h) };
    FreePoint const p { px, py };
    // Squared distances order as the distances do, so the nearest is the same one; the
    // square root is taken once at the end.
    std::optional<float> best;
    auto offer = [&](float d2) {
        if (std::isfinite(d2) && (!best || d2 < *best))
            best = d2;
    };
    for (size_t i = 0; i < paths.size() && i < kMaxPaths; ++i) {
        auto const& path = paths[i];
        size_t const n = drawn_points(path);
        if (n == 0)
            continue;
        if (best) {
            // A path whose placed bounding box lies farther away than the best so far cannot
            // come nearer. The margin covers rounding in the segment arithmetic, so the
            // answer is the one a full scan gives.
            float lo_x = FLT_MAX, lo_y = FLT_MAX, hi_x = -FLT_MAX, hi_y = -FLT_MAX;
            bool all_finite = true;
            for (size_t k = 0; k < n; ++k) {
                FreePoint const q = place(path.pts[k]);
                all_finite = all_finite && std::isfinite(q[0]) && std::isfinite(q[1]);
                lo_x = std::min(lo_x, q[0]);
                lo_y = std::min(lo_y, q[1]);
                hi_x = std::max(hi_x, q[0]);
                hi_y = std::max(hi_y, q[1]);
            }
            if (all_finite) {
                float const gx = std::max({ lo_x - px, 0.0f, px - hi_x });
                float const gy = std::max({ lo_y - py, 0.0f, py - hi_y });
                float const reach = std::max(
                    { std::abs(lo_x), std::abs(hi_x), std::abs(lo_y), std::abs(hi_y), std::abs(px), std::abs(py) });
                float const slack = reach * 1e-5f;
                float const gxs = std::max(gx - slack, 0.0f);
                float const gys = std::max(gy - slack, 0.0f);
                if (gxs * gxs + gys * gys > *best)
                    continue;
            }
        }
        FreePoint a = place(path.pts[0]);
        if (n == 1) {
            offer(point_distance_sq(p, a));
            continue;
        }
        FreePoint const first = a;
        for (size_t k = 1; k < n; ++k) {
            FreePoint const b = place(path.pts[k]);
            offer(segment_distance_sq(p, a, b));
            a = b;
        }
        if (path.closed && n >= 3)
            offer(segment_distance_sq(p, a, first));
    }
    if (!best)
        return std::nullopt;
    float const d = std::sqrt(*best);
    return d;
}

Freeform Freeform::sanitized(Freeform d)
{
    auto box = [](float v) { return std::isfinite(v) ? std::clamp(v, 0.0f, kMaxCoord) : 0.0f; };
    d.w = box(d.w);
    d.h = box(d.h);
    d.alpha = std::isfinite(d.alpha) ? std::clamp(d.alpha, 0.0f, 1.0f) : 1.0f;
    if (d.paths.size() > kMaxPaths)
        d.paths.resize(kMaxPaths);
    for (auto& path : d.paths) {
        std::erase_if(path.pts, [](FreePoint const& q) { return !std::isfinite(q[0]) || !std::isfinite(q[1]); });
        if (path.pts.size() > kMaxPoints)
            path.pts.resize(kMaxPoints);
        for (auto& q : path.pts)
            for (auto& c : q)
                c = std::clamp(c, -kMaxCoord, kMaxCoord);
    }
    std::erase_if(d.paths, [](FreePath const& path) { return path.pts.empty(); });
    return d;
}

}
