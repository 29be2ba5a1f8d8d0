#pragma once
// What is drawn behind the text of every page: a background picture and a text watermark.
// Both hang off the document settings, each optional.

#include "engine/doc/json_support.h"
#include "engine/doc/props/color.h"
#include "engine/doc/props/color_json.h"

#include <array>
#include <optional>
#include <string>

namespace vellomar::doc {

struct PagePicture {
    std::string media; // name in the document's media store
    // "tile" repeats the picture, "center" places one copy in the middle; anything else
    // stretches it over the page. Renderers compare it ignoring letter case.
    std::string fill_type;
    std::string title;

    bool operator==(PagePicture const&) const = default;
};

// The watermark's box, width and height in points.
struct WatermarkFrame {
    float width = 0;
    float height = 0;
    bool operator==(WatermarkFrame const&) const = default;
};

struct Watermark {
    std::string text = "DRAFT";
    std::string font = "Aptos";
    Rgb color { 192, 192, 192 };
    bool diagonal = true; // drawn along the page's diagonal rather than horizontally
    bool semitransparent = true;
    std::optional<std::array<float, 2>> size; // a fixed box (width, height); absent: from the page

    // The box the text is drawn to fill on a page of this size. A size that is finite and
    // above 0 in both directions is used, capped at 4000; otherwise the box follows the page.
    WatermarkFrame frame(float page_w, float page_h) const;

    bool operator==(Watermark const&) const = default;
};

inline constexpr auto page_picture_json
    = json::record<PagePicture>("PagePicture", json::defaults, json::field("media", &PagePicture::media),
        json::field("fill_type", &PagePicture::fill_type), json::field("title", &PagePicture::title));
constexpr auto const& json_record(PagePicture const*) { return page_picture_json; }

inline constexpr auto watermark_json
    = json::record<Watermark>("Watermark", json::defaults, json::field("text", &Watermark::text),
        json::field("font", &Watermark::font), json::field("color", &Watermark::color),
        json::field("diagonal", &Watermark::diagonal), json::field("semitransparent", &Watermark::semitransparent),
        json::field("size", &Watermark::size, json::omit_absent));
constexpr auto const& json_record(Watermark const*) { return watermark_json; }

}
