#include "engine/metafile/bytes.h"

namespace vellomar::metafile::bytes {

std::optional<std::vector<geom::Point>> Bytes::points(uint64_t offset, uint64_t count, bool wide) const
{
    uint64_t const size = wide ? 8 : 4;
    uint64_t length = 0;
    if (__builtin_mul_overflow(count, size, &length) || !has(offset, length))
        return std::nullopt;
    std::vector<geom::Point> out;
    out.reserve(size_t(count));
    uint8_t const* p = data.data() + offset;
    for (uint64_t i = 0; i < count; ++i, p += size) {
        if (wide) {
            int32_t xy[2];
            std::memcpy(xy, p, 8);
            out.push_back({ double(xy[0]), double(xy[1]) });
        } else {
            int16_t xy[2];
            std::memcpy(xy, p, 4);
            out.push_back({ double(xy[0]), double(xy[1]) });
        }
    }
    return out;
}

}
