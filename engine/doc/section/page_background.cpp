#include "engine/doc/section/page_background.h"

#include <algorithm>
#include <cmath>

namespace vellomar::doc {

namespace {

    constexpr float kMaxSide = 4000;
    constexpr size_t kMaxCounted = 200;

    // Unicode scalar values of UTF-8 text, counting stops at `limit`: every byte that does
    // not continue a sequence starts one.
    size_t scalar_count(std::string_view text, size_t limit)
    {
        size_t n = 0;
        for (unsigned char c : text) {
            if ((c & 0xC0) != 0x80 && ++n == limit)
                break;
        }
        return n;
    }

    float page_side(float v) { return std::clamp(std::isfinite(v) ? v : 0.0f, 72.0f, kMaxSide); }

}

WatermarkFrame Watermark::frame(float page_w, float page_h) const
{
    if (size) {
        auto [w, h] = *size;
        if (std::isfinite(w) && std::isfinite(h) && w > 0 && h > 0)
            return { std::min(w, kMaxSide), std::min(h, kMaxSide) };
    }
    float const pw = page_side(page_w);
    float const ph = page_side(page_h);
    float const d = diagonal ? std::sqrt(pw * pw + ph * ph) : pw;
    float const width = std::clamp(d * 0.5f, 36.0f, 2000.0f);
    float const n = float(std::max<size_t>(scalar_count(text, kMaxCounted), 1));
    float const height = std::clamp(width / (n * 0.55f), 12.0f, 400.0f);
    return { width, height };
}

}
