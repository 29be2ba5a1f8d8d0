#pragma once
// A recorded graphic: the ready-made drawing items of a chart, a SmartArt diagram or an
// ink drawing, laid out in a box of their own, with what later work needs beside them: an
// editable chart or diagram description to draw them again from, or the drawing's source
// markup exactly as the file gave it, so that a writer can put it back unchanged.
//
// Graphics, their source markup and their descriptions are immutable once built and
// shared between holders (copies of paragraphs, clipboard fragments, undo snapshots). A
// change builds a new record, or copies a shared one first (`base::make_mut`).

#include "engine/base/cow.h"
#include "engine/doc/drawing/chart.h"
#include "engine/doc/drawing/graphic_item.h"
#include "engine/doc/drawing/smart_art.h"
#include "engine/doc/props/enum_names.h"

#include <bit>
#include <cstddef>
#include <string>
#include <vector>

namespace vellomar::doc {

enum class GraphicKind : uint8_t { Chart, Diagram, Ink };

template <> struct EnumNames<GraphicKind> {
    static constexpr std::array<std::string_view, 3> names { "chart", "diagram", "ink" };
};

// One package relationship that source markup names.
struct EmbeddedRef {
    std::string id; // as the markup's relationship attributes use it
    std::string kind; // the relationship type (a URI)
    std::string target; // internal: the part name in the source package; external: as written
    bool external = false;

    bool operator==(EmbeddedRef const&) const = default;
};

// Source markup carried unchanged: one XML element written as a standalone fragment that
// declares the namespaces it uses, with the relationships it names. An object from an
// OpenDocument file is held in a form of its own (see `is_odf_object`).
struct Embedded {
    std::string xml;
    std::vector<EmbeddedRef> refs;

    // True when `xml`, after any leading White_Space, starts with "<paginor:odf-object".
    bool is_odf_object() const;

    bool operator==(Embedded const&) const = default;
};

struct Graphic {
    GraphicKind kind = GraphicKind::Chart;
    std::vector<GraphicItem> items; // laid out for the box w × h
    float w = 0;
    float h = 0;
    base::Shared<Embedded> source;
    base::Shared<SmartArtSpec> smart_art;
    base::Shared<ChartSpec> chart;

    // Equal when every field is: the sizes as numbers, each shared part absent on both
    // sides or present on both with the same value (the very same record first of all).
    friend bool operator==(Graphic const& a, Graphic const& b);
};

// Two graphics are equal when they are the very same record, or equal records.
bool same_graphic(base::Shared<Graphic> const& a, base::Shared<Graphic> const& b);

// What a reader of a file shares one graphic by: drawings that show the same part as the
// same kind at the same box size, compared bit for bit, get one graphic.
struct GraphicKey {
    GraphicKind kind = GraphicKind::Chart;
    std::string part;
    float w = 0;
    float h = 0;

    friend bool operator==(GraphicKey const& a, GraphicKey const& b)
    {
        return a.kind == b.kind && a.part == b.part && std::bit_cast<uint32_t>(a.w) == std::bit_cast<uint32_t>(b.w)
            && std::bit_cast<uint32_t>(a.h) == std::bit_cast<uint32_t>(b.h);
    }
};

struct GraphicKeyHash {
    size_t operator()(GraphicKey const& key) const;
};

}
