// The WMF player: the 16-bit Windows metafile, with or without the placeable header, played
// onto a fresh canvas. Lines, shapes, device-independent bitmaps and the records that set
// up the mapping and the drawing objects are understood; everything else, text included,
// is skipped. The record walk only moves forward.

#include "engine/metafile/picture.h"

#include <cmath>

namespace vellomar::metafile::wmf {

namespace {

    using bytes::Bytes;
    using geom::Point;

    constexpr uint32_t kPlaceableKey = 0x9AC6CDD7;

    // Function numbers of the records the player handles.
    enum Function : uint16_t {
        kSaveDc = 0x001E,
        kSetMapMode = 0x0103,
        kSetRop2 = 0x0104,
        kSetPolyFillMode = 0x0106,
        kRestoreDc = 0x0127,
        kSelectObject = 0x012D,
        kDeleteObject = 0x01F0,
        kSetWindowOrg = 0x020B,
        kSetWindowExt = 0x020C,
        kSetViewportOrg = 0x020D,
        kSetViewportExt = 0x020E,
        kLineTo = 0x0213,
        kMoveTo = 0x0214,
        kCreatePenIndirect = 0x02FA,
        kCreateBrushIndirect = 0x02FC,
        kCreatePalette = 0x00F7,
        kDibCreatePatternBrush = 0x0142,
        kCreatePatternBrush = 0x01F9,
        kCreateFontIndirect = 0x02FB,
        kCreateRegion = 0x06FF,
        kPolygon = 0x0324,
        kPolyline = 0x0325,
        kEllipse = 0x0418,
        kRectangle = 0x041B,
        kPolyPolygon = 0x0538,
        kRoundRect = 0x061C,
        kArc = 0x0817,
        kPie = 0x081A,
        kChord = 0x0830,
        kDibBitBlt = 0x0940,
        kDibStretchBlt = 0x0B41,
        kStretchDib = 0x0F43,
    };

    // Raster operations that fill without a bitmap.
    constexpr uint32_t kWhiteness = 0xFF0062;
    constexpr uint32_t kBlackness = 0x000042;
    constexpr uint32_t kPatCopy = 0xF00021;

    constexpr uint64_t kMaxPolyPoints = 2'000'000;

    struct Record {
        Bytes r;
        uint64_t words;
        // Parameters that lie beyond the record read as 0.
        double s16(uint64_t at) const { return r.i16(at).value_or(0); }
        uint32_t u16(uint64_t at) const { return r.u16(at).value_or(0); }
        uint32_t u32(uint64_t at) const { return r.u32(at).value_or(0); }
    };

    uint32_t colour_of(uint32_t colorref) { return (colorref & 0x00FFFFFF) | 0xFF000000; }

    bool is_fill_rop(uint32_t rop) { return rop == kWhiteness || rop == kBlackness || rop == kPatCopy; }

    std::vector<geom::Op> rectangle_ops(double l, double t, double r, double b)
    {
        return { geom::Move { { l, t } }, geom::Line { { r, t } }, geom::Line { { r, b } }, geom::Line { { l, b } },
            geom::Close {} };
    }

    // Draws the bitmap at `offset` of the record when it can be decoded.
    void dib_blit(
        canvas::Canvas& c, Bytes rec, uint64_t offset, uint32_t rop, dib::DestRect dest, dib::SourceRect source)
    {
        if (rec.size() < offset)
            return;
        Bytes const header = rec.from(offset);
        auto const h = dib::Header::read(header);
        if (!h)
            return;
        uint64_t const pixels_at = h->table_offset + uint64_t(h->colours) * 4;
        if (pixels_at > header.size())
            return;
        auto bitmap = dib::decode_clip(header, header.from(pixels_at), false, source, dest, c.remaining_bytes());
        if (!bitmap) {
            if (bitmap.error() == dib::Refused::OverBudget)
                c.truncated = true;
            return;
        }
        dib::prepare(*bitmap, uint64_t(rop) << 32);
        double const x = bitmap->x, y = bitmap->y, w = bitmap->w, hh = bitmap->h;
        c.bitmap(x, y, w, hh, std::move(*bitmap));
    }

    void poly_polygon(canvas::Canvas& c, Record const& rec)
    {
        uint64_t const n = rec.u16(6);
        if (!rec.r.has(8, 2 * n))
            return;
        std::vector<uint32_t> counts;
        counts.reserve(size_t(n));
        uint64_t total = 0;
        for (uint64_t i = 0; i < n; ++i) {
            counts.push_back(*rec.r.u16(8 + 2 * i));
            total += counts.back();
        }
        if (total > kMaxPolyPoints)
            return;
        auto const points = rec.r.points(8 + 2 * n, total, false);
        if (!points)
            return;
        c.shape(geom::subpaths(*points, counts, true), true, true);
    }

    void handle(canvas::Canvas& c, uint16_t fn, Record const& rec)
    {
        uint64_t const words = rec.words;
        auto enough = [&](uint64_t minimum) { return words >= minimum; };
        switch (fn) {
        case kSaveDc:
            c.save_dc();
            break;
        case kSetMapMode:
            if (enough(4))
                c.mapping.mode = rec.u16(6);
            break;
        case kSetRop2:
            if (enough(4))
                c.no_op = rec.u16(6) == 11;
            break;
        case kSetPolyFillMode:
            if (enough(4))
                c.even_odd = rec.u16(6) != 2;
            break;
        case kRestoreDc:
            if (enough(4))
                c.restore_dc(int32_t(int16_t(rec.u16(6))));
            break;
        case kSelectObject:
            if (enough(4)) {
                uint32_t const index = rec.u16(6);
                // The 16-bit stock flag maps onto the canvas's 32-bit one.
                c.select((index & 0x8000) ? (0x80000000u | (index & 0x7FFF)) : index);
            }
            break;
        case kDeleteObject:
            if (enough(4))
                c.delete_object(rec.u16(6));
            break;
        case kSetWindowOrg:
            if (enough(5)) {
                c.mapping.window_org_x = rec.s16(8);
                c.mapping.window_org_y = rec.s16(6);
            }
            break;
        case kSetWindowExt:
            if (enough(5)) {
                c.mapping.window_ext_x = rec.s16(8);
                c.mapping.window_ext_y = rec.s16(6);
                c.window_ext_set = true;
            }
            break;
        case kSetViewportOrg:
            if (enough(5)) {
                c.mapping.viewport_org_x = rec.s16(8);
                c.mapping.viewport_org_y = rec.s16(6);
            }
            break;
        case kSetViewportExt:
            if (enough(5)) {
                c.mapping.viewport_ext_x = rec.s16(8);
                c.mapping.viewport_ext_y = rec.s16(6);
                c.viewport_ext_set = true;
            }
            break;
        case kLineTo:
            if (enough(5)) {
                Point const p[] = { { rec.s16(8), rec.s16(6) } };
                c.line_chain(p, false, true);
            }
            break;
        case kMoveTo:
            if (enough(5))
                c.move_to(rec.s16(8), rec.s16(6));
            break;
        case kCreatePenIndirect:
            if (enough(8))
                c.add_object(
                    canvas::AddMode::LowestFree, 0, canvas::Pen { rec.s16(8), rec.u16(6), colour_of(rec.u32(12)) });
            break;
        case kCreateBrushIndirect:
            if (enough(6))
                c.add_object(canvas::AddMode::LowestFree, 0, canvas::Brush { rec.u16(6), colour_of(rec.u32(8)) });
            break;
        case kCreatePalette:
        case kDibCreatePatternBrush:
        case kCreatePatternBrush:
        case kCreateFontIndirect:
        case kCreateRegion:
            c.add_object(canvas::AddMode::LowestFree, 0, canvas::Other {});
            break;
        case kPolygon:
        case kPolyline:
            if (enough(4)) {
                auto const points = rec.r.points(8, rec.u16(6), false);
                if (!points)
                    break;
                bool const polygon = fn == kPolygon;
                c.poly(*points, polygon, polygon, true);
            }
            break;
        case kEllipse:
            if (enough(7))
                c.shape(geom::ellipse(rec.s16(12), rec.s16(10), rec.s16(8), rec.s16(6)), true, true);
            break;
        case kRectangle:
            if (enough(7))
                c.shape(rectangle_ops(rec.s16(12), rec.s16(10), rec.s16(8), rec.s16(6)), true, true);
            break;
        case kPolyPolygon:
            if (enough(4))
                poly_polygon(c, rec);
            break;
        case kRoundRect:
            if (enough(9))
                c.shape(geom::round_rect(rec.s16(16), rec.s16(14), rec.s16(12), rec.s16(10), rec.s16(8), rec.s16(6)),
                    true, true);
            break;
        case kArc:
        case kPie:
        case kChord:
            if (enough(11)) {
                auto const kind = fn == kArc ? geom::ArcKind::Arc
                    : fn == kPie             ? geom::ArcKind::Pie
                                             : geom::ArcKind::Chord;
                bool const filled = fn != kArc;
                c.shape(geom::arc_shape(kind, rec.s16(20), rec.s16(18), rec.s16(16), rec.s16(14),
                            { rec.s16(12), rec.s16(10) }, { rec.s16(8), rec.s16(6) }),
                    filled, true);
            }
            break;
        case kDibBitBlt:
            if (enough(5)) {
                uint32_t const rop = rec.u32(6);
                if (words <= 12) {
                    c.fill_rop(rec.s16(22), rec.s16(20), rec.s16(18), rec.s16(16), rop);
                    break;
                }
                double const sy = rec.s16(10), sx = rec.s16(12), h = rec.s16(14), w = rec.s16(16);
                double const dy = rec.s16(18), dx = rec.s16(20);
                if (is_fill_rop(rop))
                    c.fill_rop(dx, dy, w, h, rop);
                else
                    dib_blit(c, rec.r, 22, rop, { dx, dy, w, h }, { int64_t(sx), int64_t(sy), int64_t(w), int64_t(h) });
            }
            break;
        case kDibStretchBlt:
            if (enough(5)) {
                uint32_t const rop = rec.u32(6);
                if (words <= 14) {
                    c.fill_rop(rec.s16(26), rec.s16(24), rec.s16(22), rec.s16(20), rop);
                    break;
                }
                double const sh = rec.s16(10), sw = rec.s16(12), sy = rec.s16(14), sx = rec.s16(16);
                double const dh = rec.s16(18), dw = rec.s16(20), dy = rec.s16(22), dx = rec.s16(24);
                if (is_fill_rop(rop))
                    c.fill_rop(dx, dy, dw, dh, rop);
                else
                    dib_blit(
                        c, rec.r, 26, rop, { dx, dy, dw, dh }, { int64_t(sx), int64_t(sy), int64_t(sw), int64_t(sh) });
            }
            break;
        case kStretchDib: {
            uint32_t const rop = rec.u32(6);
            double const sh = rec.s16(12), sw = rec.s16(14), sy = rec.s16(16), sx = rec.s16(18);
            double const dh = rec.s16(20), dw = rec.s16(22), dy = rec.s16(24), dx = rec.s16(26);
            dib_blit(c, rec.r, 28, rop, { dx, dy, dw, dh }, { int64_t(sx), int64_t(sy), int64_t(sw), int64_t(sh) });
            break;
        }
        default:
            break;
        }
    }

    double min_first(double a, double b) { return b < a ? b : a; }

}

std::expected<Played, MetafileError> parse(std::span<uint8_t const> data)
{
    Bytes const b { data };
    Played out;
    canvas::Canvas& c = out.canvas;
    uint64_t start = 0;
    bool placeable = false;
    double box_l = 0, box_t = 0, box_r = 0, box_b = 0, phys_w = 0, phys_h = 0;
    if (b.u32(0) == kPlaceableKey) {
        if (b.size() < 14)
            return std::unexpected(MetafileError::BadHeader);
        uint32_t upi = b.size() >= 16 ? *b.u16(14) : 0;
        if (upi == 0)
            upi = 1440;
        box_l = *b.i16(6);
        box_t = *b.i16(8);
        box_r = *b.i16(10);
        box_b = *b.i16(12);
        double const w = box_r - box_l;
        double const h = box_b - box_t;
        if (w > 0 && h > 0) {
            placeable = true;
            phys_w = w * 72 / upi;
            phys_h = h * 72 / upi;
            c.mapping.mode = 8;
            c.mapping.window_org_x = box_l;
            c.mapping.window_org_y = box_t;
            c.mapping.window_ext_x = w;
            c.mapping.window_ext_y = h;
            c.mapping.viewport_org_x = 0;
            c.mapping.viewport_org_y = 0;
            c.mapping.viewport_ext_x = phys_w;
            c.mapping.viewport_ext_y = phys_h;
        }
        if (b.size() < 26)
            return std::unexpected(MetafileError::BadHeader);
        start = 22;
    }
    if (!b.has(start, 4))
        return std::unexpected(MetafileError::BadHeader);
    uint32_t const header_words = *b.u16(start + 2);
    if (header_words < 9)
        return std::unexpected(MetafileError::BadHeader);

    uint64_t offset = start + 2 * uint64_t(header_words);
    uint64_t counted = 0;
    bool derived = false;
    while (b.has(offset, 6)) {
        uint64_t const words = *b.u32(offset);
        uint16_t const fn = *b.u16(offset + 4);
        if (words < 3 || fn == 0 || !b.has(offset, 2 * words))
            break;
        handle(c, fn, Record { *b.slice(offset, 2 * words), words });
        ++counted;
        offset += 2 * words;
        if (c.truncated)
            break;
        // A plain file that sets only the window extent draws one logical unit to one device
        // unit (mirrored where the extent is negative).
        if (fn == kSetWindowExt && c.window_ext_set && !c.viewport_ext_set && !placeable && !derived) {
            c.mapping.viewport_ext_x = std::fabs(c.mapping.window_ext_x);
            c.mapping.viewport_ext_y = std::fabs(c.mapping.window_ext_y);
            derived = true;
        }
    }
    if (counted == 0)
        return std::unexpected(MetafileError::NoRecords);

    uint32_t const mode = c.mapping.mode;
    bool const scaled = mode == 7 || mode == 8;
    if (placeable) {
        if (scaled && !c.viewport_ext_set) {
            out.frame = PictureFrame { PictureFrame::Kind::Physical, phys_w, phys_h, 0, 0, phys_w, phys_h };
        } else {
            Point const p1 = c.mapping.device(box_l, box_t);
            Point const p2 = c.mapping.device(box_r, box_b);
            double const w = std::fabs(p2.x - p1.x);
            double const h = std::fabs(p2.y - p1.y);
            if (w != 0 && h != 0 && !std::isnan(w) && !std::isnan(h))
                out.frame = PictureFrame { PictureFrame::Kind::Physical, phys_w, phys_h, min_first(p1.x, p2.x),
                    min_first(p1.y, p2.y), w, h };
        }
    } else if (derived && !c.viewport_ext_set && scaled) {
        out.frame = PictureFrame { PictureFrame::Kind::Device, 0, 0, 0, 0, c.mapping.viewport_ext_x,
            c.mapping.viewport_ext_y };
    } else if (!scaled) {
        Point const p1 = c.mapping.device(c.mapping.window_org_x, c.mapping.window_org_y);
        Point const p2 = c.mapping.device(
            c.mapping.window_org_x + c.mapping.window_ext_x, c.mapping.window_org_y + c.mapping.window_ext_y);
        out.frame = PictureFrame { PictureFrame::Kind::Device, 0, 0, min_first(p1.x, p2.x), min_first(p1.y, p2.y),
            std::fabs(p2.x - p1.x), std::fabs(p2.y - p1.y) };
    }
    return out;
}

}
