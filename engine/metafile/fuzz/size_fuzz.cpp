// size::size over arbitrary bytes: it answers a finite size or one of the three errors, and
// agrees with parse whenever it had to play the file.

#include "engine/metafile/picture.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

using namespace vellomar::metafile;

extern "C" int LLVMFuzzerTestOneInput(uint8_t const* data, size_t size)
{
    std::span<uint8_t const> const bytes(data, size);
    auto const natural = size::size(bytes);
    if (natural && (!std::isfinite(natural->first) || !std::isfinite(natural->second))) {
        std::fputs("metafile size fuzz: a non-finite size\n", stderr);
        std::abort();
    }
    if (!natural) {
        auto const picture = parse(bytes);
        if (picture || picture.error() != natural.error()) {
            std::fputs("metafile size fuzz: size failed differently from parse\n", stderr);
            std::abort();
        }
    }
    (void)size::sets_the_mapping(bytes, size % 64);
    return 0;
}
