#include "engine/geom/pixels.h"

#include "engine/base/saturating_cast.h"

#include <algorithm>
#include <cmath>

namespace vellomar::geom::pixels {

std::pair<uint32_t, uint32_t> fit_pixels(uint32_t width, uint32_t height, uint64_t budget)
{
    uint64_t const w = std::max<uint64_t>(width, 1);
    uint64_t const h = std::max<uint64_t>(height, 1);
    budget = std::max<uint64_t>(budget, 1);
    if (w * h <= budget)
        return { uint32_t(w), uint32_t(h) };
    double const f = std::sqrt(double(budget) / (double(w) * double(h)));
    uint64_t h2 = std::min(base::saturating_cast<uint64_t>(std::floor(double(h) * f)), h);
    if (h2 == 0)
        h2 = 1;
    uint64_t w2 = std::min(base::saturating_cast<uint64_t>(std::floor(double(w) * f)), w);
    if (w2 == 0)
        w2 = 1;
    if (budget / h2 < w2)
        w2 = std::max<uint64_t>(budget / h2, 1);
    if (budget / w2 < h2)
        h2 = std::max<uint64_t>(budget / w2, 1);
    return { uint32_t(w2), uint32_t(h2) };
}

bool decode_fits(uint32_t width, uint32_t height, uint64_t budget)
{
    if (width == 0 || height == 0)
        return false;
    uint64_t const n = uint64_t(width) * height;
    return n < (uint64_t(1) << 61) && budget >= 8 * n;
}

bool decode_peak_fits(uint32_t width, uint32_t height, uint64_t bytes_per_pixel, uint64_t budget)
{
    if (width == 0 || height == 0)
        return false;
    uint64_t const per_pixel
        = std::max<uint64_t>(bytes_per_pixel > UINT64_MAX - 4 ? UINT64_MAX : bytes_per_pixel + 4, 8);
    uint64_t const n = uint64_t(width) * height;
    uint64_t need = 0;
    if (__builtin_mul_overflow(n, per_pixel, &need))
        return false;
    return budget >= need;
}

bool rgba_fits(uint32_t width, uint32_t height, uint64_t length)
{
    if (width == 0 || height == 0)
        return false;
    uint64_t const n = uint64_t(width) * height;
    return n < (uint64_t(1) << 62) && length >= 4 * n;
}

}
