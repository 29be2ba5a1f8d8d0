// Placement of a parsed picture into the box a page gives it, with crop, and the layout of
// its text runs once the caller has shaped them.

#include "engine/geom/affine.h"
#include "engine/metafile/picture.h"

#include <algorithm>
#include <cmath>

namespace vellomar::metafile {

namespace {

    using ::vellomar::geom::BBox;

    constexpr double kPlaceBound = 1'000'000;
    constexpr uint32_t kMaxPixelSide = 30'000;

    bool in_bound(double v) { return std::isfinite(v) && std::fabs(v) < kPlaceBound; }

    struct Window {
        double left, top, across, down;
    };

    Window clamp(place::Crop const& c)
    {
        auto side = [](float v, bool capped) {
            double d = std::isfinite(v) ? std::clamp(double(v), 0.0, 1.0) : 0.0;
            // At least half a percent of the picture always stays visible.
            return capped ? std::min(d, 0.995) : d;
        };
        double const left = side(c.left, true);
        double const top = side(c.top, true);
        double const right = side(c.right, false);
        double const bottom = side(c.bottom, false);
        return { left, top, std::max(1 - left - right, 0.005), std::max(1 - top - bottom, 0.005) };
    }

    // Extends the box by the exact extent of a cubic, its extrema included.
    void add_cubic(BBox& box, geom::Point p0, geom::Point p1, geom::Point p2, geom::Point p3)
    {
        box.add(p0.x, p0.y);
        box.add(p3.x, p3.y);
        auto axis = [&](double a0, double a1, double a2, double a3, bool is_x) {
            // The derivative's coefficients: a·t² + b·t + c.
            double const a = -a0 + 3 * a1 - 3 * a2 + a3;
            double const b = 2 * (a0 - 2 * a1 + a2);
            double const c = a1 - a0;
            double roots[2];
            int n = 0;
            if (std::fabs(a) < 1e-12) {
                if (std::fabs(b) > 1e-12)
                    roots[n++] = -c / b;
            } else {
                double const disc = b * b - 4 * a * c;
                if (disc >= 0) {
                    double const r = std::sqrt(disc);
                    roots[n++] = (-b + r) / (2 * a);
                    roots[n++] = (-b - r) / (2 * a);
                }
            }
            for (int i = 0; i < n; ++i) {
                double const t = roots[i];
                if (!(t > 0 && t < 1))
                    continue;
                double const u = 1 - t;
                double const x = u * u * u * p0.x + 3 * u * u * t * p1.x + 3 * u * t * t * p2.x + t * t * t * p3.x;
                double const y = u * u * u * p0.y + 3 * u * u * t * p1.y + 3 * u * t * t * p2.y + t * t * t * p3.y;
                (void)is_x;
                box.add(x, y);
            }
        };
        axis(p0.x, p1.x, p2.x, p3.x, true);
        axis(p0.y, p1.y, p2.y, p3.y, false);
    }

    // The bounding box of a path; nothing when a coordinate is not finite.
    std::optional<BBox> path_bounds(std::vector<geom::Op> const& ops)
    {
        BBox box;
        geom::Point last {};
        for (auto const& op : ops) {
            bool finite = true;
            (void)geom::map_points(op, [&](geom::Point p) {
                finite = finite && std::isfinite(p.x) && std::isfinite(p.y);
                return p;
            });
            if (!finite)
                return std::nullopt;
            if (auto const* m = std::get_if<geom::Move>(&op)) {
                box.add(m->to.x, m->to.y);
                last = m->to;
            } else if (auto const* l = std::get_if<geom::Line>(&op)) {
                box.add(l->to.x, l->to.y);
                last = l->to;
            } else if (auto const* c = std::get_if<geom::Cubic>(&op)) {
                add_cubic(box, last, c->c1, c->c2, c->to);
                last = c->to;
            }
        }
        return box;
    }

}

std::array<double, 4> place::crop_window(place::Crop const& crop)
{
    Window const c = clamp(crop);
    return { c.left, c.top, c.across, c.down };
}

std::vector<geom::Op> place::bez(std::span<Seg const> segs)
{
    std::vector<geom::Op> out;
    out.reserve(segs.size() + 1);
    geom::Point start {};
    bool open = false;
    auto point = [](Seg const& s, size_t i) { return geom::Point { double(s.p[2 * i]), double(s.p[2 * i + 1]) }; };
    for (auto const& s : segs) {
        switch (s.tag) {
        case Seg::Tag::Move:
            start = point(s, 0);
            out.push_back(geom::Move { start });
            open = true;
            break;
        case Seg::Tag::Line:
        case Seg::Tag::Cubic:
            if (!open) {
                out.push_back(geom::Move { start });
                open = true;
            }
            if (s.tag == Seg::Tag::Line)
                out.push_back(geom::Line { point(s, 0) });
            else
                out.push_back(geom::Cubic { point(s, 0), point(s, 1), point(s, 2) });
            break;
        case Seg::Tag::Close:
            if (open) {
                out.push_back(geom::Close {});
                open = false;
            }
            break;
        }
    }
    return out;
}

std::vector<place::PlacedItem> Picture::place(place::Target const& t, place::Crop const& crop) const
{
    Window const c = clamp(crop);
    double const w = width;
    double const h = height;
    double const ex = (t.x1 - t.x0) / (c.across * w);
    double const ey = (t.y1 - t.y0) / (c.down * h);
    std::vector<place::PlacedItem> out;
    if (!(std::isfinite(ex) && ex > 0 && std::isfinite(ey) && ey > 0))
        return out;
    double const tx = t.x0 - c.left * w * ex;
    double const ty = t.y0 - c.top * h * ey;
    auto map = [&](geom::Point p) { return geom::Point { ex * p.x + tx, ey * p.y + ty }; };

    for (size_t i = 0; i < items.size(); ++i) {
        std::visit(
            [&](auto const& item) {
                using T = std::decay_t<decltype(item)>;
                if constexpr (std::is_same_v<T, Item::Path>) {
                    auto path = place::bez(item.segs);
                    for (auto& op : path)
                        op = geom::map_points(op, map);
                    auto const box = path_bounds(path);
                    if (!box || box->empty() || !in_bound(box->min_x) || !in_bound(box->min_y) || !in_bound(box->max_x)
                        || !in_bound(box->max_y))
                        return;
                    place::PlacedPath placed { item.fill, item.fill_colour, item.even_odd, std::move(path), {} };
                    if (item.stroke)
                        placed.stroke = place::PlacedStroke { item.stroke_colour, item.stroke_width * (ex + ey) / 2 };
                    out.push_back(std::move(placed));
                } else if constexpr (std::is_same_v<T, Item::Pixels>) {
                    geom::Point const a = map({ item.x, item.y });
                    geom::Point const b = map({ double(item.x) + item.width, double(item.y) + item.height });
                    double const x0 = std::min(a.x, b.x), x1 = std::max(a.x, b.x);
                    double const y0 = std::min(a.y, b.y), y1 = std::max(a.y, b.y);
                    if (!in_bound(x0) || !in_bound(x1) || !in_bound(y0) || !in_bound(y1) || !(x1 - x0 > 1e-6)
                        || !(y1 - y0 > 1e-6))
                        return;
                    out.push_back(place::PlacedPixels { i, x0, y0, x1, y1 });
                } else {
                    geom::Point const p = map({ item.x, item.y });
                    if (!in_bound(p.x) || !in_bound(p.y))
                        return;
                    double const sn = std::sin(double(item.angle));
                    double const cs = std::cos(double(item.angle));
                    out.push_back(place::PlacedText { i, ex * cs, ey * sn, -ex * sn, ey * cs, p.x, p.y });
                }
            },
            items[i].value);
    }
    return out;
}

std::optional<Item::TakenPixels> Item::take_pixels()
{
    auto* p = std::get_if<Pixels>(&value);
    if (!p)
        return std::nullopt;
    std::vector<uint8_t> rgba = std::move(p->pixels);
    p->pixels = {};
    uint64_t const w = p->pixel_width;
    uint64_t const h = p->pixel_height;
    if (w < 1 || w > kMaxPixelSide || h < 1 || h > kMaxPixelSide || rgba.size() != w * h * 4)
        return std::nullopt; // the bytes are released here
    return TakenPixels { uint32_t(w), uint32_t(h), std::move(rgba) };
}

std::optional<TextLayout> Text::layout(
    std::span<Glyph const> glyphs, double units_per_em, double ascent, double descent) const
{
    double const upem = (units_per_em > 0 && std::isfinite(units_per_em)) ? units_per_em : 1000;
    double const cell = ascent + descent;
    double const em = (cell_height && cell > 0 && std::isfinite(cell)) ? upem * double(size) / cell : double(size);
    if (!(em > 0 && std::isfinite(em)))
        return std::nullopt;
    double const scale = em / upem;

    std::vector<size_t> starts;
    for (size_t i = 0; i < text.size(); ++i) {
        if ((uint8_t(text[i]) & 0xC0) != 0x80)
            starts.push_back(i);
    }
    size_t const n = starts.size();
    bool const use_advances = n != 0 && advances.size() == n;
    std::vector<double> pos;
    if (use_advances) {
        pos.resize(n + 1);
        pos[0] = 0;
        for (size_t k = 1; k <= n; ++k)
            pos[k] = pos[k - 1] + double(advances[k - 1]);
    }

    TextLayout out;
    out.positions.reserve(glyphs.size());
    double pen = 0;
    double cluster_pen = 0;
    size_t previous = 0;
    bool first = true;
    for (auto const& g : glyphs) {
        auto const it = std::upper_bound(starts.begin(), starts.end(), size_t(g.cluster));
        size_t const index = it == starts.begin() ? 0 : size_t(it - starts.begin()) - 1;
        if (!first && index != previous)
            cluster_pen = pen;
        first = false;
        previous = index;
        double const x = use_advances ? (index <= n ? pos[index] : 0) + pen - cluster_pen : pen;
        out.positions.emplace_back(g.x_offset * scale + x, -g.y_offset * scale);
        pen += g.x_advance * scale;
    }
    double const run = use_advances ? pos[n] : pen;
    double const dx = h_align == 1 ? -run / 2 : h_align == 2 ? -run : 0;
    double const dy = v_align == 0 ? ascent * scale : v_align == 2 ? -descent * scale : 0;
    for (auto& p : out.positions) {
        p.first += dx;
        p.second += dy;
    }
    out.em = em;
    out.baseline_shift = dy;
    return out;
}

}
