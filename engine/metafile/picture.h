#pragma once
// Metafile pictures: WMF (placeable or plain) and EMF bytes turned into a natural size and a
// flat list of path, pixel and text items in one coordinate space. The space is in points
// when the file gives a physical frame, else in the playback canvas's device units; x grows
// to the right and y downwards.

#include "engine/metafile/canvas.h"

#include <cstdint>
#include <expected>
#include <optional>
#include <span>
#include <string>
#include <variant>
#include <vector>

namespace vellomar::metafile {

// How a metafile failed to parse. The byte values are fixed.
enum class MetafileError : uint8_t {
    NotMetafile = 0, // no metafile signature
    BadHeader = 1, // a header too short or malformed
    NoRecords = 2, // no record before the end of the data
};
char const* error_name(MetafileError error);

struct Seg {
    enum class Tag : uint8_t { Move, Line, Cubic, Close };
    Tag tag = Tag::Close;
    // Move and line use the first point; a cubic holds two control points and the end.
    std::array<float, 6> p {};
    friend bool operator==(Seg const&, Seg const&) = default;
};

// A glyph of a shaped run, as a shaper reports it: font units, y offset growing upwards.
struct Glyph {
    uint32_t cluster = 0; // byte offset of the cluster's first character in the text
    double x_advance = 0;
    double x_offset = 0;
    double y_offset = 0;
};

struct TextLayout {
    std::vector<std::pair<double, double>> positions; // picture units from the reference point, y down
    double em = 0;
    double baseline_shift = 0;
};

// One text run as the metafile drew it.
struct Text {
    std::string text; // UTF-8, trailing U+0000 removed
    std::string face; // never empty
    std::vector<float> advances; // picture units; empty or one per character
    float x = 0;
    float y = 0;
    float size = 0; // picture units, positive
    uint32_t colour = canvas::kBlack;
    float angle = 0; // radians in device space
    bool cell_height = false;
    bool bold = false;
    bool italic = false;
    uint8_t h_align = 0; // 0 left, 1 centre, 2 right
    uint8_t v_align = 0; // 0 top, 1 baseline, 2 bottom

    // Positions the glyphs of the shaped run; none when the em size is unusable.
    std::optional<TextLayout> layout(
        std::span<Glyph const> glyphs, double units_per_em, double ascent, double descent) const;
};

struct Item {
    struct Path {
        std::vector<Seg> segs; // at least two
        bool stroke = false;
        uint32_t stroke_colour = 0;
        float stroke_width = 0;
        bool fill = false;
        uint32_t fill_colour = 0;
        bool even_odd = false;
    };
    struct Pixels {
        std::vector<uint8_t> pixels; // RGBA, rows top to bottom
        float x = 0;
        float y = 0;
        float width = 0;
        float height = 0;
        uint32_t pixel_width = 0;
        uint32_t pixel_height = 0;
    };
    std::variant<Path, Pixels, Text> value;

    struct TakenPixels {
        uint32_t width = 0;
        uint32_t height = 0;
        std::vector<uint8_t> rgba;
    };
    // Moves the pixel bytes out of a pixels item; none (and the bytes released) when their
    // size does not match the declared one or a side is outside 1..30,000.
    std::optional<TakenPixels> take_pixels();
};

namespace place {
    struct Crop {
        float left = 0;
        float top = 0;
        float right = 0;
        float bottom = 0;
    };
    struct Target {
        double x0 = 0;
        double y0 = 0;
        double x1 = 0;
        double y1 = 0;
    };
    struct PlacedStroke {
        uint32_t colour = 0;
        double width = 0;
    };
    struct PlacedPath {
        bool fill = false;
        uint32_t fill_colour = 0;
        bool even_odd = false;
        std::vector<geom::Op> path; // page units
        std::optional<PlacedStroke> stroke;
    };
    struct PlacedPixels {
        size_t index = 0;
        double x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    };
    // A point (u, v) of the laid-out text lands at (x + a·u + c·v, y + b·u + d·v).
    struct PlacedText {
        size_t index = 0;
        double a = 1, b = 0, c = 0, d = 1;
        double x = 0, y = 0;
    };
    using PlacedItem = std::variant<PlacedPath, PlacedPixels, PlacedText>;

    // (left, top, visible width, visible height) as fractions of the picture's size.
    std::array<double, 4> crop_window(Crop const& crop);
    // The path of the segments, each line or cubic inside a figure.
    std::vector<geom::Op> bez(std::span<Seg const> segs);
}

struct Picture {
    std::vector<Item> items;
    float width = 0;
    float height = 0;

    // The items mapped so that the crop's visible window fills the target rectangle.
    std::vector<place::PlacedItem> place(place::Target const& target, place::Crop const& crop) const;
};

// The frame a player reports beside its canvas.
struct PictureFrame {
    enum class Kind { Device, Physical };
    Kind kind = Kind::Device;
    double physical_w = 0; // points, physical frames only
    double physical_h = 0;
    double x = 0; // device origin and size
    double y = 0;
    double w = 0;
    double h = 0;
};

struct Played {
    canvas::Canvas canvas;
    std::optional<PictureFrame> frame;
};

// Whether the bytes start like a metafile; reads at most 44 bytes.
bool is_metafile(std::span<uint8_t const> bytes);
// Plays the whole file and builds the picture. Pure and re-entrant.
std::expected<Picture, MetafileError> parse(std::span<uint8_t const> bytes);
// Turns a player's device-space output into picture items.
Picture build(Played played);

namespace size {
    // The natural size in points, from the header when it settles it, else by playing.
    std::expected<std::pair<float, float>, MetafileError> size(std::span<uint8_t const> bytes);
    // Whether WMF records from `offset` set the mapping mode or the viewport extent.
    bool sets_the_mapping(std::span<uint8_t const> bytes, uint64_t offset);
}

namespace wmf {
    std::expected<Played, MetafileError> parse(std::span<uint8_t const> bytes);
}

namespace emf {
    std::expected<Played, MetafileError> parse(std::span<uint8_t const> bytes);
    std::optional<PictureFrame> frame_from_header(std::span<uint8_t const> bytes);
}

}
