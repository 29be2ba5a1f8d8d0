#include "engine/metafile/canvas.h"
#include "engine/base/utf8.h"

#include "engine/base/log.h"

#include <cmath>

namespace vellomar::metafile::canvas {

namespace {

    using ::vellomar::geom::Affine;

    double min_first(double a, double b) { return b < a ? b : a; }

    bool is_white_space(uint32_t c)
    {
        return (c >= 0x09 && c <= 0x0D) || c == 0x20 || c == 0x85 || c == 0xA0 || c == 0x1680
            || (c >= 0x2000 && c <= 0x200A) || c == 0x2028 || c == 0x2029 || c == 0x202F || c == 0x205F || c == 0x3000;
    }

    uint64_t size_of(Raw const& item)
    {
        return std::visit(
            [](auto const& r) -> uint64_t {
                using T = std::decay_t<decltype(r)>;
                if constexpr (std::is_same_v<T, RawPath>)
                    return uint64_t(r.ops.size()) * kBytesPerOp;
                else if constexpr (std::is_same_v<T, RawBitmap>)
                    return r.pixels.size();
                else
                    return r.text.size() + r.face.size() + 8 * uint64_t(r.advances.size());
            },
            item);
    }

}

geom::Point Mapping::scale() const
{
    switch (mode) {
    case 1:
        return { 1, 1 };
    case 2:
    case 3:
    case 4:
    case 5:
    case 6: {
        // Millimetres per logical unit of the metric, English and twips modes; y turns upwards.
        constexpr double kMmPerUnit[] = { 0.1, 0.01, 0.254, 0.0254, 0.017638888888888888 };
        double const k = kMmPerUnit[mode - 2];
        return { k * units_per_mm_x, -k * units_per_mm_y };
    }
    default:
        break;
    }
    double sx = window_ext_x == 0 ? 1 : viewport_ext_x / window_ext_x;
    double sy = window_ext_y == 0 ? 1 : viewport_ext_y / window_ext_y;
    if (mode == 7) {
        double const m = std::isnan(sy) ? std::fabs(sx) : std::min(std::fabs(sx), std::fabs(sy));
        // Each axis keeps its own sign; NaN counts as positive.
        sx = std::signbit(sx) && !std::isnan(sx) ? -m : m;
        sy = std::signbit(sy) && !std::isnan(sy) ? -m : m;
    }
    return { sx, sy };
}

geom::Point Mapping::device(double x, double y) const
{
    auto const t = world.apply(x, y);
    auto const s = scale();
    return { viewport_org_x + (t.x - window_org_x) * s.x, viewport_org_y + (t.y - window_org_y) * s.y };
}

geom::Op Canvas::map_op(geom::Op const& op) const
{
    return geom::map_points(op, [this](geom::Point p) { return mapping.device(p.x, p.y); });
}

std::optional<Stroke> Canvas::stroke_pen() const
{
    if ((pen.style & 0x0F) == 5)
        return std::nullopt;
    if (pen.width == 0)
        return Stroke { pen.colour, 0 };
    auto const s = mapping.scale();
    Affine const& m = mapping.world;
    double const width
        = std::fabs(pen.width) * (std::fabs(s.x) + std::fabs(s.y)) / 2 * std::sqrt(std::fabs(m.a * m.d - m.b * m.c));
    return Stroke { pen.colour, width };
}

void Canvas::push(Raw item)
{
    uint64_t const size = size_of(item);
    if (output.size() >= kMaxItems || size > kMaxItemBytes - used_bytes) {
        if (!truncated)
            base::logger("paginor_metafile")->debug("metafile output limit reached; the rest is not drawn");
        truncated = true;
        return;
    }
    used_bytes += size;
    output.push_back(std::move(item));
}

uint64_t Canvas::remaining_bytes() const
{
    if (output.size() >= kMaxItems)
        return 0;
    return kMaxItemBytes - used_bytes;
}

void Canvas::shape(std::vector<geom::Op> ops, bool fill, bool stroke)
{
    for (auto& op : ops)
        op = map_op(op);
    if (bracket) {
        size_t const room = kMaxPathOps - std::min(path.size(), kMaxPathOps);
        size_t const take = std::min(room, ops.size());
        path.insert(path.end(), ops.begin(), ops.begin() + ptrdiff_t(take));
        return;
    }
    if (no_op)
        return;
    bool const filled = fill && brush.style == 0;
    std::optional<Stroke> const line = stroke ? stroke_pen() : std::nullopt;
    if ((filled || line) && ops.size() > 1)
        push(RawPath { line, std::move(ops), filled, brush.colour, even_odd });
}

void Canvas::poly(std::span<geom::Point const> points, bool close, bool fill, bool stroke)
{
    if (points.empty())
        return;
    std::vector<geom::Op> ops;
    ops.reserve(points.size() + 1);
    ops.push_back(geom::Move { points[0] });
    for (size_t i = 1; i < points.size(); ++i)
        ops.push_back(geom::Line { points[i] });
    if (close)
        ops.push_back(geom::Close {});
    shape(std::move(ops), fill, stroke);
}

void Canvas::line_chain(std::span<geom::Point const> points, bool fill, bool stroke)
{
    std::vector<geom::Op> ops;
    ops.reserve(points.size() + 1);
    // Inside a bracket whose path has begun, the lines continue the current figure.
    if (!(bracket && !path.empty()))
        ops.push_back(geom::Move { { cur_x, cur_y } });
    for (auto const& p : points)
        ops.push_back(geom::Line { p });
    if (!points.empty()) {
        cur_x = points.back().x;
        cur_y = points.back().y;
    }
    shape(std::move(ops), fill, stroke);
}

void Canvas::bezier(std::span<geom::Point const> points, geom::Point start)
{
    std::vector<geom::Op> ops;
    ops.reserve(points.size() / 3 + 1);
    ops.push_back(geom::Move { start });
    auto more = cubics(points);
    ops.insert(ops.end(), more.begin(), more.end());
    shape(std::move(ops), false, true);
}

void Canvas::bezier_to(std::span<geom::Point const> points)
{
    std::vector<geom::Op> ops;
    ops.reserve(points.size() / 3 + 1);
    if (!(bracket && !path.empty()))
        ops.push_back(geom::Move { { cur_x, cur_y } });
    auto more = cubics(points);
    ops.insert(ops.end(), more.begin(), more.end());
    if (!points.empty()) {
        cur_x = points.back().x;
        cur_y = points.back().y;
    }
    shape(std::move(ops), false, true);
}

void Canvas::move_to(double x, double y)
{
    if (bracket && path.size() < kMaxPathOps)
        path.push_back(geom::Move { mapping.device(x, y) });
    cur_x = x;
    cur_y = y;
}

void Canvas::close_figure()
{
    if (bracket && path.size() < kMaxPathOps)
        path.push_back(geom::Close {});
}

void Canvas::paint_path(bool fill, bool stroke)
{
    std::vector<geom::Op> ops = std::move(path);
    path = {};
    if (no_op)
        return;
    bool const filled = fill && brush.style == 0;
    std::optional<Stroke> const line = stroke ? stroke_pen() : std::nullopt;
    if ((filled || line) && ops.size() > 1)
        push(RawPath { line, std::move(ops), filled, brush.colour, even_odd });
}

void Canvas::fill_rect_with(double left, double top, double right, double bottom, uint32_t colour)
{
    std::vector<geom::Op> ops {
        geom::Move { mapping.device(left, top) },
        geom::Line { mapping.device(right, top) },
        geom::Line { mapping.device(right, bottom) },
        geom::Line { mapping.device(left, bottom) },
        geom::Close {},
    };
    push(RawPath { std::nullopt, std::move(ops), true, colour, true });
}

void Canvas::fill_rop(double x, double y, double width, double height, uint32_t rop)
{
    switch (rop) {
    case 0xFF0062:
        fill_rect_with(x, y, x + width, y + height, kWhite);
        break; // whiteness
    case 0x000042:
        fill_rect_with(x, y, x + width, y + height, kBlack);
        break; // blackness
    case 0xF00021: // pattern copy
        if (brush.style == 0)
            fill_rect_with(x, y, x + width, y + height, brush.colour);
        break;
    default:
        break;
    }
}

void Canvas::bitmap(double x, double y, double width, double height, dib::Bitmap b)
{
    geom::Point const p1 = mapping.device(x, y);
    geom::Point const p2 = mapping.device(x + width, y + height);
    dib::flip(b, p1.x > p2.x, p1.y > p2.y);
    push(RawBitmap { std::move(b.pixels), b.width, b.height, min_first(p1.x, p2.x), min_first(p1.y, p2.y),
        std::fabs(p2.x - p1.x), std::fabs(p2.y - p1.y) });
}

std::string face_name(std::array<uint16_t, 32> const& face)
{
    std::vector<uint32_t> chars;
    chars.reserve(32);
    for (size_t i = 0; i < face.size(); ++i) {
        uint32_t const u = face[i];
        if (u >= 0xD800 && u <= 0xDBFF && i + 1 < face.size() && face[i + 1] >= 0xDC00 && face[i + 1] <= 0xDFFF) {
            chars.push_back(0x10000 + ((u - 0xD800) << 10) + (face[i + 1] - 0xDC00));
            ++i;
        } else if (u >= 0xD800 && u <= 0xDFFF) {
            chars.push_back(0xFFFD);
        } else {
            chars.push_back(u);
        }
    }
    while (!chars.empty() && chars.back() == 0)
        chars.pop_back();
    size_t begin = 0;
    size_t end = chars.size();
    while (begin < end && is_white_space(chars[begin]))
        ++begin;
    while (end > begin && is_white_space(chars[end - 1]))
        --end;
    std::string out;
    for (size_t i = begin; i < end; ++i)
        base::append_utf8(out, char32_t(chars[i]));
    return out.empty() ? "Arial" : out;
}

void Canvas::text(std::string text, std::span<double const> advances, double x, double y)
{
    if (text.empty() || bracket)
        return;
    Font const f = font.value_or(Font {});
    double rx = x;
    double ry = y;
    if (align & 1) {
        rx = cur_x;
        ry = cur_y;
        double sum = 0;
        for (double d : advances)
            sum += d;
        cur_x += sum;
    }
    double const h = f.height == 0 ? 16.0 : double(f.height);
    geom::Point const m = mapping.device(rx, ry);
    geom::Point const along = mapping.device(rx + 1, ry);
    double angle = std::atan2(along.y - m.y, along.x - m.x) + double(f.escapement) / -10.0 * 0.017453292519943295;
    if (!std::isfinite(angle))
        angle = 0;
    geom::Point const up = mapping.device(rx, ry + std::fabs(h));
    double const size = std::hypot(up.x - m.x, up.y - m.y);
    if (!std::isfinite(m.x) || !std::isfinite(m.y) || !(size > 0 && std::isfinite(size)))
        return;
    std::vector<double> device_advances;
    device_advances.reserve(advances.size());
    for (double d : advances) {
        geom::Point const p = mapping.device(rx + d, ry);
        double const dist = std::hypot(p.x - m.x, p.y - m.y);
        device_advances.push_back(std::signbit(d) ? -dist : dist);
    }
    push(RawText { std::move(text), std::move(device_advances), face_name(f.face), m.x, m.y, size, angle, text_colour,
        align, h > 0, f.weight >= 600, f.italic });
}

std::optional<uint32_t> Canvas::add_object(AddMode mode, uint32_t index, Obj object)
{
    if (mode == AddMode::Explicit) {
        if (index > kMaxObjectIndex)
            return std::nullopt;
        if (index >= objects.size()) {
            for (uint32_t i = uint32_t(objects.size()); i < index; ++i)
                free_slots.insert(i);
            objects.resize(size_t(index) + 1);
        }
        free_slots.erase(index);
        objects[index] = std::move(object);
        return index;
    }
    if (!free_slots.empty()) {
        uint32_t const slot = *free_slots.begin();
        free_slots.erase(free_slots.begin());
        if (slot >= objects.size())
            return std::nullopt;
        objects[slot] = std::move(object);
        return slot;
    }
    if (objects.size() > kMaxObjectIndex)
        return std::nullopt;
    objects.push_back(std::move(object));
    return uint32_t(objects.size() - 1);
}

void Canvas::delete_object(uint32_t index)
{
    if (index >= objects.size())
        return;
    objects[index].reset();
    free_slots.insert(index);
}

void Canvas::select(uint32_t index)
{
    if (index & 0x80000000u) {
        switch (index & 0x7FFFFFFFu) {
        case 0:
        case 18:
            brush = Brush { 0, kWhite };
            break;
        case 1:
            brush = Brush { 0, 0xFFC0C0C0 };
            break;
        case 2:
            brush = Brush { 0, 0xFF808080 };
            break;
        case 3:
            brush = Brush { 0, 0xFF404040 };
            break;
        case 4:
            brush = Brush { 0, kBlack };
            break;
        case 5:
            brush = Brush { 1, kBlack };
            break; // hollow
        case 6:
            pen = Pen { 0, 0, kWhite };
            break;
        case 7:
        case 19:
            pen = Pen { 0, 0, kBlack };
            break;
        case 8:
            pen = Pen { 0, 5, kBlack };
            break; // no line
        case 10:
        case 11:
        case 12:
        case 13:
        case 14:
        case 15:
        case 16:
        case 17:
            font.reset();
            break;
        default:
            break;
        }
        return;
    }
    if (index >= objects.size() || !objects[index])
        return;
    std::visit(
        [this](auto const& o) {
            using T = std::decay_t<decltype(o)>;
            if constexpr (std::is_same_v<T, Font>)
                font = o;
            else if constexpr (std::is_same_v<T, Pen>)
                pen = o;
            else if constexpr (std::is_same_v<T, Brush>)
                brush = o;
        },
        *objects[index]);
}

void Canvas::save_dc()
{
    if (saved.size() >= kMaxSaved) {
        truncated = true;
        return;
    }
    saved.push_back(Saved { pen, brush, font, mapping, text_colour, align, even_odd, no_op });
}

void Canvas::restore_dc(int32_t n)
{
    size_t index = 0;
    if (n == 0)
        return;
    if (n < 0) {
        // |INT32_MIN| is taken in 64 bits.
        uint64_t const back = uint64_t(-int64_t(n));
        if (back > saved.size())
            return;
        index = saved.size() - size_t(back);
    } else {
        index = size_t(n) - 1;
        if (index >= saved.size())
            return;
    }
    Saved const s = std::move(saved[index]);
    saved.resize(index);
    pen = s.pen;
    brush = s.brush;
    font = s.font;
    mapping = s.mapping;
    text_colour = s.text_colour;
    align = s.align;
    even_odd = s.even_odd;
    no_op = s.no_op;
}

void Canvas::modify_world(Affine const& x, uint32_t mode)
{
    switch (mode) {
    case 1:
        mapping.world = Affine::identity();
        break;
    case 2:
        mapping.world = Affine::then(x, mapping.world);
        break;
    case 3:
        mapping.world = Affine::then(mapping.world, x);
        break;
    case 4:
        mapping.world = x;
        break;
    default:
        break;
    }
}

std::vector<geom::Op> cubics(std::span<geom::Point const> points)
{
    std::vector<geom::Op> ops;
    ops.reserve(points.size() / 3);
    for (size_t i = 0; i + 2 < points.size(); i += 3)
        ops.push_back(geom::Cubic { points[i], points[i + 1], points[i + 2] });
    return ops;
}

}
