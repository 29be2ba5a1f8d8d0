#include "engine/doc/drawing/connector.h"

#include <algorithm>
#include <cmath>
#include <compare>

namespace vellomar::doc {

namespace {

    // The 32-bit float nearest to the square root of one half.
    constexpr float kHalfRoot = 0.70710677f;
    // A connector whose displayed side would pass this is left where it is, unless both
    // its ends are glued.
    constexpr float kMaxDisplayed = 4000;
    // How far a connector may lie from its routed place and still count as unchanged.
    constexpr float kTolerance = 0.01f;

    float or_zero(float v) { return std::isfinite(v) ? v : 0; }

    bool finite(Point p) { return std::isfinite(p[0]) && std::isfinite(p[1]); }

    // The scale of one axis from the children's space to the displayed size; 1 when the
    // children's extent is not a positive finite number.
    float axis_scale(float shown, float extent)
    {
        if (!std::isfinite(extent) || extent <= 0)
            return 1;
        return or_zero(shown) / extent;
    }

    bool valid_scale(float s) { return std::isfinite(s) && s > 0; }

    struct Target {
        uint32_t id;
        ShapeKind kind;
        ShapeBox box;
        geom::Spin spin;
    };

    // The targets ordered by id, each id's shapes in child order, so that an end finds
    // the first shape with its id by a binary search.
    std::optional<Point> resolve(std::vector<Target> const& targets, std::optional<ConnEnd> const& end)
    {
        if (!end)
            return std::nullopt;
        auto it = std::lower_bound(
            targets.begin(), targets.end(), end->id, [](Target const& t, uint32_t id) { return t.id < id; });
        if (it == targets.end() || it->id != end->id)
            return std::nullopt;
        return site_point(it->kind, it->box, it->spin, end->site);
    }

    // The two ends of a connector as it is drawn now, in the children's space.
    std::pair<Point, Point> drawn_ends(ConnectorGroup::Shape const& c, float sx, float sy)
    {
        float const x = or_zero(c.x) * sx;
        float const y = or_zero(c.y) * sy;
        float const w = std::clamp(or_zero(c.w) * sx, 0.0f, kMaxDisplayed);
        float const h = std::clamp(or_zero(c.h) * sy, 0.0f, kMaxDisplayed);
        auto const spin = geom::Spin::make(c.rotation, c.flip_h, c.flip_v);
        float const cx = x + w / 2;
        float const cy = y + h / 2;
        auto const [ax, ay] = spin.apply(cx, cy, x, y);
        auto const [bx, by] = spin.apply(cx, cy, x + w, y + h);
        return { Point { ax / sx, ay / sy }, Point { bx / sx, by / sy } };
    }

    bool unchanged(ConnectorGroup::Shape const& c, Frame const& f)
    {
        return std::abs(f.x - c.x) < kTolerance && std::abs(f.y - c.y) < kTolerance && std::abs(f.w - c.w) < kTolerance
            && std::abs(f.h - c.h) < kTolerance && f.flip_h == c.flip_h && f.flip_v == c.flip_v && c.rotation == 0;
    }

}

namespace {

    // The site table of one kind, without allocating: rerouting and hit-testing ask for
    // single sites many times over.
    struct SiteList {
        std::array<Point, 8> points {};
        size_t count = 0;
    };

    SiteList site_list(ShapeKind kind, float w, float h)
    {
        w = or_zero(w);
        h = or_zero(h);
        float const k = kHalfRoot;
        switch (kind) {
        case ShapeKind::Line:
        case ShapeKind::StraightConnector:
        case ShapeKind::ElbowConnector:
        case ShapeKind::CurvedConnector:
            return { { { { 0, 0 }, { w, h } } }, 2 };
        case ShapeKind::Ellipse:
            return { { { { w / 2, 0 }, { w / 2 * (1 - k), h / 2 * (1 - k) }, { 0, h / 2 },
                         { w / 2 * (1 - k), h / 2 * (1 + k) }, { w / 2, h }, { w / 2 * (1 + k), h / 2 * (1 + k) },
                         { w, h / 2 }, { w / 2 * (1 + k), h / 2 * (1 - k) } } },
                8 };
        case ShapeKind::Triangle:
            return { { { { w / 2, 0 }, { w / 4, h / 2 }, { 0, h }, { w / 2, h }, { w, h }, { 3 * w / 4, h / 2 } } },
                6 };
        case ShapeKind::RightTriangle:
            return { { { { 0, 0 }, { 0, h / 2 }, { 0, h }, { w / 2, h }, { w, h }, { w / 2, h / 2 } } }, 6 };
        default:
            return { { { { w / 2, 0 }, { 0, h / 2 }, { w / 2, h }, { w, h / 2 } } }, 4 };
        }
    }

}

std::vector<Point> sites(ShapeKind kind, float w, float h)
{
    auto const list = site_list(kind, w, h);
    return { list.points.begin(), list.points.begin() + ptrdiff_t(list.count) };
}

std::optional<Point> site_point(ShapeKind kind, ShapeBox const& box, geom::Spin const& spin, uint32_t index)
{
    auto const all = site_list(kind, box.w, box.h);
    if (index >= all.count)
        return std::nullopt;
    auto const [x, y] = spin.apply(
        box.x + box.w * 0.5f, box.y + box.h * 0.5f, box.x + all.points[index][0], box.y + all.points[index][1]);
    Point const p { x, y };
    if (!finite(p))
        return std::nullopt;
    return p;
}

std::optional<NearestSite> nearest_site(ShapeKind kind, ShapeBox const& box, geom::Spin const& spin, Point p)
{
    size_t const count = site_list(kind, box.w, box.h).count;
    std::optional<NearestSite> best;
    for (uint32_t i = 0; i < count; ++i) {
        auto const q = site_point(kind, box, spin, i);
        if (!q)
            continue;
        float const dx = (*q)[0] - p[0];
        float const dy = (*q)[1] - p[1];
        float const d = std::sqrt(dx * dx + dy * dy);
        // Distances compare in the total order of floats, so a NaN never displaces a number
        // and a tie keeps the lower index.
        if (!best || std::strong_order(d, best->distance) < 0)
            best = NearestSite { *q, i, d };
    }
    return best;
}

Frame route(Point start, Point end)
{
    float const sx = or_zero(start[0]), sy = or_zero(start[1]);
    float const ex = or_zero(end[0]), ey = or_zero(end[1]);
    return Frame { std::min(sx, ex), std::min(sy, ey), std::abs(ex - sx), std::abs(ey - sy), sx > ex, sy > ey };
}

std::optional<std::vector<PathSeg>> connector_segs(ShapeKind kind, float w, float h)
{
    w = or_zero(w);
    h = or_zero(h);
    switch (kind) {
    case ShapeKind::StraightConnector:
        return std::vector<PathSeg> { PathSegMove { 0, 0 }, PathSegLine { w, h } };
    case ShapeKind::ElbowConnector:
        return std::vector<PathSeg> { PathSegMove { 0, 0 }, PathSegLine { w / 2, 0 }, PathSegLine { w / 2, h },
            PathSegLine { w, h } };
    case ShapeKind::CurvedConnector:
        return std::vector<PathSeg> { PathSegMove { 0, 0 }, PathSegCubic { w / 2, 0, w / 2, h, w, h } };
    default:
        return std::nullopt;
    }
}

float corner_radius(std::optional<uint32_t> corner, float w, float h)
{
    float const side = std::max(std::min(or_zero(w), or_zero(h)), 0.0f);
    float const factor = corner ? float(std::min<uint32_t>(*corner, 50000)) / 100000.0f : 0.16f;
    return side * factor;
}

bool reroute_group(ConnectorGroup& group)
{
    if (!group.is_group())
        return false;
    float const sx = axis_scale(group.w(), group.ch_w());
    float const sy = axis_scale(group.h(), group.ch_h());
    bool const scale_ok = valid_scale(sx) && valid_scale(sy);

    // The targets as they stand before any connector moves, so that moving one connector
    // never changes what another is glued to in the same pass.
    size_t const count = group.child_count();
    std::vector<Target> targets;
    for (size_t i = 0; i < count; ++i) {
        auto const s = group.shape(i);
        if (s && s->extra->id != 0)
            targets.push_back({ s->extra->id, s->kind, { s->x, s->y, s->w, s->h },
                geom::Spin::make(s->rotation, s->flip_h, s->flip_v) });
    }
    if (targets.empty())
        return false;
    std::stable_sort(targets.begin(), targets.end(), [](Target const& a, Target const& b) { return a.id < b.id; });

    bool changed = false;
    for (size_t i = 0; i < count; ++i) {
        auto const c = group.shape(i);
        if (!c || !is_connector(c->kind) || (!c->extra->start && !c->extra->end))
            continue;
        auto const glued_start = resolve(targets, c->extra->start);
        auto const glued_end = resolve(targets, c->extra->end);
        bool const both = glued_start && glued_end;
        Point s {}, e {};
        if (both) {
            s = *glued_start;
            e = *glued_end;
        } else {
            if (!scale_ok)
                continue;
            auto const [a, b] = drawn_ends(*c, sx, sy);
            s = glued_start.value_or(a);
            e = glued_end.value_or(b);
        }
        if (!finite(s) || !finite(e))
            continue;
        Frame const f { std::min(s[0], e[0]), std::min(s[1], e[1]), std::abs(e[0] - s[0]), std::abs(e[1] - s[1]),
            e[0] < s[0], e[1] < s[1] };
        if (std::isinf(f.w) || std::isinf(f.h))
            continue;
        if (!both && (f.w * sx > kMaxDisplayed || f.h * sy > kMaxDisplayed))
            continue;
        if (unchanged(*c, f))
            continue;
        group.place_connector(i, f);
        changed = true;
    }
    return changed;
}

}
