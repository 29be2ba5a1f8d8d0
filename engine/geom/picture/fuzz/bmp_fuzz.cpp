// Our own BMP decoder over arbitrary bytes: the probe always sees a BMP (the two leading
// bytes are forced), and the decode runs within a small budget.

#include "engine/geom/picture/picture.h"

#include <cstdio>
#include <cstdlib>
#include <vector>

using namespace vellomar::geom;

extern "C" int LLVMFuzzerTestOneInput(uint8_t const* data, size_t size)
{
    std::vector<uint8_t> bytes(data, data + size);
    if (bytes.size() >= 2) {
        bytes[0] = 'B';
        bytes[1] = 'M';
    }
    auto const probed = picture::probe(bytes);
    if (!probed)
        return 0;
    if (probed->format != picture::Format::Bmp) {
        std::fputs("bmp fuzz: a BM file was probed as another format\n", stderr);
        std::abort();
    }
    auto const decoded = probed->decode(uint64_t(64) << 20);
    if (decoded
        && decoded->pixels.size()
            != uint64_t(probed->width) * probed->height * picture::bytes_per_pixel(probed->layout)) {
        std::fputs("bmp fuzz: the buffer size differs\n", stderr);
        std::abort();
    }
    return 0;
}
