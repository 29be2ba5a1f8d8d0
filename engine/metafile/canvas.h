#pragma once
// The drawing state the WMF and EMF players drive record by record, in the manner of a
// Windows device context: the logical-to-device mapping and world transform, the object
// table, the selected pen, brush and font, saved states, the current position, the path
// bracket and the text settings. It rasterises nothing: every drawing call grows the path
// or appends a device-space item to the output, within fixed limits. One canvas serves one
// playback; canvases share nothing, so several may run at once.

#include "engine/geom/affine.h"
#include "engine/metafile/dib.h"
#include "engine/metafile/path_geom.h"

#include <array>
#include <optional>
#include <set>
#include <string>
#include <variant>
#include <vector>

namespace vellomar::metafile::canvas {

// Limits that bound a canvas's memory whatever the file holds.
inline constexpr size_t kMaxItems = 200'000;
inline constexpr uint64_t kMaxItemBytes = 268'435'456;
inline constexpr uint64_t kBytesPerOp = 56;
inline constexpr size_t kMaxPathOps = 2'000'000;
inline constexpr size_t kMaxSaved = 1024;
inline constexpr uint32_t kMaxObjectIndex = 4095;

// 96 device units per inch.
inline constexpr double kDeviceUnitsPerMm = 3.7795275590551185;

// Colours are the bytes red, green, blue, alpha; as a little-endian integer alpha is on top.
inline constexpr uint32_t kBlack = 0xFF000000;
inline constexpr uint32_t kWhite = 0xFFFFFFFF;

struct Mapping {
    double window_org_x = 0;
    double window_org_y = 0;
    double window_ext_x = 1;
    double window_ext_y = 1;
    double viewport_org_x = 0;
    double viewport_org_y = 0;
    double viewport_ext_x = 1;
    double viewport_ext_y = 1;
    // The world transform: (x, y) becomes (x·a + y·c + e, x·b + y·d + f), that is
    // m11 = a, m12 = b, m21 = c, m22 = d, dx = e, dy = f.
    ::vellomar::geom::Affine world;
    double units_per_mm_x = kDeviceUnitsPerMm;
    double units_per_mm_y = kDeviceUnitsPerMm;
    uint32_t mode = 1; // 1 text ... 8 anisotropic, as Windows numbers them

    // The scale from window to viewport units for the mapping mode.
    geom::Point scale() const;
    geom::Point device(double x, double y) const;
};

struct Font {
    int32_t height = 0; // negative: an em height; positive: a cell height
    int32_t escapement = 0; // tenths of a degree
    int32_t weight = 400;
    std::array<uint16_t, 32> face {}; // UTF-16, zero-padded
    bool italic = false;
};

struct Pen {
    double width = 0;
    uint32_t style = 0; // the low 4 bits are the line style; 5 draws no line
    uint32_t colour = kBlack;
};

struct Brush {
    uint32_t style = 0; // 0 is solid; every other style draws nothing
    uint32_t colour = kWhite;
};

// An object that takes a table slot but does nothing when selected.
struct Other { };

using Obj = std::variant<Font, Pen, Brush, Other>;

struct Stroke {
    uint32_t colour = kBlack;
    double width = 0; // device units
};

struct RawPath {
    std::optional<Stroke> stroke;
    std::vector<geom::Op> ops; // device space
    bool fill = false;
    uint32_t fill_colour = 0;
    bool even_odd = false;
};

struct RawBitmap {
    std::vector<uint8_t> pixels; // RGBA, rows top to bottom
    uint32_t width = 0;
    uint32_t height = 0;
    double x = 0;
    double y = 0;
    double w = 0;
    double h = 0;
};

struct RawText {
    std::string text; // UTF-8
    std::vector<double> advances; // device units, one per character or none
    std::string face; // never empty
    double x = 0;
    double y = 0;
    double size = 0; // device units, positive
    double angle = 0; // radians
    uint32_t colour = kBlack;
    uint32_t align = 0;
    bool cell_height = false;
    bool bold = false;
    bool italic = false;
};

using Raw = std::variant<RawPath, RawBitmap, RawText>;

struct Saved {
    Pen pen;
    Brush brush;
    std::optional<Font> font;
    Mapping mapping;
    uint32_t text_colour = kBlack;
    uint32_t align = 0;
    bool even_odd = true;
    bool no_op = false;
};

enum class AddMode {
    Explicit, // the file names the slot (EMF)
    LowestFree, // the lowest free slot is taken (WMF)
};

struct Canvas {
    std::vector<Raw> output;
    uint64_t used_bytes = 0;
    bool truncated = false;
    std::vector<Saved> saved;
    std::vector<std::optional<Obj>> objects;
    std::set<uint32_t> free_slots;
    std::vector<geom::Op> path; // device space
    bool bracket = false;
    std::optional<Font> font;
    Pen pen;
    Brush brush;
    Mapping mapping;
    double cur_x = 0; // logical units
    double cur_y = 0;
    uint32_t text_colour = kBlack;
    uint32_t align = 0; // bit 1: text output moves the current position
    bool even_odd = true;
    bool no_op = false;
    bool window_ext_set = false;
    bool viewport_ext_set = false;

    geom::Op map_op(geom::Op const& op) const;

    void move_to(double x, double y);
    void line_chain(std::span<geom::Point const> points, bool fill, bool stroke);
    void poly(std::span<geom::Point const> points, bool close, bool fill, bool stroke);
    void bezier(std::span<geom::Point const> points, geom::Point start);
    void bezier_to(std::span<geom::Point const> points);
    void shape(std::vector<geom::Op> ops, bool fill, bool stroke);
    void close_figure();
    void paint_path(bool fill, bool stroke);

    void fill_rect_with(double left, double top, double right, double bottom, uint32_t colour);
    void fill_rop(double x, double y, double width, double height, uint32_t rop);
    void bitmap(double x, double y, double width, double height, dib::Bitmap bitmap);
    void text(std::string text, std::span<double const> advances, double x, double y);

    // Returns the slot the object went to, if it was stored.
    std::optional<uint32_t> add_object(AddMode mode, uint32_t index, Obj object);
    void delete_object(uint32_t index);
    void select(uint32_t index);
    void save_dc();
    void restore_dc(int32_t n);
    void modify_world(::vellomar::geom::Affine const& x, uint32_t mode);

    std::optional<Stroke> stroke_pen() const;
    void push(Raw item);

    // What the output can still take, for decoders that size their buffers beforehand:
    // bytes, or 0 when no further item fits.
    uint64_t remaining_bytes() const;
};

// One cubic per consecutive triple of points; one or two left over are ignored.
std::vector<geom::Op> cubics(std::span<geom::Point const> points);

// A font face of 32 UTF-16 units as UTF-8: bad sequences become U+FFFD, trailing NULs and
// surrounding white space are dropped, and an empty result is "Arial".
std::string face_name(std::array<uint16_t, 32> const& face);

}
