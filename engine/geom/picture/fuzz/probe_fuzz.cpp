// picture::probe over arbitrary bytes, then a decode within a small budget. A probe that
// succeeds names a size above 0 and a peak no smaller than the decoded buffer; a decode
// delivers exactly the probed size and layout.

#include "engine/geom/picture/picture.h"

#include <cstdio>
#include <cstdlib>

using namespace vellomar::geom;

namespace {

void require(bool condition, char const* what)
{
    if (!condition) {
        std::fprintf(stderr, "picture probe fuzz: %s\n", what);
        std::abort();
    }
}

// Enough for small pictures, small enough that a fuzzer never waits on a huge decode.
constexpr uint64_t kBudget = 64u << 20;

}

extern "C" int LLVMFuzzerTestOneInput(uint8_t const* data, size_t size)
{
    std::span<uint8_t const> const bytes(data, size);
    auto const probed = picture::probe(bytes);
    if (!probed) {
        require(!probed.error().message().empty(), "a refusal without text");
        return 0;
    }
    require(probed->width > 0 && probed->height > 0, "a probe without pixels");
    uint64_t const n = uint64_t(probed->width) * probed->height;
    require(probed->peak >= n * picture::bytes_per_pixel(probed->layout), "a peak below the decoded size");
    auto const decoded = probed->decode(kBudget);
    if (decoded) {
        require(decoded->width == probed->width && decoded->height == probed->height, "the decoded size differs");
        require(decoded->pixels.size() == n * picture::bytes_per_pixel(probed->layout), "the buffer size differs");
    } else {
        require(probed->peak > kBudget || decoded.error().kind == picture::Refusal::Kind::Damaged,
            "a decode within budget refused as other than damaged");
    }
    return 0;
}
