#include "engine/metafile/picture.h"

#include "engine/geom/affine.h"

#include <cmath>

namespace vellomar::metafile {

namespace {

    using bytes::Bytes;

    constexpr uint32_t kEmfSignature = 0x464D4520;
    constexpr uint32_t kPlaceableKey = 0x9AC6CDD7;

    enum class Kind { None, Emf, EmfWithoutSignature, Wmf };

    Kind signature(Bytes b)
    {
        if (b.size() < 4)
            return Kind::None;
        uint32_t const first = *b.u32(0);
        // An EMF is decided by its signature alone: there is no fall-through to WMF.
        if (first == 1 && b.size() >= 44)
            return *b.u32(40) == kEmfSignature ? Kind::Emf : Kind::EmfWithoutSignature;
        if (first == kPlaceableKey)
            return Kind::Wmf;
        uint32_t const type = first & 0xFFFF;
        uint32_t const words = first >> 16;
        if ((type == 1 || type == 2) && words == 9 && b.size() >= 6) {
            uint16_t const version = *b.u16(4);
            if (version == 0x0100 || version == 0x0300)
                return Kind::Wmf;
        }
        return Kind::None;
    }

    struct Space {
        double sx0 = 0, sy0 = 0; // source origin
        double kx = 1, ky = 1; // scale per axis
        double mean = 1;
        double cap = 0;
    };

    bool finite32(float v) { return std::isfinite(v); }

    std::optional<std::pair<float, float>> map(Space const& s, double x, double y)
    {
        float const fx = float((x - s.sx0) * s.kx);
        float const fy = float((y - s.sy0) * s.ky);
        if (!finite32(fx) || !finite32(fy))
            return std::nullopt;
        return std::pair { fx, fy };
    }

    std::optional<Item> seg_item(Space const& s, canvas::RawPath&& raw)
    {
        Item::Path path;
        path.segs.reserve(raw.ops.size());
        for (auto const& op : raw.ops) {
            Seg seg;
            bool ok = true;
            auto put = [&](size_t slot, geom::Point p) {
                auto const m = map(s, p.x, p.y);
                if (!m) {
                    ok = false;
                    return;
                }
                seg.p[2 * slot] = m->first;
                seg.p[2 * slot + 1] = m->second;
            };
            std::visit(
                [&](auto const& o) {
                    using T = std::decay_t<decltype(o)>;
                    if constexpr (std::is_same_v<T, geom::Move>) {
                        seg.tag = Seg::Tag::Move;
                        put(0, o.to);
                    } else if constexpr (std::is_same_v<T, geom::Line>) {
                        seg.tag = Seg::Tag::Line;
                        put(0, o.to);
                    } else if constexpr (std::is_same_v<T, geom::Cubic>) {
                        seg.tag = Seg::Tag::Cubic;
                        put(0, o.c1);
                        put(1, o.c2);
                        put(2, o.to);
                    } else {
                        seg.tag = Seg::Tag::Close;
                    }
                },
                op);
            if (!ok)
                return std::nullopt;
            path.segs.push_back(seg);
        }
        if (path.segs.size() < 2)
            return std::nullopt;
        if (raw.stroke) {
            float const width = float(std::min(raw.stroke->width * s.mean, s.cap));
            if (finite32(width)) {
                path.stroke = true;
                path.stroke_colour = raw.stroke->colour;
                path.stroke_width = width;
            }
        }
        path.fill = raw.fill;
        path.fill_colour = raw.fill_colour;
        path.even_odd = raw.even_odd;
        return Item { std::move(path) };
    }

    std::optional<Item> pixels_item(Space const& s, canvas::RawBitmap&& raw)
    {
        float const x = float((raw.x - s.sx0) * s.kx);
        float const y = float((raw.y - s.sy0) * s.ky);
        float const w = float(raw.w * s.kx);
        float const h = float(raw.h * s.ky);
        if (!finite32(x) || !finite32(y) || !finite32(w) || !finite32(h))
            return std::nullopt;
        return Item { Item::Pixels { std::move(raw.pixels), x, y, w, h, raw.width, raw.height } };
    }

    std::optional<Item> text_item(Space const& s, canvas::RawText&& raw)
    {
        auto const at = map(s, raw.x, raw.y);
        if (!at)
            return std::nullopt;
        Text t;
        t.advances.reserve(raw.advances.size());
        for (double a : raw.advances) {
            float const v = float(a * std::fabs(s.kx));
            if (!finite32(v))
                return std::nullopt;
            t.advances.push_back(v);
        }
        float const size = float(raw.size * std::fabs(s.ky));
        // 2^−150: the smallest value that survives narrowing to a 32-bit float.
        if (!(double(size) > 7.006492321624085e-46) || !finite32(size))
            return std::nullopt;
        t.text = std::move(raw.text);
        t.face = std::move(raw.face);
        t.x = at->first;
        t.y = at->second;
        t.size = size;
        t.colour = raw.colour;
        float const angle = float(raw.angle);
        t.angle = finite32(angle) ? angle : 0;
        t.cell_height = raw.cell_height;
        t.bold = raw.bold;
        t.italic = raw.italic;
        uint32_t const h = raw.align & 6;
        t.h_align = h == 2 ? 2 : h == 6 ? 1 : 0;
        uint32_t const v = raw.align & 0x18;
        t.v_align = v == 8 ? 2 : v == 0x18 ? 1 : 0;
        return Item { std::move(t) };
    }

    ::vellomar::geom::BBox bounds_of(std::vector<canvas::Raw> const& output)
    {
        ::vellomar::geom::BBox box;
        for (auto const& raw : output) {
            std::visit(
                [&](auto const& r) {
                    using T = std::decay_t<decltype(r)>;
                    if constexpr (std::is_same_v<T, canvas::RawPath>) {
                        for (auto const& op : r.ops)
                            (void)geom::map_points(op, [&](geom::Point p) {
                                box.add(p.x, p.y);
                                return p;
                            });
                    } else if constexpr (std::is_same_v<T, canvas::RawBitmap>) {
                        box.add(r.x, r.y);
                        box.add(r.x + r.w, r.y + r.h);
                    } else {
                        box.add(r.x, r.y);
                    }
                },
                raw);
        }
        return box;
    }

    float finite_or_zero(double v)
    {
        float const f = float(v);
        return std::isfinite(f) ? f : 0.0f;
    }

}

char const* error_name(MetafileError error)
{
    switch (error) {
    case MetafileError::NotMetafile:
        return "NotMetafile";
    case MetafileError::BadHeader:
        return "BadHeader";
    case MetafileError::NoRecords:
        return "NoRecords";
    }
    return "";
}

bool is_metafile(std::span<uint8_t const> bytes)
{
    Kind const k = signature(Bytes { bytes.first(std::min<size_t>(bytes.size(), 44)) });
    return k == Kind::Emf || k == Kind::Wmf;
}

std::expected<Picture, MetafileError> parse(std::span<uint8_t const> bytes)
{
    switch (signature(Bytes { bytes })) {
    case Kind::Emf: {
        auto played = emf::parse(bytes);
        if (!played)
            return std::unexpected(played.error());
        return build(std::move(*played));
    }
    case Kind::Wmf: {
        auto played = wmf::parse(bytes);
        if (!played)
            return std::unexpected(played.error());
        return build(std::move(*played));
    }
    default:
        return std::unexpected(MetafileError::NotMetafile);
    }
}

Picture build(Played played)
{
    std::vector<canvas::Raw>& output = played.canvas.output;
    double sx0 = 0, sy0 = 0, sw = 0, sh = 0, tw = 0, th = 0;
    auto const& f = played.frame;
    if (f && std::isfinite(f->x) && std::isfinite(f->y) && f->w > 0 && std::isfinite(f->w) && f->h > 0
        && std::isfinite(f->h)) {
        sx0 = f->x;
        sy0 = f->y;
        sw = f->w;
        sh = f->h;
        tw = f->kind == PictureFrame::Kind::Physical ? f->physical_w : f->w;
        th = f->kind == PictureFrame::Kind::Physical ? f->physical_h : f->h;
    } else {
        auto const box = bounds_of(output);
        if (box.empty())
            return Picture {};
        sx0 = box.min_x;
        sy0 = box.min_y;
        sw = tw = box.width();
        sh = th = box.height();
    }
    Space s;
    s.sx0 = sx0;
    s.sy0 = sy0;
    s.kx = sw > 0 ? tw / sw : 1;
    s.ky = sh > 0 ? th / sh : 1;
    s.mean = (s.kx + s.ky) / 2;
    s.cap = std::sqrt(tw * tw + th * th);

    Picture picture;
    picture.items.reserve(output.size());
    for (auto& slot : output) {
        // Each raw item is taken out and released as soon as it is converted, so the
        // picture never holds its data twice.
        canvas::Raw raw = std::move(slot);
        slot = canvas::RawPath {};
        std::optional<Item> item = std::visit(
            [&](auto& r) -> std::optional<Item> {
                using T = std::decay_t<decltype(r)>;
                if constexpr (std::is_same_v<T, canvas::RawPath>)
                    return seg_item(s, std::move(r));
                else if constexpr (std::is_same_v<T, canvas::RawBitmap>)
                    return pixels_item(s, std::move(r));
                else
                    return text_item(s, std::move(r));
            },
            raw);
        if (item)
            picture.items.push_back(std::move(*item));
    }
    output.clear();
    picture.width = finite_or_zero(tw);
    picture.height = finite_or_zero(th);
    return picture;
}

namespace size {

    bool sets_the_mapping(std::span<uint8_t const> data, uint64_t offset)
    {
        Bytes const b { data };
        while (b.has(offset, 6)) {
            uint64_t const words = *b.u32(offset);
            uint16_t const fn = *b.u16(offset + 4);
            if (words < 3 || fn == 0)
                return false;
            offset += 2 * words;
            if (offset > b.size())
                return false;
            if (fn == 0x0103 || fn == 0x020E)
                return true;
        }
        return false;
    }

    std::expected<std::pair<float, float>, MetafileError> size(std::span<uint8_t const> data)
    {
        Bytes const b { data };
        Kind const kind = signature(b);
        if (kind == Kind::Emf) {
            auto const f = emf::frame_from_header(data);
            if (f && std::isfinite(f->x) && std::isfinite(f->y) && std::isfinite(f->w) && std::isfinite(f->h)
                && f->w > 0 && f->h > 0) {
                uint64_t const first = std::max<uint64_t>(*b.u32(4), 88);
                auto const rsize = b.u32(first + 4);
                auto const type = b.u32(first);
                if (rsize && type && *rsize % 4 == 0 && *rsize >= 8 && b.has(first, *rsize) && *type != 14)
                    return std::pair { finite_or_zero(f->physical_w), finite_or_zero(f->physical_h) };
            }
        } else if (kind == Kind::Wmf && *b.u32(0) == kPlaceableKey && b.size() >= 14) {
            double const l = *b.i16(6), t = *b.i16(8), r = *b.i16(10), bo = *b.i16(12);
            uint32_t upi = b.size() >= 16 ? *b.u16(14) : 0;
            if (upi == 0)
                upi = 1440;
            double const w = r - l;
            double const h = bo - t;
            if (w > 0 && h > 0 && b.size() >= 26 && *b.u16(24) >= 9) {
                uint64_t const first = 22 + 2 * uint64_t(*b.u16(24));
                auto const words = b.u32(first);
                auto const fn = b.u16(first + 4);
                if (words && fn && *words >= 3 && *fn != 0 && b.has(first, 2 * uint64_t(*words))
                    && !sets_the_mapping(data, first)) {
                    float const pw = float(w * 72 / upi);
                    float const ph = float(h * 72 / upi);
                    if (std::isfinite(pw) && std::isfinite(ph))
                        return std::pair { pw, ph };
                }
            }
        }
        auto const picture = parse(data);
        if (!picture)
            return std::unexpected(picture.error());
        return std::pair { picture->width, picture->height };
    }

}

}
