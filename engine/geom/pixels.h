#pragma once
// Budget tests for pixel buffers, shared by the picture decoders and the renderers.

#include <cstdint>
#include <utility>

namespace vellomar::geom::pixels {

// The budgets the engine passes everywhere.
inline constexpr uint64_t kDecodeBudgetBytes = uint64_t(512) << 20;
inline constexpr uint64_t kRenderBudgetPixels = 100'000'000;
inline constexpr uint32_t kRenderSideCap = 16'000;
inline constexpr uint64_t kPngRgbaBudgetBytes = 400'000'000;

// The size scaled down, keeping its proportions, until width · height fits `budget`
// pixels. A zero budget, width or height counts as 1.
std::pair<uint32_t, uint32_t> fit_pixels(uint32_t width, uint32_t height, uint64_t budget);

// Whether decoding at 8 bytes a pixel fits `budget` bytes.
bool decode_fits(uint32_t width, uint32_t height, uint64_t budget);

// Whether decoding at max(bytes_per_pixel + 4, 8) bytes a pixel fits `budget` bytes.
bool decode_peak_fits(uint32_t width, uint32_t height, uint64_t bytes_per_pixel, uint64_t budget);

// Whether a buffer of `length` bytes holds width × height RGBA pixels.
bool rgba_fits(uint32_t width, uint32_t height, uint64_t length);

}
