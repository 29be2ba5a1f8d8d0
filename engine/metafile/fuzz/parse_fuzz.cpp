// parse over arbitrary bytes, then placement into a box. A parsed picture holds only
// finite coordinates, paths of at least two segments, pixel buffers that match their size,
// and text advances that are empty or one per character; placement never fails.

#include "engine/metafile/picture.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

using namespace vellomar::metafile;

namespace {

void require(bool condition, char const* what)
{
    if (!condition) {
        std::fprintf(stderr, "metafile parse fuzz: %s\n", what);
        std::abort();
    }
}

size_t characters(std::string const& s)
{
    size_t n = 0;
    for (char c : s)
        n += (uint8_t(c) & 0xC0) != 0x80;
    return n;
}

}

extern "C" int LLVMFuzzerTestOneInput(uint8_t const* data, size_t size)
{
    std::span<uint8_t const> const bytes(data, size);
    bool const detected = is_metafile(bytes);
    auto picture = parse(bytes);
    if (!picture) {
        require(detected || picture.error() == MetafileError::NotMetafile, "records played in a file not detected");
        return 0;
    }
    require(detected, "a picture from bytes that are not a metafile");
    require(std::isfinite(picture->width) && std::isfinite(picture->height), "a non-finite size");
    for (auto const& item : picture->items) {
        if (auto const* path = std::get_if<Item::Path>(&item.value)) {
            require(path->segs.size() >= 2, "a path of fewer than two segments");
            for (auto const& seg : path->segs)
                for (float v : seg.p)
                    require(std::isfinite(v), "a non-finite path coordinate");
        } else if (auto const* px = std::get_if<Item::Pixels>(&item.value)) {
            require(px->pixels.size() == uint64_t(px->pixel_width) * px->pixel_height * 4,
                "a pixel buffer of the wrong size");
        } else if (auto const* t = std::get_if<Text>(&item.value)) {
            require(t->advances.empty() || t->advances.size() == characters(t->text), "advances that do not match");
            require(!t->face.empty() && t->size > 0, "a text run without a face or size");
        }
    }
    auto const placed = picture->place({ 0, 0, 100, 100 }, { 0.1f, 0.1f, 0.1f, 0.1f });
    require(placed.size() <= picture->items.size(), "more placed items than items");
    for (auto& item : picture->items)
        (void)item.take_pixels();
    return 0;
}
