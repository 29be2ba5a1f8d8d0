#include "engine/doc/drawing/graphic.h"

#include "engine/doc/drawing/scalar_text.h"
#include "engine/doc/drawing/shared.h"
#include "engine/doc/white_space.h"

#include <functional>

namespace vellomar::doc {

bool Embedded::is_odf_object() const
{
    ScalarReader reader(xml);
    size_t start = 0;
    while (!reader.at_end()) {
        if (!is_white_space(reader.next()))
            break;
        start = reader.pos();
    }
    return std::string_view(xml).substr(start).starts_with("<paginor:odf-object");
}

bool operator==(Graphic const& a, Graphic const& b)
{
    return a.kind == b.kind && a.w == b.w && a.h == b.h && a.items == b.items && shared_equal(a.source, b.source)
        && shared_equal(a.smart_art, b.smart_art) && shared_equal(a.chart, b.chart);
}

bool same_graphic(base::Shared<Graphic> const& a, base::Shared<Graphic> const& b) { return shared_equal(a, b); }

size_t GraphicKeyHash::operator()(GraphicKey const& key) const
{
    size_t h = std::hash<std::string> {}(key.part);
    auto mix = [&](uint64_t v) { h ^= std::hash<uint64_t> {}(v) + 0x9e3779b97f4a7c15ULL + (h << 6) + (h >> 2); };
    mix(uint64_t(key.kind));
    mix(std::bit_cast<uint32_t>(key.w));
    mix(std::bit_cast<uint32_t>(key.h));
    return h;
}

}
