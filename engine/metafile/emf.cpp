// The EMF player: Enhanced Metafiles played onto a fresh canvas. Drawing, path, mapping
// and world-transform records, pens, brushes and fonts, UTF-16 text output and the four
// bitmap records are understood; the rest, EMF+ comments included, is skipped. The record
// walk only moves forward, by at least 8 bytes a record.

#include "engine/base/utf8.h"
#include "engine/metafile/picture.h"

#include "engine/base/saturating_cast.h"

#include <cmath>

namespace vellomar::metafile::emf {

namespace {

    using bytes::Bytes;
    using geom::Point;

    constexpr uint32_t kSignature = 0x464D4520; // " EMF"
    constexpr uint64_t kMaxPoints = 2'000'000;
    constexpr uint32_t kWhiteness = 0xFF0062;
    constexpr uint32_t kBlackness = 0x000042;
    constexpr uint32_t kPatCopy = 0xF00021;
    constexpr uint32_t kSrcCopy = 0xCC0020;

    struct Record {
        Bytes r;
        uint32_t i32z(uint64_t at) const { return uint32_t(r.i32(at).value_or(0)); }
        int32_t s32(uint64_t at) const { return r.i32(at).value_or(0); }
        uint32_t u32(uint64_t at) const { return r.u32(at).value_or(0); }
        uint8_t u8(uint64_t at) const { return r.read<uint8_t>(at).value_or(0); }
        double d(uint64_t at) const { return double(s32(at)); }
        size_t size() const { return r.size(); }
    };

    uint32_t colour_of(uint32_t colorref) { return (colorref & 0x00FFFFFF) | 0xFF000000; }

    std::optional<std::vector<Point>> counted(Record const& rec, bool wide)
    {
        uint64_t const count = rec.u32(24);
        if (count > kMaxPoints)
            return std::nullopt;
        return rec.r.points(28, count, wide);
    }

    struct Groups {
        std::vector<Point> points;
        std::vector<uint32_t> counts;
    };

    std::optional<Groups> poly_groups(Record const& rec, bool wide)
    {
        uint64_t const n = rec.u32(24);
        if (n > kMaxPoints || !rec.r.has(32, 4 * n))
            return std::nullopt;
        Groups g;
        g.counts.reserve(size_t(n));
        uint64_t total = 0;
        for (uint64_t i = 0; i < n; ++i) {
            uint32_t const count = *rec.r.u32(32 + 4 * i);
            total += count; // at most 2,000,000 · 2^32: no overflow in 64 bits
            if (total > kMaxPoints)
                return std::nullopt;
            g.counts.push_back(count);
        }
        auto points = rec.r.points(32 + 4 * n, total, wide);
        if (!points)
            return std::nullopt;
        g.points = std::move(*points);
        return g;
    }

    ::vellomar::geom::Affine xform(Record const& rec)
    {
        auto f = [&](uint64_t at) { return double(rec.r.f32(at).value_or(0)); };
        return { f(8), f(12), f(16), f(20), f(24), f(28) };
    }

    std::vector<geom::Op> rectangle_ops(double l, double t, double r, double b)
    {
        return { geom::Move { { l, t } }, geom::Line { { r, t } }, geom::Line { { r, b } }, geom::Line { { l, b } },
            geom::Close {} };
    }

    void ext_text_out_w(canvas::Canvas& c, Record const& rec)
    {
        double const x = rec.d(36);
        double const y = rec.d(40);
        uint64_t const count = rec.u32(44);
        uint64_t const offset = rec.u32(48);
        uint32_t const options = rec.u32(52);
        uint64_t const advance_offset = rec.u32(72);
        // Glyph indices cannot be turned back into characters.
        if (count == 0 || (options & 0x10) || !rec.r.has(offset, 2 * count))
            return;
        uint64_t const entry = (options & 0x2000) ? 8 : 4;
        bool const with_advances = advance_offset != 0 && rec.r.has(advance_offset, count * entry);

        std::vector<uint32_t> chars;
        std::vector<double> advances;
        chars.reserve(size_t(count));
        auto advance_of = [&](uint64_t unit) { return double(*rec.r.i32(advance_offset + unit * entry)); };
        for (uint64_t i = 0; i < count; ++i) {
            uint32_t const u = *rec.r.u16(offset + 2 * i);
            if (u >= 0xD800 && u <= 0xDBFF && i + 1 < count) {
                uint32_t const low = *rec.r.u16(offset + 2 * (i + 1));
                if (low >= 0xDC00 && low <= 0xDFFF) {
                    chars.push_back(0x10000 + ((u - 0xD800) << 10) + (low - 0xDC00));
                    if (with_advances)
                        advances.push_back(advance_of(i) + advance_of(i + 1));
                    ++i;
                    continue;
                }
            }
            chars.push_back((u >= 0xD800 && u <= 0xDFFF) ? 0xFFFD : u);
            if (with_advances)
                advances.push_back(advance_of(i));
        }
        while (!chars.empty() && chars.back() == 0)
            chars.pop_back();
        if (advances.size() > chars.size())
            advances.resize(chars.size());
        std::string text;
        text.reserve(chars.size());
        for (uint32_t ch : chars)
            base::append_utf8(text, char32_t(ch));
        c.text(std::move(text), advances, x, y);
    }

    // The bitmap path of the four bitmap records.
    void blit(canvas::Canvas& c, Record const& rec, dib::DestRect dest, double sx, double sy, double sw, double sh,
        uint64_t header_field, uint64_t pixel_field, uint64_t flags)
    {
        if (!rec.r.has(header_field, 8) || !rec.r.has(pixel_field, 8))
            return;
        uint64_t const header_offset = *rec.r.u32(header_field);
        uint64_t const header_size = *rec.r.u32(header_field + 4);
        uint64_t const pixel_offset = *rec.r.u32(pixel_field);
        uint64_t const pixel_size = *rec.r.u32(pixel_field + 4);
        if (pixel_size == 0)
            return;
        auto const header = rec.r.slice(header_offset, header_size);
        auto const pixels = rec.r.slice(pixel_offset, pixel_size);
        if (!header || !pixels)
            return;
        using ::vellomar::base::saturating_cast;
        dib::SourceRect const source { saturating_cast<int64_t>(sx), saturating_cast<int64_t>(sy),
            saturating_cast<int64_t>(sw), saturating_cast<int64_t>(sh) };
        bool const alpha = (flags & 1) && (flags & 0x10000);
        auto bitmap = dib::decode_clip(*header, *pixels, alpha, source, dest, c.remaining_bytes());
        if (!bitmap) {
            if (bitmap.error() == dib::Refused::OverBudget)
                c.truncated = true;
            return;
        }
        dib::prepare(*bitmap, flags);
        double const x = bitmap->x, y = bitmap->y, w = bitmap->w, h = bitmap->h;
        c.bitmap(x, y, w, h, std::move(*bitmap));
    }

    void bitblt(canvas::Canvas& c, Record const& rec, bool stretch)
    {
        if (rec.size() < 44)
            return;
        double const x = rec.d(24), y = rec.d(28), w = rec.d(32), h = rec.d(36);
        uint32_t const rop = rec.u32(40);
        if (rop == kWhiteness || rop == kBlackness || rop == kPatCopy) {
            if (rop == kWhiteness)
                c.fill_rect_with(x, y, x + w, y + h, canvas::kWhite);
            else if (rop == kBlackness)
                c.fill_rect_with(x, y, x + w, y + h, canvas::kBlack);
            else if (c.brush.style == 0)
                c.fill_rect_with(x, y, x + w, y + h, c.brush.colour);
            return;
        }
        double const sx = rec.size() >= 48 ? rec.d(44) : 0;
        double const sy = rec.size() >= 52 ? rec.d(48) : 0;
        double sw = w, sh = h;
        if (stretch) {
            sw = rec.size() > 103 ? rec.d(100) : 0;
            sh = rec.size() > 103 && rec.size() >= 108 ? rec.d(104) : 0;
        }
        blit(c, rec, { x, y, w, h }, sx, sy, sw, sh, 84, 92, uint64_t(rop) << 32);
    }

    void stretch_dibits(canvas::Canvas& c, Record const& rec)
    {
        if (rec.size() < 72)
            return;
        double const x = rec.d(24), y = rec.d(28);
        double const w = rec.size() >= 76 ? rec.d(72) : 0;
        double const h = rec.size() >= 80 ? rec.d(76) : 0;
        blit(c, rec, { x, y, w, h }, rec.d(32), rec.d(36), rec.d(40), rec.d(44), 48, 56, uint64_t(rec.u32(68)) << 32);
    }

    void set_dibits(canvas::Canvas& c, Record const& rec)
    {
        if (rec.size() < 72)
            return;
        int32_t const sw = rec.s32(40);
        int32_t const sh = rec.s32(44);
        if (sw <= 0 || sh <= 0)
            return;
        double const sy = double(int64_t(rec.s32(36)) - int64_t(rec.u32(68)));
        blit(c, rec, { rec.d(24), rec.d(28), double(sw), double(sh) }, rec.d(32), sy, sw, sh, 48, 56,
            uint64_t(kSrcCopy) << 32);
    }

    void alphablend(canvas::Canvas& c, Record const& rec)
    {
        if (rec.size() < 44)
            return;
        uint64_t const constant = rec.u8(42);
        uint64_t const per_pixel = rec.u8(43) & 1;
        double const sx = rec.size() >= 48 ? rec.d(44) : 0;
        double const sy = rec.size() >= 52 ? rec.d(48) : 0;
        double const sw = rec.size() >= 104 ? rec.d(100) : 0;
        double const sh = rec.size() >= 108 ? rec.d(104) : 0;
        blit(c, rec, { rec.d(24), rec.d(28), rec.d(32), rec.d(36) }, sx, sy, sw, sh, 84, 92,
            1 + 256 * constant + 65536 * per_pixel);
    }

    void create_font(canvas::Canvas& c, Record const& rec)
    {
        canvas::Font f;
        f.height = rec.s32(12);
        f.escapement = rec.s32(20);
        f.weight = rec.s32(28);
        f.italic = rec.u8(32) != 0;
        for (size_t i = 0; i < f.face.size(); ++i)
            f.face[i] = rec.r.u16(40 + 2 * i).value_or(0);
        c.add_object(canvas::AddMode::Explicit, rec.u32(8), f);
    }

    void handle(canvas::Canvas& c, uint32_t type, Record const& rec)
    {
        size_t const size = rec.size();
        bool const wide = type >= 2 && type <= 8;
        switch (type) {
        case 2:
        case 85:
            if (size >= 28) {
                auto const points = counted(rec, wide);
                if (points && !points->empty())
                    c.bezier(std::span(*points).subspan(1), points->front());
            }
            break;
        case 3:
        case 86:
        case 4:
        case 87:
            if (size >= 28) {
                auto const points = counted(rec, wide);
                bool const polygon = type == 3 || type == 86;
                if (points)
                    c.poly(*points, polygon, polygon, true);
            }
            break;
        case 5:
        case 88:
            if (size >= 28) {
                if (auto const points = counted(rec, wide))
                    c.bezier_to(*points);
            }
            break;
        case 6:
        case 89:
            if (size >= 28) {
                if (auto const points = counted(rec, wide))
                    c.line_chain(*points, false, true);
            }
            break;
        case 7:
        case 90:
        case 8:
        case 91:
            if (size >= 28) {
                bool const polygon = type == 8 || type == 91;
                if (auto const g = poly_groups(rec, wide))
                    c.shape(geom::subpaths(g->points, g->counts, polygon), polygon, true);
            }
            break;
        case 9:
            if (size >= 16) {
                c.mapping.window_ext_x = rec.d(8);
                c.mapping.window_ext_y = rec.d(12);
                c.window_ext_set = true;
            }
            break;
        case 10:
            if (size >= 16) {
                c.mapping.window_org_x = rec.d(8);
                c.mapping.window_org_y = rec.d(12);
            }
            break;
        case 11:
            if (size >= 16) {
                c.mapping.viewport_ext_x = rec.d(8);
                c.mapping.viewport_ext_y = rec.d(12);
                c.viewport_ext_set = true;
            }
            break;
        case 12:
            if (size >= 16) {
                c.mapping.viewport_org_x = rec.d(8);
                c.mapping.viewport_org_y = rec.d(12);
            }
            break;
        case 17:
            if (size >= 12)
                c.mapping.mode = rec.u32(8);
            break;
        case 19:
            if (size >= 12)
                c.even_odd = rec.u32(8) != 2;
            break;
        case 20:
            if (size >= 12)
                c.no_op = rec.u32(8) == 11;
            break;
        case 22:
            if (size >= 12)
                c.align = rec.u32(8);
            break;
        case 24:
            if (size >= 12)
                c.text_colour
                    = uint32_t(rec.u8(8)) | uint32_t(rec.u8(9)) << 8 | uint32_t(rec.u8(10)) << 16 | 0xFF000000u;
            break;
        case 27:
            if (size >= 16)
                c.move_to(rec.d(8), rec.d(12));
            break;
        case 33:
            c.save_dc();
            break;
        case 34:
            if (size >= 12)
                c.restore_dc(rec.s32(8));
            break;
        case 35:
            if (size >= 32)
                c.modify_world(xform(rec), 4);
            break;
        case 36:
            if (size >= 36)
                c.modify_world(xform(rec), rec.u32(32));
            break;
        case 37:
            if (size >= 12)
                c.select(rec.u32(8));
            break;
        case 38:
            if (size >= 28)
                c.add_object(canvas::AddMode::Explicit, rec.u32(8),
                    canvas::Pen { rec.d(16), rec.u32(12), colour_of(rec.u32(24)) });
            break;
        case 39:
            if (size >= 20)
                c.add_object(
                    canvas::AddMode::Explicit, rec.u32(8), canvas::Brush { rec.u32(12), colour_of(rec.u32(16)) });
            break;
        case 40:
            if (size >= 12)
                c.delete_object(rec.u32(8));
            break;
        case 42:
            if (size >= 24)
                c.shape(geom::ellipse(rec.d(8), rec.d(12), rec.d(16), rec.d(20)), true, true);
            break;
        case 43:
            if (size >= 24)
                c.shape(rectangle_ops(rec.d(8), rec.d(12), rec.d(16), rec.d(20)), true, true);
            break;
        case 44:
            if (size >= 32)
                c.shape(geom::round_rect(rec.d(8), rec.d(12), rec.d(16), rec.d(20), rec.d(24), rec.d(28)), true, true);
            break;
        case 45:
        case 46:
        case 47:
            if (size >= 40) {
                auto const kind = type == 45 ? geom::ArcKind::Arc
                    : type == 46             ? geom::ArcKind::Chord
                                             : geom::ArcKind::Pie;
                c.shape(geom::arc_shape(kind, rec.d(8), rec.d(12), rec.d(16), rec.d(20), { rec.d(24), rec.d(28) },
                            { rec.d(32), rec.d(36) }),
                    type != 45, true);
            }
            break;
        case 54:
            if (size >= 16) {
                Point const p[] = { { rec.d(8), rec.d(12) } };
                c.line_chain(p, false, true);
            }
            break;
        case 59:
            c.bracket = true;
            c.path.clear();
            break;
        case 60:
            c.bracket = false;
            break;
        case 61:
            c.close_figure();
            break;
        case 62:
            c.paint_path(true, false);
            break;
        case 63:
            c.paint_path(true, true);
            break;
        case 64:
            c.paint_path(false, true);
            break;
        case 76:
        case 77:
            if (size >= 40)
                bitblt(c, rec, type == 77);
            break;
        case 80:
            if (size >= 48)
                set_dibits(c, rec);
            break;
        case 81:
            if (size >= 32)
                stretch_dibits(c, rec);
            break;
        case 82:
            if (size >= 33)
                create_font(c, rec);
            break;
        case 84:
            if (size >= 76)
                ext_text_out_w(c, rec);
            break;
        case 95:
            if (size >= 44) {
                uint32_t const style = rec.u32(28);
                double const width = (style & 0xF0000) ? double(rec.u32(32)) : 0;
                uint32_t const brush_style = rec.u32(36);
                c.add_object(canvas::AddMode::Explicit, rec.u32(8),
                    canvas::Pen { width, brush_style == 1 ? 5u : (style & 0xF), colour_of(rec.u32(40)) });
            }
            break;
        case 114:
            if (size >= 40)
                alphablend(c, rec);
            break;
        default:
            break;
        }
    }

}

std::optional<PictureFrame> frame_from_header(std::span<uint8_t const> data)
{
    Bytes const b { data };
    if (b.size() < 40)
        return std::nullopt;
    double const l = *b.i32(24), t = *b.i32(28), r = *b.i32(32), bo = *b.i32(36);
    if (!(r > l && bo > t) || b.size() < 88)
        return std::nullopt;
    double const px = *b.i32(72), py = *b.i32(76), mx = *b.i32(80), my = *b.i32(84);
    if (!(px > 0 && py > 0 && mx > 0 && my > 0))
        return std::nullopt;
    double const rx = px / mx / 100;
    double const ry = py / my / 100;
    // 72 / 2540 points per hundredth of a millimetre.
    constexpr double kPointsPerHundredthMm = 0.028346456692913385;
    return PictureFrame { PictureFrame::Kind::Physical, kPointsPerHundredthMm * (r - l),
        kPointsPerHundredthMm * (bo - t), l * rx, t * ry, (r - l) * rx, (bo - t) * ry };
}

std::expected<Played, MetafileError> parse(std::span<uint8_t const> data)
{
    Bytes const b { data };
    if (b.size() < 44 || b.u32(0) != 1u || b.u32(40) != kSignature)
        return std::unexpected(MetafileError::BadHeader);
    Played out;
    canvas::Canvas& c = out.canvas;
    out.frame = frame_from_header(data);
    if (!out.frame) {
        double const l = *b.i32(8), t = *b.i32(12), r = *b.i32(16), bo = *b.i32(20);
        if (l < r && t < bo)
            out.frame = PictureFrame { PictureFrame::Kind::Device, 0, 0, l, t, r - l, bo - t };
    }
    if (b.size() >= 88) {
        double const px = *b.i32(72), py = *b.i32(76), mx = *b.i32(80), my = *b.i32(84);
        if (px > 0 && py > 0 && mx > 0 && my > 0) {
            double const rx = px / mx;
            double const ry = py / my;
            if (rx > 0 && std::isfinite(rx) && ry > 0 && std::isfinite(ry)) {
                c.mapping.units_per_mm_x = rx;
                c.mapping.units_per_mm_y = ry;
            }
        }
    }
    // The header's own size is not trusted below the fixed part every reader expects.
    uint64_t offset = std::max<uint64_t>(*b.u32(4), 88);
    uint64_t counted = 0;
    while (b.has(offset, 8)) {
        uint32_t const type = *b.u32(offset);
        uint64_t const size = *b.u32(offset + 4);
        if (size < 8 || size % 4 != 0 || !b.has(offset, size) || type == 14)
            break;
        handle(c, type, Record { *b.slice(offset, size) });
        ++counted;
        offset += size;
        if (c.truncated)
            break;
    }
    if (counted == 0)
        return std::unexpected(MetafileError::NoRecords);
    return out;
}

}
